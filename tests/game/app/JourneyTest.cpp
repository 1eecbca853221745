// The whole journey of a new player, in the executable's own wiring with the embedded server:
// played once by a driver that looks at the screens (it writes the input script and the frames
// of the main steps under tests/fixtures/journey/), and replayed from that script as CI runs it.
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
#include "game/MainTestEnv.hpp"
#include "game/app/JourneyDriver.hpp"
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

const fs::path JOURNEY_DIR = fs::path(DINO_SOURCE_DIR) / "tests" / "fixtures" / "journey";
const fs::path SCRIPT_FILE = JOURNEY_DIR / "journey.txt";
const fs::path STEPS_FILE = JOURNEY_DIR / "steps.txt";
/// What the journey's runs set beyond the development settings: no interstitials between screens.
const std::vector<std::string> JOURNEY_SETTINGS = {"ads.sim.fill=0"};

class JourneyTest : public MainTestEnv {
  protected:
    void SetUp() override {
        MainTestEnv::SetUp();
        platform::Http::resetForTests();
        platform::Settings::instance().loadDefaults(fs::path(DINO_SOURCE_DIR) / "settings" /
                                                    "development.json");
        platform::Settings::instance().applyOverrides(JOURNEY_SETTINGS);
        mFolders = {
            platform::AppStorage::directory() / "server", platform::AppStorage::directory() / "state", {}};
    }
    void TearDown() override {
        mApp.reset();
        platform::Http::resetForTests();
        MainTestEnv::TearDown();
    }

    GameApp& open(CommandLine cl) {
        cl.headless = true;
        mApp = std::make_unique<GameApp>(cl, mFolders);
        std::string error;
        EXPECT_TRUE(mApp->open(error)) << error;
        return *mApp;
    }
    Game* game() { return mApp->entry().game(); }
    /// On this screen, with the change over and the overlay gone.
    bool settled(const char* screen) {
        Game* g = game();
        return g && g->getNowScreen() == screen && !g->isChanging() && !g->interLoading()->visible();
    }

    EmbeddedServer::Folders mFolders;
    std::unique_ptr<GameApp> mApp;
};

// ---- the journey, played by looking at the screens ----

class JourneyRecorder : public JourneyTest {
  public:
    /// Plays the whole journey fighting by a plan (the order in which the fight's buttons are
    /// tried: P power, S super, W napalm bomb, D dash); false when the stage battle was lost.
    bool play(const std::string& plan) {
        mPlan = plan;
        mStageLost = false;
        mComplete = false;
        playJourney();
        return mComplete;
    }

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
        playStage(d, g);
        if (HasFailure() || mStageLost) return;
        playArena(d, g);
        if (HasFailure()) return;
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
        ASSERT_TRUE(d.until([&] { return eqp.getEqpDataAll().size() > owned && !g.isMkShown(); }, 300));
        d.wait(60);
        d.mark("drawn", "Game");
        const auto item = eqp.getEqpDataAll().back();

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
        mWorn = item->idx();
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
        fight(d, arena);
        if (HasFailure()) return;
        mArenaWon = arena.winFlag();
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
    bool mStageLost = false;
    bool mComplete = false;
    int mWorn = -1;
    bool mArenaWon = false;

    void writeFiles(const JourneyDriver& d) {
        fs::create_directories(JOURNEY_DIR);
        std::ofstream script(SCRIPT_FILE);
        script << "# The journey of a new player, from a fresh storage folder with the embedded server:\n"
                  "#   dinobots --headless --locale en_US --input journey.txt";
        for (const auto& s : JOURNEY_SETTINGS) script << " --set " << s;
        script << "\n# Written by JourneyTest.DISABLED_RecordTheJourney; steps.txt holds the frames of its "
                  "steps.\n";
        for (const auto& line : d.lines()) script << line << "\n";
        std::ofstream steps(STEPS_FILE);
        steps << "# frame, step and the screen on show when that frame has run\n";
        for (const auto& s : d.steps()) steps << s.frame << " " << s.name << " " << s.screen << "\n";
    }
};

// Plays the journey anew and writes its script and steps into the source tree (run it by name
// with --gtest_also_run_disabled_tests after a screen changes the road).
TEST_F(JourneyRecorder, DISABLED_RecordTheJourney) {
    // A plan that loses the stage battle is played again from a fresh player with the next.
    for (const char* plan : {"PW", "PSW", "PSWD", "PS", "W", "PWD"}) {
        SCOPED_TRACE(plan);
        if (play(plan) || HasFailure()) return;
        mApp.reset();
        TearDown();
        SetUp();
    }
    ADD_FAILURE() << "every plan lost the stage battle";
}

