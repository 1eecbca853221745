// The journey of a new player, played once by a driver that looks at the screens: it writes
// the input script and the frames of the main steps under tests/fixtures/journey/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Game.hpp"
#include "app/GameApp.hpp"
#include "game/app/JourneyDriver.hpp"
#include "game/app/JourneyTestEnv.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "objects/ArrowCircle.hpp"
#include "objects/NumObj.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/stage/StageBtn.hpp"
#include "objects/stage/StageSlot.hpp"
#include "objects/stage/StageStar.hpp"
#include "platform/core/Framework.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/net/Http.hpp"
#include "platform/settings/Settings.hpp"
#include "screens/InArena.hpp"
#include "screens/InGame.hpp"
#include "screens/InSelect.hpp"
#include "screens/InSelectSub.hpp"
#include "screens/InStage.hpp"
#include "screens/Intro.hpp"
#include "server/Database.hpp"
#include "server/Statement.hpp"
#include "support/HeadlessStage.hpp"
#include "ui/ArenaArrowBtn.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "ui/DuziPower.hpp"
#include "ui/GameDevInter.hpp"
#include "ui/GameEqpInter.hpp"
#include "ui/GameEqpSc.hpp"
#include "ui/GameEqpSlot.hpp"
#include "ui/GameShopInter.hpp"
#include "ui/GameShopSlot.hpp"
#include "ui/InterLoading.hpp"
#include "ui/PopAttend.hpp"
#include "ui/PopImgNotice.hpp"
#include "ui/PopMail.hpp"
#include "ui/PopMailSlot.hpp"
#include "ui/PopMsg.hpp"
#include "ui/PopProfile.hpp"
#include "ui/PopQuest.hpp"
#include "ui/PopQuestSlot.hpp"
#include "ui/PopReward.hpp"
#include "ui/TopInter.hpp"
#include "util/ScrollSprite.hpp"

namespace fs = std::filesystem;

namespace {

class JourneyRecorder : public JourneyTestEnv {
  public:
    /// Plays the whole journey fighting by plans (the order in which the fight's buttons are
    /// tried: P power, S super, W napalm bomb, D dash), one for the stage battle and one for the
    /// arena's; false when the stage battle was lost, or the arena battle and `arenaWin` is asked.
    bool play(const std::string& stagePlan, const std::string& arenaPlan, bool arenaWin) {
        mPlan = stagePlan;
        mArenaPlan = arenaPlan;
        mArenaWin = arenaWin;
        mStageLost = false;
        mComplete = false;
        playJourney();
        return mComplete;
    }
    bool stageLost() const { return mStageLost; }

  private:
    void playJourney() {
        CommandLine cl;
        cl.frames = 1'000'000;
        GameApp& app = open(cl);
        JourneyDriver d(app);

        // The logo, then the title with New Game for a device the server does not know.
        ASSERT_TRUE(d.until([&] { return game() != nullptr; }, 600));
        Game& g = *game();
        Intro& intro = *g.intro();
        ASSERT_TRUE(d.until([&] { return intro.newGameButton() && intro.newGameButton()->visible(); }, 600));
        d.wait(30);
        d.mark("title", "Intro");
        d.tap(*intro.newGameButton(), "New Game");
        ASSERT_TRUE(d.until([&] { return intro.popProfile() && intro.popProfile()->visible(); }, 120));
        d.wait(20);
        d.tap(*intro.popProfile()->inputButton(), "the nickname field");
        d.command("type Rexy");
        d.wait(5);
        d.mark("nickname", "Intro");
        d.tap(*intro.popProfile()->okButton(), "OK: the new account");

        // The main dinobot: the Mosasaurus, bought with the 100 crystals a new account has.
        InSelect& select = *g.inSelect();
        ASSERT_TRUE(d.until([&] { return settled("Select"); }, 1200));
        d.wait(10);
        d.mark("select", "Select");
        d.tap(*select.duziSlots()[4], "the Mosasaurus");
        d.tap(*select.okButton(), "OK: buy it");
        ASSERT_TRUE(d.until([] { return PopMsg::getInstance().visible(); }, 60));
        d.wait(20);
        ASSERT_EQ(PopMsg::getInstance().type(), "buy_duzi");
        d.tap(PopMsg::getInstance().okBtn(), "OK: 100 crystals");
        const auto mosa = DuziMgr::getInstance().getMyDuziData(4);
        ASSERT_TRUE(d.until([&] { return !mosa->lockFlag(); }, 120));
        d.wait(20);
        d.mark("bought", "Select");
        d.tap(*select.okButton(), "OK: the Mosasaurus is the main dinobot");

        // The base screen, with what its first visit opens over it closed as a player does.
        InGame& base = *g.inGame();
        ASSERT_TRUE(d.until([&] { return settled("Game"); }, 900));
        ASSERT_TRUE(
            d.until([&] { return base.interfaceShown() && base.inputArmed() && !g.isMkShown(); }, 900));
        closePopups(d, g);
        d.mark("base", "Game");

        playShopAndDress(d, g);
        if (HasFatalFailure()) return;
        playPopups(d, g);
        if (HasFatalFailure()) return;
        playLab(d, g);
        if (HasFatalFailure()) return;
        playStage(d, g);
        if (HasFailure() || mStageLost) return;
        playArena(d, g);
        if (HasFailure() || (mArenaWin && !mArenaWon)) return;
        d.wait(30);
        d.command("quit", "the journey ends");
        writeFiles(d);
        mComplete = true;
    }

