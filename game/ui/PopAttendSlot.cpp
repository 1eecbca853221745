/*
 * Composes a check-in tile off screen and shows the result as a single picture. The background
 * clip and the text field are never added as children; each `init` draws them into the render
 * texture, and the one child image displays that texture. The brightness filter is shared between
 * the image and the flash tween, so a new state must first stop the old tween.
 */
#include "ui/PopAttendSlot.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"
#include "ui/PopText.hpp"

namespace {

constexpr std::uint32_t TILE_DAY_COLOR = 0xFFCC33;
constexpr std::uint32_t TILE_REWARD_COLOR = 0xFFFFFF;

}  // namespace

// An index outside the row is pulled to its nearest end, so 7 becomes 4, which keeps the
// background frame in range.
PopAttendSlot::PopAttendSlot(int idx) : mIdx(std::clamp(idx, 0, SLOT_COUNT - 1)) {
    mBf = std::make_shared<platform::GlowFilter>(0x1A1A1A, 1, 2, 2, 3);
    mBrf = std::make_shared<platform::BrightnessFilter>(0);
    mBg = std::make_shared<platform::MovieClip>(
        Assets::getFrames(Assets::getPopupGame(), "attendSlot", SLOT_COUNT));
    mBg->pause();
    mRTexture = platform::RenderTexture::create(static_cast<int>(WIDTH), static_cast<int>(HEIGHT));
    mImg = std::make_shared<platform::Image>(mRTexture);
    mImg->setTouchable(false);
    addChild(mImg);
    mTxt = pop_text::caption(WIDTH, HEIGHT, 16, TILE_REWARD_COLOR);
    mTxt->setFilter(mBf);
    setTouchable(false);
}

PopAttendSlot::~PopAttendSlot() {
    // The flash tween works on the filter, not on the tile, so it is stopped here with its target.
    platform::Tween::killTweensOf(mBrf);
}

std::string PopAttendSlot::dayText(int day) {
    return std::to_string(day) + pop_text::byLang("일", "日", "days");
}

std::string PopAttendSlot::extraLine(int idx) {
    switch (idx) {
        case 1:
            return pop_text::byLang("+1000골드", "+1000ゴールド", "+1000Gold");
        case 2:
            return pop_text::byLang("+100에너지", "+100エネルギー", "+100Energy");
        case 3:
            return pop_text::byLang("+300에너지", "+300エネルギー", "+300Energy");
        default:
            return {};
    }
}

// Place 1 with 50 crystals reads in English as "50crystal", then "+1000Gold" on a second line.
std::string PopAttendSlot::rewardText(int idx, int crystals) {
    std::string text = std::to_string(crystals) + pop_text::byLang("보석", "宝石", "crystal");
    const std::string extra = extraLine(idx);
    if (!extra.empty()) text += "\n" + extra;
    return text;
}

void PopAttendSlot::init(int day, int crystals, int state) {
    mShownDay = dayText(day);
    mShownReward = rewardText(mIdx, crystals);
    mState = state;

    // Without this the new texts would be drawn over those of the previous `init`.
    mRTexture->clear();
    mBg->setCurrentFrame(mIdx);
    mRTexture->draw(*mBg);

    // One field stamps both texts: the day small in the top left, the reward below the middle.
    mTxt->setHAlign(platform::HAlign::LEFT);
    mTxt->setVAlign(platform::VAlign::TOP);
    mTxt->setWidth(WIDTH - 12);
    mTxt->setHeight(24);
    mTxt->setFontSize(15);
    mTxt->setColor(TILE_DAY_COLOR);
    mTxt->setText(mShownDay);
    mTxt->setPosition(8, 6);
    mRTexture->draw(*mTxt);

    mTxt->setHAlign(platform::HAlign::CENTER);
    mTxt->setVAlign(platform::VAlign::CENTER);
    mTxt->setWidth(WIDTH - 8);
    mTxt->setHeight(HEIGHT / 2 - 6);
    mTxt->setFontSize(19);
    mTxt->setColor(TILE_REWARD_COLOR);
    mTxt->setText(mShownReward);
    mTxt->setPosition(4, HEIGHT / 2);
    mRTexture->draw(*mTxt);

    // A flash still running from an earlier `init` would keep writing the brightness and spoil the
    // value set below.
    platform::Tween::killTweensOf(mBrf);
    if (state == STATE_TODAY) {
        mBrf->setBrightness(1);
        mImg->setFilter(mBrf);
        platform::Tween::to(mBrf, FLASH_SECONDS, {{"brightness", 0.0}}, {.ease = platform::Ease::circOut});
    } else if (state == STATE_TO_COME) {
        mBrf->setBrightness(DARK);
        mImg->setFilter(mBrf);
    } else {
        // Any state other than today or to come ends here, shown without a filter.
        mBrf->setBrightness(0);
        mImg->setFilter(nullptr);
    }
}
