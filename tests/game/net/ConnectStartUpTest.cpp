/*
 * Walks the start-up sequence from the version check to a loaded game, including the account
 * lookup, the creation of an account and the take-over of one found on the server. The version
 * check waits for the advertising id, may stop an outdated app, and then either leaves an existing
 * account for the title screen or looks one up. Creating or continuing an account ends in a
 * game-info load that fills the managers. The account number, held in SaveMgr and in a file,
 * decides the branch, so tests set it up before sending. Failures are checked for what they leave
 * stored, shown and logged.
 */
#include <algorithm>
#include <fstream>

#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"
#include "manager/HouseAdMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "ui/PopExit.hpp"

namespace {

class ConnectStartUpTest : public ConnectTestEnv {
  protected:
    void SetUp() override {
        ConnectTestEnv::SetUp();
        // A device that has never played: no account number.
        SaveMgr::resetInstance();
        // The version gate compares the reply with this number, so the cases there use it and its
        // neighbours.
        Main::GAME_VERSION = 1002003;
        // The language and the device locale are set separately; the version request reports "ja"
        // from them as the language and "JP" as the country.
        Lang::set("ja");
        platform::Settings::instance().set("device.locale", "ja-JP");
    }

    /// Steps the display frames that run delayed calls (60 a second).
    void frames(int count) { stage().frame(count); }

