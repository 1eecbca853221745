/*
 * Checks the board manager: the server clock, the texts for time left, the weekly ranking close,
 * notices and mail. Nearly everything hangs on the clock, which setSvrTime ties to the local
 * millisecond timer and which then runs on with that timer. Notices, mail and the ranking close
 * are judged against it when they are read, so the tests set or advance the clock before they
 * look. Texts also depend on the current language, and the ranking close on the time zone of the
 * device.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"

namespace {

using nlohmann::json;

class BoardMgrTest : public GameTestEnv {
  protected:
    BoardMgr& board() { return BoardMgr::getInstance(); }
};

// ---- clock ----

TEST_F(BoardMgrTest, BeforeGameInfoTheClockCountsWholeSecondsSinceStart) {
    // Parts of a second are cut off, not rounded: 999 ms is still 0 and 61500 ms is 61.
    const struct {
        std::int64_t millis;
        long long seconds;
    } cases[] = {{0, 0}, {999, 0}, {1000, 1}, {61500, 61}};
    for (const auto& c : cases) {
        setMillis(c.millis);
        EXPECT_EQ(board().getSvrTime(), c.seconds) << c.millis;
    }
}

TEST_F(BoardMgrTest, AfterGameInfoTheServerSecondsRunOnWithTheLocalTimer) {
    // An uneven start shows that elapsed time is measured from the moment of setSvrTime. After
    // 2999 ms the timer stands at 15344, so subtracting whole timer seconds would give 15 - 12 =
    // 3, but the clock must have moved by 2.
    setMillis(12345);
    board().setSvrTime(1718150400);
    EXPECT_EQ(board().getSvrTime(), 1718150400);
    advanceMillis(2999);
    EXPECT_EQ(board().getSvrTime(), 1718150402);
    advanceMillis(1);
    EXPECT_EQ(board().getSvrTime(), 1718150403);
    // A later game-info reply sets the clock again from its own moment.
    board().setSvrTime(1718160000);
    advanceMillis(500);
    EXPECT_EQ(board().getSvrTime(), 1718160000);
}

// ---- time-left texts ----

TEST_F(BoardMgrTest, TimeLeftTextsInEveryLanguage) {
    // Minutes round up while hours and days round down. So 61 s reads as 2 minutes and 3599 s as
    // 60 minutes, yet 86399 s is 23 hours. The unit changes at exactly 3600 and 86400 seconds.
    const struct {
        long long seconds;
        const char* english;
        const char* korean;
    } cases[] = {
        {0, "0min left", "0분 남음"},
        {1, "1min left", "1분 남음"},
        {59, "1min left", "1분 남음"},
        {61, "2min left", "2분 남음"},
        {3599, "60min left", "60분 남음"},
        {3600, "1hour left", "1시간 남음"},
        {86399, "23hour left", "23시간 남음"},
        {86400, "1day left", "1일 남음"},
        {6 * 86400 + 86399, "6day left", "6일 남음"},
    };
    for (const auto& c : cases) {
        Lang::set("en");
        EXPECT_EQ(BoardMgr::getLimitTimeTxt(c.seconds), c.english) << c.seconds;
        Lang::set("ja");  // Japanese uses the English words
        EXPECT_EQ(BoardMgr::getLimitTimeTxt(c.seconds), c.english) << c.seconds;
        Lang::set("ko");
        EXPECT_EQ(BoardMgr::getLimitTimeTxt(c.seconds), c.korean) << c.seconds;
    }
}

// ---- ranking close ----

struct CloseCase {
    // A POSIX time zone string, in which the offset counts westward: "KST-9" is nine hours ahead
    // of UTC.
    const char* zone;
    long long now;  // server seconds
    const char* text;
    const char* what;
};

TEST_F(BoardMgrTest, TheRankingClosesOnThursdayAtOneInTheDevicesZone) {
    // The text gives the time to the next Thursday 01:00 local time. Wednesday 23:00 is 7200 s
    // before it, hence 2 hours. The close itself still belongs to the current week and reads 0
    // minutes; half an hour later the next close is 6 days and 23.5 hours away, which rounds down
    // to 6 days.
    const CloseCase cases[] = {
        {"UTC0", 1718233200, "2hour left", "Wednesday 23:00"},
        {"UTC0", 1718238600, "30min left", "Thursday 00:30"},
        {"UTC0", 1718240400, "0min left", "Thursday 01:00 is today's close"},
        {"UTC0", 1718242200, "6day left", "Thursday 01:30 waits for next week"},
        {"UTC0", 1718326800, "6day left", "Friday 01:00"},
        {"UTC0", 1735387200, "4day left", "Saturday before New Year to Thursday 2 January"},
        {"UTC0", 1735687800, "1day left", "New Year's Eve 23:30"},
        {"KST-9", 1718208000, "0min left", "Thursday 01:00 in Seoul is Wednesday 16:00 UTC"},
        {"KST-9", 1718233200, "6day left", "Wednesday 23:00 UTC is Thursday 08:00 in Seoul"},
    };
    for (const auto& c : cases) {
        setTimeZone(c.zone);
        board().setSvrTime(c.now);
        EXPECT_EQ(board().getRankLimitTime(), c.text) << c.what;
    }
}

TEST_F(BoardMgrTest, ADaylightSavingChangeDoesNotMoveTheCloseHour) {
    // The close has to be found by calendar date, not by adding days of 86400 s. In the spring
    // case 119 h is 4 days and 23 h, where fixed days would give 120 h and read 5 days. In the
    // autumn case 120.5 h reads 5 days, where fixed days would give 119.5 h and read 4.
    const CloseCase cases[] = {
        // Spring forward on Sunday 10 March: Thursday 01:00 EDT is 119 h after Saturday 01:00 EST.
        {"EST5EDT,M3.2.0,M11.1.0", 1709964000, "4day left", "Saturday 9 March 01:00 EST"},
        {"EST5EDT,M3.2.0,M11.1.0", 1710385200, "2hour left", "Wednesday 13 March 23:00 EDT"},
        // Fall back on Sunday 3 November: Thursday 01:00 EST is 120.5 h after Saturday 01:30 EDT.
        {"EST5EDT,M3.2.0,M11.1.0", 1730525400, "5day left", "Saturday 2 November 01:30 EDT"},
    };
    for (const auto& c : cases) {
        setTimeZone(c.zone);
        board().setSvrTime(c.now);
        EXPECT_EQ(board().getRankLimitTime(), c.text) << c.what;
    }
}

TEST_F(BoardMgrTest, TheRankingCloseFollowsTheClockBeforeGameInfo) {
    // 1970-01-01 was a Thursday: 00:00:10 UTC is 59 min 50 s before its close.
    setMillis(10000);
    EXPECT_EQ(board().getRankLimitTime(), "60min left");
}

// ---- notices ----

TEST_F(BoardMgrTest, NoticesOfATypeThatHaveNotEnded) {
    const json result = fixture("gameinfo_reply.json")["result"];
    board().setSvrTime(1718150400);
    board().setNoticeData(result["notice"]);

    // The result is an optional list: when no live notice has the type, it holds no value at all,
    // so has_value must be checked before the list is used.
    const auto texts = board().getNoticeData("notice_new");
    ASSERT_TRUE(texts.has_value());
    ASSERT_EQ(texts->size(), 1u);  // the old notice has ended
    EXPECT_EQ(texts->front().desc_e(), "Maintenance on Friday");
    EXPECT_EQ(texts->front().desc_k(), "점검 안내");
    EXPECT_EQ(texts->front().sdate(), 1718000000);
    EXPECT_EQ(texts->front().edate(), 1718236800);
    EXPECT_DOUBLE_EQ(texts->front().ver_min(), 1000000);
    EXPECT_DOUBLE_EQ(texts->front().ver_max(), 1999999);

    const auto images = board().getNoticeData("notice_img");
    ASSERT_TRUE(images.has_value());
    EXPECT_EQ(images->front().data(), "shop");
    EXPECT_FALSE(board().getNoticeData("something_else").has_value());
}

TEST_F(BoardMgrTest, ANoticeTakenWithRemoveIsHandedOutOnce) {
    board().setSvrTime(1718150400);
    board().setNoticeData(fixture("gameinfo_reply.json")["result"]["notice"]);
    // The second argument takes the notices out as they are returned. Afterwards a plain read no
    // longer finds them either.
    EXPECT_TRUE(board().getNoticeData("notice_new", true).has_value());
    EXPECT_FALSE(board().getNoticeData("notice_new", true).has_value());
    EXPECT_FALSE(board().getNoticeData("notice_new").has_value());
    // Other types stay.
    EXPECT_TRUE(board().getNoticeData("grade_s_up").has_value());
}

TEST_F(BoardMgrTest, ANoticeEndsWhenTheServerTimeReachesItsEnd) {
    // The notice is stored before the clock is set, so its end has to be judged on reading, not on
    // storing. With an end of 1000 it is live at 999 and gone at 1000.
    board().setNoticeData(json::array({{{"type", "grade_s_up"}, {"edate", 1000}}}));
    board().setSvrTime(999);
    EXPECT_TRUE(board().getNoticeData("grade_s_up").has_value());
    board().setSvrTime(1000);
    EXPECT_FALSE(board().getNoticeData("grade_s_up").has_value());
    board().setNoticeData(json::array());
    EXPECT_FALSE(board().getNoticeData("grade_s_up").has_value());
}

// ---- mail ----

TEST_F(BoardMgrTest, MailIsReadFromTheServerKeys) {
    board().setSvrTime(1718150400);
    board().setMailData(fixture("gameinfo_reply.json")["result"]["mail"]);
    const auto& mails = board().getMailData();
    ASSERT_EQ(mails.size(), 2u);  // 9003 expires right now
    // Mail keeps the order in which the server sent it, so 9002 stands second.
    const MailData& rank = *mails[1];
    EXPECT_EQ(rank.idx(), 9002);
    EXPECT_EQ(rank.type(), BoardMgr::MAIL_TYPE_RANK_0);
    EXPECT_EQ(rank.ret_type(), BoardMgr::MAIL_RET_JEWEL);
    EXPECT_EQ(rank.ret_value(), 30);
    EXPECT_EQ(rank.ret_dt(), 1718150460);
    EXPECT_EQ(rank.dcode(), "D0001");
}

TEST_F(BoardMgrTest, ExpiredMailLeavesTheLiveListButNotWhatACallerHolds) {
    board().setSvrTime(1718150400);
    board().setMailData(fixture("gameinfo_reply.json")["result"]["mail"]);
    // A reference to the manager's own list, not a copy, so removals show through it.
    const BoardMgr::MailList& live = board().getMailData();
    // Sharing ownership keeps this mail alive once the list drops it. A plain reference to the
    // element would dangle after the expiry below.
    const std::shared_ptr<const MailData> held = live[1];  // expires at +60 s
    // Brings the clock to 1718150460, exactly the ret_dt of mail 9002. Mail expires on reaching
    // that second, not after it.
    advanceMillis(60000);
    EXPECT_EQ(board().getMailData().size(), 1u);
    EXPECT_EQ(&live, &board().getMailData());  // the same live list, now shorter
    EXPECT_EQ(live.size(), 1u);
    EXPECT_EQ(held->idx(), 9002);  // still readable
    EXPECT_EQ(held->ret_value(), 30);
    // Dropped for good: moving the clock back does not bring it back.
    board().setSvrTime(0);
    EXPECT_EQ(board().getMailData().size(), 1u);
}

TEST_F(BoardMgrTest, RemovingMailTakesTheFirstWithThatId) {
    board().setSvrTime(100);
    // Each rdate of 999 lies after the clock's 100, so nothing expires here and only
    // removeMailData shortens the list. The third record also shows that mail may come without a
    // reward.
    board().setMailData(json::array({{{"idx", 5}, {"rdate", 999}, {"ret_type", "gold"}, {"ret_value", 1}},
                                     {{"idx", 5}, {"rdate", 999}, {"ret_type", "gold"}, {"ret_value", 2}},
                                     {{"idx", 6}, {"rdate", 999}}}));
    // Ids may repeat, and one call removes one entry: the mail worth 1 goes and the one worth 2
    // moves to the front. An id that is not in the list, such as 77 below, changes nothing.
    board().removeMailData(5);
    ASSERT_EQ(board().getMailData().size(), 2u);
    EXPECT_EQ(board().getMailData()[0]->ret_value(), 2);
    board().removeMailData(77);
    EXPECT_EQ(board().getMailData().size(), 2u);
}

TEST_F(BoardMgrTest, MailRewardLines) {
    // At time 0 an rdate of 99 keeps the test mail live, so an empty line can't come from expiry.
    board().setSvrTime(0);
    const struct {
        const char* type;
        int value;
        const char* korean;
        const char* japanese;
        const char* english;
    } cases[] = {
        {"gold", 500, "500 골드", "500 ゴールド", "500 Golds"},
        {"energy", 40, "40 에너지", "40 エネルギー", "40 Energys"},
        {"jewel", 30, "30 보석", "30 宝石", "30 Crystals"},
        {"ge", 2, "일반 무료 쿠폰 x 2", "一般無料クーポン x 2", "Normal Free coupon x 2"},
        {"ee", 1, "고급 무료 쿠폰 x 1", "高級無料クーポン x 1", "Ultimate Free coupon x 1"},
        {"je", 3, "최고급 무료 쿠폰 x 3", "最高備無料クーポン x 3", "Superior Free coupon x 3"},
        {"tuto0", 1, "무료 갑옷 세트", "無料の鎧セット", "Free armor set"},
        {"mystery", 9, "", "", ""},
    };
    for (const auto& c : cases) {
        // Replaces the list of the previous round, so that id 1 finds the reward of this case.
        board().setMailData(
            json::array({{{"idx", 1}, {"ret_type", c.type}, {"ret_value", c.value}, {"rdate", 99}}}));
        Lang::set("ko");
        EXPECT_EQ(board().getMailRewardStr(1), c.korean);
        Lang::set("ja");
        EXPECT_EQ(board().getMailRewardStr(1), c.japanese);
        Lang::set("en");
        EXPECT_EQ(board().getMailRewardStr(1), c.english);
        // An id with no mail gives an empty line, the same answer as an unknown reward type such
        // as "mystery".
        EXPECT_EQ(board().getMailRewardStr(2), "");
    }
}

TEST_F(BoardMgrTest, TheOtherGamesListIsKeptAsSent) {
    EXPECT_TRUE(board().getNewList().empty());
    const json list = json::array({{{"code", "zz"}}});
    board().setNewList(list);
    EXPECT_EQ(board().getNewList(), list);
}

}  // namespace
