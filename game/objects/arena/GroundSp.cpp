/*
 * Lays fading marks from a fixed ring of images. `init` builds the ring on demand, and `show`
 * takes the image at the running index, places it, starts its delayed fade and moves the index on.
 * Until a ring exists `show` does nothing, so `init` must come first.
 */
#include "objects/arena/GroundSp.hpp"

#include "Assets.hpp"
#include "gameManager/DuziMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Tween.hpp"

using platform::Tween;

GroundSp::~GroundSp() {
    destroy();
}

void GroundSp::init(const std::shared_ptr<DuziAni>& d0, const std::shared_ptr<DuziAni>& d1,
                    const std::shared_ptr<DuziAni>& d2, const std::shared_ptr<DuziAni>& d3) {
    for (const auto& duzi : {d0, d1, d2, d3}) {
        // Absent fighters are null and skipped.
        if (!duzi || duzi->duziCode() != DuziMgr::ANKYLO) continue;
        if (!hasRing()) buildRing();
        mWheelMarkIdx = 0;
    }
}

void GroundSp::buildRing() {
    const auto atlas = Assets::getArena2();
    mVWheelMark.reserve(WHEEL_MARK_NUM);
    for (int i = 0; i < WHEEL_MARK_NUM; ++i) {
        auto mark = std::make_shared<platform::Image>(Assets::getFrame(atlas, "groundEff0000"));
        mark->setPivotX(mark->imageWidth() * 0.5);
        mark->setPivotY(mark->imageHeight() * 0.5);
        // Marks start transparent and without a parent; `show` adds them to the layer.
        mark->setAlpha(0);
        mark->setTouchable(false);
        mVWheelMark.push_back(mark);
    }
}

void GroundSp::show(const std::string& kind, double x, double y, double dirScale) {
    if (kind != WHEEL_MARK || !hasRing()) return;
    const platform::ImagePtr& mark = mVWheelMark[static_cast<size_t>(mWheelMarkIdx)];
    // A slot used again drops the fade it still waits for, so the new mark is not faded early.
    Tween::killTweensOf(mark);
    addChild(mark);
    mark->setPosition(x, y);
    mark->setAlpha(1);
    mark->setScaleX(dirScale);
    Tween::to(mark, MARK_FADE, {{"alpha", 0.0}}, {.delay = MARK_HOLD, .owner = this});
    // Slot 14 is followed by slot 0, so a sixteenth mark takes over the oldest one.
    mWheelMarkIdx = (mWheelMarkIdx + 1) % WHEEL_MARK_NUM;
}

void GroundSp::destroy() {
    Tween::killOwnedBy(this);
    for (const auto& mark : mVWheelMark) {
        Tween::killTweensOf(mark);
        // A mark that was never shown has no parent to be removed from, so it is disposed
        // directly.
        if (mark->parent())
            mark->removeFromParent(true);
        else
            mark->dispose();
    }
    mVWheelMark.clear();
    mWheelMarkIdx = 0;
}