    // Gives a complete result in which only the version varies. The house-ad list and the exit
    // icons hold plain text instead of arrays, so tests that need entries replace them.
    static nlohmann::json verchkResult(const nlohmann::json& version) {
        return {
            {"version", version},        {"housead_list", ""},       {"housead_path", "http://ads.test/h/"},
            {"housead_time", "5"},       {"housealert_prob", "0.3"}, {"full_banner_prob", "40"},
            {"full_banner_prob2", "20"}, {"admob_exit_house", 1},    {"exit_house", "Y"},
            {"video_unity", "50"},       {"video_admob", "50"}};
    }
    /// The account file of an earlier run.
    void storeAccountNumber(const std::string& number) {
        // Writes the file and then drops the instance, so the number exists on the device but not
        // in memory. The code under test has to load it to see it.
        SaveMgr::getInstance().setCustno(number);
        ASSERT_TRUE(SaveMgr::getInstance().saveCustnoLocal());
        SaveMgr::resetInstance();
    }
    // The tests look at whether the file exists, not at its content. The temporary stream closes
    // at the end of the statement, so the file is complete on return.
    void touchFile(std::string_view name) { std::ofstream(storagePath(name)) << "x"; }
    static nlohmann::json gameInfo() { return fixture("gameinfo_reply.json")["result"]; }
};

TEST_F(ConnectStartUpTest, VersionCheckSendsItsOwnNestedObjectToTheVersionEndpoint) {
    // With the id already known, the first attempt sends at once and no frames have to be stepped.
    Main::AD_ID = "ad-1234";
    platform::Random::cosmetic().script({0.75});
    net().chkVersion();
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(sent(0).url, std::string(VER) + "?ran=0.75");
    EXPECT_EQ(sent(0).body, platform::HttpRequest::Body::URL_ENCODED);
    // The JSON travels as text inside a single form field. Comparing it as a string also fixes the
    // order of the keys.
    ASSERT_EQ(sent(0).fields.size(), 1u);
    EXPECT_EQ(sent(0).field("myObject"),
              R"({"info":{"gid":"kz","flag":"verchk","pub":"KUV","platform":"android"},)"
              R"("value":{"adid":"ad-1234","lang":"ja","country":"JP","ver":1002003}})");
    EXPECT_TRUE(busy());
    EXPECT_EQ(net().verChkCount(), 1);
}

TEST_F(ConnectStartUpTest, VersionCheckWaitsForTheAdvertisingIdUpToNineTenthsOfASecond) {
    net().chkVersion();
    // At 60 frames a second, 20 frames are 0.33 s, which covers attempts at 0, 0.1, 0.2 and 0.3 s:
    // four in all.
    frames(20);  // 0.33 s: three more attempts, each 0.1 s after the one before
    EXPECT_EQ(sentCount(), 0u);
    EXPECT_EQ(net().verChkCount(), 4);
    Main::AD_ID = "late-id";  // arrives 0.35 s after the first attempt
    // The total is now 24 frames, or 0.4 s, just when the fifth attempt falls due.
    frames(4);
    ASSERT_EQ(sentCount(), 1u) << "the fifth attempt finds it";
    EXPECT_EQ(net().verChkCount(), 5);
    EXPECT_EQ(object(0)["value"]["adid"], "late-id");
    // Two more seconds pass to show that a sent check cancels further attempts.
    frames(120);
    EXPECT_EQ(sentCount(), 1u);
}

TEST_F(ConnectStartUpTest, VersionCheckGoesWithoutTheIdAtTheTenthAttempt) {
    net().chkVersion();
    // 53 frames are 0.883 s, just short of the tenth attempt; frame 54 reaches 0.9 s, which is
    // nine waits of 0.1 s after the first.
    frames(53);
    EXPECT_EQ(sentCount(), 0u);
    frames(1);  // 0.9 s after the first attempt
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(net().verChkCount(), 10);
    EXPECT_EQ(object(0)["value"]["adid"], "");
    EXPECT_TRUE(busy());
}

TEST_F(ConnectStartUpTest, VersionGate) {
    struct Case {
        nlohmann::json version;
        bool stops;
    };
    // Only a number above 1002003 stops the app, whether it comes as a number or as numeric text.
    // Equal, lower, non-numeric, null and empty versions let start-up go on.
    const Case cases[] = {
        {1002003, false}, {"1002003", false}, {1002004, true},  {"1002004", true},
        {1002002, false}, {"new", false},     {nullptr, false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.dump());
        // The client is replaced for each case because a stopped check must leave verChkResult()
        // null, and the result of an earlier passing case would hide a mistake there.
        dropClient();
        box().destroy();
        fake().clearRecord();
        wire();
        Main::AD_ID = "ad";
        net().chkVersion();
        answer("TRUE", verchkResult(c.version));
        if (c.stops) {
            EXPECT_EQ(shown(), "ver_err");
            EXPECT_FALSE(busy());
            EXPECT_EQ(sentCount(), 1u) << "nothing else of start-up runs";
            EXPECT_TRUE(net().verChkResult().is_null());
        } else {
            EXPECT_EQ(shown(), "");
            ASSERT_EQ(sentCount(), 2u);
            EXPECT_EQ(flagOf(1), "chk_user_db");
            EXPECT_EQ(net().verChkResult()["video_unity"], "50");
            // Answers the account lookup that a passing version sends, so no request is left
            // waiting when the client is dropped for the next case.
            for (auto id : fake().pendingIds()) fake().respond(id, 200, envelope("E0000", ""));
        }
    }
}

TEST_F(ConnectStartUpTest, TheVersionCheckHandsTheHouseAdsAndTheExitIconsOver) {
    Main::AD_ID = "ad";
    // Version 1 is below the app's own, so the gate lets the rest of the reply through.
    nlohmann::json result = verchkResult(1);
    // The code kz is also the gid that the version check sends, and that entry is expected to be
    // left out, leaving hc alone in the list.
    result["housead_list"] = nlohmann::json::array({{{"code", "kz"},
                                                     {"url", "market://a"},
                                                     {"img", "kz.png"},
                                                     {"title", "a"},
                                                     {"title_e", "a"},
                                                     {"score", 1}},
                                                    {{"code", "hc"},
                                                     {"url", "market://b"},
                                                     {"img", "hc.png"},
                                                     {"title", "b"},
                                                     {"title_e", "b"},
                                                     {"score", "2"}}});
    result["exit_house"] =
        nlohmann::json::array({{{"thumbnail", "/i/hc.png"}, {"code", "hc"}, {"url", "market://b"}}});
    // The base address must be in place before the reply is handled, because the icon's URL is
    // formed from it and the thumbnail path.
    platform::Settings::instance().set("server.exit_icon_url", "http://icons.test");
    net().chkVersion();
    answer("TRUE", result);
    ASSERT_EQ(HouseAdMgr::getInstance().dataList().size(), 1u);
    EXPECT_EQ(HouseAdMgr::getInstance().dataList()[0].code, "hc");
    // The weight is not the raw score: the text "2" ends up as 1.0, which fits its share of the
    // ads kept, 2 out of 2.
    EXPECT_DOUBLE_EQ(HouseAdMgr::getInstance().dataList()[0].weight, 1.0);
    ASSERT_EQ(PopExit::getInstance().icons().size(), 1u);
    EXPECT_EQ(PopExit::getInstance().icons()[0]->link, "market://b");
    std::vector<std::string> urls;
    // Image downloads share the record with the client's own requests and their order does not
    // matter here, so the URLs are collected and searched.
    for (const auto& sent : fake().requests()) urls.push_back(sent.request.url);
    EXPECT_NE(std::find(urls.begin(), urls.end(), "http://ads.test/h/hc.png"), urls.end());
    EXPECT_NE(std::find(urls.begin(), urls.end(), "http://icons.test/i/hc.png"), urls.end());
}

TEST_F(ConnectStartUpTest, WithAnAccountOnTheDeviceTheTitleScreenGetsItsTap) {
    // The number has to be on the device before the version check is answered, since that is when
    // the lookup is either sent or skipped.
    storeAccountNumber("K00042");
    Main::AD_ID = "ad";
    net().chkVersion();
    answer("E9999", verchkResult(1));  // the version check's error code is not read
    EXPECT_EQ(sentCount(), 1u) << "no account lookup";
    EXPECT_FALSE(busy());
    EXPECT_EQ(SaveMgr::getInstance().getCustno(), std::make_optional<std::string>("K00042"));

    SaveMgr::getInstance().setCustno("K00042");
    box().showLoading();  // the tap
    net().getGameInfo();
    ASSERT_EQ(sentCount(), 2u);
    EXPECT_EQ(sent(1).url.rfind(std::string(ACT) + "?ran=", 0), 0u);
    EXPECT_EQ(object(1),
              (nlohmann::ordered_json{{"flag", "gameinfo"}, {"custno", "K00042"}, {"platform", "android"}}));
}

TEST_F(ConnectStartUpTest, WithoutAnAccountTheLookupFollowsAndTheBusyMarkStaysUpUntilItAnswers) {
    Main::AD_ID = "ad-77";
    net().chkVersion();
    answer("TRUE", verchkResult(1));
    ASSERT_EQ(sentCount(), 2u);
    // The whole object is compared, so an added custno key would fail the test.
    EXPECT_EQ(object(1),
              (nlohmann::ordered_json{{"flag", "chk_user_db"}, {"adid", "ad-77"}, {"device_id", ""}}))
        << "no account number";
    EXPECT_TRUE(busy());
    // The lookup stores the text "none" as it stands, so code that reads the temporary user has to
    // handle it.
    answer("TRUE", {{"custno", "none"}, {"nick", ""}});
    EXPECT_FALSE(busy());
    ASSERT_TRUE(SaveMgr::getInstance().getTempUser());
    EXPECT_EQ(SaveMgr::getInstance().getTempUser()->custno, "none");

    // A refused lookup stores nothing.
    SaveMgr::resetInstance();
    // Runs the lookup directly on a fresh SaveMgr, so a temporary user found afterwards could come
    // only from this refused reply.
    net().chkUserDataDB();
    answer("E1001", {{"custno", "K1"}, {"nick", "x"}});
    EXPECT_FALSE(SaveMgr::getInstance().getTempUser());
    EXPECT_FALSE(busy());
}

TEST_F(ConnectStartUpTest, NewAccountIsAMultipartUploadAndLoadsTheGameAtOnce) {
    Main::AD_ID = "ad-9";
    platform::Random::cosmetic().script({0.5});
    net().newUserDataDB("Rexy 한");
    ASSERT_EQ(sentCount(), 1u);
    const platform::HttpRequest& r = sent(0);
    EXPECT_EQ(r.method, platform::HttpRequest::Method::POST);
    EXPECT_EQ(r.body, platform::HttpRequest::Body::MULTIPART);
    // The upload endpoint takes its random value under nocashe, where the other requests use ran.
    EXPECT_EQ(r.url, std::string(UPLOAD) + "?nocashe=0.5");
    // The values are separate form fields here, not one JSON text, and the nickname must arrive
    // with its non-ASCII letter intact.
    EXPECT_EQ(r.fields,
              (platform::HttpFields{
                  {"flag", "new_user_db"}, {"adid", "ad-9"}, {"device_id", ""}, {"t_nick", "Rexy 한"}}));
    EXPECT_TRUE(busy());

    // One reply sets off the whole chain: the number is stored in memory and on the device, then
    // the game-info request goes out with it.
    fake().respondNext(200, envelope("TRUE", "new_user_db", {{"custno", "K555"}}));
    EXPECT_EQ(SaveMgr::getInstance().getCustno(), std::make_optional<std::string>("K555"));
    EXPECT_TRUE(storedFile(SaveMgr::FILE_CUSTNO));
    EXPECT_TRUE(busy()) << "up through the game-info load";
    ASSERT_EQ(sentCount(), 2u);
    EXPECT_EQ(object(1)["flag"], "gameinfo");
    EXPECT_EQ(object(1)["custno"], "K555");
    answer("TRUE", gameInfo());
    EXPECT_FALSE(busy());
    EXPECT_EQ(DataMgr::getInstance().getGold(), 48200) << "the new account's game info is loaded";
}

TEST_F(ConnectStartUpTest, ARefusedNewAccountLeavesEverythingAsItWas) {
    // The second body is accepted by its code but holds an empty account number, and it has to be
    // treated like a refusal.
    for (const std::string& body :
         {envelope("E3001", "new_user_db"), envelope("TRUE", "new_user_db", {{"custno", ""}})}) {
        SCOPED_TRACE(body);
        net().newUserDataDB("Rexy");
        fake().respondNext(200, body);
        EXPECT_FALSE(busy());
        EXPECT_FALSE(SaveMgr::getInstance().getCustno());
        EXPECT_FALSE(storedFile(SaveMgr::FILE_CUSTNO));
        // Nothing in flight means that no game-info request followed without an account.
        EXPECT_EQ(fake().inFlight(), 0u);
        EXPECT_EQ(shown(), "");
    }
}

TEST_F(ConnectStartUpTest, GameInfoFillsTheManagers) {
    SaveMgr::getInstance().setCustno("K1");
    box().showLoading();
    net().getGameInfo();
    // The expected values below come from the stored fixture reply, so changing that file means
    // changing them as well.
    answer("TRUE", gameInfo());
    EXPECT_EQ(BoardMgr::getInstance().getSvrTime(), 1718150400);
    EXPECT_EQ(EqpMgr::getInstance().getEqpDataAll(0).size(), 2u);
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziData(0)->getDuziUpLv(0), 2);
    EXPECT_EQ(DataMgr::getInstance().getGold(), 48200);
    EXPECT_EQ(DataMgr::getInstance().getUserDuzi(), 2);
    EXPECT_FALSE(BoardMgr::getInstance().getMailData().empty());
    EXPECT_FALSE(net().adFreeFromGameInfo());
    EXPECT_FALSE(busy());
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(QuestMgr::getInstance().getQuestState(QuestMgr::QUEST_DAY_DRAW), QuestMgr::QUEST_CLEAR);
    EXPECT_EQ(QuestMgr::getInstance().getQuestState(QuestMgr::QUEST_UPG_EQP, 0), QuestMgr::QUEST_CLEAR);
    // The quest engine now posts through this client.
    QuestMgr::getInstance().chkQuest(QuestMgr::QUEST_DAY_STAGE, 0, true);
    // A daily quest checked after the load must produce a request, and the newest entry in the
    // record is that post.
    EXPECT_EQ(object(sentCount() - 1)["qtype"], "dayStage");
}

