#pragma once

#include <string>

#include "game/screens/BattleTestEnv.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaTopInter.hpp"

/// A battle on the root's battle screen, which lies on the headless stage so that its bars
/// take taps.
class HudTestEnv : public BattleTestEnv {
  protected:
    // Each battle starts on a fresh visit, which leaves the screen hidden until it is drawn.
    void stageBattle(bool start = true) { battle({team("D0001")}, {team("D0002")}, 400, start); }
    void arenaBattle(bool start = true) {
        battle({team("D0001"), team("D0004")}, {team("D0002"), team("D0006")}, 400, start);
    }

    ArenaTopInter& top() { return *arena().arenaTopInter(); }
    ArenaBotInter& bot() { return *arena().arenaBotInter(); }
    static ArenaMgr& state() { return ArenaMgr::getInstance(); }
};
