/*
 * Lends pooled number entries to hits: show moves one from the free queue to the moving list, and
 * enterHandler fades it and hands it back. The rise is a tween in seconds, while the fade counts
 * calls of enterHandler.
 */
#include "objects/arena/ADamageSpObj.hpp"

#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"

ADamageSpObj::ADamageSpObj() {
    setTouchable(false);
    mVMoveQ.reserve(POOL_SIZE);
    for (int i = 0; i < POOL_SIZE; ++i) {
        auto entry = std::make_shared<ADamageObj>();
        entry->setAn(0);
        addChild(entry);
        mVObjQ.push_back(entry);
    }
}

void ADamageSpObj::show(std::string_view kind, double x, double y, int amount) {
    if (mVObjQ.empty()) return;
    ADamageObjPtr entry = mVObjQ.front();
    mVObjQ.pop_front();
    entry->init(kind, amount);
    const double placedY = kind == DAMAGE_CRI ? y - CRI_RAISE : y;
    // An earlier rise still running on this reused entry would go on writing its y.
    platform::Tween::killTweensOf(entry);
    entry->setPosition(x, placedY);
    setChildIndex(entry.get(), numChildren() - 1);
    mVMoveQ.push_back(entry);
    platform::Tween::to(entry, RISE_TIME, {{"y", placedY - RISE}}, {.ease = platform::Ease::backOut});
}

void ADamageSpObj::enterHandler() {
    // The fade is counted in battle frames and ignores the slow motion; the list is compacted
    // in place, so a frame allocates nothing.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mVMoveQ.size(); ++i) {
        ADamageObjPtr entry = mVMoveQ[i];
        // From 2 in steps of 0.03, an entry stays opaque for 33 steps and is returned on the 67th.
        entry->setAn(entry->an() - FADE_STEP);
        if (entry->an() <= 0)
            mVObjQ.push_back(std::move(entry));
        else
            mVMoveQ[kept++] = std::move(entry);
    }
    mVMoveQ.resize(kept);
}

ADamageSpObj::~ADamageSpObj() {
    destroy();
}

// With both queues empty, a later show returns at once.
void ADamageSpObj::destroy() {
    for (const auto& entry : mVMoveQ) platform::Tween::killTweensOf(entry);
    mVMoveQ.clear();
    mVObjQ.clear();
    removeChildren(0, -1, true);
}
