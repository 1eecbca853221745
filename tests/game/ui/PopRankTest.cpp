/*
 * Checks the ranking popup from its request to its drawing, with the real root and managers and a
 * fake transport. A test opens the popup, which asks for the player's own tier unless RankMgr has
 * that list cached, answers the request and then reads the rows, the scroll range and the own
 * rank. Tapping a row's view button sends a second request, whose reply builds two actors and
 * slides the view page in over the list. The closing paths are checked for what they must undo:
 * the actors, the busy mark, the page positions and the borrowed background. The server's clock
 * and the device's zone are set by the tests, since the close time depends on both.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/RankMgr.hpp"
#include "objects/InterBg.hpp"
#include "objects/ani/DuziAni.hpp"
#include "ui/PopHelp.hpp"
#include "ui/PopRank.hpp"
#include "ui/PopRankSlot.hpp"
#include "ui/SelectTierObj.hpp"
#include "util/Lang.hpp"

namespace {

// The ranking popup in the real root on the base screen, its requests going to the fake
// transport and answered the way the server answers.
class PopRankTest : public ConnectTestEnv {
  protected:
    // Wednesday 12 June 2024, 00:00 UTC.
    static constexpr long long WEDNESDAY = 1718150400;

    // Brings the root to the base screen, from which the popup opens. The steps depend on one
    // another: the roster and the customer number are in place before the screens change, and the
    // tier and the clock are set before a test opens the popup.
    void SetUp() override {
        ConnectTestEnv::SetUp();
        game().init();
        DuziMgr::getInstance().setDuziData(rosterList());
        SaveMgr::getInstance().setCustno(CUSTNO);
        completeChange("introToSelect");
        // In the tutorial, so that the base screen's first visit sends nothing here.
        enterBaseQuietly();
        ASSERT_EQ(game().getNowScreen(), "Game");
        serverNow(WEDNESDAY);
        // The main dinobot plays in Silver and has fought in the arena.
        DataMgr::getInstance().setTierData(1, 420, 1000, 3, 1, "N", "Y");
        // Drops the sounds played on the way here, so that plays() counts from zero.
        sound().clearLog();
    }
    PopRank& rank() { return *game().popRank(); }
    // Reads from the row pool, which holds more rows than a short list shows. Index 3 is valid
    // even when three players are listed.
    PopRankSlot& row(int i) { return *rank().vRankSlot()[static_cast<std::size_t>(i)]; }
    // The pool rows stay in place between lists, so the visible ones are counted and not the
    // pool's size.
    int shownRows() {
        int n = 0;
        for (const auto& slot : rank().vRankSlot()) n += slot->visible() ? 1 : 0;
        return n;
    }
    // Makes players P1, P2 and so on, with scores falling by ten: entries(3) gives 9000, 8990 and
    // 8980. The dinobot alternates, D0005 for P1 and D0002 for P2, so neighbouring rows can be
    // told apart.
    static nlohmann::json entries(int count, int firstScore = 9000) {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < count; ++i)
            list.push_back({{"nick", "P" + std::to_string(i + 1)},
                            {"dcode", i % 2 ? "D0002" : "D0005"},
                            {"score", firstScore - 10 * i},
                            {"custno", "PUB" + std::to_string(i + 1)},
                            {"win", 40 - i},
                            {"tier", 1}});
        return list;
    }
    /// Answers the waiting "get_rank" with a list of a tier and the player's own rank.
    void answerRank(int tier, const nlohmann::json& list, int myRank) {
        // The player's own tier stays 1 whatever tier is listed, as looking at another tier does
        // not move the player.
        answer("TRUE", {{"rank_tier", tier}, {"total_rank", list}, {"my_tier", 1}, {"my_rank", myRank}});
    }
    // Goes through the selector as a player does: the main button opens it, and then the tier's
    // button can be tapped.
    void chooseTier(int tier) {
        tapOn(rank().tierObj().mainBtn());
        tapOn(rank().tierObj().subBtn(tier));
    }
    // One dinobot of a pair as the server sends it. The tests vary the code, the level and the
    // head piece; the other armour slots stay empty.
    static nlohmann::json saveObj(const std::string& code, int lv, const std::string& head = "") {
        return {{"dcode", code}, {"lv", lv},  {"att", 300},   {"def", 40},  {"sta", 5000}, {"spd", 100},
                {"ctd", 150},    {"ctp", 10}, {"eqpH", head}, {"eqpB", ""}, {"eqpL", ""},  {"skill", 2}};
    }
};

TEST_F(PopRankTest, TwoTiersWithThePlayerInsideAndOutsideTheTopRows) {
    game().showCustomPopup("rank");
    // Nothing cached: the list waits for the server.
    ASSERT_EQ(flagOf(sentCount() - 1), "get_rank");
    // The request carries the tier to list and the player's own standing, here Silver with the 420
    // points given in SetUp().
    const auto asked = object(sentCount() - 1);
    EXPECT_EQ(asked["rank_tier"], 1);
    EXPECT_EQ(asked["my_tier"], 1);
    EXPECT_EQ(asked["my_score"], 420);
    EXPECT_FALSE(rank().rankSc().visible());
    EXPECT_EQ(rank().tierObj().tempTier(), 1);
    EXPECT_EQ(rank().myTierMark().currentFrame(), 1);
    // The own rank comes with the reply, so until then it is blank and not a zero.
    EXPECT_EQ(rank().myRankTxt().text(), "");

    // Silver: the player is among the three rows.
    answerRank(1, entries(3), 2);
    EXPECT_TRUE(rank().rankSc().visible());
    EXPECT_EQ(shownRows(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row(i).y(), 40.0 * i);
        EXPECT_EQ(row(i).rankNum().num(), i + 1);
        EXPECT_TRUE(row(i).rankNumBg().visible());
        // The medal clip has a frame for each of the first three places, in order.
        EXPECT_EQ(row(i).rankNumBg().currentFrame(), i);
    }
    EXPECT_EQ(row(3).y(), 0) << "empty rows are parked at the top";
    EXPECT_EQ(row(0).nickTxt().text(), "P1");
    EXPECT_EQ(row(0).scoreNum().num(), 9000);
    // The icon's frame follows the number in the code: D0005 gives frame 5.
    EXPECT_EQ(row(0).duziImg0().currentFrame(), 5);
    // Three rows take 3 * 40 = 120 units of a window 224 high, so there is nothing to scroll.
    EXPECT_EQ(rank().rankSc().lowerBound(), 0) << "three rows fit the window";
    EXPECT_EQ(rank().myRankTxt().text(), "2nd");

    // Bronze: 55 players and the player is not among the 50 shown.
    const std::size_t before = sentCount();
    chooseTier(0);
    ASSERT_EQ(sentCount(), before + 1);
    EXPECT_EQ(object(before)["rank_tier"], 0);
    // Rank 57 lies beyond both the 50 rows shown and the 55 sent, so it can only come from the
    // reply's own field, not from a search of the list.
    answerRank(0, entries(55), 57);
    EXPECT_EQ(shownRows(), 50);
    EXPECT_EQ(row(49).rankNum().num(), 50);
    EXPECT_FALSE(row(3).rankNumBg().visible()) << "no medal below third";
    // The bound is -(2000 - 224) = -1776, counted from the 50 rows shown and not from the 55
    // received.
    EXPECT_EQ(rank().rankSc().lowerBound(), -(50 * 40 - 224));
    EXPECT_EQ(rank().myRankTxt().text(), "57th");
    // Rows outside the window are drawn transparent.
    EXPECT_EQ(row(0).alpha(), 1);
    // Row 20 stands at y 800, far below the 224-unit window.
    EXPECT_EQ(row(20).alpha(), 0);

    // Back to Silver and a second opening: both lists come from the cache.
    chooseTier(1);
    EXPECT_EQ(shownRows(), 3);
    EXPECT_EQ(rank().myRankTxt().text(), "57th") << "the own rank is the last one the server sent";
    tapOn(rank().okBtn());
    EXPECT_FALSE(rank().visible());
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 1);
    game().showCustomPopup("rank");
    // The one request counted since then is Bronze's. The Silver list outlived both the tier
    // change and the closing.
    EXPECT_EQ(sentCount(), before + 1) << "no request for a cached list";
    EXPECT_TRUE(rank().rankSc().visible());
    EXPECT_EQ(shownRows(), 3);
}

TEST_F(PopRankTest, ChoosingTheShownTierOnlyClosesTheSelector) {
    // Fills the cache directly, so that opening the popup sends nothing and a later request could
    // only come from the selector.
    RankMgr::getInstance().setRankList(
        {{"rank_tier", 1}, {"total_rank", entries(2)}, {"my_tier", 1}, {"my_rank", 1}});
    game().showCustomPopup("rank");
    const std::size_t before = sentCount();
    tapOn(rank().tierObj().mainBtn());
    ASSERT_TRUE(rank().tierObj().isOpen());
    // In the open selector the current tier is at full opacity and the others at half.
    EXPECT_EQ(rank().tierObj().subTxt(1).alpha(), 1);
    EXPECT_EQ(rank().tierObj().subTxt(0).alpha(), 0.5);
    EXPECT_EQ(rank().tierObj().subTxt(4).text(), "Master");
    tapOn(rank().tierObj().subBtn(1));
    EXPECT_FALSE(rank().tierObj().isOpen());
    EXPECT_FALSE(rank().tierObj().subBtn(1).visible());
    // Picking the tier already shown must neither ask the server nor change the label.
    EXPECT_EQ(sentCount(), before);
    EXPECT_EQ(rank().tierObj().mainTxt().text(), "Silver");
}

TEST_F(PopRankTest, AReplyWithoutRowsShowsNoneAndIsAskedAgain) {
    game().showCustomPopup("rank");
    // An empty list is drawn but not treated as cached, so the next opening asks again and does
    // not keep showing an empty ranking.
    answerRank(1, nlohmann::json::array(), 0);
    EXPECT_EQ(shownRows(), 0);
    rank().hide();
    const std::size_t before = sentCount();
    game().showCustomPopup("rank");
    EXPECT_EQ(sentCount(), before + 1);
    // A transport error leaves the list hidden and says so.
    failTransport();
    EXPECT_EQ(shown(), "network_err_continue");
    EXPECT_FALSE(rank().rankSc().visible());
}

TEST_F(PopRankTest, OwnRankTextsInEachLanguage) {
    struct Case {
        int rank;
        bool arena;
        const char* en;
    };
    // English endings follow the last digit except for numbers ending in 11 to 13: 21 gives
    // "21st", but 11 and 111 take "th". Without an arena fight the rank is replaced by a dash,
    // whatever its number.
    const Case cases[] = {
        {1, true, "1st"},   {2, true, "2nd"},   {3, true, "3rd"},     {4, true, "4th"},
        {11, true, "11th"}, {12, true, "12th"}, {13, true, "13th"},   {21, true, "21st"},
        {22, true, "22nd"}, {23, true, "23rd"}, {101, true, "101st"}, {111, true, "111th"},
        {0, true, "0th"},   {7, false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        // The language is an argument here, so the global setting need not be changed or restored.
        EXPECT_EQ(PopRank::myRankText(c.rank, c.arena, "en"), c.en);
        EXPECT_EQ(PopRank::myRankText(c.rank, c.arena, "ko"),
                  c.arena ? std::to_string(c.rank) + "위" : "- 위");
        EXPECT_EQ(PopRank::myRankText(c.rank, c.arena, "ja"),
                  c.arena ? std::to_string(c.rank) + "位" : "- 位");
    }
}

TEST_F(PopRankTest, TheCloseTimeCountsToThursdayOneInTheDevicesZoneAcrossTheWeeklyClose) {
    struct Case {
        const char* zone;
        long long now;
        const char* shown;
    };
    constexpr long long THURSDAY = WEDNESDAY + 86400;
    // The unit grows with the time left. Minutes round up: at 00:59:01 the remaining 59 seconds
    // show as 1min. Days round down: one second past the close, almost seven days are left and
    // 6day is shown. Exactly 24 hours, from Wednesday 01:00, already count as 1day, while 22 hours
    // are given in hours.
    const Case cases[] = {
        {"UTC0", THURSDAY + 30 * 60, "Rank<br>30min left"},
        {"UTC0", THURSDAY + 59 * 60 + 1, "Rank<br>1min left"},  // a begun minute counts
        {"UTC0", THURSDAY + 3601, "Rank<br>6day left"},         // just past the close: the next week's
        {"UTC0", THURSDAY + 90 * 60, "Rank<br>6day left"},
        {"UTC0", WEDNESDAY + 3600, "Rank<br>1day left"},
        {"UTC0", WEDNESDAY + 3 * 3600, "Rank<br>22hour left"},
        // Seoul is nine hours ahead: its Thursday 01:00 is Wednesday 16:00 UTC.
        {"KST-9", WEDNESDAY + 15 * 3600 + 30 * 60, "Rank<br>30min left"},
        {"KST-9", WEDNESDAY + 17 * 3600, "Rank<br>6day left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.now));
        // The text is made when the popup opens, so the zone and the clock must be set first.
        setTimeZone(c.zone);
        serverNow(c.now);
        game().showCustomPopup("rank");
        EXPECT_EQ(rank().rankTimeTxt().text(), c.shown);
        // It does not count down while open.
        frame(120);
        EXPECT_EQ(rank().rankTimeTxt().text(), c.shown);
        // Hides the popup so that the next case opens it anew and gets a new text.
        rank().hide();
    }
}

TEST_F(PopRankTest, ARankedPlayersPairSlidesInAsActorsAndGoesWithTheBackButton) {
    nlohmann::json list = entries(2);
    // The nickname holds markup of its own. The label understands font tags, so the name must be
    // escaped before it is put into the text.
    list[0]["nick"] = "<font color='#ff0000'>Boss</font>&Co";
    list[0]["dcode"] = "D0002";
    list[0]["win"] = 12;
    list[0]["tier"] = 3;
    game().showCustomPopup("rank");
    answerRank(1, list, 2);

    const std::size_t before = sentCount();
    tapOn(row(0).duziBtn());
    ASSERT_EQ(sentCount(), before + 1);
    EXPECT_EQ(flagOf(before), "get_rank_duzi");
    EXPECT_EQ(object(before)["custno"], "PUB1") << "the row's public id";
    EXPECT_EQ(object(before)["dcode"], "D0002");
    EXPECT_TRUE(busy());
    // Armour that is not a code of its slot is left off; a good piece stays.
    answer("TRUE", {{"duzi0", saveObj("D0002", 12, "../../x")}, {"duzi1", saveObj("D0005", 9, "HS12")}});
    EXPECT_TRUE(busy()) << "the mark stays until the page slides";
    // Both actors already exist while the page is still waiting to slide, so the drawing is
    // complete when it comes into view.
    ASSERT_EQ(rank().shownActors().size(), 2u);
    auto first = std::dynamic_pointer_cast<DuziAni>(rank().shownActors()[0]);
    auto second = std::dynamic_pointer_cast<DuziAni>(rank().shownActors()[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->duziData()->duziCode(), "D0002");
    // The rejected head piece leaves its slot empty and does not spoil the pair: the dinobot is
    // still shown.
    EXPECT_EQ(first->duziData()->eqpH(), nullptr);
    ASSERT_NE(second->duziData()->eqpH(), nullptr);
    EXPECT_EQ(second->duziData()->eqpH()->code(), "HS12");
    EXPECT_EQ(first->dir(), -1);
    EXPECT_DOUBLE_EQ(first->nscale(), 0.75);
    EXPECT_DOUBLE_EQ(second->nscale(), 0.8);
    EXPECT_DOUBLE_EQ(second->x() - first->x(), 200);
    EXPECT_EQ(first->parent(), &rank().rDuziSp());
    // The tier mark shows the player's own tier from the row, 3, and not that of the Silver list
    // being viewed.
    EXPECT_EQ(rank().enTierMark().currentFrame(), 3);
    // The name appears literally, with its tags and ampersand escaped, while the win count after
    // it keeps the popup's own colour tag.
    EXPECT_EQ(rank().enNickTxt().text(),
              "&lt;font color='#ff0000'&gt;Boss&lt;/font&gt;&amp;Co <font color='#A8FF00'>(12Win)</font>");
    // The battle power is computed from the reply's attack, defence and stamina, with the same
    // function the game uses.
    EXPECT_EQ(rank().enDuziStatsB().text(),
              "Lv.12 " + DuziMgr::getDuziName("D0002") + "<br>Battle power : " +
                  std::to_string(DuziMgr::getArenaDuziPowerNum(300, 40, 5000, "D0002")));
    // The list stops taking touches before the slide begins, so a second row cannot be tapped
    // meanwhile.
    EXPECT_FALSE(rank().rankSp().touchable());

    // After 12 frames the slide has begun and the busy mark is gone; 13 more bring the page to its
    // resting place at x 0.
    frame(12);
    EXPECT_FALSE(busy());
    frame(13);
    EXPECT_EQ(rank().duziSp().alpha(), 1);
    EXPECT_EQ(rank().duziSp().x(), 0);
    EXPECT_EQ(rank().rankSp().alpha(), 0);
    EXPECT_TRUE(rank().duziSp().touchable());
    EXPECT_EQ(plays(SoundMgr::SOUND_SHOP_INTER), 1);

    tapOn(rank().backBtn());
    EXPECT_EQ(plays(SoundMgr::SOUND_EQP_INTER), 1);
    EXPECT_FALSE(rank().duziSp().touchable());
    frame(19);
    EXPECT_TRUE(rank().shownActors().empty());
    EXPECT_EQ(rank().rDuziSp().numChildren(), 0);
    // The actors must leave the animation manager too. Removing them from the page alone would
    // keep them registered there.
    EXPECT_FALSE(AniMgr::getInstance().getEnDuziIdx(0)) << "the actors are freed";
    EXPECT_TRUE(rank().rankSp().touchable());
    EXPECT_EQ(rank().rankSp().alpha(), 1);
}

TEST_F(PopRankTest, ARowOfAnUnknownDinobotShowsNoIconAndNoViewButton) {
    nlohmann::json list = entries(2);
    list[1]["dcode"] = "D0042";
    game().showCustomPopup("rank");
    answerRank(1, list, 1);
    // An unknown code falls back to frame 0, and the view button is hidden because there is no
    // dinobot to build an actor from. The row itself stays in the ranking.
    EXPECT_EQ(row(1).duziImg0().currentFrame(), 0);
    EXPECT_FALSE(row(1).duziBtn().visible());
    EXPECT_TRUE(row(0).duziBtn().visible());
    // A pair that names a dinobot not of ours is no pair.
    EXPECT_FALSE(PopRank::checkedSaveObj(saveObj("D0042", 3)).has_value());
    EXPECT_TRUE(PopRank::checkedSaveObj(saveObj("D0008", 3)).has_value());
}

TEST_F(PopRankTest, ClosingThroughTheTopBarOnTheViewFreesTheActorsAndTheNextOpeningStartsOnTheList) {
    game().showCustomPopup("rank");
    answerRank(1, entries(3), 1);
    tapOn(row(0).duziBtn());
    answer("TRUE", {{"duzi0", saveObj("D0005", 3)}, {"duzi1", saveObj("D0002", 3)}});
    // Thirty frames outlast the 25 that the slide needs, so the popup is closed with the view page
    // fully open.
    frame(30);
    ASSERT_EQ(rank().shownActors().size(), 2u);
    game().gotoMainMenu();
    EXPECT_FALSE(rank().visible());
    EXPECT_TRUE(rank().shownActors().empty());
    EXPECT_FALSE(AniMgr::getInstance().getEnDuziIdx(0));
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 0) << "a close by the root is silent";

    game().showCustomPopup("rank");
    EXPECT_EQ(rank().rankSp().alpha(), 1);
    EXPECT_EQ(rank().rankSp().x(), 0);
    EXPECT_TRUE(rank().rankSp().touchable());
    EXPECT_EQ(rank().duziSp().alpha(), 0);
    // The view page waits transparent at x 200, from where the next slide starts. Without this
    // reset the popup would reopen on the other player's pair.
    EXPECT_EQ(rank().duziSp().x(), 200);
    EXPECT_EQ(rank().tierObj().tempTier(), 1);
}

TEST_F(PopRankTest, ClosedBeforeThePairSlidesInTheBusyMarkStillGoes) {
    game().showCustomPopup("rank");
    answerRank(1, entries(1), 1);
    tapOn(row(0).duziBtn());
    answer("TRUE", {{"duzi0", saveObj("D0005", 3)}, {"duzi1", saveObj("D0002", 3)}});
    // The reply has arrived but the slide has not begun, and it is the slide that normally ends
    // the busy mark. Closing now has to end it instead, or the game would stay blocked.
    ASSERT_TRUE(busy());
    rank().hide();
    EXPECT_FALSE(busy());
    // Runs well past the time of the slide, so that a delayed step left behind would have had its
    // chance to act on the closed popup.
    frame(40);
    EXPECT_TRUE(rank().shownActors().empty());
}

TEST_F(PopRankTest, HelpOpensAtTheRankingTopicAndHandsTheBackgroundBack) {
    game().showCustomPopup("rank");
    answerRank(1, entries(2), 1);
    tapOn(rank().qBtn());
    PopHelp& help = *game().popHelp();
    ASSERT_TRUE(help.visible());
    EXPECT_EQ(help.topic(), "rank");
    // There is a single shared background, and help takes it from the ranking popup while it is
    // open.
    EXPECT_EQ(game().getInterBg()->parent(), &help);
    tapOn(help.okBtn());
    EXPECT_TRUE(rank().visible());
    EXPECT_EQ(game().getInterBg()->parent(), &rank());
    // The background must return as the lowest child, or it would cover the popup's contents.
    EXPECT_EQ(rank().getChildIndex(game().getInterBg().get()), 0);
}

}  // namespace
