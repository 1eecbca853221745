/*
 * Draws the status strip by stamping: the art and texts are drawn into one render texture that a
 * single image shows, while the grade mark and the experience bar stay live above it. A call to
 * init wipes the last stamp, draws the art, then the texts over it, sets the bar and shows the
 * strip; a kind it cannot serve leaves the strip hidden. The text field and the two art images
 * serve as brushes for the texture and are not children of the strip.
 */
#include "objects/TopStatusSp.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "custom/InGameConst.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/filters/GlowFilter.hpp"
#include "platform/text/TextField.hpp"
#include "platform/textures/RenderTexture.hpp"
#include "util/Lang.hpp"

namespace {

constexpr double STATUS_TXT_W = 250;
constexpr double STATUS_TXT_H = 24;
constexpr double STATUS_LEFT = 48;
constexpr double STATUS_BAR_X = 100;
constexpr double STATUS_BAR_Y = 40;

std::string statusPowerLabel() {
    if (Lang::isKorean()) return "전투력:  ";
    if (Lang::isJapanese()) return "戦闘力:  ";
    return "Battle Power:  ";
}

}  // namespace

TopStatusSp::TopStatusSp() {
    setTouchable(false);
    setVisible(false);
    const auto atlas = Assets::getGame();
    mTexture = platform::RenderTexture::create(WIDTH, HEIGHT);
    mPicture = std::make_shared<platform::Image>(mTexture);
    addChild(mPicture);
    mPanelArt = std::make_shared<platform::Image>(Assets::getFrame(atlas, "statusBg0000"));
    mBarBgArt = std::make_shared<platform::Image>(Assets::getFrame(atlas, "expBg0000"));
    mBarBgArt->setPosition(STATUS_BAR_X, STATUS_BAR_Y);
    mTxt = std::make_shared<platform::TextField>(STATUS_TXT_W, STATUS_TXT_H, "",
                                                 Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO, 16,
                                                 0xFFFFFF, true);
    mTxt->setAutoScale(true);
    mTxt->setFilter(std::make_shared<platform::GlowFilter>(0x0b1426, 1, 3, 3, 2));
    mGradeMark = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "gradeMarkB", 5), 1);
    mGradeMark->setPosition(-8, -8);
    mGradeMark->setVisible(false);
    addChild(mGradeMark);
    // The bar slides inside a clip of its own size, so only its left part shows.
    mExpBar = std::make_shared<platform::Image>(Assets::getFrame(atlas, "expBar0000"));
    mBarClip = std::make_shared<platform::Sprite>();
    mBarClip->setPosition(STATUS_BAR_X + 2, STATUS_BAR_Y + 1);
    mBarClip->setClipRect(platform::Rectangle{0, 0, mExpBar->width(), mExpBar->height()});
    mBarClip->addChild(mExpBar);
    addChild(mBarClip);
    // Starts empty: ratio 0 puts the bar at minus its own width, wholly outside the clip.
    setExpBar(0);
}

// Has to run before the first stamp() of a redraw, since clearing the texture would wipe texts
// drawn earlier.
void TopStatusSp::stampArt() {
    mTexture->clear();
    mTexture->draw(*mPanelArt);
    mTexture->draw(*mBarBgArt);
}

// One text field serves all lines: it is set up, placed and drawn at once, so the next call can
// reuse it without changing what is already in the texture.
void TopStatusSp::stamp(const std::string& text, double x, double y, double w, int size) {
    mLines.push_back(text);
    mTxt->setWidth(w);
    mTxt->setFontSize(size);
    mTxt->setHAlign(platform::HAlign::LEFT);
    mTxt->setText(text);
    mTxt->setPosition(x, y);
    mTexture->draw(*mTxt);
}

