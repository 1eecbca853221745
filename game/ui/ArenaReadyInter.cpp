#include "ui/ArenaReadyInter.hpp"

#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/BuffMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Tween.hpp"
#include "screens/InArena.hpp"

namespace {

// Fighters on this screen stand idle with their records; the front one full size, the rear
// partner smaller and darker.
void show(const std::shared_ptr<DuziAni>& duzi, int dir, double scale, double brightness,
          const std::shared_ptr<ArenaDuziData>& record) {
    if (!duzi || !record) return;
    duzi->setDir(dir);
    duzi->setNscale(scale);
    duzi->setBrightnese(brightness);
    duzi->init(DuziAni::ARENA_STATUS_NONE, record);
}

constexpr double FRONT_SCALE = 0.9;
constexpr double REAR_SCALE = 0.7;
constexpr double REAR_BRIGHTNESS = 0.8;

}  // namespace

ArenaReadyInter::ArenaReadyInter(InArena& arena, Game& game) : mArena(arena), mGame(game) {
    setVisible(false);
}

ArenaReadyInter::~ArenaReadyInter() {
    platform::Tween::killOwnedBy(this);
}

void ArenaReadyInter::init() {
    platform::Tween::killOwnedBy(this);
    mArena.visibleBattleScreen(false);
    BuffMgr::getInstance().initShopBuff();
    updateBuffBtn();
    AniMgr& cache = AniMgr::getInstance();
    const DuziMgr& roster = DuziMgr::getInstance();
    if (!ArenaMgr::getInstance().isArenaBattle()) {
        show(cache.getNowDuzi(), 1, FRONT_SCALE, 1, roster.getMyDuziData());
    } else {
        show(cache.getMySubDuzi(), 1, REAR_SCALE, REAR_BRIGHTNESS, roster.getMySubDuziData());
        show(cache.getNowDuzi(), 1, FRONT_SCALE, 1, roster.getMyDuziData());
    }
    mRevealing = false;
    mOpen = true;
    setVisible(true);
}

void ArenaReadyInter::readyBattle() {
    if (!mOpen || mRevealing) return;
    mRevealing = true;
    DuziMgr& roster = DuziMgr::getInstance();
    AniMgr& cache = AniMgr::getInstance();
    if (!ArenaMgr::getInstance().isArenaBattle()) {
        // The computer's dinobot: the partner index now points at it.
        roster.makeEnArenaDuziData();
        show(cache.getMySubDuzi(), -1, FRONT_SCALE, 1, roster.getEnDuziData(0));
        platform::Tween::delayedCall(
            INTRO_DELAY_T, [this] { startBattle(); }, this);
        return;
    }
    if (const auto record = roster.getEnDuziData(0))
        show(cache.getEnDuzi(record->duziCode()), -1, FRONT_SCALE, 1, record);
    platform::Tween::delayedCall(
        REVEAL_STEP_T, [this] { revealArenaPartner(); }, this);
}

void ArenaReadyInter::revealArenaPartner() {
    const DuziMgr& roster = DuziMgr::getInstance();
    if (const auto record = roster.getEnDuziData(1))
        show(AniMgr::getInstance().getEnDuzi(record->duziCode()), -1, REAR_SCALE, REAR_BRIGHTNESS, record);
    platform::Tween::delayedCall(
        REVEAL_STEP_T + INTRO_DELAY_T, [this] { startBattle(); }, this);
}

void ArenaReadyInter::startBattle() {
    platform::Tween::delayedCall(
        READY_ARENA_T, [this] { mArena.readyArena(); }, this);
}

void ArenaReadyInter::hide() {
    platform::Tween::killOwnedBy(this);
    mOpen = false;
    mRevealing = false;
    mArena.visibleBattleScreen(true);
    setVisible(false);
}

void ArenaReadyInter::destroy() {
    platform::Tween::killOwnedBy(this);
    mOpen = false;
    mRevealing = false;
    removeChildren(0, -1, true);
}
