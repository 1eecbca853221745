/*
 * Holds a slot's current colour and attachment pointer and restores both from its setup data.
 */
#include "platform/skeleton/Slot.hpp"

#include "platform/skeleton/Skeleton.hpp"

namespace platform {

Slot::Slot(const SlotData& data, Bone& bone, Skeleton& skeleton)
    : mData(&data), mBone(&bone), mSkeleton(&skeleton) {
    // Only the colour is taken here; the attachment stays null until setToSetupPose or
    // setAttachment.
    color = data.color;
}

void Slot::setAttachment(Attachment* attachment) {
    mAttachment = attachment;
}

void Slot::setToSetupPose() {
    color = mData->color;
    mAttachment = mData->attachmentName.empty()
                      ? nullptr
                      : mSkeleton->getAttachment(mData->index, mData->attachmentName);
}

}  // namespace platform
