// The base screen's work besides drawing: the first visit of a run, the rate prompt, the quest
// checks on entry, the chest countdown, the new marks and the hooks the replies call.
#include "Game.hpp"
#include "Main.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "manager/AdMgr.hpp"
#include "manager/IAPManager.hpp"
#include "net/ConnectMgr.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/base/Log.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "platform/random/Random.hpp"
#include "platform/text/TextField.hpp"
#include "screens/InGame.hpp"
#include "ui/GameDevInter.hpp"
#include "ui/GameEqpInter.hpp"
#include "ui/GameShopInter.hpp"
#include "ui/PopMsg.hpp"
#include "ui/TopMsgBar.hpp"
#include "ui/TutorialTalk.hpp"
#include "util/Lang.hpp"

using platform::Tween;

// ---- entry ----

void InGame::entryWork() {
    // The notices come before the rate prompt, so their popups are asked for first. Both helpers
    // merely return when they have nothing to show, so the quest checks below run on each entry.
    chkNotice();
    chkRatePop();
    QuestMgr& quests = QuestMgr::getInstance();
    quests.chkQuest(QuestMgr::QUEST_START, 0, true);
    quests.chkQuestAll();
}

// Saved flag, dinobot level and chance are tested in that order. The random draw comes last, so
// the gameplay generator advances only when the first two tests pass; moving it up would use up a
// number on every entry. The prompt opens when the draw is below RATE_CHANCE.
void InGame::chkRatePop() {
    if (!SaveMgr::getInstance().loadRatePopLocal()) return;
    if (DuziMgr::getInstance().getDuziLv() < RATE_MIN_LV) return;
    if (platform::Random::gameplay().next() >= RATE_CHANCE) return;
    PopMsg::getInstance().reinit("shop_free_google");
}

void InGame::chkNotice() {
    if (!mFirstPopFlag) return;
    ConnectMgr& net = ConnectMgr::getInstance();
    // A root the client does not serve yet (a test's, a start-up cut short) keeps the work
    // for an entry it can send from.
    if (!net.isReady()) return;
    IAPManager::getInstance().init();
    net.getUpJewel();
    showNotices("notice_new");
    showNotices("notice_img");
    net.connAttend();
    if (!BoardMgr::getInstance().getMailData().empty()) mGame.showTopMsg({std::string(TopMsgBar::DESC_MAIL)});
    // Cleared last, once the requests and popups have been issued. From then on later entries stop
    // at the first check.
    mFirstPopFlag = false;
}

void InGame::showNotices(const std::string& type) {
    const auto notices = BoardMgr::getInstance().getNoticeData(type, true);
    if (!notices) return;
    const bool korean = Lang::isKorean();
    // Both bounds are inclusive: a notice for versions 2 to 3 shows on 2, 2.5 and 3 and is skipped
    // on 3.5. A notice with no text in the chosen language is skipped as well.
    const double version = Main::GAME_VERSION;
    for (const NoticeData& notice : *notices) {
        // Japanese players read the English text.
        const std::string& text = korean ? notice.desc_k() : notice.desc_e();
        if (text.empty() || version < notice.ver_min() || version > notice.ver_max()) continue;
        if (type == "notice_new")
            PopMsg::getInstance().reinit("notice", text, notice.data());
        else
            mGame.showNoticeImgData(text, notice.data());
    }
}

// ---- the chest countdown ----

void InGame::startBoxTimer() {
    // A pending call is dropped before a new one is armed, so starting twice still leaves a single
    // chain. Starting does not refresh the label itself: the first update comes one BOX_TICK
    // later, unless the caller runs boxTimerHandler as afterOpenBox does.
    stopBoxTimer();
    // One call a tick, each arming the next; leaving the screen ends the chain.
    boxTimer = Tween::delayedCall(
        BOX_TICK,
        [this] {
            boxTimerHandler();
            startBoxTimer();
        },
        this);
}

// Clearing the handle makes a second stop do nothing.
void InGame::stopBoxTimer() {
    if (boxTimer) boxTimer->kill();
    boxTimer = nullptr;
}

