/*
 * Builds a posable instance from shared data and keeps its pose, draw order and skin. Bones and
 * slots are created in the data's order, so an index found by name in the data also serves for the
 * instance's own lists. Pose changes leave world transforms stale until updateWorldTransform runs.
 */
#include "platform/skeleton/Skeleton.hpp"

namespace platform {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : mData(data ? std::move(data) : SkeletonData::empty()) {
    // Reserved up front: bones and slots point at each other and must never move.
    mBones.reserve(mData->bones().size());
    // A parent must come before its children in the data, because its Bone has to exist when its
    // address is taken here. The same order lets updateWorldTransform finish parents first in one
    // pass.
    for (const BoneData& boneData : mData->bones()) {
        Bone* parent = boneData.parent >= 0 ? &mBones[size_t(boneData.parent)] : nullptr;
        mBones.emplace_back(boneData, parent);
    }
    mSlots.reserve(mData->slots().size());
    for (const SlotData& slotData : mData->slots())
        mSlots.emplace_back(slotData, mBones[size_t(slotData.boneIndex)], *this);
    // The list gets one entry per slot before the setup pose is applied, since setSlotsToSetupPose
    // writes into it by index.
    mDrawOrder.reserve(mSlots.size());
    for (Slot& slot : mSlots) mDrawOrder.push_back(&slot);
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
    int i = mData->findBoneIndex(name);
    return i < 0 ? nullptr : &mBones[size_t(i)];
}

Slot* Skeleton::findSlot(const std::string& name) {
    int i = mData->findSlotIndex(name);
    return i < 0 ? nullptr : &mSlots[size_t(i)];
}

void Skeleton::updateWorldTransform() {
    for (Bone& bone : mBones) bone.updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : mBones) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < mSlots.size(); ++i) {
        mDrawOrder[i] = &mSlots[i];
        mSlots[i].setToSetupPose();
    }
}

bool Skeleton::setSkin(const std::string& name) {
    const Skin* skin = mData->findSkin(name);
    if (!skin) return false;
    setSkin(skin);
    return true;
}

// A null skin only clears the current one; the slots keep what they show.
void Skeleton::setSkin(const Skin* skin) {
    if (skin == mSkin) return;
    if (skin) {
        for (Slot& slot : mSlots) {
            int index = slot.data().index;
            if (mSkin) {
                // The old skin is asked under which name it holds the shown attachment. If it
                // holds none, or the new skin lacks that name, the slot keeps its attachment.
                const std::string* shownAs = mSkin->nameOf(index, slot.attachment());
                if (Attachment* replacement = shownAs ? skin->getAttachment(index, *shownAs) : nullptr)
                    slot.setAttachment(replacement);
            } else if (!slot.data().attachmentName.empty()) {
                if (Attachment* setup = skin->getAttachment(index, slot.data().attachmentName))
                    slot.setAttachment(setup);
            }
        }
    }
    // Set last, because the loop above still needs the old skin to find the names.
    mSkin = skin;
}

Attachment* Skeleton::getAttachmentForSlotName(const std::string& slotName,
                                               const std::string& attachmentName) const {
    return getAttachment(mData->findSlotIndex(slotName), attachmentName);
}

Attachment* Skeleton::getAttachment(int slotIndex, const std::string& attachmentName) const {
    if (slotIndex < 0 || size_t(slotIndex) >= mSlots.size()) return nullptr;
    if (mSkin)
        if (Attachment* found = mSkin->getAttachment(slotIndex, attachmentName)) return found;
    // The default skin is skipped when it is the current one, as it has just been searched. With
    // no current skin it is the only one searched.
    if (const Skin* fallback = mData->defaultSkin(); fallback && fallback != mSkin)
        return fallback->getAttachment(slotIndex, attachmentName);
    return nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    if (attachmentName.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    // Resolved before the slot is touched, so that an unknown name leaves it unchanged.
    Attachment* attachment = getAttachment(slot->data().index, attachmentName);
    if (!attachment) return false;
    slot->setAttachment(attachment);
    return true;
}

}  // namespace platform
