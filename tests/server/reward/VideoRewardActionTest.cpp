/*
 * Checks the rewards tied to videos: a crystal payout with a cool-down, ending a dinobot's rest
 * for 10 crystals or for one logged video, and the log itself. Each test sends its requests
 * through the fixture and compares the replies with the state read back afterwards. The tests move
 * the clock by assigning now, so the edges of a cool-down are met to the second.
 */
#include "server/reward/RewardTables.hpp"
#include "tests/server/reward/RewardFixture.hpp"

namespace server::testing {
namespace {

using VideoRewardActionTest = RewardFixture;
namespace t = reward_tables;

// The payout is not scripted, so the test can ask only that the amount is one of the table's
// entries.
bool inTable(std::int64_t amount) {
    for (const auto& entry : t::VIDEO_CASH)
        if (entry.jewel == amount) return true;
    return false;
}

TEST_F(VideoRewardActionTest, VideoCashPaysATableAmountThenWaitsTheCoolDown) {
    const std::int64_t jewel = balance("jewel");
    json reply = videoCash();
    ASSERT_EQ(code(reply), "TRUE");
    const std::int64_t reward = reply["result"]["reward"].get<std::int64_t>();
    EXPECT_TRUE(inTable(reward)) << reward;
    EXPECT_EQ(reply["result"]["jewel"], jewel + reward);
    EXPECT_EQ(reply["result"]["videoCashT"], now.load());
    EXPECT_EQ(info()["user_info"]["videoCash"], now.load());

    const std::int64_t paidAt = now;
    // One second before the end the claim is refused with the unchanged balance, and at exactly
    // VIDEO_CASH_COOLTIME it is paid. The first claim used unity and these use admob, so the wait
    // is shared between providers.
    now = paidAt + t::VIDEO_CASH_COOLTIME - 1;
    json early = videoCash("admob");
    EXPECT_EQ(code(early), "E9008");
    EXPECT_EQ(early["result"]["jewel"], jewel + reward);
    EXPECT_EQ(balance("jewel"), jewel + reward);

    now = paidAt + t::VIDEO_CASH_COOLTIME;
    EXPECT_EQ(code(videoCash("admob")), "TRUE");
}

TEST_F(VideoRewardActionTest, VideoCashRefusesAnUnknownProviderOrCallType) {
    EXPECT_EQ(code(videoCash("other")), "E9003");
    // The call type unlock is accepted by video_log but not here, where the fixture's own request
    // sends rand_cash.
    EXPECT_EQ(code(action({{"flag", "get_video_cash"},
                           {"custno", custno},
                           {"video_type", "unity"},
                           {"call_type", "unlock"}})),
              "E9003");
}

TEST_F(VideoRewardActionTest, APaidUnlockChargesTenAndEndsTheRest) {
    // A nonzero sup_t marks a resting dinobot, and a successful unlock sets it back to 0.
    setRest("D0002", now - 30);
    const std::int64_t jewel = balance("jewel");
    json reply = unlock("D0002", 10);
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["result"]["price"], 10);
    EXPECT_EQ(reply["result"]["dcode"], "D0002");
    EXPECT_EQ(reply["result"]["jewel"], jewel - 10);
    EXPECT_EQ(restOf(1), 0);
}

TEST_F(VideoRewardActionTest, AFreeUnlockNeedsAnUnlockVideoLoggedSinceTheLastUnlock) {
    setAccount("jewel", 100);
    // The steps share one account and depend on their order: the third uses up its video, so the
    // fourth is charged again. The balance goes from 100 to 90, 80, 80 and 70.
    struct Step {
        const char* logged;  // the video logged before the claim, "" for none
        std::int64_t charged;
    };
    // No video: charged. A video of another kind: charged. An unlock video: free, once.
    for (const Step& s : {Step{"", 10}, Step{"ready_buff", 10}, Step{"unlock", 0}, Step{"", 10}}) {
        SCOPED_TRACE(s.logged);
        if (*s.logged) {
            ASSERT_EQ(code(videoLog(s.logged)), "TRUE");
        }
        // The previous unlock cleared sup_t, and a dinobot that is not resting would be refused
        // with E9009.
        setRest("D0003", now);
        const std::int64_t jewel = balance("jewel");
        json reply = unlock("D0003", 0);
        ASSERT_EQ(code(reply), "TRUE");
        EXPECT_EQ(reply["result"]["price"], s.charged);
        EXPECT_EQ(balance("jewel"), jewel - s.charged);
        EXPECT_EQ(restOf(2), 0);
        // The next video is then logged later than the last unlock, so the two times are not
        // equal.
        now += 10;
    }
}

TEST_F(VideoRewardActionTest, AnUnlockVideoIsUsedUpByAPaidUnlockToo) {
    setAccount("jewel", 100);
    ASSERT_EQ(code(videoLog("unlock")), "TRUE");
    // The clock is not moved in this test, so a video logged in the same second as the unlock
    // counts as used.
    setRest("D0002", now);
    ASSERT_EQ(code(unlock("D0002", 10)), "TRUE");
    setRest("D0002", now);
    EXPECT_EQ(unlock("D0002", 0)["result"]["price"], 10);
}

TEST_F(VideoRewardActionTest, UnlockRefusals) {
    // 9 crystals is one short of the price, the nearest balance that must fail.
    setAccount("jewel", 9);
    setRest("D0002", now);
    json poor = unlock("D0002", 10);
    EXPECT_EQ(code(poor), "E1001");
    EXPECT_EQ(poor["result"]["jewel"], 9);
    EXPECT_EQ(restOf(1), now.load()) << "the rest goes on";

    json idle = unlock("D0004", 10);
    EXPECT_EQ(code(idle), "E9009") << "a dinobot that is not resting is not charged";
    EXPECT_EQ(balance("jewel"), 9);

    EXPECT_EQ(code(unlock("D0002", 5)), "E9003") << "the price is 10 or 0";
    EXPECT_EQ(code(unlock("D9999", 10)), "E9003");
    EXPECT_EQ(
        code(action({{"flag", "unlock_support"}, {"custno", "99999"}, {"dcode", "D0002"}, {"price", 10}})),
        "E6001");
}

TEST_F(VideoRewardActionTest, VideoLogStoresEveryCallTypeAndRefusesOthers) {
    for (const char* callType : {"ready_buff", "more_box", "unlock"})
        EXPECT_EQ(code(videoLog(callType)), "TRUE");
    EXPECT_EQ(code(videoLog("rand_cash")), "E9003");
    EXPECT_EQ(code(videoLog("unlock", "other")), "E9003");
    Statement count = game->database().prepare("SELECT COUNT(*) FROM video_log WHERE custno = ?1");
    count.bind(1, account());
    ASSERT_TRUE(count.step());
    // Three accepted calls and three rows show that the two refused calls stored nothing.
    EXPECT_EQ(count.integer(0), 3);
}

}  // namespace
}  // namespace server::testing
