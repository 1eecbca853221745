/*
 * Completes the shared selection screen for choosing an arena partner beside a fixed main dinobot.
 * `showExtras` places the main one, selects a different one and starts a repeating timer that
 * refreshes the rest countdowns. `mUserIdx` is the shared state: the refresh, the visibility rule
 * and the icon taps all treat that slot as a special case. OK checks the lock, then the rest,
 * before it stores the partner and leaves, and `disposeExtras` stops the timer and drops the parts
 * so the screen can be drawn again.
 */
#include "screens/InSelectSub.hpp"

#include <cstdio>

#include "Assets.hpp"
#include "Game.hpp"
#include "events/NavigationEvent.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/CommonBtn.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/text/TextField.hpp"
#include "ui/PopMsg.hpp"
#include "util/Lang.hpp"
#include "util/Markup.hpp"
#include "util/StageMetrics.hpp"

namespace {

constexpr double SUB_REST_TEXT_X = 5;
constexpr double SUB_REST_TEXT_Y = 60;
constexpr double SUB_USER_MARK_OFFSET = 49;
constexpr double SUB_MAIN_SHIFT_X = 120;
constexpr double SUB_MAIN_SHIFT_Y = -30;
constexpr double SUB_BACK_X = 12;
constexpr double SUB_BACK_Y = 10;

}  // namespace

InSelectSub::InSelectSub(Game& game) : DuziSelectScreen(game) {}

std::string InSelectSub::titleFrame() const {
    return Lang::isKorean() ? "subTitle0000" : Lang::isJapanese() ? "subTitle0002" : "subTitle0001";
}

// Makes the layer on first request and returns the same one until `disposeExtras` drops it. It
// takes no touches, so actors standing over other controls do not catch taps.
platform::DisplayObjectContainer& InSelectSub::actorLayer() {
    if (!duziSp) {
        duziSp = std::make_shared<platform::Sprite>();
        duziSp->setTouchable(false);
        addChild(duziSp);
    }
    return *duziSp;
}

void InSelectSub::drawSlotExtras() {
    // One text per slot, in slot order, because `updateTime` finds a slot's text by the slot's own
    // index. Each stays hidden until a refresh finds time left.
    for (int i = 0; i < SLOT_COUNT; ++i) {
        auto text =
            std::make_shared<platform::TextField>(72, 18, "00:00:00", Assets::FONT_GODO, 12, 0xFFFFFF, true);
        text->setPosition(iconX(i) + SUB_REST_TEXT_X, iconY(i) + SUB_REST_TEXT_Y);
        text->setTouchable(false);
        text->setVisible(false);
        addChild(text);
        vLeftTimer.push_back(text);
    }
    userImg = std::make_shared<platform::Image>(Assets::getFrame(Assets::getSelect(), "userImg0000"));
    userImg->setTouchable(false);
    addChild(userImg);
}

void InSelectSub::drawButtonExtras() {
    backBtn = CommonBtn::mainBackButton();
    backBtn->setPosition(SUB_BACK_X + StageMetrics::WIDTH_FIX(), SUB_BACK_Y);
    addChild(backBtn);
}

void InSelectSub::showExtras() {
    backBtn->addEventListener(platform::Event::TRIGGERED, this, &InSelectSub::onBack);
    // Must come before the selection below, which reads `mUserIdx` to start on another dinobot:
    // with main 1 it picks 0, with main 0 or 3 it picks 1.
    setUserDuzi(DataMgr::getInstance().getUserDuzi());
    // The stored partner plays no part in the first selection.
    selectDuzi(mUserIdx == 1 ? 0 : 1);
    updateTime();
    armTimer();
}

void InSelectSub::setUserDuzi(int index) {
    // The actors, slots and marker used below exist only on a drawn screen, and an index outside
    // the slots leaves the current main one in place.
    if (!isDrawn() || index < 0 || index >= SLOT_COUNT) return;
    mUserIdx = index;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const auto& actor = duziAnis()[static_cast<size_t>(i)];
        if (!actor) continue;
        const bool main = i == index;
        actor->active(!main);
        actor->setDir(1);
        actor->setNscale(main ? MAIN_SCALE : ACTOR_SCALE);
        actor->setPosition(ACTOR_X + StageMetrics::WIDTH_FIX() + (main ? SUB_MAIN_SHIFT_X : 0),
                           ACTOR_Y + (main ? SUB_MAIN_SHIFT_Y : 0));
        // `mUserIdx` is already the new index here, so the new main actor shows, and the former
        // one hides unless it is selected.
        actor->setVisible(staysVisible(i));
        // Child 0 is drawn first, which puts the main actor behind the others in this layer.
        if (main) duziSp->setChildIndex(actor.get(), 0);
    }
    // `updateTime` skips the main slot, so a resting icon left there would not be reopened by the
    // timer.
    duziSlots()[static_cast<size_t>(index)]->setCurrentFrame(ICON_OPEN);
    userImg->setPosition(iconX(index) + SUB_USER_MARK_OFFSET, iconY(index) + SUB_USER_MARK_OFFSET);
}

