#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/skeleton/Animation.hpp"
#include "platform/skeleton/BoneData.hpp"
#include "platform/skeleton/EventData.hpp"
#include "platform/skeleton/Skin.hpp"
#include "platform/skeleton/SlotData.hpp"

namespace platform {

/// Everything read from one skeleton file, shared by every instance made from it:
/// bones, slots, skins, events and animations. Lookups by name give none for unknown names.
class SkeletonData {
  public:
    /// Data without bones, slots or animations: what a skeleton shows when its file could not be read.
    static std::shared_ptr<const SkeletonData> empty();

    std::string name;
    std::string hash;
    std::string version;
    std::string imagesPath;
    double width = 0, height = 0;

    const std::deque<BoneData>& bones() const { return mBones; }
    const std::deque<SlotData>& slots() const { return mSlots; }
    const std::vector<SkinPtr>& skins() const { return mSkins; }
    const std::deque<EventData>& events() const { return mEvents; }
    const std::vector<AnimationPtr>& animations() const { return mAnimations; }

    const BoneData* findBone(const std::string& boneName) const;
    int findBoneIndex(const std::string& boneName) const;
    const SlotData* findSlot(const std::string& slotName) const;
    int findSlotIndex(const std::string& slotName) const;
    const Skin* findSkin(const std::string& skinName) const;
    /// The skin named "default", or none.
    const Skin* defaultSkin() const { return mDefaultSkin; }
    const EventData* findEvent(const std::string& eventName) const;
    const Animation* findAnimation(const std::string& animationName) const;

    /// Building, for the reader: each call appends and sets the index. Bones come after their parents.
    BoneData& addBone(BoneData bone);
    SlotData& addSlot(SlotData slot);
    /// The skin of that name, made when new.
    Skin& skin(const std::string& skinName);
    EventData& addEvent(EventData event);
    void addAnimation(AnimationPtr animation);

  private:
    std::deque<BoneData> mBones;
    std::deque<SlotData> mSlots;
    std::vector<SkinPtr> mSkins;
    const Skin* mDefaultSkin = nullptr;
    std::deque<EventData> mEvents;
    std::vector<AnimationPtr> mAnimations;
    std::unordered_map<std::string, int> mBoneIndex, mSlotIndex, mEventIndex, mAnimationIndex;
};

using SkeletonDataPtr = std::shared_ptr<SkeletonData>;

}  // namespace platform