    /// A gold armour draw in the shop, then the new piece dragged onto the dinobot.
    void playShopAndDress(JourneyDriver& d, Game& g) {
        InGame& base = *g.inGame();
        EqpMgr& eqp = EqpMgr::getInstance();
        const std::size_t owned = eqp.getEqpDataAll().size();
        d.tap(*base.button("eqpBuyBtn"), "Purchase: the armour draws");
        GameShopInter& shop = *base.getShopInter();
        ASSERT_TRUE(d.until([&] { return shop.isShown() && shop.inputArmed(); }, 120));
        d.wait(20);
        d.mark("shop", "Game");
        d.tap(*shop.slots(GameShopInter::SELECT_DRAW_E)[0], "the gold draw");
        ASSERT_TRUE(d.until([] { return PopMsg::getInstance().visible(); }, 60));
        d.wait(20);
        ASSERT_EQ(PopMsg::getInstance().type(), "buy_eqp_confirm");
        d.tap(PopMsg::getInstance().okBtn(), "OK: buy it");
        // The reveal: the box, the flash, the new piece; once it has stood, a tap goes on.
        ASSERT_TRUE(d.until(
            [&] { return eqp.getEqpDataAll().size() > owned && base.tempBuyItem() && base.lightMaskArmed(); },
            600));
        d.wait(30);
        d.mark("drawn", "Game");
        const auto item = eqp.getEqpDataAll().back();
        d.tap(*base.lightMaskQuad(), "tap to go on");
        ASSERT_TRUE(d.until(
            [&] {
                return base.getNowInter() == InGame::INTER_SHOP && shop.isShown() && shop.inputArmed() &&
                       !g.isMkShown();
            },
            300));
        d.wait(30);
        d.mark("shop_again", "Game");

        d.tap(g.topInter()->mainRealBtn(), "back to the base's main view");
        d.wait(40);
        d.tap(*base.button("eqpBtn"), "Equipment");
        GameEqpInter& panel = *base.getEqpInter();
        ASSERT_TRUE(d.until([&] { return panel.isShown(); }, 120));
        d.wait(40);
        GameEqpSlot* cell = nullptr;
        for (const auto& c : panel.getEqpSc()->cells())
            if (c->eqpData() == item) cell = c.get();
        ASSERT_NE(cell, nullptr);
        d.tap(*cell, "the new piece");
        d.wait(31);
        ASSERT_TRUE(panel.handle().visible());
        const auto from = panel.handle().inCircle()->getBounds(&mApp->framework().stage());
        const auto to = panel.handle().localToGlobal(panel.handle().anchor());
        d.drag(from.x + from.width / 2, from.y + from.height / 2, to.x, to.y, 12, "dragged onto the dinobot");
        d.wait(40);
        d.mark("dressed", "Game");
        d.tap(g.topInter()->mainRealBtn(), "back to the base's main view");
        d.wait(40);
    }

