/*
 * Holds the parts of a skeleton and finds them by name. The add methods append to a list and
 * record the position in a name map, which the find methods read back; skins have no map and are
 * searched one by one. Positions in the lists serve as the indices that bones and slots are known
 * by, so entries must keep their order.
 */
#include "platform/skeleton/SkeletonData.hpp"

namespace platform {

namespace {
int lookup(const std::unordered_map<std::string, int>& index, const std::string& name) {
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}
}  // namespace

// One shared instance, made on the first call, stands in wherever a skeleton has no data, so that
// callers need no null checks on it.
std::shared_ptr<const SkeletonData> SkeletonData::empty() {
    static const auto none = std::make_shared<const SkeletonData>();
    return none;
}

const BoneData* SkeletonData::findBone(const std::string& boneName) const {
    int i = findBoneIndex(boneName);
    return i < 0 ? nullptr : &mBones[size_t(i)];
}

int SkeletonData::findBoneIndex(const std::string& boneName) const {
    return lookup(mBoneIndex, boneName);
}

const SlotData* SkeletonData::findSlot(const std::string& slotName) const {
    int i = findSlotIndex(slotName);
    return i < 0 ? nullptr : &mSlots[size_t(i)];
}

int SkeletonData::findSlotIndex(const std::string& slotName) const {
    return lookup(mSlotIndex, slotName);
}

const Skin* SkeletonData::findSkin(const std::string& skinName) const {
    for (const auto& s : mSkins)
        if (s->name() == skinName) return s.get();
    return nullptr;
}

const EventData* SkeletonData::findEvent(const std::string& eventName) const {
    int i = lookup(mEventIndex, eventName);
    return i < 0 ? nullptr : &mEvents[size_t(i)];
}

const Animation* SkeletonData::findAnimation(const std::string& animationName) const {
    int i = lookup(mAnimationIndex, animationName);
    return i < 0 ? nullptr : mAnimations[size_t(i)].get();
}

BoneData& SkeletonData::addBone(BoneData bone) {
    bone.index = int(mBones.size());
    // emplace leaves an existing entry alone, so with duplicate names the first bone is the one
    // found by name; the later one can be reached only by its index. The name is copied into the
    // map before the bone is moved away.
    mBoneIndex.emplace(bone.name, bone.index);
    return mBones.emplace_back(std::move(bone));
}

SlotData& SkeletonData::addSlot(SlotData slot) {
    slot.index = int(mSlots.size());
    mSlotIndex.emplace(slot.name, slot.index);
    return mSlots.emplace_back(std::move(slot));
}

// Finds the skin or creates it, so asking twice for one name gives the same skin. Creating
// "default" also sets the skin that Skeleton::getAttachment falls back on.
Skin& SkeletonData::skin(const std::string& skinName) {
    for (const auto& s : mSkins)
        if (s->name() == skinName) return *s;
    auto made = std::make_shared<Skin>(skinName);
    mSkins.push_back(made);
    if (skinName == "default") mDefaultSkin = made.get();
    return *made;
}

EventData& SkeletonData::addEvent(EventData event) {
    mEventIndex.emplace(event.name, int(mEvents.size()));
    return mEvents.emplace_back(std::move(event));
}

void SkeletonData::addAnimation(AnimationPtr animation) {
    // The name must be read before the pointer is moved into the list on the next line, which
    // leaves animation null.
    mAnimationIndex.emplace(animation->name(), int(mAnimations.size()));
    mAnimations.push_back(std::move(animation));
}

}  // namespace platform