// `mTimer` is null until `showExtras` arms it and again after disposal, so it also tells whether
// the extras are in place.
void InSelectSub::slotsRedrawn() {
    // Once shown, a purchase's redraw keeps the resting icons and the main one as they were.
    if (!mTimer) return;
    duziSlots()[static_cast<size_t>(mUserIdx)]->setCurrentFrame(ICON_OPEN);
    updateTime();
}

bool InSelectSub::staysVisible(int index) const {
    return index == mSelectedIdx || index == mUserIdx;
}

// `mTimer` is replaced at each round, so it refers to the newest pending call and `disposeExtras`
// can end the chain by killing that one.
void InSelectSub::armTimer() {
    // One call a period, each arming the next: the chain ends with the screen's delayed calls.
    mTimer = platform::Tween::delayedCall(
        TIMER_PERIOD,
        [this] {
            updateTime();
            armTimer();
        },
        this);
}

// Negative input counts as zero. Hours are not wrapped into days: 3725 gives "01:02:05" and 360000
// gives "100:00:00". Even the largest input needs 22 characters, which fits the buffer.
std::string InSelectSub::restText(long long secondsLeft) {
    if (secondsLeft < 0) secondsLeft = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", secondsLeft / 3600, (secondsLeft % 3600) / 60,
                  secondsLeft % 60);
    return text;
}

void InSelectSub::updateTime() {
    if (!isDrawn()) return;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const auto record = recordOf(i);
        // Slots without a record, locked ones and the main one are left untouched, both text and
        // icon.
        if (!record || record->lockFlag() || i == mUserIdx) continue;
        const long long left = record->getLeftSubT();
        auto& text = *vLeftTimer[static_cast<size_t>(i)];
        text.setVisible(left > 0);
        if (left > 0) text.setText(restText(left));
        // A resting dinobot borrows the locked frame. The first refresh that finds no time left
        // hides its text and reopens the icon.
        duziSlots()[static_cast<size_t>(i)]->setCurrentFrame(left > 0 ? ICON_LOCKED : ICON_OPEN);
    }
}

std::string InSelectSub::thirdLine(int, const ArenaDuziData& record) const {
    const std::string lang = Lang::code();
    const char* power = lang == "ko" ? "전투력 : " : lang == "ja" ? "戦闘力 : " : "Battle power : ";
    return "<br>" + markup::coloured(power, COLOR_STAGE) +
           std::to_string(DuziMgr::getArenaDuziPowerNum(record.duziAtt(), record.duziDef(), record.duziSta(),
                                                        record.duziCode()));
}

// Uses the same rest test as `okPressed`, so the label matches what the press will do on an open
// dinobot.
const char* InSelectSub::openOkLabel(const ArenaDuziData& record) const {
    return record.getLeftSubT() > 0 ? CommonBtn::STR_UNLOCK : CommonBtn::STR_OK;
}

void InSelectSub::iconTouched(int index) {
    if (index == mUserIdx) return;
    selectDuzi(index);
}

void InSelectSub::okPressed(const std::shared_ptr<ArenaDuziData>& record) {
    if (record->lockFlag()) {
        PopMsg::getInstance().init("buy_duzi", record);
        return;
    }
    if (record->getLeftSubT() > 0) {
        PopMsg::getInstance().init("sup_t_duzi", record);
        return;
    }
    // Stored before the event is dispatched, so the choice is in place when the screen change is
    // handled.
    DataMgr::getInstance().setSubDuzi(mSelectedIdx);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    NavigationEvent event = NavigationEvent::changeScreen("selectSubToArena");
    dispatchEvent(event);
}

void InSelectSub::onBack(platform::Event&) {
    NavigationEvent event = NavigationEvent::changeScreen("selectSubToGame");
    dispatchEvent(event);
}

void InSelectSub::disposeExtras() {
    // Killed before the handle is dropped, because the pending call would otherwise arm another
    // one. The null checks let this run when the extras were not drawn.
    if (mTimer) mTimer->kill();
    mTimer.reset();
    if (backBtn) backBtn->removeEventListener(platform::Event::TRIGGERED, this, &InSelectSub::onBack);
    backBtn.reset();
    // `drawSlotExtras` appends, so old entries would shift the match between text and slot on the
    // next draw.
    vLeftTimer.clear();
    userImg.reset();
    duziSp.reset();
    mUserIdx = 0;
}