    /// The lab: one attack level for the main dinobot, bought with gold.
    void playLab(JourneyDriver& d, Game& g) {
        InGame& base = *g.inGame();
        d.tap(*base.button("devBtn"), "Lab");
        GameDevInter& lab = *base.getDevInter();
        ASSERT_TRUE(d.until([&] { return lab.isShown() && lab.inputArmed(); }, 120));
        d.wait(20);
        d.mark("lab", "Game");
        const int level = lab.cardLevel(GameDevInter::ROW_DUZI, 0);
        const int price = DuziMgr::getDuziUpgPrice(0, level);
        ASSERT_LT(price, 0) << "the first levels are priced in gold";
        ASSERT_GE(DataMgr::getInstance().getGold(), -price);
        d.tap(*lab.slots(GameDevInter::ROW_DUZI)[0], "the attack card: one level for gold");
        ASSERT_TRUE(d.until(
            [&] { return lab.cardLevel(GameDevInter::ROW_DUZI, 0) == level + 1 && !g.isMkShown(); }, 180));
        d.wait(40);
        d.mark("lab_upgraded", "Game");
        d.tap(g.topInter()->mainRealBtn(), "back to the base's main view");
        d.wait(40);
    }

    /// The stage map, Normal of the first stage, the battle, its result and the star it earned.
    void playStage(JourneyDriver& d, Game& g) {
        InGame& base = *g.inGame();
        d.tap(*base.button("startBtn"), "Stage Battle");
        InStage& map = *g.inStage();
        ASSERT_TRUE(
            d.until([&] { return settled("Stage") && map.stageSc() && map.stageSc()->armed(); }, 900));
        d.wait(10);
        d.mark("stage_map", "Stage");
        d.tap(map.stageSlots()[0]->stageImg(), "the first stage");
        d.wait(35);
        d.mark("difficulty", "Stage");
        d.tap(*map.difficultyBtns()[0], "Normal");
        InArena& arena = *g.inArena();
        ASSERT_TRUE(d.until(
            [&] { return settled("Arena") && arena.readyInter() && arena.readyInter()->buttonsArmed(); },
            900));
        d.wait(20);
        d.mark("pre_battle", "Arena");
        d.tap(arena.readyInter()->battleBtn(), "Start Battle");
        ASSERT_TRUE(d.until([&] { return arena.frameHandlerAttached(); }, 900));
        d.wait(30);
        d.mark("battle", "Arena");
        fight(d, arena);
        if (HasFailure()) return;
        if (!arena.winFlag()) {
            mStageLost = true;
            return;
        }
        ArenaReseltInter& result = *arena.resultInter();
        ASSERT_TRUE(d.until([&] { return resultButtonsShown(result); }, 1800));
        d.wait(10);
        d.mark("stage_result", "Arena");
        // A first clear leaves only the way back to the map.
        ASSERT_TRUE(result.stageBtn() && result.stageBtn()->visible());
        d.tap(*result.stageBtn(), "back to the stage map");
        ASSERT_TRUE(d.until([&] { return settled("Stage") && map.isDrawn(); }, 900))
            << g.getNowScreen() << " changing " << g.isChanging() << " box "
            << (PopMsg::getInstance().visible() ? PopMsg::getInstance().type() : "") << " result "
            << result.visible() << " stage drawn " << map.isDrawn();
        d.wait(60);
        d.mark("first_clear_star", "Stage");
        ASSERT_TRUE(d.until([&] { return map.stageSc()->armed(); }, 300));
        d.wait(30);
        d.mark("first_clear", "Stage");
        d.tap(*map.backBtn(), "Main: back to the base");
        ASSERT_TRUE(d.until([&] { return settled("Game") && base.inputArmed() && !g.isMkShown(); }, 900));
        closePopups(d, g);
        d.mark("base_again", "Game");
    }

