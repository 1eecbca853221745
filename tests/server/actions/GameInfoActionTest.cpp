#include <algorithm>
#include <fstream>
#include <set>

#include "server/Database.hpp"
#include "server/store/NoticeStore.hpp"
#include "tests/server/ServerFixture.hpp"

namespace server::testing {
namespace {

class GameInfoActionTest : public ServerFixture {
  protected:
    static json fixture() {
        std::ifstream in(std::string(DINO_FIXTURES_DIR) + "/gameinfo_reply.json");
        return json::parse(in, nullptr, false);
    }
    static std::set<std::string> keysOf(const json& object) {
        std::set<std::string> keys;
        for (const auto& [key, value] : object.items()) keys.insert(key);
        return keys;
    }
    // Every key of the reference record must be in ours.
    static void expectKeys(const json& reference, const json& ours, const std::string& where) {
        ASSERT_TRUE(ours.is_object()) << where;
        for (const auto& key : keysOf(reference)) EXPECT_TRUE(ours.contains(key)) << where << "." << key;
    }
    void addNotice(const std::string& type, std::int64_t edate) {
        NoticeRow notice;
        notice.type = type;
        notice.sdate = START_TIME - 100;
        notice.edate = edate;
        notice.descK = "점검 안내";
        notice.descE = "Maintenance on Friday";
        notice.verMin = 1000000;
        notice.verMax = 1999999;
        NoticeStore(game->database()).insert(notice);
    }
};

TEST_F(GameInfoActionTest, CarriesEveryFieldTheManagersRead) {
    const json reference = fixture();
    ASSERT_TRUE(reference.is_object());
    addNotice("notice_new", START_TIME + 3600);
    json reply = gameInfo(newAccount("Rexy"));
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["info"]["flag"], "gameinfo");
    const json& ref = reference["result"];
    const json& ours = reply["result"];
    expectKeys(ref, ours, "result");
    expectKeys(ref["user_info"], ours["user_info"], "user_info");
    expectKeys(ref["cquest_list"], ours["cquest_list"], "cquest_list");
    expectKeys(ref["duzi_list"][0], ours["duzi_list"][0], "duzi_list");
    expectKeys(ref["tier_list"][0], ours["tier_list"][0], "tier_list");
    expectKeys(ref["notice"][0], ours["notice"][0], "notice");
    expectKeys(ref["mail"][0], ours["mail"][0], "mail");
}

TEST_F(GameInfoActionTest, ArmourEntriesCarryTheInventoryKeys) {
    const std::string custno = newAccount("Rexy");
    game->database()
        .prepare(
            "INSERT INTO armour (custno, duzi_code, code, att, exp) VALUES (?1, 'D0001', 'HC12', 12, 40)")
        .bind(1, std::stoll(custno))
        .run();
    json list = gameInfo(custno)["result"]["eqp_list"];
    ASSERT_EQ(list.size(), 1u);
    for (const char* key : {"idx", "code", "duzi_code", "att", "def", "sta", "spd", "ctd", "ctp", "exp"})
        EXPECT_TRUE(list[0].contains(key)) << key;
    EXPECT_EQ(list[0]["code"], "HC12");
    EXPECT_EQ(list[0]["att"], 12);
    EXPECT_EQ(list[0]["exp"], 40);
}

// The answer is written as text, not dumped from a tree: it must still be byte for byte what
// the JSON library writes for it (escapes, numbers, no spaces), and the armour comes in the
// order it was made, whichever dinobot wears it.
TEST_F(GameInfoActionTest, TheTextIsTheLibrarysOwnCompactFormWithTheArmourInTheOrderMade) {
    const std::string custno = newAccount("Ti\"ra \\ 티라노");
    for (const char* dcode : {"D0003", "D0001", "D0003", "D0002"})
        game->database()
            .prepare(
                "INSERT INTO armour (custno, duzi_code, code, att, def, exp) "
                "VALUES (?1, ?2, 'HC12', 12, -4, 1234567890123)")
            .bind(1, std::stoll(custno))
            .bind(2, dcode)
            .run();
    game->database()
        .prepare(
            "INSERT INTO mail (custno, mail_type, desc_k, desc_e, ret_type, ret_value, rdate) "
            "VALUES (?1, 'gift', ?2, 'tab\there', 'jewel', 5, ?3)")
        .bind(1, std::stoll(custno))
        .bind(2, std::string("선물 \"x\"\n\x01"))
        .bind(3, START_TIME + 600)
        .run();
    addNotice("notice_new", START_TIME + 3600);

    auto res = postForm(GameServer::ACTION_PATH,
                        json{{"flag", "gameinfo"}, {"custno", custno}, {"platform", "android"}}.dump());
    ASSERT_TRUE(res);
    const auto ordered = nlohmann::ordered_json::parse(res->body, nullptr, false);
    ASSERT_FALSE(ordered.is_discarded());
    EXPECT_EQ(res->body, ordered.dump());
    std::vector<std::int64_t> order;
    for (const auto& item : ordered["result"]["eqp_list"]) order.push_back(item["idx"].get<std::int64_t>());
    ASSERT_EQ(order.size(), 4u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(ordered["result"]["user_info"]["nick"], "Ti\"ra \\ 티라노");
    EXPECT_EQ(ordered["result"]["mail"].back()["desc_k"], "선물 \"x\"\n\x01");
}

TEST_F(GameInfoActionTest, ADinobotRowThatWentMissingStillHasItsEntryLocked) {
    const std::string custno = newAccount("Rexy");
    game->database()
        .prepare("DELETE FROM dinobots WHERE custno = ?1 AND dcode = 'D0002'")
        .bind(1, std::stoll(custno))
        .run();
    const json r = gameInfo(custno)["result"];
    ASSERT_EQ(r["duzi_list"].size(), 8u);
    ASSERT_EQ(r["tier_list"].size(), 8u);
    EXPECT_EQ(r["duzi_list"][0]["lockf"], "N");
    EXPECT_EQ(r["duzi_list"][1]["dcode"], "D0002");
    EXPECT_EQ(r["duzi_list"][1]["lockf"], "Y");
    EXPECT_EQ(r["duzi_list"][1]["stage"], "0000000000000000");
    EXPECT_EQ(r["duzi_list"][2]["dcode"], "D0003");
    EXPECT_EQ(r["tier_list"][1]["mmr"], r["tier_list"][0]["mmr"]);
}

TEST_F(GameInfoActionTest, ANewAccountHasTheStartingValues) {
    json r = gameInfo(newAccount("Rexy"))["result"];
    EXPECT_EQ(r["svrtime"], START_TIME);
    EXPECT_EQ(r["eqp_list"], json::array());

    const json& user = r["user_info"];
    EXPECT_EQ(user["nick"], "Rexy");
    EXPECT_EQ(user["tuto"], "N");
    EXPECT_EQ(user["user_duzi"], 0);
    EXPECT_EQ(user["user_gold"], 10000);
    EXPECT_EQ(user["jewel"], 100);
    EXPECT_EQ(user["user_energy"], 3000);
    EXPECT_EQ(user["slot_eqp"], 20);
    EXPECT_EQ(user["free_ge"], 1);
    EXPECT_EQ(user["free_ee"], 0);
    EXPECT_EQ(user["vip"], 0);
    EXPECT_EQ(user["boxA"], 0);
    EXPECT_EQ(user["reset_flag"], "N");
    EXPECT_EQ(user["remad"], "0");

    // The eight dinobots in roster order; the last four start locked.
    ASSERT_EQ(r["duzi_list"].size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const json& d = r["duzi_list"][i];
        EXPECT_EQ(d["dcode"], "D000" + std::to_string(i + 1));
        EXPECT_EQ(d["lockf"], i < 4 ? "N" : "Y") << i;
        EXPECT_EQ(d["exp"], 0);
        EXPECT_EQ(d["stage"], "0000000000000000");
        const json& t = r["tier_list"][i];
        EXPECT_EQ(t["tier"], 0);
        EXPECT_EQ(t["mmr"], 1000);
        EXPECT_EQ(t["arenaYN"], "N");
    }

    // Every quest string is present and empty, so every quest reads as ready.
    ASSERT_EQ(r["quest_list"].size(), 8u);
    for (const auto& entry : r["quest_list"]) {
        EXPECT_EQ(entry.size(), 15u);
        for (const auto& [key, value] : entry.items()) EXPECT_EQ(value, "") << key;
    }
    EXPECT_EQ(r["cquest_list"]["upgEqp"], "");
    EXPECT_EQ(r["cquest_list"]["dayStageT"], "0");

    // The install gift waits in the mailbox.
    ASSERT_EQ(r["mail"].size(), 1u);
    EXPECT_EQ(r["mail"][0]["mail_type"], "tuto0");
    EXPECT_EQ(r["mail"][0]["ret_type"], "tuto0");
    EXPECT_GT(r["mail"][0]["rdate"].get<std::int64_t>(), START_TIME);
}

TEST_F(GameInfoActionTest, ADailyQuestCountsOnlyOnTheDayItWasSet) {
    const std::string custno = newAccount("Rexy");
    const std::int64_t today = ServerClock([this] { return now.load(); }).today();
    game->database()
        .prepare(
            "UPDATE accounts SET day_stage = 2, day_stage_day = ?1, day_draw = 1, day_draw_day = ?2 "
            "WHERE custno = ?3")
        .bind(1, today)
        .bind(2, today - 1)
        .bind(3, std::stoll(custno))
        .run();
    json cquest = gameInfo(custno)["result"]["cquest_list"];
    EXPECT_EQ(cquest["dayStage"], "2");
    EXPECT_EQ(cquest["dayStageT"], "1");
    EXPECT_EQ(cquest["dayDrawT"], "0");
    EXPECT_EQ(cquest["dayArenaT"], "0");

    now += 86400;  // the next day everything is fresh
    cquest = gameInfo(custno)["result"]["cquest_list"];
    EXPECT_EQ(cquest["dayStageT"], "0");
}

TEST_F(GameInfoActionTest, OnlyRunningNoticesAndOpenMailAreSent) {
    const std::string custno = newAccount("Rexy");
    addNotice("notice_new", START_TIME + 3600);
    addNotice("notice_img", START_TIME - 1);
    json r = gameInfo(custno)["result"];
    ASSERT_EQ(r["notice"].size(), 1u);
    EXPECT_EQ(r["notice"][0]["type"], "notice_new");
    EXPECT_EQ(r["notice"][0]["desc_k"], "점검 안내");
    EXPECT_EQ(r["notice"][0]["ver_max"], 1999999);

    now += 31 * 86400;  // past the install gift's expiry
    r = gameInfo(custno)["result"];
    EXPECT_EQ(r["notice"], json::array());
    EXPECT_EQ(r["mail"], json::array());
}

}  // namespace
}  // namespace server::testing
