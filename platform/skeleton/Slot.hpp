#pragma once

#include "platform/skeleton/Attachment.hpp"
#include "platform/skeleton/SkeletonColor.hpp"
#include "platform/skeleton/SlotData.hpp"

namespace platform {

class Bone;
class Skeleton;

/// A place on a bone that shows at most one attachment, with a colour multiplied in.
/// Attachments belong to the skeleton data's skins; a slot only points at one.
class Slot {
  public:
    Slot(const SlotData& data, Bone& bone, Skeleton& skeleton);

    const SlotData& data() const { return *mData; }
    Bone& bone() const { return *mBone; }
    Skeleton& skeleton() const { return *mSkeleton; }

    /// Written by colour timelines and by the game (the slot's alpha shows or hides it).
    SkeletonColor color;
    double alpha() const { return color.a; }
    void setAlpha(double a) { color.a = a; }

    Attachment* attachment() const { return mAttachment; }
    /// None empties the slot.
    void setAttachment(Attachment* attachment);

    /// Back to the setup colour and attachment.
    void setToSetupPose();

  private:
    const SlotData* mData;
    Bone* mBone;
    Skeleton* mSkeleton;
    Attachment* mAttachment = nullptr;
};

}  // namespace platform
