/*
 * Flashes one item's picture at a given point, reusing a single image for each run. `init` stops
 * the earlier tween, swaps the texture, resets the look and starts a new fade. The atlas index is
 * read once in the constructor and used for the later textures too.
 */
#include "objects/RemEqpEff.hpp"

#include <cstdio>

#include "Assets.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Image.hpp"

namespace {

// Types other than "B" and "L" use the head art. An "L" item with image number 7 gives
// "eqpLeg0007".
std::string partFrame(const EqpData& item) {
    const char* base = item.type() == "B" ? "eqpBody" : item.type() == "L" ? "eqpLeg" : "eqpHead";
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", EqpMgr::getEqpImgFrm(item.code()));
    return base + std::string(digits);
}

}  // namespace

RemEqpEff::RemEqpEff() : mDuziIdx(DataMgr::getInstance().getUserDuzi()) {
    setTouchable(false);
    setVisible(false);
    mEqpImg = std::make_shared<platform::Image>(Assets::getFrame(Assets::getEqp(mDuziIdx), "eqpHead0000"));
    mEqpImg->setTouchable(false);
    addChild(mEqpImg);
}

void RemEqpEff::init(const std::shared_ptr<EqpData>& item, double x, double y) {
    if (!item || !mEqpImg) return;
    setVisible(true);
    // An earlier tween still running would keep changing the alpha and scale set below.
    platform::Tween::killTweensOf(mEqpImg);
    mEqpImg->setTexture(Assets::getFrame(Assets::getEqp(mDuziIdx), partFrame(*item)));
    mEqpImg->readjustSize();
    mEqpImg->setPivotX(mEqpImg->width() / 2);
    mEqpImg->setPivotY(mEqpImg->height() / 2);
    mEqpImg->setPosition(x, y);
    mEqpImg->setAlpha(1);
    mEqpImg->setScale(1.2);
    mEqpImg->setColor(0x0000FF);
    mEqpImg->setBlendMode(platform::BlendMode::ADD);
    platform::Tween::to(mEqpImg, TIME, {{"alpha", 0.0}, {"scale", 1.5}}, {.ease = platform::Ease::circOut});
}

void RemEqpEff::destroy() {
    // The alpha stays wherever the fade had got to; the next `init` sets it back to 1.
    if (mEqpImg) platform::Tween::killTweensOf(mEqpImg);
    setVisible(false);
}
