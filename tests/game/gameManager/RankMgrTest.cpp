/*
 * Feeds hand-built server replies to the ranking manager and checks what it keeps and what it
 * shows. A reply enters through `setRankList`, which sorts its rows into the list of one tier,
 * takes over the player's own rank and, while the popup is open, passes the list on to it. The
 * tests read the result back through `getRankList` and `myRank`, or from the calls the recording
 * view kept. The manager is a shared instance, so state set early in a test is still there for its
 * later replies.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/GameTestEnv.hpp"
#include "gameManager/RankListView.hpp"
#include "gameManager/RankMgr.hpp"

namespace {

using nlohmann::json;

// Stands in for the ranking popup: records what the manager shows on it.
class RecordingRankView : public RankListView {
  public:
    // Closed by default: a test that expects a call to `setRankData` has to set this first.
    bool open = false;
    struct Shown {
        int tier;
        std::vector<RankData> rows;
        int myRank;
    };
    // One entry per call, so its size also proves how often the popup was refreshed.
    std::vector<Shown> shown;

    bool visible() const override { return open; }
    void setRankData(int tier, const std::vector<RankData>& rows, int myRank) override {
        shown.push_back({tier, rows, myRank});
    }
};

// The score is passed as JSON so that a row can carry it either as text or as a number.
json row(const char* nick, const char* dcode, json score) {
    return {{"nick", nick}, {"dcode", dcode}, {"score", score}, {"custno", std::string("C-") + nick},
            {"win", "4"},   {"tier", "2"}};
}

// The three scores take different forms on purpose: text "900", number 850, and text "12.9", which
// has to come out as the integer 12.
json goldReply() {
    return {{"rank_tier", "2"},
            {"total_rank",
             json::array({row("ann", "D0001", "900"), row("bo", "D0003", 850), row("cy", "D0008", "12.9")})},
            {"my_tier", "2"},
            {"my_rank", "17"}};
}

class RankMgrTest : public GameTestEnv {
  protected:
    RankMgr& rank() { return RankMgr::getInstance(); }
    // The manager knows this view only after a test hands it to `init`.
    RecordingRankView view;
};

TEST_F(RankMgrTest, AReplyFillsItsTiersListInServerOrder) {
    rank().init(&view);
    rank().setRankList(goldReply());
    const auto gold = rank().getRankList(RankMgr::TIER_GOLD);
    ASSERT_TRUE(gold.has_value());
    ASSERT_EQ(gold->size(), 3u);
    // The replies carry no position. `idx` is counted from 1 in the order of the rows, which is
    // why "ann" is 1 and "cy" is 3.
    const struct {
        int idx;
        const char* nick;
        const char* duzi;
        int score;
    } expected[] = {{1, "ann", "D0001", 900}, {2, "bo", "D0003", 850}, {3, "cy", "D0008", 12}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*gold)[i].idx(), expected[i].idx);
        EXPECT_EQ((*gold)[i].nick(), expected[i].nick);
        EXPECT_EQ((*gold)[i].duzi(), expected[i].duzi);
        EXPECT_EQ((*gold)[i].score(), expected[i].score);
        EXPECT_EQ((*gold)[i].win(), 4);
        EXPECT_EQ((*gold)[i].tier(), 2);
    }
    EXPECT_EQ((*gold)[0].custno(), "C-ann");
    EXPECT_EQ(rank().myRank(), 17);
    EXPECT_FALSE(rank().getRankList(RankMgr::TIER_BRONZE).has_value());
}

TEST_F(RankMgrTest, ALaterReplyReplacesTheTiersListWhole) {
    rank().setRankList(goldReply());
    // Here the tier is the number 2, where `goldReply` sends the text "2"; both must reach the
    // same list. The negative own tier leaves the own rank out of this reply.
    rank().setRankList(
        {{"rank_tier", 2}, {"total_rank", json::array({row("dee", "D0002", 5)})}, {"my_tier", -1}});
    const auto gold = rank().getRankList(RankMgr::TIER_GOLD);
    ASSERT_TRUE(gold.has_value());
    ASSERT_EQ(gold->size(), 1u);
    EXPECT_EQ((*gold)[0].nick(), "dee");
    EXPECT_EQ((*gold)[0].idx(), 1);
}

TEST_F(RankMgrTest, TheOwnRankFollowsOnlyAKnownTier) {
    const struct {
        json myTier;
        json myRank;
        int expected;
    } cases[] = {
        {-1, 5, 17},                                    // unchanged
        {"-3", 5, 17},                                  // unchanged
        {0, 12, 12},   {"4", "3", 3}, {nullptr, 8, 8},  // a missing tier reads 0
    };
    for (const auto& c : cases) {
        // Starting from 17 makes a kept rank distinguishable from the one in the reply: own tier
        // -1 with rank 5 must still read 17, while own tier 0 with rank 12 must give 12.
        rank().setMyRank(17);
        json reply = {{"rank_tier", 1}, {"total_rank", json::array()}, {"my_rank", c.myRank}};
        // A null in the table means that the key is left out of the reply, not that a null is
        // sent.
        if (!c.myTier.is_null()) reply["my_tier"] = c.myTier;
        rank().setRankList(reply);
        EXPECT_EQ(rank().myRank(), c.expected) << reply.dump();
    }
}

TEST_F(RankMgrTest, ATierOutsideTheFiveChangesNoListButTheOwnRank) {
    view.open = true;
    rank().init(&view);
    rank().setRankList(goldReply());
    // The gold reply was shown because the popup is open. Forgetting it lets the later emptiness
    // check speak for the tier 7 reply alone.
    view.shown.clear();
    rank().setRankList({{"rank_tier", 7},
                        {"total_rank", json::array({row("x", "D0001", 1)})},
                        {"my_tier", 0},
                        {"my_rank", 40}});
    // The own rank is judged by `my_tier`, independently of `rank_tier`, so it changes although
    // the rows were dropped.
    EXPECT_EQ(rank().myRank(), 40);
    EXPECT_EQ(rank().getRankList(RankMgr::TIER_GOLD)->size(), 3u);
    for (int tier = 0; tier < RankMgr::MAX_TIER; ++tier) {
        if (tier != RankMgr::TIER_GOLD) {
            EXPECT_FALSE(rank().getRankList(tier).has_value()) << tier;
        }
    }
    EXPECT_TRUE(view.shown.empty());
    // Reading outside the range gives no list, just like a tier that has not arrived yet.
    EXPECT_FALSE(rank().getRankList(7).has_value());
    EXPECT_FALSE(rank().getRankList(-1).has_value());
}

TEST_F(RankMgrTest, AnOpenPopupShowsTheListThatArrivesAndAHiddenOneDoesNot) {
    rank().init(&view);
    rank().setRankList(goldReply());
    // The hidden popup gets nothing, and opening it does not replay the earlier reply: the single
    // entry below comes from the second one.
    EXPECT_TRUE(view.shown.empty());
    view.open = true;
    rank().setRankList(goldReply());
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_EQ(view.shown[0].tier, 2);
    EXPECT_EQ(view.shown[0].rows.size(), 3u);
    EXPECT_EQ(view.shown[0].myRank, 17);
}

TEST_F(RankMgrTest, AnEmptyListIsNoneSoTheNextViewAsksAgain) {
    rank().setRankList({{"rank_tier", 3}, {"total_rank", json::array()}, {"my_tier", -1}});
    EXPECT_FALSE(rank().getRankList(RankMgr::TIER_DIAMOND).has_value());
    // A reply without the array leaves the list empty as well.
    rank().setRankList({{"rank_tier", 3}, {"my_tier", -1}});
    EXPECT_FALSE(rank().getRankList(RankMgr::TIER_DIAMOND).has_value());
}

TEST_F(RankMgrTest, ResettingATierEmptiesOnlyThatList) {
    rank().setRankList(goldReply());
    rank().resetRankList(RankMgr::TIER_SILVER);
    // A tier out of range is ignored, and so is the reset of a tier that holds nothing.
    rank().resetRankList(9);
    EXPECT_TRUE(rank().getRankList(RankMgr::TIER_GOLD).has_value());
    rank().resetRankList(RankMgr::TIER_GOLD);
    EXPECT_FALSE(rank().getRankList(RankMgr::TIER_GOLD).has_value());
}

TEST_F(RankMgrTest, TierNames) {
    const struct {
        int tier;
        const char* korean;
        const char* japanese;
        const char* english;
    } cases[] = {
        {0, "브론즈", "ブロンズ", "Bronze"}, {1, "실버", "シルバー", "Silver"},
        {2, "골드", "ゴールド", "Gold"},     {3, "다이아몬드", "ダイヤモンド", "Diamond"},
        {4, "마스터", "マスター", "Master"}, {5, "", "", ""},
    };
    // A language other than Korean and Japanese, here "fr", falls back to the English name. Tier 5
    // lies past the last one and is empty in all three languages.
    for (const auto& c : cases) {
        Lang::set("ko");
        EXPECT_EQ(RankMgr::getTierName(c.tier), c.korean);
        Lang::set("ja");
        EXPECT_EQ(RankMgr::getTierName(c.tier), c.japanese);
        Lang::set("fr");
        EXPECT_EQ(RankMgr::getTierName(c.tier), c.english);
    }
}

}  // namespace
