/*
 * Covers the requests that pay the player or end a partner's rest: mail, the daily check-in,
 * rewarded videos and the support unlock. Tests send a request through the client, answer it, and
 * compare balances, popups, sounds, the message box and the busy mark. An accepted check-in also
 * leads on to the other-games list, so the mark may have to outlast the first reply. Balances,
 * mails and the language live in shared singletons or statics, which SetUp fills and TearDown
 * partly restores.
 */
#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/runtime/ObjectFile.hpp"
#include "ui/PopAttend.hpp"
#include "ui/PopMail.hpp"

namespace {

// The times in this file are built from this value, which SetUp also installs as the server time,
// so waits and dates have a fixed reference.
constexpr long long NOW = 1718150400;

class ConnectRewardTest : public ConnectTestEnv {
  protected:
    void SetUp() override {
        ConnectTestEnv::SetUp();
        serverNow(NOW);
        DataMgr& data = DataMgr::getInstance();
        // The six values are all different, so a reply key written to the wrong balance or free
        // counter is noticed.
        data.setGold(100);
        data.setEnergy(200);
        data.setJewel(300);
        data.setFree_ge(1);
        data.setFree_ee(2);
        data.setFree_je(3);
        // Two mails are loaded so that a test can tell removing the right one from removing the
        // wrong one or clearing the list.
        BoardMgr::getInstance().setMailData(nlohmann::json::array({{{"idx", 41},
                                                                    {"mail_type", "etc"},
                                                                    {"ret_type", "jewel"},
                                                                    {"ret_value", 50},
                                                                    {"rdate", NOW + 600}},
                                                                   {{"idx", 42},
                                                                    {"mail_type", "etc"},
                                                                    {"ret_type", "gold"},
                                                                    {"ret_value", 70},
                                                                    {"rdate", NOW + 600}}}));
    }
    void TearDown() override {
        // The video test changes this static, and the value would otherwise carry over into later
        // tests.
        Main::LANG = "en";
        ConnectTestEnv::TearDown();
    }