    /// The arena: a partner, the opponent search and the fight, then the result.
    void playArena(JourneyDriver& d, Game& g) {
        InGame& base = *g.inGame();
        d.tap(*base.button("arenaBtn"), "Arena Battle");
        InSelectSub& sub = *g.inSelectSub();
        ASSERT_TRUE(d.until([&] { return settled("SelectSub"); }, 900));
        d.wait(20);
        d.mark("partner", "SelectSub");
        d.tap(*sub.okButton(), "OK: the first free partner");
        InArena& arena = *g.inArena();
        ASSERT_TRUE(d.until(
            [&] { return settled("Arena") && arena.readyInter() && arena.readyInter()->buttonsArmed(); },
            900));
        d.wait(20);
        d.mark("arena_pre_battle", "Arena");
        d.tap(arena.readyInter()->battleBtn(), "Battle: the opponent search");
        ASSERT_TRUE(d.until([&] { return arena.frameHandlerAttached(); }, 1200));
        d.wait(30);
        d.mark("arena_battle", "Arena");
        mPlan = mArenaPlan;
        fight(d, arena);
        if (HasFailure()) return;
        mArenaWon = arena.winFlag();
        if (mArenaWin && !mArenaWon) return;
        ArenaReseltInter& result = *arena.resultInter();
        ASSERT_TRUE(d.until([&] { return resultButtonsShown(result); }, 1800));
        d.wait(10);
        d.mark("arena_result", "Arena");
        d.tap(*result.mainBtn(), "Main: back to the base");
        ASSERT_TRUE(d.until([&] { return settled("Game") && base.inputArmed() && !g.isMkShown(); }, 900));
        closePopups(d, g);
        d.mark("home", "Game");
    }

    /// The result panel's sequence has come to its buttons.
    static bool resultButtonsShown(ArenaReseltInter& result) {
        return result.armed() && result.btnSp().visible() && result.btnSp().alpha() >= 1;
    }

    /// Dash, super and napalm whenever they are ready, until the result panel.
    void fight(JourneyDriver& d, InArena& arena) {
        d.note("fighting by plan " + mPlan);
        for (int t = 0; t < 60 * 240; t += 20) {
            if (arena.resultInter() && arena.resultInter()->visible()) return;
            // JOURNEY_TRACE=1 prints both HP once a second, for finding a plan that wins.
            if (std::getenv("JOURNEY_TRACE") && t % 60 == 0 && arena.getMyDuzi() && arena.getEnDuzi())
                std::printf("t=%d me=%d foe=%d x=%.0f/%.0f\n", t, arena.getMyDuzi()->sta(),
                            arena.getEnDuzi()->sta(), arena.getMyDuzi()->x(), arena.getEnDuzi()->x());
            for (const char* p = mPlan.c_str(); *p; ++p) {
                if (*p == 'P') {
                    if (!arena.botInter()->powerOn()) continue;
                    d.tap(*arena.botInter()->power());
                    break;
                }
                const int slot = *p == 'S'   ? ArenaMgr::SKILL_SUPER
                                 : *p == 'W' ? ArenaMgr::SKILL_WEAPON
                                             : ArenaMgr::SKILL_DASH;
                if (!ArenaMgr::getInstance().chkMySkillActive(slot)) continue;
                const auto& button = arena.botInter()->skillBtn(slot);
                if (button && button->visible()) {
                    d.tap(*button);
                    break;
                }
            }
            d.wait(20);
        }
        ADD_FAILURE() << "no result after four minutes of battle";
    }

