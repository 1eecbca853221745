/*
 * Runs the base screen against a fake server and checks what an entry sends and shows, and how the
 * screen's update hooks react to later replies and clock changes. A test first fills the manager
 * singletons, then enters with enterBase or enterToMenus, answers waiting requests, steps frames,
 * and reads the outcome from base() and game(). Data that the screen reads only at entry has to be
 * in place before that call. Time is counted in seconds around the fixed NOW, and frames run at 60
 * a second.
 */
#include <algorithm>
#include <functional>

#include "game/screens/BaseTestEnv.hpp"
#include "gameManager/EqpMgr.hpp"
#include "ui/PopMsg.hpp"
#include "ui/PopReward.hpp"
#include "ui/PopVip.hpp"
#include "ui/TopMsgBar.hpp"
#include "util/Lang.hpp"

namespace {

class InGameHooksTest : public BaseTestEnv {
  protected:
    void SetUp() override {
        BaseTestEnv::SetUp();
        // The tests compare visible texts such as "Get free!", so the language must be fixed
        // before a screen builds them.
        Lang::set("en");
    }
    static DataMgr& data() { return DataMgr::getInstance(); }
    /// The main dinobot's roster entry with this much experience.
    static void mainExp(int exp) {
        nlohmann::json list = rosterList();
        // Experience is stored as text here, not as a number; the rest of the entry keeps the
        // fixture's values.
        list[0]["exp"] = std::to_string(exp);
        DuziMgr::getInstance().setDuziData(list);
    }
};

// ---- the first visit ----

TEST_F(InGameHooksTest, TheFirstVisitRefreshesAsksForTheCheckInAndShowsNoticesAndMail) {
    BoardMgr& board = BoardMgr::getInstance();
    // The version bounds are set around 1'000'000: the first notice has it as both minimum and
    // maximum, so it passes only if both ends count, while "too new" starts one above.
    board.setNoticeData(nlohmann::json::array({
        {{"type", "notice_new"},
         {"edate", NOW + 60},
         {"desc_k", "k1"},
         {"desc_e", "first"},
         {"data", ""},
         {"ver_min", 1'000'000},
         {"ver_max", 1'000'000}},
        {{"type", "notice_new"},
         {"edate", NOW - 1},
         {"desc_e", "ended"},
         {"ver_min", 0},
         {"ver_max", 9'999'999}},
        {{"type", "notice_new"},
         {"edate", NOW + 60},
         {"desc_k", "only Korean"},
         {"ver_min", 0},
         {"ver_max", 9'999'999}},
        {{"type", "notice_new"},
         {"edate", NOW + 60},
         {"desc_e", "too new"},
         {"ver_min", 1'000'001},
         {"ver_max", 9'999'999}},
        {{"type", "notice_new"},
         {"edate", NOW + 60},
         {"desc_e", "second"},
         {"data", "x"},
         {"ver_min", 0},
         {"ver_max", 9'999'999}},
        {{"type", "notice_img"},
         {"edate", NOW + 60},
         {"desc_e", "event.png"},
         {"data", "shop"},
         {"ver_min", 0},
         {"ver_max", 9'999'999}},
    }));
    board.setMailData(nlohmann::json::array({{{"idx", 7},
                                              {"mail_type", "etc"},
                                              {"ret_type", "gold"},
                                              {"ret_value", 10},
                                              {"rdate", NOW + 3600}}}));
    enterBase();
    EXPECT_FALSE(base().firstPopPending());
    // The refresh first, the check-in after the notices (the image notice fetches its picture).
    const std::vector<std::string> firstFlags = flags();
    // Stops the test here on a short list, since front() on an empty vector is undefined.
    ASSERT_GE(firstFlags.size(), 2u);
    EXPECT_EQ(firstFlags.front(), "upjewel");
    EXPECT_EQ(std::count(firstFlags.begin(), firstFlags.end(), "attend"), 1);
    // Gives the position of a flag's first sending; a flag that was not sent gives the list's
    // size, which lies past every real position.
    const auto at = [&firstFlags](const char* flag) {
        return std::find(firstFlags.begin(), firstFlags.end(), flag) - firstFlags.begin();
    };
    // Then the entry's quest checks send the start quest's clear.
    EXPECT_LT(at("attend"), at("update_quest"));
    // The notices in list order, the first at once, the other queued; bounds inclusive, ended,
    // empty-texted and out-of-range ones skipped.
    EXPECT_EQ(shown(), "notice");
    EXPECT_TRUE(game().topMsgBar()->visible()) << "the mail banner";
    // The check-in holds the busy mark; the balance refresh does not.
    EXPECT_TRUE(busy());
    answerAll();
    EXPECT_FALSE(busy());
    // A second visit sends none of it again.
    const std::size_t before = sentCount();
    completeChange("gameToSelect");
    enterBase();
    // The entry animation is played out too, so a request sent late in it would also be caught.
    frame(STAGE_IN_FRAMES);
    const std::vector<std::string> sentFlags = flags();
    for (std::size_t i = before; i < sentFlags.size(); ++i) {
        EXPECT_NE(sentFlags[i], "upjewel");
        EXPECT_NE(sentFlags[i], "attend");
    }
    EXPECT_FALSE(board.getNoticeData("notice_new").has_value()) << "each notice shows once a run";
}

// Mend: input stays held while any request that raised the busy mark is out.
TEST_F(InGameHooksTest, TheBusyMarkStaysUntilTheLastRequestThatRaisedItAnswers) {
    enterToMenus();
    answerAll();
    ASSERT_FALSE(busy());
    // Two requests are out at once, and the replies below go to them in the order they were sent.
    net().connAttend();
    net().getRank(0);
    ASSERT_TRUE(busy());
    // A refusal counts as an answer too: it releases this request's share of the mark and leaves
    // the ranking's in place.
    answer("E9999");  // the check-in: refused
    EXPECT_TRUE(busy()) << "the ranking is still out";
    tapButton("vipBtn");
    EXPECT_FALSE(game().popVip()->visible()) << "the mark takes the touch";
    answer("E9999");
    EXPECT_FALSE(busy());
    // The same tap as before now opens the popup, which shows that only the mark had held it back.
    tapButton("vipBtn");
    EXPECT_TRUE(game().popVip()->visible());
}

// The draw has to be strictly below 0.3: 0.29 asks and 0.3 does not. The last two cases use 0.0,
// which would pass, so there the level or the saved rate file alone keeps the prompt away.
TEST_F(InGameHooksTest, TheRatePromptComesToAThirdOfTheEntriesFromLevelThree) {
    // Ties the 220 used in the cases to level 3; if the level table changes, this fails first
    // instead of the cases losing their meaning.
    ASSERT_EQ(DuziMgr::calcDuziLv(220), 3);
    struct Case {
        const char* name;
        int exp;
        double draw;
        bool fileAhead;
        bool asked;
    };
    const std::vector<Case> cases = {
        {"level 3, draw below", 220, 0.29, false, true},
        {"level 3, draw at the bound", 220, 0.3, false, false},
        {"level 2", 100, 0.0, false, false},
        {"a rate file ahead", 220, 0.0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a first visit of its own, so the fixture is rebuilt by hand; the test
        // framework's own TearDown then closes the last one.
        TearDown();
        SetUp();
        mainExp(c.exp);
        if (c.fileAhead) {
            ASSERT_TRUE(SaveMgr::getInstance().saveRatePopLoacal(false));
        }
        // The first visit first, so that the entry after it draws nothing before the prompt's draw.
        platform::Random::gameplay().script({0.99});
        enterBase();
        answerAll();
        completeChange("gameToSelect");
        // Scripted only now, right before the second entry, so that the prompt's draw is the one
        // that takes it.
        platform::Random::gameplay().script({c.draw});
        enterBase();
        EXPECT_EQ(shown() == "shop_free_google", c.asked);
    }
}

// ---- the new marks ----

TEST_F(InGameHooksTest, EachNewMarkFollowsItsRule) {
    enterToMenus();
    answerAll();
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<void()> update;
        std::function<bool()> shown;
    };
    // Every case runs its hook twice: once before the condition is made, when the mark must be
    // off, and once after, when it must be on. This shows that the condition itself lights the
    // mark.
    const std::vector<Case> cases = {
        {"mail waiting",
         [] {
             BoardMgr::getInstance().setMailData(nlohmann::json::array(
                 {{{"idx", 8}, {"mail_type", "etc"}, {"ret_type", "gold"}, {"rdate", NOW + 3600}}}));
         },
         [this] { base().updateMailNewMark(); }, [this] { return base().mailNewMark(); }},
        {"a new armour item",
         [] {
             EqpMgr::getInstance().inputBuyEqp(0, {{"idx", 3}, {"code", "HC21"}, {"duzi_code", "D0001"}});
         },
         [this] { base().updateLeftBtnNewMark(); }, [this] { return base().eqpNewMark(); }},
        {"a free draw coupon", [] { DataMgr::getInstance().setFree_ee(1); },
         [this] { base().updateLeftBtnNewMark(); }, [this] { return base().eqpBuyNewMark(); }},
    };
    // The first entry cleared the start quest, whose reward waits.
    ASSERT_TRUE(QuestMgr::getInstance().chkClear());
    EXPECT_TRUE(base().questNewMark());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.update();
        EXPECT_FALSE(c.shown());
        c.make();
        c.update();
        EXPECT_TRUE(c.shown());
    }
    // The video crystals are due, but no video can play: no free mark.
    data().updateVideoCashTime(NOW - 200);
    // Confirms that the crystals really are due, so the missing mark below can only come from the
    // video side.
    ASSERT_TRUE(data().getVideoCash());
    base().updateFreeNewMark();
    EXPECT_FALSE(base().freeNewMark());
    // The mail mark goes with the last mail.
    BoardMgr::getInstance().removeMailData(8);
    base().updateMailNewMark();
    EXPECT_FALSE(base().mailNewMark());
}

