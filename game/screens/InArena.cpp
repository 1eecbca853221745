#include "screens/InArena.hpp"

#include "Game.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/ComboObj.hpp"
#include "platform/animation/Tween.hpp"

InArena::InArena(Game& game)
    : mMyComboObj(std::make_shared<ComboObj>()), mEnComboObj(std::make_shared<ComboObj>()), mGame(game) {
    setVisible(false);
}

void InArena::initialize() {
    // The screen has nothing of its own to draw yet, so it is ready at once.
    mDrawn = true;
    drawHud();
    drawResult();
    mGame.setLoadingStr("100%");
    mGame.hideInterload();
    setVisible(true);
}

void InArena::disposeTemporarily() {
    setVisible(false);
    platform::Tween::killOwnedBy(this);
    SoundMgr::getInstance().stopAll();
    // Leaving the battle screen ends the arena winning streak.
    ArenaMgr::getInstance().resetWinning();
    clearBattle();
    disposeHud();
    disposeResult();
    removeChildren(0, -1, true);
    mDuziSp.reset();
    // The next visit counts its combos afresh.
    mMyComboObj = std::make_shared<ComboObj>();
    mEnComboObj = std::make_shared<ComboObj>();
    mMyDuziEffSp.reset();
    mEnDuziEffSp.reset();
    mFighterCalls.clear();
    mPauseFlag = false;
    mDrawn = false;
}

// The hit resolution, effects and camera of the battle come in on these; until then each
// request is kept in order.
void InArena::note(const char* call, const DuziAni* actor, std::string detail) {
    mFighterCalls.push_back({call, actor, std::move(detail)});
}

void InArena::shake(int kind) {
    note("shake", nullptr, std::to_string(kind));
}

void InArena::duziAttack(DuziAni& attacker, const nlohmann::json& effects) {
    note("duziAttack", &attacker, effects.dump());
}

void InArena::duziDashAttack(DuziAni& attacker, const std::string& event) {
    note("duziDashAttack", &attacker, event);
}

void InArena::duziRangeAttack(DuziAni& attacker) {
    note("duziRangeAttack", &attacker);
}

void InArena::chkDuziSuperAttack(DuziAni& attacker, const std::string& event) {
    note("chkDuziSuperAttack", &attacker, event);
}

void InArena::showGroundEff(const std::string& kind, DuziAni& actor) {
    note("showGroundEff", &actor, kind);
}

void InArena::fireDuziWeapon(bool mine, const std::string& kind, DuziAni& actor) {
    note("fireDuziWeapon", &actor, std::string(mine ? "mine " : "enemy ") + kind);
}

void InArena::hideBgMk() {
    note("hideBgMk", nullptr);
}