void TopStatusSp::init(const std::string& kind, const std::shared_ptr<EqpData>& item) {
    if (!mTexture) return;
    mLines.clear();
    mTexture->clear();
    mKind = kind;
    // Stops a running fill on the path that ends hidden too, where setExpBar is not reached.
    platform::Tween::killTweensOf(mExpBar);
    if (kind == STATUS_DUZI) {
        const DuziMgr& roster = DuziMgr::getInstance();
        const int index = DataMgr::getInstance().getUserDuzi();
        mGradeMark->setVisible(false);
        stampArt();
        stamp("Lv." + std::to_string(roster.getDuziLv()), STATUS_LEFT - 36, 6, 60, 18);
        stamp("EXP", STATUS_LEFT - 36, 34, 40, 12);
        // The clamp keeps the lookup inside entries 0 to 7: -1 reads entry 0 and 9 reads entry 7.
        const auto code = InGameConst::DUZI_TEAM[static_cast<std::size_t>(std::clamp(index, 0, 7))];
        stamp(DuziMgr::getDuziName(code), STATUS_BAR_X, 4, 190, 16);
        // Stays 0 without a record, so the power line is still drawn.
        int power = 0;
        if (const auto record = roster.getMyDuziData())
            power = DuziMgr::getArenaDuziPowerNum(record->duziAtt(), record->duziDef(), record->duziSta(),
                                                  record->duziCode());
        stamp(statusPowerLabel() + std::to_string(power), STATUS_BAR_X, 20, 190, 12);
        setExpBar(roster.getExpPer());
        setVisible(true);
        return;
    }
    if (kind == STATUS_EQP && item) {
        // The clamp holds a grade order past the last frame at that frame; with five frames, 6
        // shows frame 4.
        mGradeMark->setCurrentFrame(std::clamp(item->gradeOrder(), 0, mGradeMark->numFrames() - 1));
        mGradeMark->setVisible(true);
        stampArt();
        stamp("Lv." + std::to_string(item->lv()), STATUS_LEFT - 36, 6, 60, 18);
        stamp("EXP", STATUS_LEFT - 36, 34, 40, 12);
        stamp(EqpMgr::getEqpName(item.get()), STATUS_BAR_X, 12, 190, 16);
        setExpBar(EqpMgr::getExpPer(item->grade(), item->lv(), item->exp()));
        setVisible(true);
        return;
    }
    // Reached for an unknown kind or for STATUS_EQP without an item. The texture and lines are
    // already empty here, so the kind is reset to match.
    mKind = STATUS_NONE;
    setVisible(false);
}

// Fills by sliding: for a bar 200 wide, ratio 0.25 gives x = -150 and leaves 50 inside the clip.
// The old tween is killed first, or it would go on moving x after the new value is set.
void TopStatusSp::setExpBar(double ratio, bool animate) {
    if (!mExpBar) return;
    const double x = -mExpBar->width() * (1 - std::clamp(ratio, 0.0, 1.0));
    platform::Tween::killTweensOf(mExpBar);
    if (animate)
        platform::Tween::to(mExpBar, BAR_TIME, {{"x", x}}, {.ease = platform::Ease::quadOut});
    else
        mExpBar->setX(x);
}

// Inverts setExpBar: x = -150 on a width of 200 gives 0.25. During a tween this is the fill at
// that moment, not the target.
double TopStatusSp::expRatio() const {
    if (!mExpBar || mExpBar->width() <= 0) return 0;
    return 1 + mExpBar->x() / mExpBar->width();
}

// The tween is killed while its target still exists. Dropping mTexture makes a second destroy or a
// later init return at once, and setExpBar and expRatio test mExpBar likewise.
void TopStatusSp::destroy() {
    if (!mTexture) return;
    platform::Tween::killTweensOf(mExpBar);
    mTxt->setFilter(nullptr);
    mTexture->dispose();
    removeChildren(0, -1, true);
    mTexture.reset();
    mPicture.reset();
    mTxt.reset();
    mPanelArt.reset();
    mBarBgArt.reset();
    mGradeMark.reset();
    mBarClip.reset();
    mExpBar.reset();
    mLines.clear();
    mKind = STATUS_NONE;
    setVisible(false);
}
