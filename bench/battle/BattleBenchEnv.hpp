#pragma once

#include <string>

#include "game/screens/BattleTestEnv.hpp"
#include "objects/CommonBtn.hpp"
#include "platform/base/Log.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/ArenaReseltInter.hpp"

/// The battle tests' world for a benchmark: the real root on the 852x480 headless stage, the
/// in-process server and the game's road into arena battles, taken as a player takes it (the
/// search button, the bottom bar's buttons, the result panel's rematch). Opened and closed by
/// hand instead of by a test runner; a step that fails says so on standard error and makes the
/// environment `broken`.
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
        return !broken();
    }
    void close() { TearDown(); }
    bool broken() const { return mFailed || HasFatalFailure(); }

    using BattleTestEnv::arena;
    using BattleTestEnv::carry;
    using BattleTestEnv::foe;
    using BattleTestEnv::frames;
    using BattleTestEnv::me;
    using BattleTestEnv::stage;

    /// An arena battle on the screen as it stands (drawn first when it is not): the search
    /// button on the pre-battle screen, the server's opponent, the VS intro, to the fight.
    bool arenaFight() {
        DataMgr::getInstance().setSubDuzi(1);
        ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_2ON2);
        if (!arena().isDrawn()) enter();
        if (broken()) return false;
        if (!framesUntil([this] { return arena().readyInter()->isOpen(); }))
            return fail("no pre-battle screen");
        tapOn(arena().readyInter()->battleBtn());
        carry();
        if (!framesUntil([this] {
                return arena().playStatus() == InArena::PLAY_BATTLE && !arena().readyInter()->visible();
            }))
            return fail("the fight did not start");
        return !broken();
    }

    /// Presses a ready skill button of the bottom bar; false when it is cooling down.
    bool pressSkill(int slot) {
        if (ArenaMgr::getInstance().vMyDuziT()[static_cast<std::size_t>(slot)] != 0) return false;
        press(*arena().botInter()->skillBtn(slot)->btn());
        return true;
    }
    /// Presses the lit power mark; false while the gauge is off.
    bool pressPower() {
        if (!arena().botInter()->powerOn()) return false;
        press(*arena().botInter()->power());
        return true;
    }
    /// The player's thumb in the fight: every skill of the bottom bar as soon as it is ready,
    /// one press a frame (pressed now, released on the next frame).
    void playerActs() {
        if (mReleaseDue) return;
        for (int slot : {ArenaMgr::SKILL_SUPER, ArenaMgr::SKILL_WEAPON, ArenaMgr::SKILL_DASH})
            if (pressSkill(slot)) return;
        pressPower();
    }
    /// One frame of the framework, with the release of a press made the frame before.
    void step() {
        frames();
        if (mReleaseDue) {
            stage().up(mRelease.x, mRelease.y);
            mReleaseDue = false;
        }
    }

    /// The enemy side knocked out, one fighter after the other, each by one blow taking its last
    /// HP as soon as it can be hit; then the save, the result panel and its rematch ("Winning
    /// Challenge"), to the next pre-battle screen.
    bool winAndRematch() {
        const bool decided = framesUntil(
            [this] {
                if (arena().playStatus() == InArena::PLAY_END) return true;
                if (arena().playStatus() == InArena::PLAY_BATTLE && !arena().chkGameover()) {
                    foe().setSta(1);
                    foe().damageAttack("CR", 100, nlohmann::json::array(), 0);
                }
                return false;
            },
            1200);
        if (!decided) return fail("the battle did not end");
        return saveAndRematch();
    }
    /// From a decided battle: the save, the result panel and its rematch button.
    bool saveAndRematch() {
        if (!framesUntil([this] { return arena().saveWaiting(); }, 600)) return fail("no save");
        carry();
        if (!arena().resultInter()->visible()) return fail("no result panel");
        ArenaReseltInter& panel = *arena().resultInter();
        CommonBtn* button = panel.isArena() ? panel.winningBtn() : panel.rematchBtn();
        if (!button) return fail("no rematch button");
        if (!framesUntil([&panel] { return panel.btnSp().visible() && panel.btnSp().alpha() == 1; }))
            return fail("the result panel's buttons did not show");
        tapOn(*button);
        // What the test harness itself keeps of a battle, so that only the game's memory counts.
        fake().clearRecord();
        sound().clearLog();
        return !broken();
    }

  private:
    void press(platform::DisplayObject& button) {
        const auto bounds = button.getBounds(&stage().stage());
        mRelease = {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
        stage().down(mRelease.x, mRelease.y);
        mReleaseDue = true;
    }
    bool fail(const char* what) {
        std::fprintf(stderr, "battle bench: %s\n", what);
        ADD_FAILURE() << what;
        mFailed = true;
        return false;
    }
    // The harness's log keeps every line; the benchmark's runs would grow it without end.
    static void quiet() {
        platform::Log::setSink([](const std::string& level, const std::string& text) {
            if (level == "error") std::fprintf(stderr, "%s: %s\n", level.c_str(), text.c_str());
        });
    }

    platform::Point mRelease;
    bool mReleaseDue = false;
    bool mFailed = false;
};