// No test step enters the screen here, so the hooks run without the views an entry builds; the
// equipment view is still null afterwards. The 1 given to afterOpenBox is a reward amount, yet no
// popup may open for it.
TEST_F(InGameHooksTest, TheHooksDoNothingWhileTheScreenIsNotDrawn) {
    base().updateQuestNewMark();
    base().updateMailNewMark();
    base().updateFreeNewMark();
    base().updateLeftBtnNewMark();
    base().updateAfterInapp();
    base().changeShopToGold();
    base().sellDuziEqp();
    base().afterUpgDuzi(0, 1);
    base().afterOpenBox(1, 0, 0, 0, 0, "open_box", "A");
    base().boxTimerHandler();
    EXPECT_FALSE(base().questNewMark());
    EXPECT_EQ(base().getEqpInter(), nullptr);
    EXPECT_FALSE(game().popReward()->visible());
}

// The upjewel reply refreshes the open shop's package cards and the Purchase mark.
TEST_F(InGameHooksTest, TheBalanceRefreshReachesTheOpenShop) {
    enterToMenus();
    answerAll();
    // The shop is opened on the package tab before the reply arrives, so the new values must reach
    // cards already on show.
    base().setInterface(InGame::INTER_SHOP, GameShopInter::SELECT_PACK);
    net().getUpJewel();
    // The free draw count of 1 is what lights the Purchase mark; pack_a and pack_b go to the
    // cards.
    answer("TRUE", {{"upjewel", 0},
                    {"remad", 0},
                    {"gold", 10},
                    {"jewel", 20},
                    {"free_draw_je", 1},
                    {"pack_a", 1},
                    {"pack_b", 2}});
    EXPECT_EQ(base().getShopInter()->packA(), 1);
    EXPECT_EQ(base().getShopInter()->packB(), 2);
    EXPECT_TRUE(base().eqpBuyNewMark());
    // The gold button with the shop open only changes the tab.
    tapOn(bar().goldBtn());
    EXPECT_EQ(base().getShopInter()->nowTab(), GameShopInter::SELECT_GOLD);
    EXPECT_EQ(base().getNowInter(), InGame::INTER_SHOP);
}

