/*
 * Builds a difficulty button from the stage atlas and lays a localized label and two status marks
 * over it. The constructor creates everything once with both marks hidden; afterwards `setBtn`
 * only switches their visibility and the lock flag. The label is chosen at construction, so a
 * later language change does not reach an existing button.
 */
#include "objects/stage/StageBtn.hpp"

#include <array>

#include "Assets.hpp"
#include "platform/display/Image.hpp"
#include "platform/text/TextField.hpp"
#include "util/Lang.hpp"

namespace {

struct StageBtnLabel {
    const char* ko;
    const char* ja;
    const char* en;
};

// Indexed by difficulty, so the order must follow 0, 1, 2.
constexpr std::array<StageBtnLabel, 3> STAGE_BTN_LABELS = {{
    {"보통", "普通", "Normal"},
    {"어려움", "難しい", "Hard"},
    {"아주 어려움", "非常に難しい", "Very Hard"},
}};

constexpr double STAGE_BTN_LABEL_LEFT = 20;
constexpr double STAGE_BTN_MARK_RIGHT = 12;

}  // namespace

std::string StageBtn::label(int difficulty, const std::string& lang) {
    // Checked before the cast, since a negative value would turn into a huge index.
    if (difficulty < 0 || difficulty >= static_cast<int>(STAGE_BTN_LABELS.size())) return "";
    const StageBtnLabel& l = STAGE_BTN_LABELS[static_cast<std::size_t>(difficulty)];
    return lang == "ko" ? l.ko : lang == "ja" ? l.ja : l.en;
}

StageBtn::StageBtn(int difficulty)
    : platform::Button(Assets::getFrame(Assets::getStage(), "startBtn0000"), "",
                       Assets::getFrame(Assets::getStage(), "startBtn0001")),
      mIdx(difficulty) {
    const auto atlas = Assets::getStage();
    const double w = upState()->width();
    const double h = upState()->height();
    mDescTxt = std::make_shared<platform::TextField>(
        w - 2 * STAGE_BTN_LABEL_LEFT - 40, h, label(difficulty, Lang::code()),
        Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO, 24, 0xFFFFFF, true);
    mDescTxt->setAutoScale(true);
    mDescTxt->setHAlign(platform::HAlign::LEFT);
    mDescTxt->setX(STAGE_BTN_LABEL_LEFT);
    mDescTxt->setTouchable(false);
    overlay().addChild(mDescTxt);
    mClearMark = std::make_shared<platform::Image>(Assets::getFrame(atlas, "clearMark0000"));
    // Both marks end 12 from the right edge and are centred vertically, so they share one spot.
    mClearMark->setPosition(w - STAGE_BTN_MARK_RIGHT - mClearMark->width(), (h - mClearMark->height()) / 2);
    mClearMark->setTouchable(false);
    mClearMark->setVisible(false);
    overlay().addChild(mClearMark);
    mLockMark = std::make_shared<platform::Image>(Assets::getFrame(atlas, "LockMarkS0000"));
    mLockMark->setPosition(w - STAGE_BTN_MARK_RIGHT - mLockMark->width(), (h - mLockMark->height()) / 2);
    mLockMark->setTouchable(false);
    mLockMark->setVisible(false);
    overlay().addChild(mLockMark);
}

// The two flags are independent here. The lock is only recorded for `isLock`; the button's own
// enabled state is left alone.
void StageBtn::setBtn(bool cleared, bool locked) {
    mClearMark->setVisible(cleared);
    mLockMark->setVisible(locked);
    mIsLock = locked;
}