// ---- the journey replayed from its script ----

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<JourneyDriver::Step> readSteps() {
    std::vector<JourneyDriver::Step> steps;
    std::ifstream in(STEPS_FILE);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        JourneyDriver::Step s;
        words >> s.frame >> s.name >> s.screen;
        steps.push_back(s);
    }
    return steps;
}

/// What the game shows of the account at the end of the journey.
struct Shown {
    long long gold = 0, jewel = 0, energy = 0;
    std::string dcode;
    std::string stage;
    std::vector<std::int64_t> armour;
    std::int64_t worn = -1;

    static Shown read(Game& g) {
        Shown s;
        const TopInter& bar = *g.topInter();
        s.gold = bar.goldNumObj().num();
        s.jewel = bar.cashNumObj().num();
        s.energy = bar.energyNumObj().num();
        const int main = DataMgr::getInstance().getUserDuzi();
        s.dcode = DuziMgr::getInstance().getMyDuziData(main)->duziCode();
        s.stage = DataMgr::getInstance().getNowStageStr();
        for (const auto& item : EqpMgr::getInstance().getEqpDataAll()) s.armour.push_back(item->idx());
        std::sort(s.armour.begin(), s.armour.end());
        for (const auto& piece : {DuziMgr::getInstance().getMyHead(), DuziMgr::getInstance().getMyBody(),
                                  DuziMgr::getInstance().getMyLeg()})
            if (piece) s.worn = piece->idx();
        return s;
    }
};

