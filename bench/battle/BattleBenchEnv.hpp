#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/BattleTestEnv.hpp"
#include "game/screens/WholeBattle.hpp"
#include "objects/CommonBtn.hpp"
#include "objects/arena/ADamageSpObj.hpp"
#include "platform/base/Log.hpp"
#include "platform/sound/SilentSoundBackend.hpp"
#include "platform/sound/Sound.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/ArenaReseltInter.hpp"

/// The battle tests' world for a benchmark: the real root on the 852x480 headless stage, the
/// in-process server, and whole arena battles played by the tests' driver (the screen's
/// drawing steps, the search button, the fight with the player's taps, the save, the result
/// panel), one after another with the result panel's rematch. Opened and closed by hand
/// instead of by a test runner; a step that fails says so on standard error.
class BattleBenchEnv : public BattleTestEnv {
  public:
    void TestBody() override {}

    bool open() {
        SetUp();
        if (broken()) return false;
        // The stage of a wide screen, as the goals are measured on.
        dropGame();
        makeGame(true, false);
        wire();
        useServer();
        quiet();
        // The tests' recording output keeps every sound played; a run of battles plays silent,
        // as headless runs of the game do.
        platform::Sound::setBackend(std::make_unique<platform::SilentSoundBackend>());
        return !broken();
    }
    void close() { TearDown(); }
    bool broken() const { return mFailed || HasFatalFailure(); }

    using BattleTestEnv::arena;
    using BattleTestEnv::stage;

    /// One whole arena battle of the account's first two dinobots against the opponent the
    /// server finds, the player tapping dash, super, bomb and the dinopower mark in turn every
    /// 1.5 s; `onFrame` runs after every framework frame. False unless it reached the result
    /// panel.
    bool arenaBattle(std::uint64_t seed, const std::function<void()>& onFrame, WholeBattle::Outcome& out) {
        DataMgr::getInstance().setSubDuzi(1);
        ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_2ON2);
        WholeBattle::Plan plan;
        plan.gameplaySeed = seed;
        plan.cosmeticSeed = seed + 1;
        const int buttons[] = {ArenaMgr::SKILL_DASH, ArenaMgr::SKILL_SUPER, ArenaMgr::SKILL_WEAPON,
                               WholeBattle::POWER};
        for (int f = 90, i = 0; f < WholeBattle::TEN_MINUTES; f += 90, ++i)
            plan.inputs.push_back({f, buttons[i % 4]});
        WholeBattle driver(game(), stage(), fake(), mServer, [this, &onFrame] {
            ++mFrames;
            mNow = START_TIME + mFrames / 60;
            if (onFrame) onFrame();
        });
        out = driver.run(plan);
        if (!out.started) return fail("the fight did not start");
        if (!out.knockedOut) return fail("the battle did not end by knock-out within ten minutes");
        if (!out.resultShown) return fail("no result panel after the save");
        return true;
    }

    /// The result panel's rematch button ("Winning Challenge" after an arena battle), pressed
    /// once it shows; what the test harness itself keeps of a battle is dropped, so that only
    /// the game's memory counts.
    bool rematch() {
        ArenaReseltInter& panel = *arena().resultInter();
        CommonBtn* button = panel.isArena() ? panel.winningBtn() : panel.rematchBtn();
        if (!button) return fail("no rematch button");
        // What the panel asks of the server on its way (the ranking, the quests) is answered,
        // or its busy mark would stand over the buttons.
        if (!framesUntil([this, &panel] {
                carry();
                return !busy() && panel.btnSp().visible() && panel.btnSp().alpha() == 1;
            }))
            return fail("the result panel's buttons did not show");
        tapOn(*button);
        if (!framesUntil([this] { return arena().readyInter()->isOpen(); }))
            return fail("no pre-battle screen");
        fake().clearRecord();
        return !broken();
    }

    /// Damage numbers on screen now.
    std::size_t damageNumbers() { return arena().damageSpObj()->vMoveQ().size(); }

  private:
    bool fail(const char* what) {
        std::fflush(stdout);
        std::fprintf(stderr, "battle bench: %s (message box: \"%s\", status %d)\n", what, shown().c_str(),
                     arena().playStatus());
        mFailed = true;
        return false;
    }
    // The harness's log keeps every line; the benchmark's runs would grow it without end.
    static void quiet() {
        platform::Log::setSink([](const std::string& level, const std::string& text) {
            if (level == "error") std::fprintf(stderr, "%s: %s\n", level.c_str(), text.c_str());
        });
    }

    bool mFailed = false;
};
