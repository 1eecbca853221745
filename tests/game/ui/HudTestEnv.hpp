#pragma once

#include <string>

#include "game/screens/BattleTestEnv.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaTopInter.hpp"

/// A battle on the real screen, which lies on the headless stage so that its bars take taps.
class HudTestEnv : public BattleTestEnv {
  protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        mArena->setVisible(true);
        stage().stage().addChild(mArena);
    }
    void TearDown() override {
        mArena->removeFromParent(false);
        BattleTestEnv::TearDown();
    }

    // Each battle starts on a fresh visit, which leaves the screen hidden until it is drawn.
    void stageBattle(bool start = true) {
        battle({team("D0001")}, {team("D0002")}, 400, start);
        mArena->setVisible(true);
    }
    void arenaBattle(bool start = true) {
        battle({team("D0001"), team("D0004")}, {team("D0002"), team("D0006")}, 400, start);
        mArena->setVisible(true);
    }

    ArenaTopInter& top() { return *arena().arenaTopInter(); }
    ArenaBotInter& bot() { return *arena().arenaBotInter(); }
    static ArenaMgr& state() { return ArenaMgr::getInstance(); }
};
