// The quest popup over the real root and quest engine: what each tab lists and in which order,
// how a row shows each state and reward, the tabs, the badges and the popup's lifecycle.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/RootTestEnv.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "platform/animation/Juggler.hpp"
#include "ui/PopAttend.hpp"
#include "ui/PopMail.hpp"
#include "ui/PopQuest.hpp"
#include "util/Lang.hpp"

namespace {

using Q = QuestMgr;
using Quest = std::pair<int, int>;

// Runs the popup against the real QuestMgr without a server: the tests load quest strings, open
// the popup and read back its rows. Since the rows are a pool shared by the tabs, a row reference
// stands for another quest once a different tab is listed.
class PopQuestTest : public RootTestEnv {
  protected:
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame();
        // Has to agree with loadQuests(), which puts the main dinobot's strings at index 0.
        DataMgr::getInstance().setUserDuzi(0);
        // Starts with no quest strings at all, so nothing is claimable until a test loads its own.
        loadQuests(nlohmann::json::object(), {});
    }

    /// Quest strings as the game-info reply gives them: the account's object and the main
    /// dinobot's entry.
    static void loadQuests(const nlohmann::json& account, const nlohmann::json& mainDuzi) {
        // Builds one entry per dinobot, the others being empty objects. The tests call this before
        // open(), so that the popup lists the new states when it is shown.
        nlohmann::json list = nlohmann::json::array();
        for (int d = 0; d < Q::DUZI_COUNT; ++d) list.push_back(d == 0 ? mainDuzi : nlohmann::json::object());
        QuestMgr::getInstance().init(account, list, nullptr);
    }

    PopQuest& pop() { return *game().popQuest(); }
    // Runs twenty frames after showing the popup, enough for the dim layer to reach its full 0.7
    // before a test taps or measures.
    void open() {
        game().showCustomPopup("quest");
        frame(20);
    }

    // Reduces the rows to (type, index) pairs in display order, so that whole listings can be
    // compared at once.
    std::vector<Quest> listed() {
        std::vector<Quest> quests;
        for (const auto& row : pop().listedRows()) quests.emplace_back(row->qType(), row->idx());
        return quests;
    }
    /// Every quest of a tab in table order.
    static std::vector<Quest> tableOrder(int tab) {
        std::vector<Quest> quests;
        // Takes the order from the popup's own family table. The tests therefore also pin row
        // counts and end quests by hand, or a wrong table would agree with itself.
        for (const auto& family : PopQuest::tabFamilies(tab))
            for (int i = 0; i < family.count; ++i) quests.emplace_back(family.type, i);
        return quests;
    }
    // An unlisted quest fails the test, and the first pool row is returned so that the caller
    // still has a valid reference.
    PopQuestSlot& rowOf(int type, int idx) {
        for (const auto& row : pop().listedRows())
            if (row->qType() == type && row->idx() == idx) return *row;
        ADD_FAILURE() << "quest " << type << "/" << idx << " is not listed";
        return *pop().slots().front();
    }
};