    // Keeps the list order, so comparing with {41, 42} checks the order as well as the contents.
    static std::vector<int> mailIds() {
        std::vector<int> ids;
        for (const auto& mail : BoardMgr::getInstance().getMailData()) ids.push_back(mail->idx());
        return ids;
    }
    /// The other-games list was fetched today already.
    static void newGamesFetchedToday() {
        // A failed assertion here returns from this helper only; the calling test carries on.
        ASSERT_TRUE(platform::ObjectFile::write(
            platform::AppStorage::file(std::string(SaveMgr::FILE_NEWGAME)), {{"ti", std::int64_t{NOW}}}));
        // A false result means that no fetch is due. It confirms that the file just written is
        // accepted as today's.
        ASSERT_FALSE(SaveMgr::getInstance().loadNewGameLocal());
    }
    static void expectBalances(int gold, int energy, int jewel) {
        DataMgr& data = DataMgr::getInstance();
        EXPECT_EQ(data.getGold(), gold);
        EXPECT_EQ(data.getEnergy(), energy);
        EXPECT_EQ(data.getJewel(), jewel);
    }
    // The check-in reply names its balances gold and energy, where the mail reply uses user_gold
    // and user_energy. Numbers and numeric text are mixed on purpose of coverage, even inside
    // show_jewel.
    static nlohmann::json checkIn() {
        return {{"attend_cnt", "3"},  {"show_jewel", {5, "5", 10, 10, 30}},
                {"attend_jewel", 10}, {"evt_jewel", "20"},
                {"jewel", 330},       {"gold", "150"},
                {"energy", 250}};
    }
    PopAttend& attendPopup() { return *game().popAttend(); }
};

// ---- mail ----

TEST_F(ConnectRewardTest, AReceivedMailPaysItsBalancesAndGoesThroughTheMailPopup) {
    net().getMailReward(41);
    ASSERT_EQ(sentCount(), 1u);
    // Only the start of the URL is compared, because the part after the endpoint varies.
    EXPECT_EQ(sent(0).url.substr(0, std::string(ACT).size()), ACT);
    EXPECT_EQ(object(0),
              (nlohmann::ordered_json{{"flag", "receive_mail"}, {"custno", CUSTNO}, {"tIdx", 41}}));
    EXPECT_TRUE(busy());

    answer("TRUE", {{"idx", "41"},
                    {"user_gold", 110},
                    {"user_energy", "210"},
                    {"jewel", 350},
                    {"free_ge", 4},
                    {"free_ee", "5"},
                    {"free_je", 6}});
    expectBalances(110, 210, 350);
    DataMgr& data = DataMgr::getInstance();
    EXPECT_EQ(data.free_ge(), 4);
    EXPECT_EQ(data.free_ee(), 5);
    EXPECT_EQ(data.free_je(), 6);
    EXPECT_EQ(game().popMail()->lastResult(), 41);
    EXPECT_EQ(shown(), "mail_reward");
    // The text comes from the stored mail, of type jewel and value 50, not from the reply, which
    // holds no reward amount. The mail therefore has to be looked up before it is removed from the
    // list.
    EXPECT_EQ(box().msgTxt().text(), "50 Crystals");
    EXPECT_EQ(mailIds(), std::vector<int>{42});
    EXPECT_FALSE(busy());
}

TEST_F(ConnectRewardTest, AMailClaimedTwiceOrExpiredIsDroppedWithMailErr) {
    net().getMailReward(42);
    // The balances of 1 in this refusal are bait: the mail is dropped, but nothing may be written.
    answer("E5001", {{"idx", 42}, {"user_gold", 1}, {"user_energy", 1}, {"jewel", 1}});
    EXPECT_EQ(shown(), "mail_err");
    EXPECT_EQ(mailIds(), std::vector<int>{41});
    expectBalances(100, 200, 300);
    EXPECT_EQ(game().popMail()->lastResult(), 0) << "no reward text";
    EXPECT_FALSE(busy());
}

TEST_F(ConnectRewardTest, AMailReplyWithOtherCodesOrWithoutBalanceKeys) {
    net().getMailReward(41);
    // Unlike E5001, this code keeps the mail in the list, so the player can ask for it again, as
    // the second half does.
    answer("E9003", {{"idx", 41}, {"jewel", 1}});
    expectBalances(100, 200, 300);
    EXPECT_EQ(mailIds(), (std::vector<int>{41, 42}));
    EXPECT_EQ(shown(), "");

    // A balance the reply leaves out stays as it is; it never becomes 0.
    net().getMailReward(41);
    answer("TRUE", {{"idx", 41}, {"jewel", 350}});
    expectBalances(100, 200, 350);
    EXPECT_EQ(DataMgr::getInstance().free_ge(), 1);
    EXPECT_EQ(mailIds(), std::vector<int>{42});
}

// ---- check-in and the other-games list ----

TEST_F(ConnectRewardTest, TheCheckInOpensItsPopupThenFetchesTheOtherGamesWhenDue) {
    net().connAttend();
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(object(0), (nlohmann::ordered_json{{"flag", "attend"}, {"custno", CUSTNO}}));
    EXPECT_TRUE(busy());

    // The reply sets the popup and the balances and also sends the next request, so all of it can
    // be checked without another step.
    answer("TRUE", checkIn());
    EXPECT_TRUE(attendPopup().visible());
    EXPECT_EQ(attendPopup().args().days, 3);
    // The text "5" in second place must come out as the number 5.
    EXPECT_EQ(attendPopup().args().amounts, (std::vector<int>{5, 5, 10, 10, 30}));
    EXPECT_EQ(attendPopup().args().today, 10);
    EXPECT_EQ(attendPopup().args().event, 20);
    expectBalances(150, 250, 330);

    ASSERT_EQ(sentCount(), 2u);
    EXPECT_EQ(sent(1).url.substr(0, std::string(GAME_LIST).size()), GAME_LIST);
    EXPECT_EQ(object(1),
              (nlohmann::ordered_json{{"flag", "newgame"}, {"custno", CUSTNO}, {"platform", "android"}}));
    EXPECT_TRUE(busy()) << "the mark stays up for the list";

    answer("E9999", {{"new_list", nlohmann::json::array({{{"title", "Other"}}})}});
    EXPECT_EQ(BoardMgr::getInstance().getNewList().size(), 1u) << "the code is not read";
    EXPECT_FALSE(busy());
    EXPECT_EQ(shown(), "");
}

TEST_F(ConnectRewardTest, TheCheckInHidesTheMarkWhenTheListWasFetchedToday) {
    // This must run before the check-in, because the reply handler decides then whether the list
    // is due.
    newGamesFetchedToday();
    net().connAttend();
    answer("TRUE", checkIn());
    // With no second request to wait for, the check-in reply has to take the mark down itself.
    EXPECT_EQ(sentCount(), 1u);
    EXPECT_FALSE(busy());
}

TEST_F(ConnectRewardTest, ARefusedCheckInShowsNothingButStillFetchesTheList) {
    net().connAttend();
    // The refusal carries the full check-in data, so a hidden popup and unchanged balances show
    // that none of it was used.
    answer("E9007", checkIn());
    EXPECT_FALSE(attendPopup().visible());
    expectBalances(100, 200, 300);
    ASSERT_EQ(sentCount(), 2u);
    EXPECT_EQ(flagOf(1), "newgame");
    // An empty text in place of an array has to be read as an empty list.
    answer("TRUE", {{"new_list", ""}});
    EXPECT_TRUE(BoardMgr::getInstance().getNewList().empty());
    EXPECT_FALSE(busy());
}

TEST_F(ConnectRewardTest, ACheckInLostInTransportSendsNoListRequest) {
    net().connAttend();
    // A lost check-in stops the chain, whereas a refused one goes on to the list.
    failTransport();
    EXPECT_EQ(sentCount(), 1u);
    EXPECT_EQ(shown(), "network_err_continue");
    EXPECT_FALSE(busy());
}

TEST_F(ConnectRewardTest, ACheckInReplyWithoutBalanceKeysLeavesThem) {
    newGamesFetchedToday();
    net().connAttend();
    // Energy and jewel are missing and keep 200 and 300, while gold moves from 100 to 120.
    answer("TRUE",
           {{"attend_cnt", 1}, {"show_jewel", {5, 5, 10, 10, 30}}, {"attend_jewel", 5}, {"gold", 120}});
    EXPECT_TRUE(attendPopup().visible());
    expectBalances(120, 200, 300);
}

// ---- rewarded videos ----

TEST_F(ConnectRewardTest, VideoCashShowsTheRewardInThePlayersLanguage) {
    const struct {
        const char* lang;
        const char* text;
    } cases[] = {{"en", "5Crystals"}, {"ko", "5보석"}, {"ja", "5宝石"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        Main::LANG = c.lang;
        // The log is emptied so that the count of 1 below belongs to this language alone.
        sound().clearLog();
        net().getVideoCash("unity", "rand_cash");
        // Requests of earlier passes stay in the record, so the newest is at sentCount() - 1.
        EXPECT_EQ(object(sentCount() - 1), (nlohmann::ordered_json{{"flag", "get_video_cash"},
                                                                   {"custno", CUSTNO},
                                                                   {"video_type", "unity"},
                                                                   {"call_type", "rand_cash"}}));
        answer("TRUE", {{"jewel", "305"}, {"reward", "5"}, {"videoCashT", NOW}});
        EXPECT_EQ(DataMgr::getInstance().getJewel(), 305);
        EXPECT_EQ(plays(SoundMgr::SOUND_DEV_UPG), 1);
        const PopReward& reward = *game().popReward();
        EXPECT_TRUE(reward.visible());
        EXPECT_EQ(reward.icon(), 2);
        EXPECT_EQ(reward.text(), c.text);
        EXPECT_FALSE(reward.videoOffer());
        EXPECT_EQ(reward.getRewardBoxType(), "");
        // The wait starts from videoCashT in the reply. The next pass still gets its request out,
        // so the client itself does not hold back a call made during the wait; that check belongs
        // to its callers.
        EXPECT_FALSE(DataMgr::getInstance().getVideoCash()) << "the next video reward waits";
        EXPECT_FALSE(busy());
    }
}

TEST_F(ConnectRewardTest, RefusedVideoCashChangesNothing) {
    net().getVideoCash("admob", "rand_cash");
    answer("E9008", {{"jewel", 1}, {"reward", 5}, {"videoCashT", NOW}});
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 300);
    EXPECT_FALSE(game().popReward()->visible());
    // A refusal must not start the wait, even though the reply contains a videoCashT.
    EXPECT_TRUE(DataMgr::getInstance().getVideoCash());
    EXPECT_EQ(plays(SoundMgr::SOUND_DEV_UPG), 0);
}

TEST_F(ConnectRewardTest, TheVideoLogIsSentWithoutTheBusyMarkAndNeverReported) {
    net().saveVideoLog("admob", "unlock");
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(
        object(0),
        (nlohmann::ordered_json{
            {"flag", "video_log"}, {"custno", CUSTNO}, {"video_type", "admob"}, {"call_type", "unlock"}}));
    EXPECT_FALSE(busy());
    // A lost log post stays silent, unlike the lost check-in, which opens a message.
    failTransport();
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(busy());
}

// ---- the partner's rest ----

TEST_F(ConnectRewardTest, UnlockSupportEndsTheRestAndCountsOnlyAPaidPrice) {
    const struct {
        int price;
        int jewelAfter;
    } cases[] = {{10, 290}, {0, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        DataMgr::getInstance().setJewel(300);
        auto duzi = DuziMgr::getInstance().getMyDuziDataForCode("D0003");
        // A non-zero value gives the partner a rest to end; success resets it to 0.
        duzi->setSup_t(NOW - 5);
        sound().clearLog();
        net().connSupportT("D0003", c.price);
        EXPECT_EQ(
            object(sentCount() - 1),
            (nlohmann::ordered_json{
                {"flag", "unlock_support"}, {"custno", CUSTNO}, {"dcode", "D0003"}, {"price", c.price}}));
        answer("TRUE", {{"dcode", "D0003"}, {"price", c.price}, {"jewel", 290}});
        EXPECT_EQ(DataMgr::getInstance().getJewel(), c.jewelAfter);
        EXPECT_EQ(duzi->sup_t(), 0);
        EXPECT_EQ(plays(SoundMgr::SOUND_DEV_UPG), 1);
        EXPECT_FALSE(busy());
    }
}

TEST_F(ConnectRewardTest, UnlockSupportRefusals) {
    auto duzi = DuziMgr::getInstance().getMyDuziDataForCode("D0002");
    duzi->setSup_t(NOW);
    net().connSupportT("D0002", 10);
    answer("E1001", {{"dcode", "D0002"}, {"price", 10}, {"jewel", 7}});
    // This refusal does write a balance: the jewel count of 7 replaces 300, although the unlock
    // itself fails and the rest time stays.
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 7);
    EXPECT_EQ(shown(), "not_enough_jewel");
    EXPECT_EQ(duzi->sup_t(), NOW);
    // Closes the first message so that the next check sees the one opened by E6001.
    box().destroy();

    net().connSupportT("D0002", 10);
    answer("E6001");
    EXPECT_EQ(shown(), "err_custno_exit");
    EXPECT_TRUE(SaveMgr::getInstance().getCustno().has_value()) << "the device files stay";
    EXPECT_EQ(duzi->sup_t(), NOW);
}

TEST_F(ConnectRewardTest, ThePaidUnlockConfirmationSpendsTenCrystalsThroughTheServer) {
    auto duzi = DuziMgr::getInstance().getMyDuziDataForCode("D0004");
    const struct {
        int jewel;
        bool sends;
    } cases[] = {{9, false}, {10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jewel);
        DataMgr::getInstance().setJewel(c.jewel);
        // The record is not cleared between passes, so the old count doubles as the index of the
        // request this pass may add.
        const std::size_t before = sentCount();
        box().init("sup_t_duzi", duzi);
        settle();
        // Cancelling the first box does not end the flow. It leads to the paid confirmation, and
        // the OK there spends the crystals.
        pressCancel();
        settle();
        ASSERT_EQ(shown(), "sup_t_duzi2");
        pressOk();
        settle();
        if (c.sends) {
            ASSERT_EQ(sentCount(), before + 1);
            EXPECT_EQ(object(before)["dcode"], "D0004");
            EXPECT_EQ(object(before)["price"], 10);
            EXPECT_EQ(shown(), "");
        } else {
            // Too few crystals are caught on the device, so no request goes out and the message
            // comes without a reply.
            EXPECT_EQ(sentCount(), before);
            EXPECT_EQ(shown(), "not_enough_jewel");
            box().destroy();
        }
    }
}

}  // namespace