TEST_F(JourneyTest, ANewPlayersJourneyReplaysFromItsScript) {
    const auto steps = readSteps();
    ASSERT_FALSE(steps.empty()) << STEPS_FILE;
    bool arenaWon = false;
    int shownStreak = -1;
    CommandLine cl;
    cl.inputScript = SCRIPT_FILE.string();
    GameApp& app = open(cl);
    const fs::path shots = testsupport::outputDir() / "journey";
    fs::create_directories(shots);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        while (!app.finished() && app.framework().frameCount() < step.frame) app.step();
        ASSERT_EQ(app.framework().frameCount(), step.frame);
        ASSERT_NE(game(), nullptr);
        EXPECT_EQ(game()->getNowScreen(), step.screen);
        ASSERT_TRUE(app.framework().snapshot(shots / (step.name + ".png")));
        Game& g = *game();
        const std::string& n = step.name;
        if (n == "title") {
            EXPECT_TRUE(g.intro()->newGameButton()->visible());
        }
        if (n == "bought") {
            EXPECT_FALSE(DuziMgr::getInstance().getMyDuziData(4)->lockFlag());
            EXPECT_EQ(DataMgr::getInstance().getJewel(), 0);
        }
        if (n == "base" || n == "base_again" || n == "home") {
            EXPECT_EQ(DataMgr::getInstance().getUserDuzi(), 4);
            EXPECT_TRUE(g.inGame()->inputArmed());
            EXPECT_FALSE(PopMsg::getInstance().visible());
        }
        if (n == "drawn") {
            EXPECT_EQ(EqpMgr::getInstance().getEqpDataAll().size(), 1u);
        }
        if (n == "dressed") {
            const auto& item = EqpMgr::getInstance().getEqpDataAll().front();
            const DuziMgr& roster = DuziMgr::getInstance();
            EXPECT_TRUE(roster.getMyHead() == item || roster.getMyBody() == item ||
                        roster.getMyLeg() == item);
        }
        if (n == "stage_map") {
            ASSERT_TRUE(g.inStage()->isDrawn());
            EXPECT_TRUE(g.inStage()->stageSlots()[0]->isUnlock());
            EXPECT_FALSE(g.inStage()->stageSlots()[1]->isUnlock());
            EXPECT_FALSE(g.inStage()->stageSlots()[0]->stars()[0]->visible());
        }
        if (n == "difficulty") {
            EXPECT_TRUE(g.inStage()->mkSp()->visible());
        }
        if (n == "stage_result") {
            EXPECT_TRUE(g.inArena()->winFlag());
            EXPECT_TRUE(g.inArena()->resultInter()->stageBtn()->visible());
            EXPECT_FALSE(g.inArena()->resultInter()->mainBtn()->visible())
                << "a first clear leads only to the map";
            EXPECT_EQ(DataMgr::getInstance().getNowStageStr().substr(0, 1), "1");
        }
        if (n == "first_clear_star") {
            // The Normal star of the first stage lands while the row waits.
            EXPECT_TRUE(g.inStage()->stageSlots()[0]->stars()[0]->visible());
            EXPECT_FALSE(g.inStage()->stageSc()->armed());
        }
        if (n == "first_clear") {
            EXPECT_TRUE(g.inStage()->stageSc()->armed());
        }
        if (n == "partner") {
            EXPECT_EQ(g.inSelectSub()->userIdx(), 4);
        }
        if (n == "arena_result") {
            arenaWon = g.inArena()->winFlag();
            shownStreak = ArenaMgr::getInstance().winninNum();
        }
    }
    while (!app.finished()) app.step();

    // What the screens showed at the end: the top bar's numbers, the main dinobot's armour and
    // the piece it wears, its stage progress, the arena streak.
    Game& g = *game();
    const Shown shown = Shown::read(g);
    EXPECT_EQ(shown.gold, DataMgr::getInstance().getGold());
    EXPECT_EQ(shown.jewel, DataMgr::getInstance().getJewel());
    EXPECT_EQ(shown.energy, DataMgr::getInstance().getEnergy());
    const std::string custno = SaveMgr::getInstance().getCustno().value_or("");
    ASSERT_FALSE(custno.empty());
    app.close();

    // The server's own records of the account, read back from its database.
    server::Database db((mFolders.data / "dinoserver.sqlite3").string(), server::Database::Access::READ);
    const std::int64_t account = std::stoll(custno);
    auto one = [&](const std::string& sql) {
        auto st = db.prepare(sql);
        st.bind(1, account);
        EXPECT_TRUE(st.step()) << sql;
        return st.integer(0);
    };
    EXPECT_EQ(one("SELECT user_gold FROM accounts WHERE custno = ?1"), shown.gold);
    EXPECT_EQ(one("SELECT jewel FROM accounts WHERE custno = ?1"), shown.jewel);
    EXPECT_EQ(one("SELECT user_energy FROM accounts WHERE custno = ?1"), shown.energy);
    EXPECT_EQ(one("SELECT user_duzi FROM accounts WHERE custno = ?1"), 4);
    auto stage = db.prepare("SELECT stage FROM dinobots WHERE custno = ?1 AND dcode = ?2");
    stage.bind(1, account).bind(2, shown.dcode);
    ASSERT_TRUE(stage.step());
    EXPECT_EQ(stage.text(0), shown.stage);
    // The welcome mail's armour set is the server's at once; the game lists it from the next
    // game-info load on, as its mail reply carries only the balances.
    std::vector<std::int64_t> armour;
    std::vector<std::string> welcomeSet;
    auto items = db.prepare("SELECT idx, code FROM armour WHERE custno = ?1 AND duzi_code = ?2 ORDER BY idx");
    items.bind(1, account).bind(2, shown.dcode);
    while (items.step()) {
        const bool listed =
            std::find(shown.armour.begin(), shown.armour.end(), items.integer(0)) != shown.armour.end();
        if (listed)
            armour.push_back(items.integer(0));
        else
            welcomeSet.push_back(items.text(1));
    }
    EXPECT_EQ(armour, shown.armour);
    EXPECT_EQ(welcomeSet, (std::vector<std::string>{"HD11", "BD11", "LD11"}));
    EXPECT_NE(std::find(armour.begin(), armour.end(), shown.worn), armour.end())
        << "the worn piece is the account's";
    // The streak the arena's result panel counted is the server's.
    EXPECT_EQ(one("SELECT streak FROM arena_players WHERE custno = ?1"), shownStreak);
    EXPECT_EQ(shownStreak, arenaWon ? 1 : 0);
    auto wins = db.prepare("SELECT win FROM dinobots WHERE custno = ?1 AND dcode = ?2");
    wins.bind(1, account).bind(2, shown.dcode);
    ASSERT_TRUE(wins.step());
    EXPECT_EQ(wins.integer(0), arenaWon ? 1 : 0);

    // The executable itself, from a fresh player, draws the last step's frame pixel for pixel.
    const fs::path folder = fs::temp_directory_path() / ("dino-journey-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string last = std::to_string(steps.back().frame);
    std::string command = "cd '" + folder.string() + "' && XDG_DATA_HOME=data XDG_STATE_HOME=state " +
                          "SDL_AUDIODRIVER=dummy '" DINO_BUILD_DIR
                          "/game/dinobots' --headless --locale en_US" +
                          " --input '" + SCRIPT_FILE.string() + "' --snapshot-every " + last + " shots";
    for (const auto& setting : JOURNEY_SETTINGS) command += " --set " + setting;
    ASSERT_EQ(std::system((command + " > out.txt 2>&1").c_str()), 0);
    const fs::path frame = folder / "shots" / ("frame-" + std::string(6 - last.size(), '0') + last + ".png");
    EXPECT_TRUE(fileBytes(frame) == fileBytes(shots / (steps.back().name + ".png"))) << frame;
    fs::remove_all(folder);
}

}  // namespace