// With no quest claimable there is no group to pull forward, so the listing must equal the table.
// The expected counts and the first and last quests are written out, independent of that table.
TEST_F(PopQuestTest, EachTabListsItsFamiliesInTableOrder) {
    struct Case {
        int tab;
        std::size_t rows;
        Quest first, last;
    };
    const Case cases[] = {
        {PopQuest::TAB_COMMON, 13, {Q::QUEST_DAY_STAGE, 0}, {Q::QUEST_SLOT_EQP, 3}},
        {PopQuest::TAB_STAGE, 17, {Q::QUEST_START, 0}, {Q::QUEST_STAGE, 15}},
        {PopQuest::TAB_ARENA, 24, {Q::QUEST_TIER, 0}, {Q::QUEST_WINNING, 9}},
        {PopQuest::TAB_BASE, 66, {Q::QUEST_DUZI_LV, 0}, {Q::QUEST_SKL_UP, 8}},
    };
    open();
    // The pool is as large as the longest tab, the 66 base quests, so switching tabs never needs
    // more rows.
    ASSERT_EQ(pop().slots().size(), 66u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        pop().setQuestList(c.tab);
        const std::vector<Quest> rows = listed();
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows, tableOrder(c.tab)) << "nothing claimable: table order";
        EXPECT_EQ(rows.front(), c.first);
        EXPECT_EQ(rows.back(), c.last);
        const auto shown = pop().listedRows();
        // Rows stand 45 units apart without gaps, starting at the top.
        for (std::size_t k = 0; k < shown.size(); ++k)
            EXPECT_DOUBLE_EQ(shown[k]->y(), 45.0 * static_cast<double>(k));
        // The rows past the listing are parked hidden at the top; the range covers the list only.
        for (std::size_t i = c.rows; i < pop().slots().size(); ++i) {
            EXPECT_FALSE(pop().slots()[i]->visible());
            EXPECT_DOUBLE_EQ(pop().slots()[i]->y(), 0);
        }
        // The scroll range ends where the last row's bottom meets the window's. With 13 rows the
        // last one starts at 45 * 12 = 540 and is 42 high, and the window is 180, so the bound is
        // -(540 + 42 - 180) = -402.
        EXPECT_NEAR(pop().slotSc().lowerBound(), -(45.0 * static_cast<double>(c.rows - 1) + 42 - 180), 0.5);
        // Exactly one tab is marked selected, so the previous one must have been released.
        for (int t = 0; t < PopQuest::TAB_COUNT; ++t) EXPECT_EQ(pop().tabSelected(t), t == c.tab);
    }
    // No quest is claimable, so no tab has a reason for a badge.
    for (int t = 0; t < PopQuest::TAB_COUNT; ++t) EXPECT_FALSE(pop().newMark(t).visible()) << t;
}

TEST_F(PopQuestTest, ClaimableQuestsComeFirstThenTheRestInTableOrder) {
    // In these strings 0 is ready, 1 cleared and 2 done, by position. "2100" makes upgrade quest 0
    // done and quest 1 cleared; quests 4 and 5 lie past its end and count as ready. The arena
    // strings belong to the main dinobot, the others to the account.
    loadQuests({{"dayStage", "1"},
                {"dayStageT", "1"},
                {"dayDraw", "2"},
                {"dayDrawT", "1"},
                {"upgEqp", "2100"},
                {"slotEqp", "01"}},
               {{"win", "21"}, {"winning", "01"}});
    open();
    // The three cleared quests lead, then the other ten follow. The done ones, such as upgrade
    // quest 0, are not sent to the end but stay among the ready ones.
    EXPECT_EQ(listed(), (std::vector<Quest>{
                            {Q::QUEST_DAY_STAGE, 0},  // cleared, in table order
                            {Q::QUEST_UPG_EQP, 1},
                            {Q::QUEST_SLOT_EQP, 1},
                            {Q::QUEST_DAY_ARENA, 0},  // then ready and done mixed, in table order
                            {Q::QUEST_DAY_DRAW, 0},
                            {Q::QUEST_UPG_EQP, 0},
                            {Q::QUEST_UPG_EQP, 2},
                            {Q::QUEST_UPG_EQP, 3},
                            {Q::QUEST_UPG_EQP, 4},
                            {Q::QUEST_UPG_EQP, 5},
                            {Q::QUEST_SLOT_EQP, 0},
                            {Q::QUEST_SLOT_EQP, 2},
                            {Q::QUEST_SLOT_EQP, 3},
                        }));
    pop().setQuestList(PopQuest::TAB_ARENA);
    const std::vector<Quest> arena = listed();
    ASSERT_EQ(arena.size(), 24u);
    EXPECT_EQ(arena[0], (Quest{Q::QUEST_WIN, 1}));
    EXPECT_EQ(arena[1], (Quest{Q::QUEST_WINNING, 1}));
    EXPECT_EQ(arena[2], (Quest{Q::QUEST_TIER, 0}));
    // Win quest 0 is at place 4 of the table. The two cleared quests, which stand after it there,
    // are pulled to the front and push it to place 6.
    EXPECT_EQ(arena[6], (Quest{Q::QUEST_WIN, 0})) << "a done quest keeps its table place";

    // The badges follow the groups with a claimable quest.
    EXPECT_TRUE(pop().newMark(PopQuest::TAB_COMMON).visible());
    // Nothing was loaded for the stage and base families, so their badges must stay off while the
    // other two are lit.
    EXPECT_FALSE(pop().newMark(PopQuest::TAB_STAGE).visible());
    EXPECT_TRUE(pop().newMark(PopQuest::TAB_ARENA).visible());
    EXPECT_FALSE(pop().newMark(PopQuest::TAB_BASE).visible());
}

