// The journey of a new player replayed from its script in the executable's own wiring with the
// embedded server, as CI runs it: each main step checked and snapshotted, the account read back
// from the server at the end, and the executable's own run compared with it.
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

// Replays the recorded input script through the game in this process, stopping at each frame the
// steps file names to check the game's state and save a snapshot. It then runs to the script's
// end, reads what the screens show, closes the app and compares those values with the embedded
// server's SQLite records. Last it starts the built executable with the same script and compares
// its final frame with the snapshot taken here. The script and the steps must come from one
// recording, because the steps refer to the script only by frame number.
class JourneyTest : public JourneyTestEnv {};

// Reads in binary mode so that PNG bytes arrive unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Parses one step per line, split at white space: "120 title Intro" becomes frame 120, name
// "title", screen "Intro". Names and screens therefore must not contain spaces. The file's order
// is kept, and the replay needs it ascending because the app only steps forward. A missing file
// gives an empty list, which the test rejects first.
std::vector<JourneyDriver::Step> readSteps() {
    std::vector<JourneyDriver::Step> steps;
    std::ifstream in(journey::STEPS_FILE);
    for (std::string line; std::getline(in, line);) {
        // Skips the "#" header the recorder writes, which would otherwise parse as a step without
        // a frame number.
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
    // Stays -1 when no piece is worn, so the final search for it among the account's armour
    // indices is meant to find nothing.
    std::int64_t worn = -1;

    // Takes the three balances from the top bar's number objects, not from DataMgr, so that the
    // test can hold the displayed numbers against both the game's data and the server's.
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
        // Sorted because the server's rows are read in idx order and the two vectors are compared
        // element by element.
        std::sort(s.armour.begin(), s.armour.end());
        // The journey puts on a single piece, and the draw decides whether it is head, body or
        // leg, so all three places are looked at. Were several worn, the last one found in this
        // order would be kept.
        for (const auto& piece : {DuziMgr::getInstance().getMyHead(), DuziMgr::getInstance().getMyBody(),
                                  DuziMgr::getInstance().getMyLeg()})
            if (piece) s.worn = piece->idx();
        return s;
    }
};