TEST_F(ConnectStartUpTest, GameInfoResetFlagAndAdFreePack) {
    SaveMgr::getInstance().setCustno("K1");
    // The file is created first, so its absence after the reply can be put down to the reset flag.
    touchFile(SaveMgr::FILE_EQP);
    nlohmann::json result = gameInfo();
    result["user_info"]["reset_flag"] = "Y";
    result["user_info"]["remad"] = 1;  // the number 1 matches the text "1"
    net().getGameInfo();
    answer("TRUE", result);
    EXPECT_FALSE(storedFile(SaveMgr::FILE_EQP));
    EXPECT_TRUE(net().adFreeFromGameInfo());
}

TEST_F(ConnectStartUpTest, ContinueAdoptsTheFoundAccountOnlyWhenTheServerLoadsIt) {
    // The found account sits in the temporary user, not in the account number. The request takes
    // K777 from there, and the number is adopted and saved once the reply is accepted.
    SaveMgr::getInstance().setTempUser("K777", "Old");
    net().continueUserDataDB();
    EXPECT_EQ(keysOf(0), (std::vector<std::string>{"flag", "custno", "platform", "dcode0", "dcode1"}));
    EXPECT_EQ(object(0), (nlohmann::ordered_json{{"flag", "continue_user_db_gameinfo"},
                                                 {"custno", "K777"},
                                                 {"platform", "android"},
                                                 {"dcode0", "D0001"},
                                                 {"dcode1", "D0002"}}));
    EXPECT_TRUE(busy());
    nlohmann::json result = gameInfo();
    answer("TRUE", result);
    EXPECT_EQ(SaveMgr::getInstance().getCustno(), std::make_optional<std::string>("K777"));
    EXPECT_TRUE(storedFile(SaveMgr::FILE_CUSTNO));
    EXPECT_FALSE(busy());
}