// Reached from the tick and directly from afterOpenBox, so it checks for itself that the screen
// and its label exist.
void InGame::boxTimerHandler() {
    if (!isDraw || !boxTimeTxt) return;
    const DataMgr& data = DataMgr::getInstance();
    if (data.getBoxA() || data.getBoxB())
        boxTimeTxt->setText(Lang::isKorean() ? "무료 획득" : Lang::isJapanese() ? "無料" : "Get free!");
    else
        boxTimeTxt->setText(data.getFastBoxStr());
    // The open shop has a countdown of its own and shares this tick instead of running a second
    // timer.
    if (nowInter == INTER_SHOP) shopInter->updateBoxTimer();
}

// The result is a reference, so the missing label needs a string that outlives the call; the
// static one serves.
const std::string& InGame::boxTimeText() const {
    static const std::string none;
    return boxTimeTxt ? boxTimeTxt->text() : none;
}

// ---- new marks ----

void InGame::showMark(platform::MovieClip* mark, bool on) {
    if (!mark) return;
    mark->setVisible(on);
    platform::Juggler& clock = platform::Juggler::defaultJuggler();
    if (on) {
        // The update methods run again and again with the same answer, so a clip already on the
        // juggler is not added twice.
        if (!clock.contains(mark))
            clock.add(std::static_pointer_cast<platform::MovieClip>(mark->shared_from_this()));
        mark->play();
    } else {
        // Off the juggler a hidden clip stops advancing; the next call with `on` set puts it back.
        clock.remove(mark);
    }
}

// showInterface passes true for the entrance, while enterView passes false on each return to the
// main view, which leaves the mail mark as it last stood.
void InGame::updateAllMarks(bool withMail) {
    updateQuestNewMark();
    updateLeftBtnNewMark();
    if (withMail) updateMailNewMark();
    updateFreeNewMark();
}

void InGame::updateQuestNewMark() {
    if (!isDraw) return;
    showMark(questNewMarkClip.get(), QuestMgr::getInstance().chkClear());
}

void InGame::updateMailNewMark() {
    if (!isDraw) return;
    showMark(mailNewMarkClip.get(), !BoardMgr::getInstance().getMailData().empty());
}

void InGame::updateFreeNewMark() {
    if (!isDraw) return;
    showMark(freeNewMarkClip.get(),
             DataMgr::getInstance().getVideoCash() && AdMgr::getInstance().hasVideoAd());
}

void InGame::updateLeftBtnNewMark() {
    if (!isDraw) return;
    const DataMgr& data = DataMgr::getInstance();
    // The armour mark looks at the current dinobot only. The buy mark needs just one of the three
    // free counts above 0, so 0, 0 and 1 light it.
    showMark(eqpNewMarkClip.get(), EqpMgr::getInstance().getNewFlagEqp(data.getUserDuzi()));
    showMark(eqpBuyNewMarkClip.get(), data.free_je() > 0 || data.free_ee() > 0 || data.free_ge() > 0);
}

// These getters read the clip, not the data behind it, so an answer is as fresh as the last update
// call. A clip that was not built counts as no mark.
bool InGame::questNewMark() const {
    return questNewMarkClip && questNewMarkClip->visible();
}
bool InGame::mailNewMark() const {
    return mailNewMarkClip && mailNewMarkClip->visible();
}
bool InGame::freeNewMark() const {
    return freeNewMarkClip && freeNewMarkClip->visible();
}
bool InGame::eqpNewMark() const {
    return eqpNewMarkClip && eqpNewMarkClip->visible();
}
bool InGame::eqpBuyNewMark() const {
    return eqpBuyNewMarkClip && eqpBuyNewMarkClip->visible();
}

// ---- the hooks ----

void InGame::updateAfterInapp() {
    // Outside the shop nothing is refreshed here; the left marks are then recomputed by
    // updateAllMarks when the main view is next entered.
    if (!isDraw || nowInter != INTER_SHOP) return;
    shopInter->updateAfterInapp();
    updateLeftBtnNewMark();
}

void InGame::changeShopToGold() {
    if (!isDraw || nowInter != INTER_SHOP) return;
    // The tab is switched directly because setInterface ignores a request for the view already
    // showing.
    shopInter->activeMenu(GameShopInter::SELECT_GOLD);
}

