/*
 * Checks how DuziMgr builds and changes the eight dinobot records and how they depend on the other
 * managers. A load fills EqpMgr first, then the roster, which ties worn items to inventory
 * objects, then the account in DataMgr. DataMgr's main and partner indexes select the records that
 * calls without an index work on, and its VIP level drives unlocking. ArenaMgr's battle type,
 * stage and winning streak feed the opponent and matchmaking calls. Setters on worn items only
 * store, so updateDuziStatus has to follow before the stats change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameManager/RosterTestEnv.hpp"
#include "platform/json/Lenient.hpp"

namespace {

// The roster tests' base: adds the full load of a reply, a worn-armour file with good and bad
// entries, and a direct way to a VIP level.
class DuziMgrTest : public RosterTestEnv {
  protected:
    /// The game-info reply's order: server clock, armour, roster, then the account.
    void loadGameInfo(const nlohmann::json& reply) {
        const auto& result = reply["result"];
        BoardMgr::getInstance().setSvrTime(platform::lenient::intAt(result, "svrtime"));
        EqpMgr::getInstance().setUserEqpData(platform::lenient::at(result, "eqp_list"));
        // The inventory is filled before this call because worn items are shared with it: the
        // records end up holding the very objects EqpMgr returns.
        DuziMgr::getInstance().setDuziData(platform::lenient::at(result, "duzi_list"));
        DataMgr::getInstance().setUserInfo(platform::lenient::textAt(reply["info"], "flag"),
                                           result["user_info"], result["tier_list"]);
    }

    // Keys are the slot name followed by the roster index, values are inventory item numbers.
    // Dinobot 0 gets a full set, dinobot 2 keeps just its head item, dinobot 4 just its leg item,
    // and dinobot 1 gets nothing, because an entry counts only if the item exists, belongs to that
    // dinobot and fits the slot.
    static void wornFixtureFile() {
        writeWornFile({{"eqp_head0", std::int64_t{101}},
                       {"eqp_body0", std::int64_t{102}},
                       {"eqp_leg0", std::int64_t{103}},
                       {"eqp_head2", std::int64_t{201}},
                       {"eqp_body2", std::int64_t{999}},  // sold since
                       {"eqp_leg2", std::int64_t{-1}},
                       {"eqp_head4", std::int64_t{401}},  // a leg item cannot sit on the head
                       {"eqp_leg4", std::int64_t{401}},
                       {"eqp_head1", std::int64_t{101}}});  // another dinobot's item
    }

    // Sets the bought points to exactly the level's threshold, which works while battle points do
    // not lift the total to the next one. The ASSERT leaves this helper alone on failure; the
    // calling test goes on.
    static void setVipLevel(int level) {
        DataMgr::getInstance().setBuyVip(DataMgr::VIP_EXP_ARR[static_cast<std::size_t>(level)]);
        ASSERT_EQ(DataMgr::getInstance().vipLv(), level);
    }

    // Pushing the entries one by one gives an array whatever they hold, whereas a braced json list
    // made up of string-led pairs would become an object.
    static nlohmann::json listWith(const std::vector<nlohmann::json>& entries) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& e : entries) list.push_back(e);
        return list;
    }
};

TEST_F(DuziMgrTest, GameInfoLoadsArmourThenRosterWithWornItems) {
    wornFixtureFile();
    loadGameInfo(fixture("gameinfo_roster.json"));
    DuziMgr& duzi = DuziMgr::getInstance();
    EqpMgr& eqp = EqpMgr::getInstance();

    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(duzi.getMyDuziData(i));
        EXPECT_EQ(duzi.getMyDuziData(i)->duziCode(), DuziMgr::DUZI_CODES[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(eqp.getEqpDataAll(0).size(), 4u);
    EXPECT_EQ(eqp.getEqpDataAll(2).size(), 1u);
    EXPECT_EQ(eqp.getEqpDataAll(4).size(), 1u);
    // Dinobots without items in the reply have empty inventories, not absent ones.
    for (int i : {1, 3, 5, 6, 7}) EXPECT_TRUE(eqp.getEqpDataAll(i).empty()) << i;

    const auto main = duzi.getMyDuziData();
    // Without an index the main dinobot is meant, which is index 0 in this reply.
    EXPECT_EQ(main, duzi.getMyDuziData(0));
    EXPECT_EQ(main->duziLv(), 7);
    EXPECT_EQ(main->stage(), "1110000000000000");
    EXPECT_EQ(main->sup_t(), 1718140000);
    // Worn armour is the inventory's own objects.
    EXPECT_EQ(duzi.getMyHead(), eqp.getEqpDataByIdx(0, 101));
    EXPECT_EQ(duzi.getMyBody(), eqp.getEqpDataByIdx(0, 102));
    EXPECT_EQ(duzi.getMyLeg(), eqp.getEqpDataByIdx(0, 103));
    // Level 7 base 159 / 16 / 2570, labs 7 / 2 / 50, armour 31 / 14 / 720.
    EXPECT_EQ(main->getSaveObj().dump(),
              R"({"dcode":"D0001","lv":7,"att":197,"def":32,"sta":3340,"spd":103,"ctd":107,"ctp":104,)"
              R"("eqpH":"HD12","eqpB":"BA21","eqpL":"LS13","skill":4})");

    EXPECT_FALSE(duzi.getMyHead(1));  // item 101 belongs to D0001
    const auto brachio = duzi.getMyDuziData(2);
    EXPECT_EQ(brachio->duziLv(), 2);
    EXPECT_EQ(duzi.getMyHead(2), eqp.getEqpDataByIdx(2, 201));
    EXPECT_FALSE(duzi.getMyBody(2));
    EXPECT_FALSE(duzi.getMyLeg(2));
    // The level 2 base is 131.8 and the head item adds 48; the fraction is dropped, leaving 179.
    EXPECT_EQ(brachio->duziAtt(), 131 + 48);
    EXPECT_EQ(brachio->duziCtp(), 104);
    EXPECT_EQ(brachio->stage(), "0000000000000000");

    const auto mosa = duzi.getMyDuziData(4);
    // The same item number was stored for both slots of this dinobot, and only the leg slot
    // accepts it.
    EXPECT_FALSE(mosa->eqpH());
    EXPECT_EQ(mosa->eqpL(), eqp.getEqpDataByIdx(4, 401));
    EXPECT_EQ(mosa->duziSta(), 2180);
    EXPECT_TRUE(mosa->lockFlag());
    EXPECT_EQ(mosa->lockBuyPrice(), 100);
    EXPECT_EQ(duzi.getMyDuziData(6)->lockOpenValue(), 8);
    EXPECT_FALSE(duzi.getMyDuziData(1)->lockFlag());

    // The account loaded after the roster: the stage texts are the records' own.
    EXPECT_EQ(DataMgr::getInstance().getStageClear("A", 2), "1");
    EXPECT_EQ(DataMgr::getInstance().getStageClear("B", 0), "0");
    EXPECT_EQ(DataMgr::getInstance().mmr(), 1210);
}

// No worn file is written here, so the main dinobot's attack is just its base and lab parts, 159 +
// 7 = 166.
TEST_F(DuziMgrTest, WithoutTheWornFileEveryDinobotIsBare) {
    loadGameInfo(fixture("gameinfo_roster.json"));
    DuziMgr& duzi = DuziMgr::getInstance();
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(duzi.getMyHead(i));
        EXPECT_FALSE(duzi.getMyBody(i));
        EXPECT_FALSE(duzi.getMyLeg(i));
    }
    EXPECT_EQ(duzi.getMyDuziData()->duziAtt(), 166);
}

// Puts items on, saves them, then loads the same reply again: the reply knows nothing of these
// changes, so what is worn afterwards must come from the device file.
TEST_F(DuziMgrTest, WornArmourRoundTripsThroughTheDeviceFile) {
    loadGameInfo(fixture("gameinfo_roster.json"));
    DuziMgr& duzi = DuziMgr::getInstance();
    EqpMgr& eqp = EqpMgr::getInstance();
    duzi.setMyHead(eqp.getEqpDataByIdx(0, 104));
    duzi.setMyLeg(eqp.getEqpDataByIdx(4, 401), 4);
    EXPECT_EQ(duzi.getMyDuziData()->duziAtt(), 166);  // the setter only stores
    duzi.updateDuziStatus();
    // The item on the head adds 20 to the 166 once the stats are recomputed.
    EXPECT_EQ(duzi.getMyDuziData()->duziAtt(), 186);
    ASSERT_TRUE(SaveMgr::getInstance().saveEqpLocal());

    // Holds on to the old record across the reload, which replaces the roster's records instead of
    // refilling them.
    const auto before = duzi.getMyDuziData();
    loadGameInfo(fixture("gameinfo_roster.json"));
    EXPECT_NE(duzi.getMyDuziData(), before);  // a new roster; the old record stays valid
    EXPECT_EQ(before->duziAtt(), 186);
    EXPECT_EQ(duzi.getMyHead(), eqp.getEqpDataByIdx(0, 104));
    EXPECT_FALSE(duzi.getMyBody());
    // Dinobot 4's leg item was set with an explicit index and must come back in that same place.
    EXPECT_EQ(duzi.getMyLeg(4)->idx(), 401);
    EXPECT_EQ(duzi.getMyDuziData()->duziAtt(), 186);
}

TEST_F(DuziMgrTest, MalformedDinobotLists) {
    DuziMgr& duzi = DuziMgr::getInstance();

    // A stray code must not overwrite the first record; a missing dinobot still has its own record.
    duzi.setDuziData(listWith({duziEntry("D0001", 380),
                               duziEntry("D0042", 690300),
                               duziEntry("", 690300),
                               {{"exp", "5000"}},
                               "D0003",
                               duziEntry("D0002", 100)}));
    // 380 exp is exactly the start of level 4. Had one of the unknown codes landed on the first
    // record, its 690300 exp would show up as level 60.
    EXPECT_EQ(duzi.getMyDuziData(0)->duziLv(), 4);
    EXPECT_EQ(duzi.getMyDuziData(1)->duziLv(), 2);
    // "D0003" was sent as bare text instead of an object, so index 2 is a fresh record like the
    // ones that were not sent.
    for (int i = 2; i < 8; ++i) {
        const auto record = duzi.getMyDuziData(i);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->duziCode(), DuziMgr::DUZI_CODES[static_cast<std::size_t>(i)]);
        EXPECT_EQ(record->duziLv(), 1);
        EXPECT_EQ(record->stage(), "0000000000000000");
        EXPECT_FALSE(record->lockFlag());
    }
    EXPECT_FALSE(duzi.getMyDuziDataForCode("D0042"));
    EXPECT_FALSE(duzi.getMyDuziDataForCode(""));

    // A repeated code: the later entry wins. Only the first eight entries count.
    nlohmann::json list = plainDuziList();
    // This replaces D0004's own entry, so the list now holds D0001 twice and D0004 not at all
    // until the ninth entry is added.
    list[3] = duziEntry("D0001", 600);
    list.push_back(duziEntry("D0004", 900));
    duzi.setDuziData(list);
    EXPECT_EQ(duzi.getMyDuziData(0)->duziLv(), 5);
    // The ninth entry's 900 exp would mean level 6; level 1 shows that it was not read.
    EXPECT_EQ(duzi.getMyDuziData(3)->duziLv(), 1);

    // Not a list at all: eight fresh records.
    duzi.setDuziData(nlohmann::json::object({{"dcode", "D0001"}}));
    EXPECT_EQ(duzi.getMyDuziData(7)->duziCode(), "D0008");
    EXPECT_EQ(duzi.getMyDuziData(0)->duziExp(), 0);
}

// Before a load there are no records, so lookups give null and numbers give 0, and the updating
// calls must return without touching anything. Once loaded, an index outside 0 to 7 gets the same
// answers.
TEST_F(DuziMgrTest, QueriesBeforeTheFirstLoadAndOutsideTheRoster) {
    DuziMgr& duzi = DuziMgr::getInstance();
    EXPECT_FALSE(duzi.getMyDuziData());
    EXPECT_FALSE(duzi.getMySubDuziData());
    EXPECT_EQ(duzi.getDuziLv(), 0);
    EXPECT_EQ(duzi.getExpPer(), 0);
    EXPECT_FALSE(duzi.getMyHead());
    EXPECT_EQ(duzi.getMyBmmr(), 0);
    duzi.updateMyDuziExp(500, 500);
    duzi.updateDuziStatus();
    duzi.setMyBody(nullptr);
    EXPECT_FALSE(duzi.chkDarkTUnlock());
    duzi.chkDuziUnlockAlert();
    EXPECT_TRUE(topMsgs.empty());

    duzi.setDuziData(plainDuziList());
    EXPECT_FALSE(duzi.getMyDuziData(8));
    EXPECT_FALSE(duzi.getMyDuziData(-2));
    EXPECT_EQ(duzi.getDuziLv(12), 0);
    // Opponents are made by makeEnArenaDuziData, not by loading the roster.
    EXPECT_FALSE(duzi.getEnDuziData(0));
}

TEST_F(DuziMgrTest, ExperienceProgressAndUpdates) {
    DuziMgr& duzi = DuziMgr::getInstance();
    nlohmann::json list = plainDuziList();
    list[0] = duziEntry("D0001", 1560);
    list[7] = duziEntry("D0008", 700000);
    duzi.setDuziData(list);
    // The progress is the share of the current level's span: (1560 - 1300) / (1820 - 1300) = 0.5.
    // Level 60 has no successor, yet its bar still runs up to the last table entry.
    EXPECT_DOUBLE_EQ(duzi.getExpPer(), 0.5);                                       // 1300 to 1820
    EXPECT_DOUBLE_EQ(duzi.getExpPer(7), (700000.0 - 690300) / (725800 - 690300));  // level 60 bar
    EXPECT_EQ(duzi.getDuziLv(7), 60);

    DataMgr::getInstance().setSubDuzi(2);
    // The argument is the new exp total, not a gain: 4300 is where level 11 starts, whatever the
    // record held before. Left out, the second argument leaves the partner as it was.
    duzi.updateMyDuziExp(4300);  // stage battle: main only
    EXPECT_EQ(duzi.getDuziLv(), 11);
    EXPECT_EQ(duzi.getDuziLv(2), 1);
    EXPECT_EQ(questLevels, (std::vector<int>{11}));
    // The stats follow the new level without a separate updateDuziStatus call: 120 + 10 * 6.5 =
    // 185.
    EXPECT_EQ(duzi.getMyDuziData()->duziAtt(), 185);

    // Totals may also go down: 100 puts the main dinobot back to level 2, and 220 puts the partner
    // at level 3.
    duzi.updateMyDuziExp(100, 220);  // arena battle: both, the quest for the main one only
    EXPECT_EQ(duzi.getDuziLv(), 2);
    EXPECT_EQ(duzi.getDuziLv(2), 3);
    EXPECT_EQ(questLevels, (std::vector<int>{11, 2}));
}

TEST_F(DuziMgrTest, MatchmakingValues) {
    DuziMgr& duzi = DuziMgr::getInstance();
    nlohmann::json list = plainDuziList();
    list[0] = duziEntry("D0001", 3300);  // level 10
    duzi.setDuziData(list);
    // Lab levels and armour do not enter the matchmaking power.
    duzi.getMyDuziData()->setDuziUpLv(DuziMgr::DUZI_UPG_ATT, 40);
    // A lab level of 40 and an item with 500 attack would raise the power visibly if either were
    // counted.
    duzi.getMyDuziData()->setEqpH(std::make_shared<EqpData>(9, "HS11", 500, 0, 0, 0, 0, 0, 0, 0));
    duzi.updateDuziStatus();
    DataMgr::getInstance().setSubDuzi(1);

    // The sum of both team members' base power: 7270 for D0001 at level 10 plus 4920 for the
    // partner D0002 at level 1.
    EXPECT_EQ(duzi.getMySmmr(), 12190);
    EXPECT_EQ(duzi.getMyBmmr(), 12190);  // no battle set up yet: no streak
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_2ON2);
    ArenaMgr::getInstance().setWinninNum(2);
    EXPECT_EQ(duzi.getMySmmr(), 12190);
    // Each win of the streak adds 1000 here, so 2 wins give 12190 + 2000. getMySmmr leaves the
    // streak out.
    EXPECT_EQ(duzi.getMyBmmr(), 14190);

    // The main dinobot's mmr of 1500 is added to both values: 12190 + 1500 = 13690, and 15690 with
    // the streak.
    DataMgr::getInstance().setTierData(1, 40, 1500, 3, 2, "N", "Y");
    EXPECT_EQ(duzi.getMySmmr(), 13690);
    EXPECT_EQ(duzi.getMyBmmr(), 15690);
    ArenaMgr::getInstance().resetWinning();
    EXPECT_EQ(duzi.getMyBmmr(), duzi.getMySmmr());
}

// In a one-on-one stage the stage letter and difficulty decide the opponent, so they must be set
// before makeEnArenaDuziData is called. The call also overwrites the account's partner index with
// the opponent's, so the player's earlier partner choice is lost.
TEST_F(DuziMgrTest, StageOpponentTakesThePartnerSlot) {
    DuziMgr& duzi = DuziMgr::getInstance();
    duzi.setDuziData(plainDuziList());
    ArenaMgr& arena = ArenaMgr::getInstance();
    arena.initArena(ArenaMgr::BTYPE_1ON1);
    arena.setBgType("F");
    arena.setDifficulty(2);
    duzi.makeEnArenaDuziData();
    const auto opponent = duzi.getEnDuziData(0);
    ASSERT_TRUE(opponent);
    // A stage has one opponent; the second place stays null.
    EXPECT_FALSE(duzi.getEnDuziData(1));
    EXPECT_EQ(opponent->duziCode(), "D0006");
    EXPECT_EQ(opponent->duziLv(), 29);
    EXPECT_EQ(DataMgr::getInstance().getSubDuzi(), 5);
    EXPECT_EQ(duzi.getMySubDuziData()->duziCode(), "D0006");

    arena.setBgType("A");
    arena.setDifficulty(0);
    duzi.makeEnArenaDuziData();
    EXPECT_EQ(duzi.getEnDuziData(0)->duziCode(), "D0002");
    EXPECT_EQ(DataMgr::getInstance().getSubDuzi(), 1);
}

// In a two-on-two battle the opponents come from the other team's saved records. Their numbers may
// be text or real numbers, and the stats are taken as sent instead of being worked out from the
// level.
TEST_F(DuziMgrTest, ArenaOpponentsFromTeamSaveObjects) {
    DuziMgr& duzi = DuziMgr::getInstance();
    std::vector<std::string> kept;
    duzi.setEnDuziCacheHook([&](const std::string& a, const std::string& b) { kept = {a, b}; });
    duzi.setDuziData(plainDuziList());
    DataMgr::getInstance().setSubDuzi(3);
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_2ON2);

    const auto sent = nlohmann::json::parse(R"({"result":{
        "duzi0":{"dcode":"D0007","lv":"31","att":"480","def":"40","sta":"5200","spd":"100","ctd":"105","ctp":"100","eqpH":"HS11","eqpB":"","eqpL":"","skill":"8"},
        "duzi1":{"dcode":"D0002","lv":12,"att":190,"def":21,"sta":3400,"spd":100,"ctd":100,"ctp":100,"eqpH":"","eqpB":"BC12","eqpL":"LD13","skill":0}}})");
    duzi.makeEnArenaDuziData(sent["result"]["duzi0"], sent["result"]["duzi1"]);
    ASSERT_TRUE(duzi.getEnDuziData(0));
    ASSERT_TRUE(duzi.getEnDuziData(1));
    EXPECT_EQ(duzi.getEnDuziData(0)->duziCode(), "D0007");
    EXPECT_EQ(duzi.getEnDuziData(0)->duziAtt(), 480);
    EXPECT_EQ(duzi.getEnDuziData(0)->duziCtd(), 105);
    // The sender's item arrives as a bare code, and the opponent still gets an item object for it.
    EXPECT_EQ(duzi.getEnDuziData(1)->eqpB()->code(), "BC12");
    // The hook receives both codes in the order of the arguments.
    EXPECT_EQ(kept, (std::vector<std::string>{"D0007", "D0002"}));
    EXPECT_EQ(DataMgr::getInstance().getSubDuzi(), 3);  // the arena leaves the partner choice alone

    // A reply without the records still gives two (empty) opponents.
    duzi.makeEnArenaDuziData();
    EXPECT_EQ(duzi.getEnDuziData(0)->duziCode(), "");
    EXPECT_TRUE(duzi.getEnDuziData(1));
}

// The cases sit on the limits: D0005 is open from level 1, and D0008 is still locked at 13 but
// opens at 14. Messages come in roster order, one for each dinobot opened.
TEST_F(DuziMgrTest, UnlocksByVipLevel) {
    DuziMgr& duzi = DuziMgr::getInstance();
    const auto lockedList = [] {
        nlohmann::json list = plainDuziList();
        for (int i : {4, 5, 6, 7}) list[static_cast<std::size_t>(i)]["lockf"] = "Y";
        return list;
    };
    const struct {
        int vipLv;
        std::vector<std::string> messages;
    } cases[] = {
        {0, {}},
        {1, {"topMsg:desc_get_duzi:D0005"}},
        {7, {"topMsg:desc_get_duzi:D0005", "topMsg:desc_get_duzi:D0007"}},
        {13, {"topMsg:desc_get_duzi:D0005", "topMsg:desc_get_duzi:D0007"}},
        {14, {"topMsg:desc_get_duzi:D0005", "topMsg:desc_get_duzi:D0007", "topMsg:desc_get_duzi:D0008"}},
    };
    for (const auto& c : cases) {
        // Opened records stay open, so each round needs a freshly locked roster to start from.
        duzi.setDuziData(lockedList());
        setVipLevel(c.vipLv);
        topMsgs.clear();
        duzi.chkDuziUnlockAlert();
        EXPECT_EQ(topMsgs, c.messages) << "VIP level " << c.vipLv;
        EXPECT_TRUE(duzi.getMyDuziDataForCode("D0006")->lockFlag());
        // A second look finds nothing more to open.
        topMsgs.clear();
        duzi.chkDuziUnlockAlert();
        EXPECT_TRUE(topMsgs.empty());
    }
    // The last round ran at level 14 and its records are still loaded.
    EXPECT_FALSE(duzi.getMyDuziDataForCode("D0008")->lockFlag());

    // D0006 and unlocked records never open by VIP.
    setVipLevel(49);
    // The return value tells whether this call opened the record. It is false both for D0006,
    // whatever the level, and for D0001, which has no lock to open.
    EXPECT_FALSE(duzi.chkDuziUnlock(*duzi.getMyDuziDataForCode("D0006")));
    EXPECT_TRUE(duzi.getMyDuziDataForCode("D0006")->lockFlag());
    EXPECT_FALSE(duzi.chkDuziUnlock(*duzi.getMyDuziDataForCode("D0001")));

    // The server locks again with the next game info.
    duzi.setDuziData(lockedList());
    EXPECT_TRUE(duzi.getMyDuziDataForCode("D0005")->lockFlag());
}

// Which cleared stage counts depends on the dinobot that cleared it: F for indexes 0 to 3, D for
// index 4, E for index 7. Indexes 5 and 6 do not open it with F, and D on difficulty 1 is not
// enough for index 4.
TEST_F(DuziMgrTest, DarkTRexOpensAfterItsStages) {
    DuziMgr& duzi = DuziMgr::getInstance();
    const struct {
        const char* stage;
        int difficulty;
        int duziIndex;
        bool unlocks;
    } cases[] = {
        {"F", 0, 0, true},  {"F", 2, 1, true},  {"F", 0, 2, true},  {"F", 0, 3, true},
        {"D", 0, 4, true},  {"E", 0, 7, true},  {"F", 0, 6, false}, {"F", 0, 5, false},
        {"D", 1, 4, false}, {"E", 0, 4, false}, {"D", 0, 0, false}, {"A", 0, 0, false},
    };
    for (const auto& c : cases) {
        nlohmann::json list = plainDuziList();
        list[5]["lockf"] = "Y";
        // Loading first gives every case new records, so a stage cleared in one case cannot open
        // the lock in the next.
        duzi.setDuziData(list);
        DataMgr::getInstance().setStageClear(c.stage, c.difficulty, "1", c.duziIndex);
        const std::string where =
            std::string(c.stage) + std::to_string(c.difficulty) + " by " + std::to_string(c.duziIndex);
        EXPECT_EQ(duzi.chkDarkTUnlock(), c.unlocks) << where;
        EXPECT_EQ(duzi.getMyDuziData(5)->lockFlag(), !c.unlocks) << where;
        // True is returned just for the call that opens the lock; with the lock gone, a repeat
        // gives false.
        EXPECT_FALSE(duzi.chkDarkTUnlock()) << where;  // once only
    }
}

}  // namespace