    /// The quest popup with a cleared quest claimed, the mailbox with a mail received.
    void playPopups(JourneyDriver& d, Game& g) {
        InGame& base = *g.inGame();
        d.tap(*base.button("questBtn"), "Quest");
        PopQuest& quest = *g.popQuest();
        ASSERT_TRUE(d.until([&] { return quest.visible() && quest.isDrawn(); }, 120));
        d.wait(30);
        d.mark("quests", "Game");
        for (const auto& row : quest.listedRows()) {
            if (row->getQuestState() != QuestMgr::QUEST_CLEAR || row->alpha() < 1) continue;
            d.tap(row->btn(), "claim a cleared quest");
            ASSERT_TRUE(d.until([&] { return !g.isMkShown(); }, 120));
            d.wait(30);
            closeRewards(d, g);
            d.mark("quest_claimed", "Game");
            break;
        }
        d.tap(quest.closeBtn(), "close the quests");
        d.wait(30);
        d.tap(*base.button("mailBtn"), "Mail");
        PopMail& mail = *g.popMail();
        ASSERT_TRUE(
            d.until([&] { return mail.visible() && !g.isMkShown() && !mail.listedRows().empty(); }, 180));
        d.wait(30);
        d.mark("mailbox", "Game");
        d.tap(mail.listedRows().front()->rewardBtn(), "receive the mail");
        ASSERT_TRUE(d.until([&] { return !g.isMkShown(); }, 120));
        d.wait(30);
        closeRewards(d, g);
        d.mark("mail_received", "Game");
        d.tap(mail.closeBtn(), "close the mailbox");
        d.wait(30);
    }
    /// The reward popups and messages a claim opens, each closed with its OK.
    void closeRewards(JourneyDriver& d, Game& g) {
        for (int round = 0; round < 6; ++round) {
            if (g.popReward()->visible()) {
                d.tap(g.popReward()->okBtn(), "OK: the reward");
            } else if (PopMsg::getInstance().visible()) {
                d.tap(PopMsg::getInstance().okBtn(), "OK: " + PopMsg::getInstance().type());
            } else {
                return;
            }
            d.wait(30);
        }
    }

    /// Closes the first visit's message boxes, image notices and check-in, each with its own button.
    void closePopups(JourneyDriver& d, Game& g) {
        for (int round = 0; round < 12; ++round) {
            d.wait(40);
            if (PopMsg::getInstance().visible()) {
                d.tap(PopMsg::getInstance().okBtn(), "OK: " + PopMsg::getInstance().type());
            } else if (g.popImgNotice()->visible()) {
                d.tap(*g.popImgNotice()->xBtn(), "close the image notice");
            } else if (g.popAttend()->visible()) {
                d.tap(g.popAttend()->closeBtn(), "close the check-in");
            } else if (!g.isMkShown()) {
                return;
            }
        }
        ADD_FAILURE() << "the popups kept coming";
    }

    std::string mPlan;
    std::string mArenaPlan;
    bool mArenaWin = false;
    bool mStageLost = false;
    bool mComplete = false;
    bool mArenaWon = false;

    void writeFiles(const JourneyDriver& d) {
        fs::create_directories(journey::DIR);
        std::ofstream script(journey::SCRIPT_FILE);
        script << "# The journey of a new player, from a fresh storage folder with the embedded server:\n"
                  "#   dinobots --headless --locale en_US --input journey.txt";
        for (const auto& s : journey::SETTINGS) script << " --set " << s;
        script << "\n# in the default 852x480 window (stage units). Written by "
                  "JourneyRecorder.DISABLED_RecordTheJourney;\n# steps.txt holds the frames of its steps.\n";
        for (const auto& line : d.lines()) script << line << "\n";
        std::ofstream steps(journey::STEPS_FILE);
        steps << "# frame, step and the screen on show when that frame has run\n";
        for (const auto& s : d.steps()) steps << s.frame << " " << s.name << " " << s.screen << "\n";
    }
};

// Plays the journey anew and writes its script and steps into the source tree (run it by name
// with --gtest_also_run_disabled_tests after a screen changes the road).
TEST_F(JourneyRecorder, DISABLED_RecordTheJourney) {
    // Plans that lose are played again from a fresh player with the next ones: first for a
    // journey that wins both battles, else one that wins at least the stage battle.
    const std::vector<const char*> plans = {"PW", "PSW", "PSWD", "PS", "W", "PWD"};
    for (bool arenaWin : {true, false}) {
        for (const char* stagePlan : plans) {
            for (const char* arenaPlan : plans) {
                SCOPED_TRACE(std::string(stagePlan) + " " + arenaPlan);
                const bool done = play(stagePlan, arenaPlan, arenaWin);
                const bool lostStage = stageLost();
                if (done || HasFailure()) return;
                mApp.reset();
                TearDown();
                SetUp();
                if (lostStage || !arenaWin) break;  // the arena's plan does not matter then
            }
        }
    }
    ADD_FAILURE() << "every plan lost the stage battle";
}

}  // namespace