TEST_F(PopQuestTest, ARowShowsItsStateAndReward) {
    // "012" gives the first three upgrade quests the states ready, cleared and done, which covers
    // the three looks of a row within one family.
    loadQuests({{"upgEqp", "012"}}, {{"st", "1"}, {"duziLv", "1"}, {"stage", "0100"}});
    open();
    // What a row must show for one quest. The tab is the index to list before looking the row up,
    // as a quest is found on its own tab alone.
    struct Case {
        int tab;
        Quest quest;
        const char* text;
        std::uint32_t color;
        bool claimable;
        bool clearMark;
        int priceFrame;  // -1: no icon
    };
    // The price icon stands for currencies: frame 0 goes with 2000 and 4000, frame 1 with 50,
    // frame 2 with 10. Armour sets and coupons are named in the text instead, and a done row has
    // no reward left to show, so these have no icon. Level quests 3 and 7 lie past the end of "1"
    // and are ready.
    const Case cases[] = {
        {0, {Q::QUEST_UPG_EQP, 0}, "Clear reward\n2000", PopQuestSlot::COLOR_READY, false, false, 0},
        {0, {Q::QUEST_UPG_EQP, 1}, "Receive\n4000", PopQuestSlot::COLOR_CLEAR, true, true, 0},
        {0, {Q::QUEST_UPG_EQP, 2}, "Complete", PopQuestSlot::COLOR_DONE, false, true, -1},
        {1, {Q::QUEST_START, 0}, "Receive\nNormal Armor Set", PopQuestSlot::COLOR_CLEAR, true, true, -1},
        {1, {Q::QUEST_STAGE, 1}, "Receive\n50", PopQuestSlot::COLOR_CLEAR, true, true, 1},
        {1, {Q::QUEST_STAGE, 2}, "Clear reward\n10", PopQuestSlot::COLOR_READY, false, false, 2},
        {3,
         {Q::QUEST_DUZI_LV, 0},
         "Receive\nNormal Armor coupon x1",
         PopQuestSlot::COLOR_CLEAR,
         true,
         true,
         -1},
        {3,
         {Q::QUEST_DUZI_LV, 3},
         "Clear reward\nUltimate Armor coupon x1",
         PopQuestSlot::COLOR_READY,
         false,
         false,
         -1},
        {3,
         {Q::QUEST_DUZI_LV, 7},
         "Clear reward\nSuperior Armor coupon x1",
         PopQuestSlot::COLOR_READY,
         false,
         false,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.quest.first) + "/" + std::to_string(c.quest.second));
        // Listing the tab hands the pool rows to its quests, so it must come before rowOf().
        pop().setQuestList(c.tab);
        PopQuestSlot& row = rowOf(c.quest.first, c.quest.second);
        // The title is compared with the engine's own text; the table above spells out just the
        // button texts.
        EXPECT_EQ(row.txt().text(), Q::getQuestTitle(c.quest.first, c.quest.second));
        EXPECT_EQ(row.btnTxt().text(), c.text);
        EXPECT_EQ(row.btnTxt().color(), c.color);
        // Touch, opacity and the tap listener change together: a row that cannot be claimed is
        // half transparent, takes no touch and has no listener.
        EXPECT_EQ(row.btn().touchable(), c.claimable);
        EXPECT_DOUBLE_EQ(row.btn().alpha(), c.claimable ? 1.0 : 0.5);
        EXPECT_EQ(row.listening(), c.claimable);
        EXPECT_EQ(row.clearMark().visible(), c.clearMark);
        EXPECT_EQ(row.priceMark().visible(), c.priceFrame >= 0);
        // A hidden icon's frame has no meaning, so it is compared just where an icon is expected.
        if (c.priceFrame >= 0) {
            EXPECT_EQ(row.priceMark().currentFrame(), c.priceFrame);
        }
    }
}