TEST_F(ConnectStartUpTest, AnAccountTheServerDoesNotHoldIsForgottenAndTheAppMustRestart) {
    SaveMgr::getInstance().setTempUser("K777", "Old");
    touchFile(SaveMgr::FILE_EQP);
    net().continueUserDataDB();
    // This code makes the app forget the account: the equipment file goes, the reset flag is set
    // and the exit message opens.
    answer("E1001");
    EXPECT_FALSE(SaveMgr::getInstance().getCustno());
    EXPECT_FALSE(storedFile(SaveMgr::FILE_CUSTNO)) << "the found account is never saved";
    EXPECT_FALSE(storedFile(SaveMgr::FILE_EQP));
    EXPECT_TRUE(SaveMgr::getInstance().getResetFlag());
    EXPECT_EQ(shown(), "err_custno_exit");
    EXPECT_FALSE(busy());

    // Any other code only takes the busy mark down.
    box().destroy();
    // The second half starts with an account both on the device and in memory, so there is
    // something that a wrong clean-up could delete.
    storeAccountNumber("K1");
    SaveMgr::getInstance().loadCustnoLocal();
    box().showLoading();
    // The balance is read before the request instead of being assumed, as this fixture sets no
    // gold of its own.
    const int gold = DataMgr::getInstance().getGold();
    net().getGameInfo();
    answer("E7001");
    EXPECT_TRUE(storedFile(SaveMgr::FILE_CUSTNO));
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(busy());
    EXPECT_EQ(DataMgr::getInstance().getGold(), gold) << "nothing is loaded";
    EXPECT_TRUE(EqpMgr::getInstance().getEqpDataAll(0).empty());
}

