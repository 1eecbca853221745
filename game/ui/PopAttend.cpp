/*
 * Shows the check-in popup: a row of five day tiles, a message about today's reward and a close
 * button. The constructor builds everything hidden; `init` fills it from the reply and shows it,
 * and may be called again for a new reply. `cyclePos` and `cycleStart` turn the day count into a
 * tile and the row's first day, and both the tiles and the message rely on them.
 */
#include "ui/PopAttend.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "ui/PopText.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

namespace {

// Layout, in stage units from the stage centre's x and the stage top.
constexpr double ATTEND_FRAME_Y = 72;
constexpr double ATTEND_TITLE_Y = 80;
constexpr double ATTEND_BOARD_Y = 122;
// Offset of the first tile's x from the centre; with the step of 118 the tiles stand at -290,
// -172, -54, 64 and 182.
constexpr double ATTEND_SLOT_X0 = -290;
constexpr double ATTEND_SLOT_STEP = 118;
constexpr double ATTEND_SLOT_Y = 130;
constexpr double ATTEND_DESC_Y = 282;
constexpr double ATTEND_DESC_WIDTH = 560;
constexpr double ATTEND_DESC_HEIGHT = 64;
constexpr double ATTEND_CLOSE_Y = 378;

// The gold and energy of the row's days 2 to 4, as the message writes them.
std::string attendMessageExtra(int pos) {
    // The position counts from 0, so case 1 is the second day. The plus sign trails in Korean,
    // where this part comes before the crystals, and leads in the other languages, where it comes
    // after. Days 1 and 5 add nothing.
    switch (pos) {
        case 1:
            return pop_text::byLang("1000골드+", "+1000ゴールド", "+1000Gold");
        case 2:
            return pop_text::byLang("100에너지+", "+100エネルギー", "+100Energy");
        case 3:
            return pop_text::byLang("300에너지+", "+300エネルギー", "+300Energy");
        default:
            return {};
    }
}

}  // namespace

// Children are added from back to front, starting with the dim layer.
PopAttend::PopAttend(Game& game) : mGame(game) {
    const double cx = StageMetrics::STAGE_CENTER_X();
    const auto atlas = Assets::getPopupGame();

    mMk = pop_text::dimLayer(DIM_ALPHA);
    addChild(mMk);

    mFrame = std::make_shared<platform::Image>(Assets::getFrame(atlas, "popAttendBg0000"));
    mFrame->setPosition(cx - mFrame->width() / 2, ATTEND_FRAME_Y);
    addChild(mFrame);

    mTitleTxt = pop_text::caption(300, 36, 26, 0xFFCC00);
    mTitleTxt->setPosition(cx - 150, ATTEND_TITLE_Y);
    mTitleTxt->setText(pop_text::byLang("출석체크", "出席チェック", "Check-in"));
    addChild(mTitleTxt);

    mBoard = std::make_shared<platform::Image>(Assets::getFrame(atlas, "attendBoard0000"));
    mBoard->setPosition(cx - mBoard->width() / 2, ATTEND_BOARD_Y);
    mBoard->setTouchable(false);
    addChild(mBoard);

    for (int i = 0; i < SLOT_COUNT; ++i) {
        auto tile = std::make_shared<PopAttendSlot>(i);
        tile->setPosition(cx + ATTEND_SLOT_X0 + ATTEND_SLOT_STEP * i, ATTEND_SLOT_Y);
        addChild(tile);
        vSlot[static_cast<std::size_t>(i)] = tile;
    }

    mDescTxt = pop_text::caption(ATTEND_DESC_WIDTH, ATTEND_DESC_HEIGHT, 20, 0xFFFFFF, false);
    mDescTxt->setIsHtml(true);
    // Only the English message is long enough to need shrinking.
    mDescTxt->setAutoScale(!Lang::isKorean() && !Lang::isJapanese());
    mDescTxt->setPosition(cx - ATTEND_DESC_WIDTH / 2, ATTEND_DESC_Y);
    addChild(mDescTxt);

    mCloseBtn = std::make_shared<CommonBtn>(CommonBtn::STR_CLOSE, CommonBtn::TYPE_DARK);
    mCloseBtn->setPosition(cx, ATTEND_CLOSE_Y);
    addChild(mCloseBtn);

    setVisible(false);
}