TEST_F(PopQuestTest, TheRowTextsInKoreanAndJapanese) {
    // One string again gives all three states, so each language is checked with three rows of the
    // first tab.
    loadQuests({{"upgEqp", "012"}}, {});
    struct Case {
        const char* lang;
        const char* ready;
        const char* clear;
        const char* done;
        const char* stageTab;
    };
    const Case cases[] = {
        {"ko", "클리어보상\n2000", "보상받기\n4000", "완료", "티라노사우루스\n스테이지"},
        {"ja", "補償\n2000", "補償受ける\n4000", "完了", "ティラノサウルス\nステージ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        Lang::set(c.lang);
        // The texts are set when the popup is drawn, so after a language change the old drawing is
        // freed before opening. On the first pass nothing is drawn yet, and the call merely hides
        // the popup.
        pop().destroy();
        open();
        EXPECT_EQ(rowOf(Q::QUEST_UPG_EQP, 0).btnTxt().text(), c.ready);
        EXPECT_EQ(rowOf(Q::QUEST_UPG_EQP, 1).btnTxt().text(), c.clear);
        EXPECT_EQ(rowOf(Q::QUEST_UPG_EQP, 2).btnTxt().text(), c.done);
        EXPECT_EQ(pop().tabLabel(PopQuest::TAB_STAGE).text(), c.stageTab);
    }
    // The language is global, so it must be put back or later tests would find Japanese texts
    // where they expect English ones.
    Lang::reset();
}

TEST_F(PopQuestTest, TabsSwitchWithASoundAndTheActiveTabDoesNothing) {
    open();
    EXPECT_EQ(pop().tabLabel(0).text(), "Common");
    EXPECT_EQ(pop().tabLabel(1).text(), "Tyrannosaurus\nStage");
    EXPECT_EQ(pop().tabLabel(2).text(), "Tyrannosaurus\nArena");
    EXPECT_EQ(pop().tabLabel(3).text(), "Tyrannosaurus\nBase");
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_OPEN), 1);
    EXPECT_DOUBLE_EQ(pop().mk().alpha(), 0.7) << "the dim layer faded in";

    // Keeps the row pointers, not their contents, so the comparison after the switch proves that
    // the same objects were filled again and none were rebuilt.
    const std::vector<PopQuestSlotPtr> pool = pop().slots();
    tapOn(pop().tab(PopQuest::TAB_BASE));
    EXPECT_EQ(pop().activeTab(), PopQuest::TAB_BASE);
    EXPECT_EQ(pop().slots(), pool) << "the same 66 rows serve every tab";
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 1);
    EXPECT_EQ(listed().size(), 66u);

    // Scrolled down, a tap on the active tab keeps the place and plays nothing.
    pop().slotSc().setSpPos(0, -300);
    // The count stays at 1 and the offset at -300: the tap returns before both the sound and the
    // listing, which would have scrolled to the top.
    tapOn(pop().tab(PopQuest::TAB_BASE));
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 1);
    EXPECT_DOUBLE_EQ(pop().slotSc().content()->y(), -300);

    // Another tab lists from the top.
    tapOn(pop().tab(PopQuest::TAB_ARENA));
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 2);
    EXPECT_DOUBLE_EQ(pop().slotSc().content()->y(), 0);
    EXPECT_EQ(listed().size(), 24u);
    // Rows below the window stand transparent.
    EXPECT_DOUBLE_EQ(pop().listedRows()[0]->alpha(), 1);
    // The row at place 10 stands at y 450, far below the 180-unit window, while place 0 is inside
    // it. Visibility stays a matter of being listed; opacity hides what is scrolled out.
    EXPECT_DOUBLE_EQ(pop().listedRows()[10]->alpha(), 0);
}