TEST_F(JourneyTest, ANewPlayersJourneyReplaysFromItsScript) {
    const auto steps = readSteps();
    ASSERT_FALSE(steps.empty()) << journey::STEPS_FILE;
    bool arenaWon = false;
    // Carried from the "arena_result" step to the server checks after the loop. The -1 cannot pass
    // for a real result there, as the expected streak is 0 or 1.
    int shownStreak = -1;
    // Set at "lab" and used at "lab_upgraded", so the steps file must list them in that order.
    long long goldAtLab = -1;
    CommandLine cl;
    cl.inputScript = journey::SCRIPT_FILE.string();
    GameApp& app = open(cl);
    const fs::path shots = testsupport::outputDir() / "journey";
    fs::create_directories(shots);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        while (!app.finished() && app.framework().frameCount() < step.frame) app.step();
        ASSERT_EQ(app.framework().frameCount(), step.frame);
        ASSERT_NE(game(), nullptr);
        EXPECT_EQ(game()->getNowScreen(), step.screen);
        // The step's name becomes the file name, so names must be unique. The last step's picture
        // is needed again at the end, for the comparison with the executable.
        ASSERT_TRUE(app.framework().snapshot(shots / (step.name + ".png")));
        Game& g = *game();
        const std::string& n = step.name;
        if (n == "title") {
            EXPECT_TRUE(g.intro()->newGameButton()->visible());
        }
        if (n == "bought") {
            EXPECT_FALSE(DuziMgr::getInstance().getMyDuziData(4)->lockFlag());
            // The new account's 100 crystals all went into the Mosasaurus: 100 - 100 = 0.
            EXPECT_EQ(DataMgr::getInstance().getJewel(), 0);
        }
        if (n == "base" || n == "base_again" || n == "home") {
            EXPECT_EQ(DataMgr::getInstance().getUserDuzi(), 4);
            EXPECT_TRUE(g.inGame()->inputArmed());
            EXPECT_FALSE(PopMsg::getInstance().visible());
        }
        if (n == "drawn") {
            // The reveal shows the drawn piece and waits for a tap.
            EXPECT_EQ(EqpMgr::getInstance().getEqpDataAll().size(), 1u);
            EXPECT_EQ(g.inGame()->getNowInter(), InGame::INTER_DRAW);
            ASSERT_NE(g.inGame()->tempBuyItem(), nullptr);
            EXPECT_EQ(g.inGame()->tempBuyItem(), EqpMgr::getInstance().getEqpDataAll().front());
            EXPECT_TRUE(g.inGame()->lightMaskArmed());
        }
        if (n == "shop_again") {
            EXPECT_EQ(g.inGame()->getNowInter(), InGame::INTER_SHOP);
            EXPECT_TRUE(g.inGame()->getShopInter()->isShown());
            EXPECT_EQ(g.inGame()->tempBuyItem(), nullptr);
            EXPECT_FALSE(g.inGame()->lightMaskArmed());
        }
        if (n == "lab") {
            EXPECT_EQ(g.inGame()->getNowInter(), InGame::INTER_DEV);
            EXPECT_TRUE(g.inGame()->getDevInter()->isShown());
            EXPECT_EQ(g.inGame()->getDevInter()->cardLevel(GameDevInter::ROW_DUZI, 0), 0);
            // Noted before the script taps the attack card, as the base for the price check in the
            // next lab step.
            goldAtLab = DataMgr::getInstance().getGold();
        }
        if (n == "lab_upgraded") {
            // The first attack level costs 400 gold.
            EXPECT_EQ(g.inGame()->getDevInter()->cardLevel(GameDevInter::ROW_DUZI, 0), 1);
            EXPECT_EQ(DuziMgr::getInstance().getMyDuziData()->getDuziUpLv(0), 1);
            EXPECT_EQ(DataMgr::getInstance().getGold(), goldAtLab - 400);
            // The bar is checked apart from DataMgr's balance, since a correct balance could still
            // be shown stale.
            EXPECT_EQ(g.topInter()->goldNumObj().num(), goldAtLab - 400);
        }
        if (n == "dressed") {
            const auto& item = EqpMgr::getInstance().getEqpDataAll().front();
            const DuziMgr& roster = DuziMgr::getInstance();
            // The drawn piece may belong to any of the three places, so a match in one is enough.
            // The comparison is by pointer, against the very item in the list.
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
            // Only the first character is checked here; the whole string is compared with the
            // server's stage column after the replay.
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
            // The outcome is stored, not required to be a win: the recorder falls back to a
            // journey that wins only the stage battle. The streak and win count are later checked
            // against whichever result was recorded.
            arenaWon = g.inArena()->winFlag();
            shownStreak = ArenaMgr::getInstance().winninNum();
        }
    }
    while (!app.finished()) app.step();

    // What the screens showed at the end: the top bar's numbers, the main dinobot's armour and
    // the piece it wears, its stage progress, the arena streak.
    Game& g = *game();
    // Must be read before app.close(), while the game and its top bar still exist.
    const Shown shown = Shown::read(g);
    EXPECT_EQ(shown.gold, DataMgr::getInstance().getGold());
    EXPECT_EQ(shown.jewel, DataMgr::getInstance().getJewel());
    EXPECT_EQ(shown.energy, DataMgr::getInstance().getEnergy());
    const std::string custno = SaveMgr::getInstance().getCustno().value_or("");
    // Stops here without an account number, since std::stoll below throws on an empty string.
    ASSERT_FALSE(custno.empty());
    app.close();

    // The server's own records of the account, read back from its database.
    server::Database db((mFolders.data / "dinoserver.sqlite3").string(), server::Database::Access::READ);
    const std::int64_t account = std::stoll(custno);
    // Runs a query whose only parameter is the account and returns the first column of its first
    // row as an integer. A missing row is reported with the SQL text. Queries that also need the
    // dinobot's code are prepared separately below.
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
    // The attack level bought in the lab, and nothing else.
    auto lab = db.prepare("SELECT a_lv, d_lv, h_lv, s_lv FROM dinobots WHERE custno = ?1 AND dcode = ?2");
    lab.bind(1, account).bind(2, shown.dcode);
    ASSERT_TRUE(lab.step());
    EXPECT_EQ(lab.integer(0), 1);
    EXPECT_EQ(lab.integer(1) + lab.integer(2) + lab.integer(3), 0);
    // The welcome mail's armour set is the server's at once; the game lists it from the next
    // game-info load on, as its mail reply carries only the balances.
    std::vector<std::int64_t> armour;
    std::vector<std::string> welcomeSet;
    // Ordering by idx serves both lists: the known pieces line up with the sorted shown.armour,
    // and the rest come out in the order the expected codes are written.
    auto items = db.prepare("SELECT idx, code FROM armour WHERE custno = ?1 AND duzi_code = ?2 ORDER BY idx");
    items.bind(1, account).bind(2, shown.dcode);
    while (items.step()) {
        // Splits the server's rows by whether the game listed them. If the game showed {1} and the
        // server holds 1 to 4, armour becomes {1} and the codes of 2, 3 and 4 go to welcomeSet. A
        // piece the game shows but the server lacks leaves armour shorter than shown.armour, and
        // the comparison fails.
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
    // A new account has fought one arena battle, so the streak is 1 after a win and 0 after a
    // loss.
    EXPECT_EQ(shownStreak, arenaWon ? 1 : 0);
    auto wins = db.prepare("SELECT win FROM dinobots WHERE custno = ?1 AND dcode = ?2");
    wins.bind(1, account).bind(2, shown.dcode);
    ASSERT_TRUE(wins.step());
    EXPECT_EQ(wins.integer(0), arenaWon ? 1 : 0);

    // The executable itself, from a fresh player, draws the last step's frame pixel for pixel.
    const fs::path folder = fs::temp_directory_path() / ("dino-journey-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Used as the snapshot interval too, so the first picture the executable saves falls on the
    // last step's frame.
    const std::string last = std::to_string(steps.back().frame);
    // Absolute folders: a relative one is no XDG folder, and the server's would be the user's own.
    std::string command = "cd '" + folder.string() + "' && XDG_DATA_HOME='" + (folder / "data").string() +
                          "' XDG_STATE_HOME='" + (folder / "state").string() + "' SDL_AUDIODRIVER=dummy '" +
                          DINO_BUILD_DIR "/game/dinobots' --headless --locale en_US" + " --input '" +
                          journey::SCRIPT_FILE.string() + "' --snapshot-every " + last + " shots";
    // The same settings the recorder lists in the script's header; a replay under others could
    // drift from the recorded frames.
    for (const auto& setting : journey::SETTINGS) command += " --set " + setting;
    // The output goes to out.txt in the temporary folder, which remains for inspection when this
    // assertion fails, as the test returns before the removal below.
    ASSERT_EQ(std::system((command + " > out.txt 2>&1").c_str()), 0);
    // The frame number is padded to six digits: 5400 gives "frame-005400.png". It must not have
    // more than six, because the pad length is an unsigned subtraction.
    const fs::path frame = folder / "shots" / ("frame-" + std::string(6 - last.size(), '0') + last + ".png");
    // Compared inside EXPECT_TRUE, so a mismatch prints the frame's path and not the binary
    // contents of two pictures.
    EXPECT_TRUE(fileBytes(frame) == fileBytes(shots / (steps.back().name + ".png"))) << frame;
    fs::remove_all(folder);
}

}  // namespace