PopAttend::~PopAttend() {
    mCloseBtn->removeEventListener(platform::Event::TRIGGERED, this);
    // Stops the dimming tween, which `init` starts with this popup as its owner.
    platform::Tween::killOwnedBy(this);
}

// Tile index of the day in its row of five: day 7 gives (7 - 1) % 5 = 1, the second tile. The
// clamp makes day 0 or below count as day 1, so the result is never negative.
int PopAttend::cyclePos(int days) {
    return (std::clamp(days, 1, MAX_DAYS) - 1) % SLOT_COUNT;
}

// Number of days before the current row. The integer division drops the remainder: day 7 gives 6 /
// 5 * 5 = 5, so the row shows days 6 to 10.
int PopAttend::cycleStart(int days) {
    return (std::clamp(days, 1, MAX_DAYS) - 1) / SLOT_COUNT * SLOT_COUNT;
}

std::string PopAttend::message(int days, int today, int event) {
    const std::string n = std::to_string(std::clamp(days, 1, MAX_DAYS));
    // The event bonus stays visible as its own term, not summed: 30 and 10 read "30+10", and
    // without a bonus just "30".
    const std::string a = std::to_string(today) + (event > 0 ? "+" + std::to_string(event) : "");
    const std::string x = attendMessageExtra(cyclePos(days));
    if (Lang::isKorean()) {
        return "<font color='#ff9900'>" + n +
               "일 동안 출석</font>을 하여 보상으로<br><font color='#00F6FF'>" + x + a +
               "보석</font>을 받았습니다.";
    }
    if (Lang::isJapanese()) {
        return "<font color='#ff9900'>" + n +
               "日間出席したため、</font>補償として<br><font color='#00F6FF'>" + a + "宝石" + x +
               "</font>をもらいました。";
    }
    // Day 7 with 30 crystals and no bonus reads "7 days" and "30 crystals+1000Gold".
    return "Since you have checked-in for <font color='#ff9900'>" + n +
           " days,</font><br> you have obtained " + "<font color='#00F6FF'>" + a + " crystals" + x +
           "</font>";
}

void PopAttend::init(const Args& args) {
    mArgs = args;
    // A fade left from an earlier opening must not compete with the new one, which starts from
    // fully transparent.
    platform::Tween::killTweensOf(mMk);
    mMk->setAlpha(0);
    platform::Tween::to(mMk, DIM_SECONDS, {{"alpha", DIM_ALPHA}}, {.owner = this});
    // Removed before it is added, so opening the popup again without closing it leaves one
    // handler.
    mCloseBtn->removeEventListener(platform::Event::TRIGGERED, this);
    mCloseBtn->addEventListener(platform::Event::TRIGGERED, this, &PopAttend::onClose);

    // The reply's values index the five tiles only after they are brought into range.
    const int pos = cyclePos(args.days);
    const int first = cycleStart(args.days);
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // A list shorter than the row counts as 0 for the missing days, and negative amounts are
        // raised to 0.
        const int crystals = at < args.amounts.size() ? std::max(0, args.amounts[at]) : 0;
        // Follows from the position alone: on day 7 tile 0 is received, tile 1 is today and tiles
        // 2 to 4 are to come.
        const int state = i < pos    ? PopAttendSlot::STATE_RECEIVED
                          : i == pos ? PopAttendSlot::STATE_TODAY
                                     : PopAttendSlot::STATE_TO_COME;
        // Tiles count from 0 and days from 1, hence the extra 1: with `first` at 5 the labels run
        // from 6 to 10.
        vSlot[at]->init(first + i + 1, crystals, state);
    }
    mDescTxt->setText(message(args.days, args.today, args.event));

    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_OPEN);
    setVisible(true);
}

// Makes no sound, so code can close the popup silently; the closing sound belongs to the button's
// handler. What `init` set up for the button is undone here.
void PopAttend::hide() {
    mCloseBtn->removeEventListener(platform::Event::TRIGGERED, this);
    setVisible(false);
}

void PopAttend::onClose(platform::Event&) {
    hide();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_CLOSE);
}
