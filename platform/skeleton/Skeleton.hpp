#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/skeleton/Bone.hpp"
#include "platform/skeleton/SkeletonData.hpp"
#include "platform/skeleton/Slot.hpp"

namespace platform {

/// One posable instance of skeleton data: its bones, slots and draw order, the current skin and
/// a colour tint over everything. Unknown names give none or false, never a failure.
/// The tint channels may go above 1 for flashes (10,10,10 white, 1,20,50 icy).
/// Made from no data (a file that could not be read) it is empty and shows nothing.
class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *mData; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return mData; }

    std::vector<Bone>& bones() { return mBones; }
    const std::vector<Bone>& bones() const { return mBones; }
    std::vector<Slot>& slots() { return mSlots; }
    const std::vector<Slot>& slots() const { return mSlots; }
    /// Slots in the order they draw (first drawn first).
    std::vector<Slot*>& drawOrder() { return mDrawOrder; }
    const std::vector<Slot*>& drawOrder() const { return mDrawOrder; }

    Bone* rootBone() { return mBones.empty() ? nullptr : &mBones.front(); }
    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);
    int findSlotIndex(const std::string& name) const { return mData->findSlotIndex(name); }

    /// Computes every bone's world transform from the local poses, parents first.
    void updateWorldTransform();

    /// Bones, slots and draw order back to the setup pose.
    void setToSetupPose();
    void setBonesToSetupPose();
    /// Slot colours, attachments and the draw order back to the setup pose.
    void setSlotsToSetupPose();

    const Skin* skin() const { return mSkin; }
    /// Switches the skin: slots showing an attachment of the old skin take the new skin's
    /// attachment of the same name; with no skin before, slots take their setup attachment from
    /// the new one. False (and nothing changed) for an unknown name.
    bool setSkin(const std::string& name);
    void setSkin(const Skin* skin);

    /// The attachment of that name for a slot, looked up in the current skin, then the default
    /// skin, without setting it; none for an unknown slot or name.
    Attachment* getAttachmentForSlotName(const std::string& slotName,
                                         const std::string& attachmentName) const;
    Attachment* getAttachment(int slotIndex, const std::string& attachmentName) const;
    /// Shows the named attachment in the named slot (an empty name empties it). False when the
    /// slot or the attachment is unknown; the slot is then left as it was.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    double r() const { return mColor.r; }
    double g() const { return mColor.g; }
    double b() const { return mColor.b; }
    double a() const { return mColor.a; }
    void setR(double v) { mColor.r = v; }
    void setG(double v) { mColor.g = v; }
    void setB(double v) { mColor.b = v; }
    void setA(double v) { mColor.a = v; }
    void setColor(double red, double green, double blue) {
        mColor.r = red;
        mColor.g = green;
        mColor.b = blue;
    }
    const SkeletonColor& color() const { return mColor; }

  private:
    std::shared_ptr<const SkeletonData> mData;
    std::vector<Bone> mBones;
    std::vector<Slot> mSlots;
    std::vector<Slot*> mDrawOrder;
    const Skin* mSkin = nullptr;
    SkeletonColor mColor;
};

using SkeletonPtr = std::shared_ptr<Skeleton>;

}  // namespace platform