// ---- the chest countdown ----

TEST_F(InGameHooksTest, TheChestButtonCountsDownTheSoonerChestEveryHalfSecond) {
    struct Case {
        const char* name;
        long long boxA, boxB;  // last openings
        const char* text;
    };
    // Chest A is ready 21600 s (6 h) after its last opening and chest B after 86400 s (24 h). In
    // the first case A has 600 s left and B 18000 s, so the text is 00:10:00; in the second B's 60
    // s beat A's 7200 s. One ready chest is enough for "Get free!", even when the other was opened
    // just now.
    const std::vector<Case> cases = {
        {"A sooner", NOW - 21600 + 600, NOW - 86400 + 18000, "00:10:00"},
        {"B sooner", NOW - 21600 + 7200, NOW - 86400 + 60, "00:01:00"},
        {"both ready", NOW - 30000, NOW - 90000, "Get free!"},
        {"one ready", NOW - 30000, NOW, "Get free!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        data().updateBoxTime(c.boxA, c.boxB);
        DataMgr::getInstance().setTuto(true);
        enterBase();
        EXPECT_EQ(base().boxTimeText(), "00:00:00") << "until the first tick";
        // Thirty frames are half a second, exactly one tick of the countdown.
        frame(30);
        EXPECT_EQ(base().boxTimeText(), c.text);
    }
    // An opening refreshes it at once, before the next tick.
    data().updateBoxTime(NOW - 21600 + 3600, NOW);
    // The four zero amounts are passed over and the 2 in last place is shown, as coupons. This
    // reopening brings no video offer.
    base().afterOpenBox(0, 0, 0, 0, 2, "open_box_re", "A");
    EXPECT_EQ(base().boxTimeText(), "01:00:00");
    EXPECT_EQ(game().popReward()->icon(), 3);
    EXPECT_EQ(game().popReward()->text(), "Ultimate Armor coupon x2");
    EXPECT_FALSE(game().popReward()->videoOffer());
}

TEST_F(InGameHooksTest, TheDrawEventButtonFollowsTheNoticeOnlyAtEntry) {
    BoardMgr::getInstance().setNoticeData(nlohmann::json::array(
        {{{"type", "grade_s_up"}, {"edate", NOW + 5}, {"ver_min", 0}, {"ver_max", 9'999'999}}}));
    DataMgr::getInstance().setTuto(true);
    enterToMenus();
    EXPECT_TRUE(base().button("drawEvtBtn")->visible());
    // The notice ended at NOW + 5, so by now it has run out; the button stays because its
    // visibility was settled at entry.
    serverNow(NOW + 10);
    frame(60);
    EXPECT_TRUE(base().button("drawEvtBtn")->visible()) << "it stays while the player stays";
    tapButton("drawEvtBtn");
    EXPECT_EQ(base().getNowInter(), InGame::INTER_SHOP);
    EXPECT_EQ(base().getShopInter()->nowTab(), GameShopInter::SELECT_DRAW_E);
}

}  // namespace