TEST_F(PopQuestTest, ReopeningKeepsTheTabAndADestroyFreesTheDrawing) {
    // The root creates the popup empty; its contents are built the first time it is shown.
    EXPECT_FALSE(pop().isDrawn());
    EXPECT_EQ(pop().numChildren(), 0) << "built with no content";
    open();
    tapOn(pop().tab(PopQuest::TAB_STAGE));
    // Leaves the list scrolled, so that the return to the top on reopening can be seen.
    pop().slotSc().setSpPos(0, -200);

    // Closing and destroying are different: the close button hides the popup and disarms its
    // scroller but keeps the drawing, and with it the chosen tab.
    tapOn(pop().closeBtn());
    EXPECT_FALSE(pop().visible());
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 1);
    EXPECT_FALSE(pop().slotSc().armed());
    EXPECT_TRUE(pop().isDrawn());

    open();
    EXPECT_EQ(pop().activeTab(), PopQuest::TAB_STAGE) << "the tab survives a close";
    EXPECT_DOUBLE_EQ(pop().slotSc().content()->y(), 0) << "scrolled back to the top";

    // Leaving the base screen frees the drawing: badges off the clock, no tween left for it.
    platform::MovieClip* mark = &pop().newMark(0);
    // The address is kept to ask the juggler about it after the drawing is freed. The test itself
    // must not dereference it from then on.
    EXPECT_TRUE(platform::Juggler::defaultJuggler().contains(mark));
    pop().destroy();
    EXPECT_FALSE(pop().visible());
    EXPECT_FALSE(pop().isDrawn());
    EXPECT_EQ(pop().numChildren(), 0);
    EXPECT_FALSE(platform::Juggler::defaultJuggler().contains(mark));
    // A tween left running on the popup would go on changing it after its contents are gone.
    EXPECT_FALSE(platform::Tween::isTweening(&pop()));
    pop().destroy();  // on an undrawn popup: only hides

    // Redrawn, it starts on tab 0 with the current main dinobot's name.
    DataMgr::getInstance().setUserDuzi(2);
    // The tab names are made when the popup is drawn, so the dinobot has to be changed before this
    // opening. Index 2 gives Brachiosaurus where index 0 gave Tyrannosaurus.
    open();
    EXPECT_EQ(pop().activeTab(), PopQuest::TAB_COMMON);
    EXPECT_EQ(pop().tabLabel(1).text(), "Brachiosaurus\nStage");
    // The result of a claim arriving while nothing is drawn is harmless.
    pop().destroy();
    // With nothing drawn the hook must return before it lists rows or opens the message box.
    pop().updateQuestResult(Q::QUEST_WIN, 0);
    EXPECT_FALSE(box().visible());
}

TEST_F(PopQuestTest, HostileIndexesNeverListOutsideThePool) {
    open();
    // Tab numbers are checked on both sides, above the last tab and below zero, and the listing
    // stays at the 13 common quests.
    pop().setQuestList(7);
    EXPECT_EQ(pop().activeTab(), PopQuest::TAB_COMMON) << "a tab outside 0 to 3 changes nothing";
    pop().setQuestList(-5);
    EXPECT_EQ(listed().size(), 13u);
    // The family lookup has its own range check and answers with an empty list.
    EXPECT_TRUE(PopQuest::tabFamilies(4).empty());
    // A claim hook with a family or index outside the catalogue only lists again.
    pop().updateQuestResult(99, 1000);
    EXPECT_EQ(listed().size(), 13u);
    EXPECT_EQ(box().type(), "quest_reward");
    // The message box still opens for the unknown quest, but with no reward text. On an undrawn
    // popup the same hook shows no box at all.
    EXPECT_EQ(box().data().text(), "");
}

}  // namespace

namespace {

// On the 852-wide stage the three dimmed popups stand on its centre, and their dim layers take
// every touch from one edge to the other.
class DimmedPopupsWideTest : public RootTestEnv {
  protected:
    // The flag passed to makeGame() selects the wide stage.
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame(true);
    }
    // Gives the object that would take a touch at a stage point, to be compared by address with a
    // popup's dim layer.
    platform::DisplayObject* hit(double x, double y) { return stage().stage().hitTest({x, y}); }
};

TEST_F(DimmedPopupsWideTest, TheyStandOnTheStageCentreAndTakeEveryTouch) {
    game().showCustomPopup("quest");
    // The stage's centre is 852 / 2 = 426; on an 800-wide stage it would be 400.
    EXPECT_DOUBLE_EQ(game().popQuest()->closeBtn().x(), 426);
    EXPECT_EQ(hit(2, 2), &game().popQuest()->mk());
    EXPECT_EQ(hit(850, 470), &game().popQuest()->mk());
    // Each popup is hidden before the next one opens, so that the next hit test concerns one popup
    // alone.
    game().popQuest()->hide();

    game().showCustomPopup("mail");
    EXPECT_DOUBLE_EQ(game().popMail()->closeBtn().x(), 426);
    EXPECT_EQ(hit(850, 2), &game().popMail()->mk());
    game().popMail()->hide();

    game().showAttend(PopAttend::Args{1, {5, 5, 10, 10, 30}, 5, 0});
    EXPECT_DOUBLE_EQ(game().popAttend()->closeBtn().x(), 426);
    EXPECT_EQ(hit(2, 470), &game().popAttend()->mk());
    // The tiles take no touch of their own: a tap on one lands on the popup's own layers.
    EXPECT_FALSE(game().popAttend()->slots()[2]->touchable());
}

}  // namespace