void InGame::sellDuziEqp() {
    // Only isDraw is tested here and in the hooks below, whichever view is open, so eqpInter and
    // devInter must exist whenever isDraw is true.
    if (isDraw) eqpInter->sellDuziEqp();
}

void InGame::removeDuziEqp() {
    if (isDraw) eqpInter->removeDuziEqp();
}

void InGame::afterExSlot(const std::string& slotType) {
    if (isDraw && slotType == "eqp") eqpInter->afterExSlot();
}

void InGame::afterUpgDuzi(int slot, int level) {
    if (isDraw) devInter->afterUpgDuzi(slot, level);
}

void InGame::afterUpgSkill(int slot, int level) {
    if (isDraw) devInter->afterUpgSkill(slot, level);
}

void InGame::afterUpgPower(int slot, int level) {
    if (isDraw) devInter->afterUpgPower(slot, level);
}

// The draw, enhancement and chest hooks start the reveals (InGameReveals.cpp).

TutorialTalk* InGame::handOffToTutorial() {
    // A null result tells the caller to carry on by itself: activeNextItem then arms the mask for
    // a tap.
    if (!mTutoFlag) return nullptr;
    if (TutorialTalk* talk = mGame.talkPopup().get()) return talk;
    // activeNextItem asks again for each drawn item, so the flag keeps the log to one warning.
    if (!mTalkWarned) {
        mTalkWarned = true;
        platform::Log::warn(
            "base screen: the account is in the tutorial, which has no dialogue here; "
            "the screens go on as outside it");
    }
    return nullptr;
}

// ---- the shake tables ----

namespace {

using ShakeOffsets = std::vector<std::array<double, 2>>;

// The damped shakeSwing of the armour shakes, then rest.
constexpr double SHAKE_SWING[] = {11.5, 6,    0.5,  -5,    -10.5, -7.15, -3.8, -0.45, 2.9, 6.25,
                                  4.1,  1.95, -0.2, -2.35, -4.5,  -3.6,  -2.7, -1.8,  -0.9};
// The 19 swing values are followed by 44 frames of zero offset, which delays the camera move that
// onShakeFrame makes at the table's end. The count must not fall below 19, or shakeSwing would
// write past the table.
constexpr int SHAKE_SWING_FRAMES = 63;

// The battle start's shakeJolts, each held for two frames, then one frame at rest.
constexpr double SHAKE_JOLTS[][2] = {
    {-7, 8},  {-1, -1.5},  {5, -11}, {4.5, -1},  {4, 9},  {-2.5, 2}, {-9, -5}, {-2, 2}, {5, 9}, {0, 2.5},
    {-5, -4}, {0.5, -2.5}, {6, -1},  {2.5, 1.5}, {-1, 4}, {-0.5, 1}, {0, -2},  {0, 1},  {0, 4}, {0, 2}};

ShakeOffsets shakeSwing(bool onX) {
    ShakeOffsets table(SHAKE_SWING_FRAMES, {0, 0});
    // Index 0 of a pair is x and 1 is y. The other axis, and the frames after the swing, keep the
    // zeros they were built with.
    for (std::size_t i = 0; i < std::size(SHAKE_SWING); ++i) table[i][onX ? 0 : 1] = SHAKE_SWING[i];
    return table;
}

ShakeOffsets shakeJolts() {
    ShakeOffsets table;
    for (const auto& jolt : SHAKE_JOLTS) {
        table.push_back({jolt[0], jolt[1]});
        table.push_back({jolt[0], jolt[1]});
    }
    // The 20 jolts pushed twice give 40 entries, and this one makes 41.
    table.push_back({0, 0});
    return table;
}

}  // namespace

const std::vector<std::array<double, 2>>& InGame::shakeTable(int kind) {
    // The tables are static because shake keeps a pointer to the one it plays across frames. An
    // unknown kind gets the empty table, which shake takes as no shake.
    static const ShakeOffsets ROW = shakeSwing(true);
    static const ShakeOffsets COL = shakeSwing(false);
    static const ShakeOffsets OUT = shakeJolts();
    static const ShakeOffsets NONE;
    switch (kind) {
        case SHAKE_ROW:
            return ROW;
        case SHAKE_COL:
            return COL;
        case SHAKE_OUT:
            return OUT;
        default:
            return NONE;
    }
}