TEST_F(ConnectStartUpTest, TransportErrorsDuringStartUpEndTheRunLaterOnesLetThePlayerGoOn) {
    struct Case {
        const char* name;
        std::function<void()> send;
        const char* message;
    };
    // The lambdas capture nothing, so they can use only statics and the fixture's static helpers.
    // The message column separates start-up requests, which end the run, from later ones, which
    // let it go on.
    const Case cases[] = {
        {"verchk",
         [] {
             // Without an id the version check would wait for frames, and there would be no
             // request to fail yet.
             Main::AD_ID = "ad";
             net().chkVersion();
         },
         "network_err_exit"},
        {"chk_user_db", [] { net().chkUserDataDB(); }, "network_err_exit"},
        {"new_user_db", [] { net().newUserDataDB("Rexy"); }, "network_err_exit"},
        {"continue_user_db_gameinfo", [] { net().continueUserDataDB(); }, "network_err_exit"},
        {"gameinfo",
         [] {
             // The game-info case raises the mark itself, as the title screen's tap does, so that
             // the busy check after sending holds.
             box().showLoading();
             net().getGameInfo();
         },
         "network_err_exit"},
        {"update_quest", [] { net().updateQuestState(); }, "network_err_continue"},
        {"quest_reward", [] { net().getQuestReward(QuestMgr::QUEST_WIN, 0); }, "network_err_continue"},
    };
    // A body that is not JSON must end the same way as a lost connection, so the whole table runs
    // once for each.
    for (bool unreadable : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (unreadable ? " unreadable" : " transport"));
            box().destroy();
            c.send();
            EXPECT_TRUE(busy());
            if (unreadable)
                answerRaw("Service Unavailable");
            else
                failTransport();
            EXPECT_FALSE(busy());
            EXPECT_EQ(shown(), c.message);
            EXPECT_EQ(fake().inFlight(), 0u) << "nothing is retried";
        }
    }
    // Seven requests failed in two ways each, and none of the fourteen runs may have stored an
    // account.
    EXPECT_FALSE(SaveMgr::getInstance().getCustno());
    EXPECT_FALSE(SaveMgr::getInstance().getTempUser());
}

TEST_F(ConnectStartUpTest, TheAccountNumberIsNeverLoggedOnTheWayIn) {
    net().newUserDataDB("Rexy");
    fake().respondNext(200, envelope("TRUE", "new_user_db", {{"custno", "K555"}}));
    // This answers the game-info request that follows the new account. The text holds the account
    // number, and svrtime is a list instead of a number, so a log line quoting the reply would be
    // caught.
    answerRaw(R"({"info":{"errcode":"TRUE"},"result":{"svrtime":[1],"custno":"K555"}})");
    SaveMgr::getInstance().setTempUser("K777", "x");
    net().continueUserDataDB();
    failTransport();
    // An empty log would let the loop below pass without checking anything.
    ASSERT_FALSE(log().empty());
    for (const auto& line : log()) {
        EXPECT_EQ(line.find("K555"), std::string::npos) << line;
        EXPECT_EQ(line.find("K777"), std::string::npos) << line;
    }
}

}  // namespace
