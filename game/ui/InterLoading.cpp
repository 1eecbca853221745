/*
 * Covers a screen change with a borrowed background, a tip, a turning arrow and a percent text.
 * The children are built once, by whichever comes first: reaching the stage, `init` or
 * `setLoadingStr`. `init` shows the overlay and starts the frame listener; `hide` starts a fade,
 * and `endFade` undoes what `init` set up. `mFading` marks the time between those last two.
 */
#include "ui/InterLoading.hpp"

#include "Assets.hpp"
#include "Game.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "objects/InterBg.hpp"
#include "platform/animation/Tween.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

namespace {
constexpr std::uint32_t PERCENT_COLOR = 0x00EBF6;
constexpr std::uint32_t TIP_COLOR = 0xFFFFFF;
constexpr int TEXT_SIZE = 16;

// Japanese tips need the Japanese font; godo draws Korean and English.
std::string tipFont() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}
}  // namespace

InterLoading::InterLoading(Game& game) : mGame(game) {
    setVisible(false);
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &InterLoading::onAddedToStage);
}

void InterLoading::onAddedToStage(platform::Event&) {
    // Only the first arrival matters, so the listener removes itself.
    removeEventListener(platform::Event::ADDED_TO_STAGE, this, &InterLoading::onAddedToStage);
    draw();
}

void InterLoading::draw() {
    // Several callers reach this, and a second pass would add every child again.
    if (mDrawn) return;
    mDrawn = true;
    const auto atlas = Assets::getPopupCommon();
    const double centreX = StageMetrics::STAGE_CENTER_X();
    const double fix = StageMetrics::WIDTH_FIX();

    mTipBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "tipBg0000"));
    mTipBg->setTouchable(false);
    mTipBg->setPosition(centreX - mTipBg->width() * 0.5, 326);
    addChild(mTipBg);

    mSpinner = std::make_shared<platform::Image>(Assets::getFrame(atlas, "loadingArrow0000"));
    // With the pivot in the middle of the image the arrow turns on the spot instead of swinging
    // round its corner.
    mSpinner->setPivotX(mSpinner->imageWidth() * 0.5);
    mSpinner->setPivotY(mSpinner->imageHeight() * 0.5);
    mSpinner->setPosition(centreX, 240);
    mSpinner->setTouchable(false);
    addChild(mSpinner);

    mPercent =
        std::make_shared<platform::TextField>(40, 20, "", Assets::FONT_GODO, TEXT_SIZE, PERCENT_COLOR, true);
    mPercent->setHAlign(platform::HAlign::CENTER);
    mPercent->setVAlign(platform::VAlign::CENTER);
    mPercent->setAutoScale(true);
    mPercent->setTouchable(false);
    // Half of the 40 by 20 field is taken off, which centres the text on the arrow at y 240.
    mPercent->setPosition(centreX - 20, 240 - 10);
    addChild(mPercent);

    mTip = std::make_shared<platform::TextField>(350, 60, "", tipFont(), TEXT_SIZE, TIP_COLOR, true);
    mTip->setHAlign(platform::HAlign::LEFT);
    mTip->setVAlign(platform::VAlign::TOP);
    mTip->setAutoScale(true);
    mTip->setTouchable(false);
    mTip->setPosition(247 + fix, 350);
    addChild(mTip);
}

void InterLoading::init() {
    draw();
    // A change that starts while the last one is fading out keeps the overlay up.
    platform::Tween::killTweensOf(this);
    // Otherwise only `endFade` clears this flag; left set after a dropped fade, it would make the
    // next `hide` return at once.
    mFading = false;
    setVisible(true);
    mGame.getInterBg()->lendTo(*this, 0, false, false);
    // A dropped fade may have left the overlay partly transparent.
    setAlpha(1);
    mPercent->setText("");
    mTip->setText(ArenaMgr::getInstance().getTipMsg());
    addEventListener(platform::Event::ENTER_FRAME, this, &InterLoading::onEnterFrame);
}

void InterLoading::hide() {
    // A repeated call during the fade must not schedule a second ending.
    if (!visible() || mFading) return;
    mFading = true;
    platform::Tween::to(this, FADE_TIME, {{"alpha", 0.0}});
    // Takes as long as the fade and is tied to this object, like the fade itself, so `init` can
    // cancel both together.
    platform::Tween::delayedCall(
        FADE_TIME, [this] { endFade(); }, this);
}

void InterLoading::endFade() {
    mFading = false;
    setAlpha(1);
    // A borrower that took the background during the fade keeps it shown.
    const auto& bg = mGame.getInterBg();
    if (bg->parent() == this) bg->destroy();
    removeEventListener(platform::Event::ENTER_FRAME, this, &InterLoading::onEnterFrame);
    setVisible(false);
}

void InterLoading::setLoadingStr(const std::string& text) {
    draw();
    mPercent->setText(text);
}

namespace {
// The getters return references, so they need a lasting empty string to refer to before the fields
// are built.
const std::string NO_TEXT;
}

const std::string& InterLoading::loadingStr() const {
    return mPercent ? mPercent->text() : NO_TEXT;
}
const std::string& InterLoading::tipText() const {
    return mTip ? mTip->text() : NO_TEXT;
}

void InterLoading::onEnterFrame(platform::Event&) {
    // Steps by frame, not by time: at 0.05 radians a full turn takes about 126 frames.
    mSpinner->setRotation(mSpinner->rotation() + SPIN_STEP);
}
