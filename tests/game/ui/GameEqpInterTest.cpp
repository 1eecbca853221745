/*
 * Drives the equipment view through real taps and drags on the base screen and checks the grid,
 * the stat boxes, the worn armour, the saved file and the requests sent. Apart from two tests that
 * check stat lines as plain data, a test first gives the player items, then opens the panel and
 * works on the cells holding them. Sales, enhancements and slot expansions go out as requests that
 * the test answers itself, so it can look at the state both before and after the reply. Animations
 * advance only by the frames a test steps, which is why waits follow taps and why some tests count
 * frames exactly.
 */
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/screens/BaseTestEnv.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "objects/ArrowCircle.hpp"
#include "objects/RemEqpEff.hpp"
#include "objects/SlotNumObj.hpp"
#include "objects/StatusSp.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/Attachment.hpp"
#include "platform/skeleton/Slot.hpp"
#include "support/HeadlessStage.hpp"
#include "ui/GameEqpSc.hpp"
#include "ui/GameEqpSlot.hpp"
#include "ui/PopMsg.hpp"
#include "ui/TutorialTalk.hpp"
#include "ui/UpgBtn.hpp"
#include "util/Lang.hpp"
#include "util/ScrollSprite.hpp"

namespace {

// The equipment view on the real base screen: the grid, the stat boxes, the drag handle,
// and the sale, enhancement and expansion round trips on the fake transport.
class GameEqpInterTest : public BaseTestEnv {
  protected:
    // English is chosen because the tests compare whole label texts, and the 10,000 gold is the
    // starting point for the balances in the replies, such as 10,112 after a sale.
    void SetUp() override {
        BaseTestEnv::SetUp();
        Lang::set("en");
        DataMgr::getInstance().setGold(10'000);
    }

    static EqpMgr& eqp() { return EqpMgr::getInstance(); }
    static DuziMgr& roster() { return DuziMgr::getInstance(); }
    // Adds an item to the current dinobot's stock by the same path a purchase takes. Only attack
    // can be chosen among the stats, the rest are 0, so a comparison of two such items differs in
    // one line. The tests call this before openPanel(), so the grid finds the items when it opens.
    static std::shared_ptr<EqpData> own(int idx, const std::string& code, int exp = 0, int att = 3) {
        // A bought item starts at experience 0; the test's own experience comes on top.
        auto item = eqp().inputBuyEqp(DataMgr::getInstance().getUserDuzi(), {{"idx", idx},
                                                                             {"code", code},
                                                                             {"duzi_code", "D0001"},
                                                                             {"exp", exp},
                                                                             {"att", att},
                                                                             {"def", 0},
                                                                             {"sta", 0},
                                                                             {"spd", 0},
                                                                             {"ctd", 0},
                                                                             {"ctp", 0}});
        if (item && exp > 0) item->incExp(exp);
        return item;
    }

    /// Enters the base screen, opens the equipment view and lets it slide in.
    void openPanel() {
        enterToMenus();
        base().setInterface(InGame::INTER_EQP);
        frame(31);
        // A fatal assertion in a helper returns from the helper only; the test that called it goes
        // on after the failure is recorded.
        ASSERT_TRUE(panel().isShown());
    }
    GameEqpInter& panel() { return *base().getEqpInter(); }
    GameEqpSc& grid() { return *panel().getEqpSc(); }
    // Finds the cell by the item's pointer, not by position, since cells are refilled when the
    // grid changes its list. Look it up again after such a change instead of keeping the
    // reference. When no cell matches, the failure is recorded and the first cell is returned only
    // to have a valid reference.
    GameEqpSlot& cellOf(const std::shared_ptr<EqpData>& item) {
        for (const auto& cell : grid().cells())
            if (cell->eqpData() == item) return *cell;
        ADD_FAILURE() << "no cell holds item " << item->idx();
        return *grid().cells().front();
    }
    /// Taps a cell as the player does and lets the camera settle.
    void tapCell(GameEqpSlot& cell) {
        tapOn(cell);
        frame(31);
    }
    void tapBot(const char* kind) { tapOn(grid().button(kind)); }

    // The centre of the object's bounds in stage coordinates, the space in which the finger is
    // pressed and moved.
    platform::Point stagePos(platform::DisplayObject& object) {
        const auto bounds = object.getBounds(&stage().stage());
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    // Worked out anew at each call, because the anchor can move with the dinobot; a stored value
    // would go stale over a few frames.
    platform::Point anchorOnStage() { return panel().handle().localToGlobal(panel().handle().anchor()); }
    /// Presses the handle and moves the finger in steps to `to`, a frame per step.
    void dragHandleTo(platform::Point to, bool release) {
        const platform::Point from = stagePos(*panel().handle().inCircle());
        stage().down(from.x, from.y);
        frame();
        // The finger goes in twelve equal parts of the way, so a 120 px drag moves 10 px a frame
        // and the handle sees a path instead of one jump. The start point is read once, before the
        // press, as the circle itself moves during the drag.
        constexpr int STEPS = 12;
        for (int i = 1; i <= STEPS; ++i) {
            stage().move(from.x + (to.x - from.x) * i / STEPS, from.y + (to.y - from.y) * i / STEPS);
            frame();
        }
        // Without a release the finger stays down, and the caller can tell what the drag alone
        // brought about. That caller has to lift the finger itself before the next gesture.
        if (release) {
            stage().up(to.x, to.y);
            frame();
        }
    }

    /// The attachment the actor shows in the first slot of a part's armour, "" for none.
    std::string look(const std::string& part) {
        // Any part other than "H" and "B" counts as the leg, and the left leg stands for both. A
        // slot the skeleton lacks gives "" just like a slot with nothing attached.
        const char* slot = part == "H" ? "armor_head_0" : part == "B" ? "armor_body_0" : "armor_leg_l_0";
        const platform::Slot* found = base().duziActor()->skeletonAni()->skeleton().findSlot(slot);
        if (!found || !found->attachment()) return "";
        return found->attachment()->name();
    }
    static int savedId(std::string_view key) {
        const auto record = SaveMgr::getInstance().loadEqpLocal();
        // -2 stands for no saved record at all, which keeps it apart from the -1 saved for a part
        // that wears nothing. Tests rely on the difference to tell "never written" from "written
        // as bare".
        if (!record) return -2;
        return SaveMgr::getSavedEqpId(*record, key, DataMgr::getInstance().getUserDuzi());
    }
    static std::shared_ptr<EqpData> worn(const std::string& part) {
        return part == "H" ? roster().getMyHead() : part == "B" ? roster().getMyBody() : roster().getMyLeg();
    }
    /// The items the cells hold, by id, until the first empty cell.
    std::vector<int> listed() {
        std::vector<int> ids;
        for (const auto& cell : grid().cells()) {
            // The list ends at the first gap, so it takes for granted that items fill the cells
            // from the front; an item behind an empty cell would be missed.
            if (!cell->eqpData()) break;
            ids.push_back(cell->eqpData()->idx());
        }
        return ids;
    }
    /// Selects an item and enters the enhancement mode with it.
    void enterUpgMode(const std::shared_ptr<EqpData>& target) {
        tapCell(cellOf(target));
        tapBot(UpgBtn::BTN_UPG);
        // The switch into the mode takes some frames, so the mode is checked, and materials are
        // tapped, only after this wait.
        frame(20);
        ASSERT_EQ(grid().botMode(), GameEqpSc::BOT_MODE_UPG);
    }
};

/// A tutorial dialogue as a tutorial would bring one: it only counts the steps it is given.
class CountingTalk : public TutorialTalk {
  public:
    void nextStep() override { ++steps; }
    int steps = 0;
};

// ---- dressing and taking off ----

TEST_F(GameEqpInterTest, DraggingEachPartOntoTheDinobotDressesItAndUnequipTakesItOff) {
    struct Case {
        std::string part;
        std::string code;
        std::string_view key;
        std::string piece;
    };
    const std::vector<Case> cases = {{"H", "HC12", SaveMgr::EQP_KEY_HEAD, "c12_head_0"},
                                     {"B", "BB12", SaveMgr::EQP_KEY_BODY, "b12_body_0"},
                                     {"L", "LA13", SaveMgr::EQP_KEY_LEG, "a13_leg_l_0"}};
    int idx = 100;
    std::vector<std::shared_ptr<EqpData>> items;
    // All three items exist before the panel opens, with ids 101 to 103, so each pass of the loops
    // works on the same full grid.
    for (const Case& c : cases) items.push_back(own(++idx, c.code));
    openPanel();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.part);
        const auto item = items[i];
        tapCell(cellOf(item));
        EXPECT_EQ(grid().botMode(), GameEqpSc::BOT_MODE_SELECT_EQP);
        EXPECT_EQ(grid().rightShown(), UpgBtn::BTN_SELL);
        EXPECT_EQ(panel().descText(), "Drag the equipment to the Dinobot to equip.");
        ASSERT_TRUE(panel().handle().visible());
        EXPECT_EQ(panel().handle().arrowMode(), ArrowCircle::MODE_EQP);

        // The finger is not lifted here: reaching the anchor is enough to equip. The checks that
        // follow therefore show the state while the finger is still down.
        dragHandleTo(anchorOnStage(), false);
        EXPECT_EQ(worn(c.part), item);
        EXPECT_FALSE(panel().handle().visible());
        EXPECT_FALSE(panel().handle().soundLooping()) << "the drag sound ends with the equip";
        EXPECT_EQ(look(c.part), c.piece);
        EXPECT_EQ(savedId(c.key), item->idx());
        EXPECT_TRUE(cellOf(item).usedFlag());
        EXPECT_EQ(grid().botMode(), GameEqpSc::BOT_MODE_NONE);
        EXPECT_EQ(panel().statusLeft().kind(), StatusSp::STATUS_DUZI);
        EXPECT_FALSE(panel().statusRight().visible());
        // Lifts the finger that the drag left down; otherwise the next pass would begin its tap
        // with a press already under way. The frames after it let the view settle.
        stage().up(0, 0);
        frame(40);
    }
    EXPECT_EQ(plays(SoundMgr::SOUND_MOUNT1), 3);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.part);
        // Second half: the same items, now worn, are tapped again. A worn item leads to the remove
        // button instead of the sell button, and each removal must clear the roster, the actor's
        // look and the saved id together.
        tapCell(cellOf(items[i]));
        EXPECT_EQ(grid().botMode(), GameEqpSc::BOT_MODE_USED_EQP);
        EXPECT_EQ(grid().rightShown(), UpgBtn::BTN_REMOVE);
        EXPECT_FALSE(panel().handle().visible()) << "a worn item gets no handle";
        EXPECT_EQ(panel().statusLeft().header(), panel().statusRight().header()) << "both boxes show it";
        tapBot(UpgBtn::BTN_REMOVE);
        EXPECT_EQ(worn(c.part), nullptr);
        EXPECT_EQ(look(c.part), "");
        EXPECT_EQ(savedId(c.key), -1) << "the file keeps -1 for a bare part";
        EXPECT_FALSE(cellOf(items[i]).usedFlag());
        EXPECT_TRUE(panel().removalEffect().visible());
        EXPECT_EQ(panel().selected(), nullptr);
    }
    EXPECT_EQ(plays(SoundMgr::SOUND_EQP_REMOVE), 3);
}

TEST_F(GameEqpInterTest, AHandleReleasedOffTheDinobotGlidesBackAndEquipsNothing) {
    const auto item = own(7, "HC21");
    openPanel();
    tapCell(cellOf(item));
    const platform::Point rest = stagePos(*panel().handle().inCircle());
    const platform::Point anchor = anchorOnStage();
    // 75 px short of the anchor, on the way from the rest point.
    const double dx = rest.x - anchor.x;
    const double dy = rest.y - anchor.y;
    const double d = std::hypot(dx, dy);
    // The release point is measured from the anchor towards the rest point, so the rest point has
    // to lie farther out than 75 px. Otherwise the drag would lead away from the dinobot instead
    // of towards it.
    ASSERT_GT(d, 75);
    // dx / d and dy / d form a vector of length 1, so times 75 they give a point exactly 75 px
    // from the anchor whatever the direction. With an offset of (120, 160), d is 200 and the point
    // lies at (45, 60) from the anchor.
    dragHandleTo({anchor.x + dx / d * 75, anchor.y + dy / d * 75}, true);
    EXPECT_EQ(roster().getMyHead(), nullptr);
    EXPECT_FALSE(panel().handle().dragging());
    EXPECT_FALSE(panel().handle().soundLooping());
    frame(90);
    const platform::Point back = stagePos(*panel().handle().inCircle());
    // Back by its rest point (which follows the dinobot's idle sway), far from the part.
    EXPECT_LT(std::hypot(back.x - rest.x, back.y - rest.y), 15);
    // The bound is above the 75 px of the release point, so a handle that merely stayed where it
    // was dropped would fail here.
    EXPECT_GT(std::hypot(back.x - anchor.x, back.y - anchor.y), 90);
    EXPECT_TRUE(panel().handle().visible());
    EXPECT_EQ(savedId(SaveMgr::EQP_KEY_HEAD), -2) << "no worn-armour file was written";
}

// ---- the tutorial ----

TEST_F(GameEqpInterTest, InTheTutorialAnEquipHandsTheDialogueItsNextStepAndKeepsNoFile) {
    auto talk = std::make_shared<CountingTalk>();
    // The dialogue has to be in place before the equip: with the tutorial flag alone an equip is
    // handled as an ordinary one, as the next test shows.
    game().setTalkPopup(talk);
    EXPECT_EQ(game().getCustomPopup("talk"), talk);
    DataMgr::getInstance().setTuto(true);
    const auto item = own(11, "HC12");
    openPanel();
    tapCell(cellOf(item));
    const platform::Point from = stagePos(*panel().handle().inCircle());
    stage().down(from.x, from.y);
    frame();
    const platform::Point to = anchorOnStage();
    stage().move(to.x, to.y);
    // The finger jumps to the anchor and frames are stepped one at a time until the item is worn,
    // at most five. The loop thus stops on the very frame of the equip, which the count below
    // needs; dragHandleTo() could run on for some frames after it.
    int frames = 0;
    while (worn("H") != item && frames++ < 5) frame();
    ASSERT_EQ(worn("H"), item);
    stage().up(to.x, to.y);
    EXPECT_EQ(savedId(SaveMgr::EQP_KEY_HEAD), -2) << "the tutorial's armour is not kept on the device";
    // 1.5 s after the equip, not before.
    frame(88);
    EXPECT_EQ(talk->steps, 0);
    frame(3);
    EXPECT_EQ(talk->steps, 1);
    // A further two seconds bring no second step: one equip gives one hand-off.
    frame(120);
    EXPECT_EQ(talk->steps, 1);

    // Taking it off is kept, in the tutorial too.
    tapCell(cellOf(item));
    tapBot(UpgBtn::BTN_REMOVE);
    EXPECT_EQ(savedId(SaveMgr::EQP_KEY_HEAD), -1);
    EXPECT_EQ(talk->steps, 1);

    // Leaving the base screen before the hand-off is due ends it with the view.
    tapCell(cellOf(item));
    dragHandleTo(anchorOnStage(), true);
    ASSERT_EQ(worn("H"), item);
    // The new equip has a hand-off due after 90 frames, and the screen is left long before that.
    // Stepping 200 frames passes the due time, so a timer that outlived the view would raise the
    // count to 2.
    navigate("gameToStage");
    frame(200);
    ASSERT_FALSE(base().isDrawn());
    EXPECT_EQ(talk->steps, 1);
}

TEST_F(GameEqpInterTest, InTheTutorialWithoutADialogueAnEquipIsKeptAsOutsideIt) {
    DataMgr::getInstance().setTuto(true);
    const auto item = own(12, "BB12");
    openPanel();
    tapCell(cellOf(item));
    dragHandleTo(anchorOnStage(), true);
    ASSERT_EQ(worn("B"), item);
    EXPECT_EQ(savedId(SaveMgr::EQP_KEY_BODY), item->idx());
}

// ---- the stat boxes ----

TEST_F(GameEqpInterTest, TheComparisonMarksGainsRedAndLossesCyanLineByLine) {
    // The numbers after the code run attack, defence, stamina, speed, critical damage and on. Both
    // heads have attack 30; only this one has speed (5) and only the worn one has critical damage
    // (3).
    const EqpData mine(1, "HC21", 30, 0, 0, 5, 0, 0, 0, 0);
    const EqpData wornHead(2, "HC21", 30, 0, 0, 0, 3, 0, 0, 0);
    struct Case {
        const char* name;
        const EqpData* compareWith;
        std::vector<std::string> lines;
    };
    // Equal values get no bracket, as with attack 30 against 30. A stat that only the worn item
    // has still gets a line, 0% with (-3%), so a loss is not hidden; a stat that is 0 on both
    // sides gets none.
    const std::vector<Case> cases = {
        {"alone",
         nullptr,
         {"<font color='#ff3333'>Attack: </font>30<br>", "<font color='#ff3333'>ATK-Speed: </font>5%<br>"}},
        {"against the worn one",
         &wornHead,
         {"<font color='#ff3333'>Attack: </font>30<br>",
          "<font color='#ff3333'>ATK-Speed: </font>5%<font color='#ff0000'>(+5%)</font><br>",
          "<font color='#3399ff'>CRI-Damage: </font>0%<font color='#00ccff'>(-3%)</font><br>"}},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusSp::eqpLines(mine, c.compareWith), c.lines) << c.name;
}

TEST_F(GameEqpInterTest, AnItemWithAllSevenStatsKeepsEveryLineInsideItsPicture) {
    // The first seven values are all above zero, so none of their lines is dropped and the layout
    // meets its fullest case.
    const EqpData full(1, "AS21", 1, 2, 3, 4, 5, 6, 7, 0);
    const auto lines = StatusSp::eqpLines(full, nullptr);
    ASSERT_EQ(lines.size(), 7u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const StatusSp::Place place = StatusSp::linePlace(i, lines.size(), true);
        EXPECT_LE(place.x + place.width, StatusSp::WIDTH) << i;
    }
    // Six lines keep the two wide columns.
    EXPECT_EQ(StatusSp::linePlace(3, 6, true).x, 120);
}

TEST_F(GameEqpInterTest, SelectingComparesWithTheWornItemAndAPreviewLeavesTheItemAlone) {
    const auto wornHead = own(1, "HC21", 0, 30);
    const auto other = own(2, "HC21", 0, 40);
    // Worn before the panel opens, so selecting the other head has something to be compared with:
    // 40 against 30 gives the (+10) below.
    roster().setMyHead(wornHead);
    openPanel();
    tapCell(cellOf(other));
    EXPECT_EQ(panel().statusLeft().kind(), StatusSp::STATUS_EQP);
    EXPECT_EQ(panel().statusLeft().header(), "Lv. 1 " + EqpMgr::getEqpName(wornHead.get()));
    ASSERT_FALSE(panel().statusRight().lines().empty());
    EXPECT_EQ(panel().statusRight().lines()[0],
              "<font color='#ff3333'>Attack: </font>40<font color='#ff0000'>(+10)</font><br>");
    EXPECT_TRUE(panel().arrowPicture()->visible());
    EXPECT_EQ(panel().arrowPicture()->scaleX(), -1);

    StatusSp box;
    // The third argument is experience added for display only. A million is far beyond the table,
    // so the header stops at level 20, while the item itself must stay at level 1 with no
    // experience.
    box.init(StatusSp::STATUS_EQP, other, 1'000'000);
    EXPECT_EQ(box.header().rfind("Lv. 20 ", 0), 0u) << box.header();
    EXPECT_EQ(other->lv(), 1);
    EXPECT_EQ(other->exp(), 0);
    box.destroy();
}

// ---- selling ----

TEST_F(GameEqpInterTest, SellingAsksSendsAndTheReplyLeavesTheGridIdleWithTheNewBalance) {
    const auto item = own(21, "HC21", EqpMgr::EQP_EXP_TABLE[4][1]);  // level 5, grade C
    // A second item shows that the grid closes up: once 21 is sold, 22 must move into the first
    // cell and leave the second one empty.
    own(22, "HD11");
    openPanel();
    tapCell(cellOf(item));
    // The table's row is the level less one, so [4] is level 5, and the price is 80 plus 8 for
    // each of the four levels above the first: 112.
    EXPECT_EQ(grid().button(UpgBtn::BTN_SELL).priceText(), std::to_string(80 + 8 * 4));
    tapBot(UpgBtn::BTN_SELL);
    EXPECT_EQ(shown(), "sell_eqp_confirm");
    settle();
    pressOk();
    ASSERT_EQ(flags().back(), "sell_eqp");
    // Copied before the answer, so the reply can carry back the very id that was sent and the
    // price sent can be held against the one on the button.
    const nlohmann::ordered_json request = object(sentCount() - 1);
    EXPECT_EQ(request.value("sell_idx", 0), 21);
    EXPECT_EQ(request.value("sell_price", 0), 112) << "the price shown";
    // The server answers with the id it was sent and its own price (the round-trip test
    // against our server checks that price).
    answer("TRUE", {{"sell_idx", request["sell_idx"]}, {"sell_price", 112}, {"user_gold", 10'112}});
    EXPECT_EQ(DataMgr::getInstance().getGold(), 10'112);
    EXPECT_FALSE(eqp().getEqpDataByIdx(DataMgr::getInstance().getUserDuzi(), 21));
    EXPECT_EQ(grid().cells()[0]->eqpData()->idx(), 22);
    EXPECT_EQ(grid().cells()[1]->eqpData(), nullptr);
    EXPECT_EQ(grid().botMode(), GameEqpSc::BOT_MODE_NONE);
    EXPECT_EQ(panel().selected(), nullptr);
    EXPECT_FALSE(panel().handle().visible());
    EXPECT_EQ(grid().slotNum().txt().text(), "1/20");
}

// ---- enhancement ----

TEST_F(GameEqpInterTest, EnhancementSumsTheMaterialsPreviewsTheLevelAndSendsThem) {
    const auto target = own(31, "HD11");
    const auto a = own(32, "HC11", EqpMgr::EQP_EXP_TABLE[4][1]);  // grade C, level 5
    const auto b = own(33, "HC12", EqpMgr::EQP_EXP_TABLE[4][1]);
    // A body item next to three heads: it must not be offered as a material, and it must still be
    // owned after the enhancement.
    const auto other = own(34, "BD11");
    openPanel();
    tapCell(cellOf(target));
    tapBot(UpgBtn::BTN_UPG);
    frame(20);
    EXPECT_EQ(grid().botMode(), GameEqpSc::BOT_MODE_UPG);
    EXPECT_EQ(panel().handle().arrowMode(), ArrowCircle::MODE_UPG);
    // The fade has ended within the 20 frames, so the alpha is exactly 0 and not a value on the
    // way.
    EXPECT_EQ(base().duziActor()->alpha(), 0) << "the dinobot fades out";
    // Materials only: the target's part, without the target.
    EXPECT_EQ(grid().cells()[0]->eqpData(), a == grid().cells()[0]->eqpData() ? a : b);
    // Two of the four items remain in the list. Either order of them is accepted above, and an
    // empty third cell proves that the target and the body item were left out.
    EXPECT_EQ(grid().cells()[2]->eqpData(), nullptr);
    tapCell(cellOf(a));
    tapCell(cellOf(b));
    // Each material costs 80 gold and brings 100 experience, so two give 160 and 200. The reply's
    // balance agrees with it: 10,000 - 160 = 9,840.
    EXPECT_EQ(grid().matPriceSum(), 160);
    EXPECT_EQ(grid().matExpSum(), 200);
    EXPECT_EQ(panel().descText(),
              "Select equipment for Enhancement Ingredient.<font color='#ff0000'>(2num. EXP: 200)</font>");
    // 200 experience takes grade D from level 1 past level 10.
    EXPECT_EQ(
        panel().statusRight().header().rfind("Lv. " + std::to_string(EqpMgr::getLvForExp("D", 200)) + " ", 0),
        0u);
    // The left box keeps the target as it is now while the right one shows the result, so the
    // preview must not write to the item.
    EXPECT_EQ(panel().statusLeft().header().rfind("Lv. 1 ", 0), 0u);
    tapBot(UpgBtn::BTN_UPG_PROC);
    ASSERT_EQ(flags().back(), "upg_eqp");
    answer("TRUE", {{"succ_mode", "GOOD"},
                    {"upg_idx", 31},
                    {"upg_exp", 200},
                    {"mat_idx_list", {32, 33}},
                    {"user_gold", 9'840},
                    {"maxUpg", "3"}});
    EXPECT_EQ(target->exp(), 200);
    EXPECT_EQ(DataMgr::getInstance().getGold(), 9'840);
    EXPECT_NE(grid().botMode(), GameEqpSc::BOT_MODE_UPG);
    EXPECT_EQ(panel().selected(), nullptr);
    EXPECT_TRUE(eqp().getEqpDataByIdx(DataMgr::getInstance().getUserDuzi(), other->idx()));
}

TEST_F(GameEqpInterTest, MaterialsStopBeingSelectableOnceTheTargetWouldReachTheTopLevel) {
    // Grade D needs 456 in all; the target has 400, so 56 more fill it.
    const auto target = own(41, "HD11", 400);
    const auto big = own(42, "HC11", EqpMgr::EQP_EXP_TABLE[4][1]);  // 100 experience
    const auto small = own(43, "HD12");                             // 10 experience
    openPanel();
    tapCell(cellOf(target));
    tapBot(UpgBtn::BTN_UPG);
    frame(20);
    EXPECT_EQ(grid().expRoom(), 56);
    // 100 is more than the 56 that fit, yet the item is accepted: a material may overshoot as long
    // as there was room before it. After it no room is left, so the next one is refused.
    tapCell(cellOf(big));
    EXPECT_EQ(grid().materials().size(), 1u);
    tapCell(cellOf(small));
    EXPECT_EQ(grid().materials().size(), 1u) << "the top level is already reached";
    EXPECT_FALSE(cellOf(small).selectedFlag());
    EXPECT_EQ(panel().statusRight().header().rfind("Lv. 20 ", 0), 0u);
    tapCell(cellOf(big));
    EXPECT_TRUE(grid().materials().empty()) << "a chosen one can still be put back";
    // With the big one put back the room is 56 again, and the small one with its 10 experience is
    // taken.
    tapCell(cellOf(small));
    EXPECT_EQ(grid().materials().size(), 1u);

    // Start without materials asks for some; Cancel leaves the mode.
    tapCell(cellOf(small));
    tapBot(UpgBtn::BTN_UPG_PROC);
    EXPECT_EQ(shown(), "not_enough_mat");
    box().destroy();
    tapBot(UpgBtn::BTN_CANCEL);
    frame(20);
    EXPECT_EQ(grid().botMode(), GameEqpSc::BOT_MODE_NONE);
    EXPECT_EQ(base().duziActor()->alpha(), 1);
}

TEST_F(GameEqpInterTest, ATopLevelItemOffersOnlyTheGreyedEnhancement) {
    // 456 is the whole experience grade D can take, so the item stands exactly at the top level.
    // The left button is then a different kind, and tapping it gives a message without leaving the
    // select mode.
    const auto top = own(51, "HD11", 456);
    openPanel();
    tapCell(cellOf(top));
    EXPECT_EQ(grid().leftShown(), UpgBtn::BTN_EVOL);
    tapBot(UpgBtn::BTN_EVOL);
    EXPECT_EQ(shown(), "max_level");
    EXPECT_EQ(grid().botMode(), GameEqpSc::BOT_MODE_SELECT_EQP);
}

// ---- taps on empty cells ----

TEST_F(GameEqpInterTest, ATapOnAnEmptyCellClearsTheSelectionOutsideTheEnhancementAndOnlyClicksInIt) {
    const auto target = own(81, "HD11");
    const auto material = own(82, "HD12");
    openPanel();
    // Two items fill the first two cells, so the fifth is empty. The same cell stays empty in the
    // enhancement mode, where only the material is listed.
    GameEqpSlot& empty = *grid().cells()[4];
    ASSERT_EQ(empty.eqpData(), nullptr);
    tapCell(cellOf(material));
    ASSERT_EQ(grid().botMode(), GameEqpSc::BOT_MODE_SELECT_EQP);
    ASSERT_TRUE(panel().handle().visible());
    int clicks = plays(SoundMgr::SOUND_CLICK_S);
    tapCell(empty);
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK_S), ++clicks);
    EXPECT_EQ(grid().botMode(), GameEqpSc::BOT_MODE_NONE);
    EXPECT_EQ(grid().leftShown(), "");
    EXPECT_EQ(grid().rightShown(), "");
    EXPECT_EQ(grid().selected(), nullptr);
    EXPECT_EQ(panel().selected(), nullptr);
    EXPECT_FALSE(grid().selectLine()->visible());
    EXPECT_FALSE(panel().handle().visible());
    EXPECT_EQ(panel().descText(), "");
    EXPECT_EQ(panel().statusLeft().kind(), StatusSp::STATUS_DUZI);
    EXPECT_FALSE(panel().statusRight().visible());

    enterUpgMode(target);
    tapCell(cellOf(material));
    // The baseline is read again because the taps that led here may have clicked as well; the
    // check allows exactly one click for the empty cell.
    clicks = plays(SoundMgr::SOUND_CLICK_S);
    tapCell(empty);
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK_S), ++clicks);
    EXPECT_EQ(grid().botMode(), GameEqpSc::BOT_MODE_UPG);
    EXPECT_EQ(grid().selected(), target);
    EXPECT_EQ(grid().materials(), std::vector<std::shared_ptr<EqpData>>{material});
    EXPECT_EQ(panel().handle().arrowMode(), ArrowCircle::MODE_UPG);
    EXPECT_TRUE(panel().handle().visible());
}

// ---- a cell's look ----

TEST_F(GameEqpInterTest, ACellKeepsItsMarksInsideItAndAnEmptyCellIsABareBackground) {
    // The widest content a cell may have to hold: the experience runs past the table, so the level
    // stops at its two-digit 20, and the huge attack makes the value at least five digits long.
    const auto top = own(91, "HS11", 1'000'000, 99'999);
    openPanel();
    GameEqpSlot& cell = cellOf(top);
    ASSERT_EQ(cell.lvValue(), 20);
    ASSERT_GE(cell.statusValue(), 10'000) << "five digits";
    // A cell has its origin in the centre, so its edges lie half its size away on each side.
    const double half = GameEqpSlot::SIZE / 2;
    for (int i = 0; i < cell.cover()->numChildren(); ++i) {
        platform::DisplayObject* piece = cell.cover()->getChildAt(i);
        // Hidden pieces are skipped, since their bounds say nothing about what the player sees.
        if (!piece->visible()) continue;
        const auto b = piece->getBounds(&cell);
        SCOPED_TRACE(i);
        EXPECT_GE(b.x, -half);
        EXPECT_LE(b.x + b.width, half);
        EXPECT_GE(b.y, -half);
        EXPECT_LE(b.y + b.height, half);
    }
    // Its background has no lettering of its own: the middle row is one colour across.
    stage().draw();
    const auto b = grid().cells()[1]->getBounds(&stage().stage());
    ASSERT_EQ(grid().cells()[1]->eqpData(), nullptr);
    const int y = static_cast<int>(b.y + b.height / 2);
    // The first sample sets the colour the rest of the row must have. Ten pixels at either end are
    // left out, so the cell's border does not count as lettering.
    const unsigned first = stage().pixel(static_cast<int>(b.x) + 10, y);
    int off = 0;
    for (int x = static_cast<int>(b.x) + 10; x < static_cast<int>(b.x + b.width) - 10; ++x)
        off += stage().pixel(x, y) != first;
    EXPECT_EQ(off, 0);
}

// ---- refusals ----

TEST_F(GameEqpInterTest, ARefusedSaleEnhancementOrExpansionChangesNothingAndShowsTheMappedMessage) {
    const auto wornHead = own(101, "HC21");
    const auto spare = own(102, "HD11");
    const auto target = own(103, "BD11");
    const auto material = own(104, "BD12");
    roster().setMyHead(wornHead);
    roster().updateDuziStatus();
    // Writes a real record first, so the saved ids compared below are the worn head's own and not
    // the -2 of a missing file, which would hide an unwanted write.
    SaveMgr::getInstance().saveEqpLocal();
    DataMgr& data = DataMgr::getInstance();
    data.setJewel(300);
    data.setEnergy(40);
    openPanel();

    // Each of the three starters goes through the real buttons and ends with its request sent and
    // unanswered. None waits for the reply, as the loop decides how it fails.
    const std::function<void()> sell = [&] {
        tapCell(cellOf(spare));
        tapBot(UpgBtn::BTN_SELL);
        settle();
        pressOk();
    };
    const std::function<void()> enhance = [&] {
        enterUpgMode(target);
        tapCell(cellOf(material));
        tapBot(UpgBtn::BTN_UPG_PROC);
    };
    const std::function<void()> expand = [&] {
        tapOn(grid().slotNum().plusBtn());
        settle();
        pressOk();
    };
    struct Case {
        const char* flag;
        // Points to one of the starters above, which live until the end of the test, so several
        // cases can share one.
        const std::function<void()>* start;
        const char* code;  // "" for a transport error
        const char* message;
    };
    // The message depends on the request as well as on the code: E1001 shows nothing for an
    // enhancement but "not_enough_jewel" for an expansion. That expansion is refused with 300
    // crystals in hand, so the text comes from the reply and not from a local check.
    const std::vector<Case> cases = {
        {"sell_eqp", &sell, "E9009", ""},
        {"sell_eqp", &sell, "", "network_err_continue"},
        {"upg_eqp", &enhance, "E2001", "network_err_intro"},
        {"upg_eqp", &enhance, "E1001", ""},
        {"upg_eqp", &enhance, "", "network_err_continue"},
        {"ex_slot", &expand, "E1001", "not_enough_jewel"},
        {"ex_slot", &expand, "", "network_err_continue"},
    };
    struct State {
        int gold, jewel, energy, slots;
        std::vector<int> listed;
        std::string mode;
        std::shared_ptr<EqpData> selected;
        std::vector<std::shared_ptr<EqpData>> materials;
        int head, body, leg, targetExp;
        // The defaulted comparison covers each field, so one added to State is checked without
        // further code. Items compare by pointer: the same objects must still be selected, not
        // equal ones.
        bool operator==(const State&) const = default;
    };
    const auto state = [&] {
        return State{data.getGold(),
                     data.getJewel(),
                     data.getEnergy(),
                     data.slotEqp(),
                     listed(),
                     grid().botMode(),
                     grid().selected(),
                     grid().materials(),
                     savedId(SaveMgr::EQP_KEY_HEAD),
                     savedId(SaveMgr::EQP_KEY_BODY),
                     savedId(SaveMgr::EQP_KEY_LEG),
                     target->exp()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " " + c.code);
        (*c.start)();
        ASSERT_EQ(flags().back(), c.flag);
        // Taken after the request is out and before its answer, so the selection and the mode that
        // led to the request are part of what must be kept.
        const State before = state();
        EXPECT_EQ(before.head, wornHead->idx());
        if (*c.code)
            answer(c.code);
        else
            failTransport();
        frame(5);
        EXPECT_EQ(shown(), c.message);
        EXPECT_TRUE(state() == before);
        while (box().visible()) box().destroy();
        // A refused enhancement leaves the view in its mode, where only materials are listed.
        // Cancelling brings back the full grid in which the next case looks for its cell.
        if (grid().botMode() == GameEqpSc::BOT_MODE_UPG) tapBot(UpgBtn::BTN_CANCEL);
        frame(20);
    }
}

// ---- leaving mid-enhancement ----

TEST_F(GameEqpInterTest, LeavingTheBaseScreenMidEnhancementEndsEverythingTheViewScheduled) {
    const auto target = own(121, "HD11");
    const auto material = own(122, "HD12");
    openPanel();
    tapCell(cellOf(target));
    tapBot(UpgBtn::BTN_UPG);
    // tapOn() instead of tapCell(), which would wait 31 frames: the dinobot's fade must still be
    // running when the screen is left.
    tapOn(cellOf(material));
    tapBot(UpgBtn::BTN_UPG_PROC);
    ASSERT_EQ(flags().back(), "upg_eqp");
    const std::shared_ptr<DuziAni> actor = base().duziActor();
    ASSERT_LT(actor->alpha(), 1) << "still fading out";
    ASSERT_GT(actor->alpha(), 0);
    // Weak pointers watch the three objects without keeping them alive. Any callback or tween that
    // still held one of them would keep its pointer from expiring.
    const std::weak_ptr<platform::DisplayObject> view = panel().weak_from_this();
    const std::weak_ptr<platform::DisplayObject> handle = panel().handle().weak_from_this();
    const std::weak_ptr<platform::DisplayObject> gridView = grid().weak_from_this();

    navigate("gameToStage");
    frame(40);
    ASSERT_EQ(game().getNowScreen(), "Stage");
    EXPECT_TRUE(view.expired() && handle.expired() && gridView.expired()) << "nothing holds the view";
    EXPECT_FALSE(platform::Tween::isTweening(actor));
    EXPECT_EQ(actor->alpha(), 1) << "the shared actor comes back whole";
    // The answer comes after the screen went: the armour takes it, nothing else runs.
    answer("TRUE", {{"succ_mode", "GOOD"},
                    {"upg_idx", 121},
                    {"upg_exp", 10},
                    {"mat_idx_list", {122}},
                    {"user_gold", 9'990},
                    {"maxUpg", "1"}});
    frame(120);
    EXPECT_EQ(target->exp(), 10);
    EXPECT_EQ(DataMgr::getInstance().getGold(), 9'990);
    EXPECT_FALSE(base().isDrawn());
    EXPECT_EQ(actor->alpha(), 1);
}

// ---- slots and the grid's range ----

TEST_F(GameEqpInterTest, ExpandingTheSlotsUnlocksFiveCellsAndRefusesPastTheLimit) {
    for (int i = 0; i < 18; ++i) own(60 + i, "HD11");
    openPanel();
    EXPECT_EQ(grid().slotNum().txt().text(), "18/20");
    // Cells are shown in full rows of three: 20 slots need seven rows, 21 cells, and the one
    // beyond the slots, index 20, is locked. With 25 slots it is nine rows, 27 cells, with 25 and
    // 26 locked.
    EXPECT_EQ(grid().shownCells(), 21);
    EXPECT_TRUE(grid().cells()[20]->locked());
    EXPECT_FALSE(grid().cells()[19]->locked());
    DataMgr::getInstance().setJewel(300);
    tapOn(grid().slotNum().plusBtn());
    EXPECT_EQ(shown(), "ex_eqp_slot_num");
    settle();
    pressOk();
    ASSERT_EQ(flags().back(), "ex_slot");
    answer("TRUE", {{"jewel", 200}, {"slot_type", "eqp"}});
    while (box().visible()) box().destroy();
    EXPECT_EQ(DataMgr::getInstance().slotEqp(), 25);
    EXPECT_EQ(grid().slotNum().txt().text(), "18/25");
    EXPECT_EQ(grid().shownCells(), 27);
    EXPECT_FALSE(grid().cells()[24]->locked());
    EXPECT_TRUE(grid().cells()[25]->locked());
    EXPECT_TRUE(grid().cells()[26]->locked());

    // An expansion adds five slots and 100 is the limit: from 95 it is still offered, while 96
    // would come to 101 and is refused.
    for (int slots : {95, 96, 100}) {
        DataMgr::getInstance().setSlotEqp(slots);
        grid().extendEqpSlot();
        EXPECT_EQ(shown(), slots == 95 ? "ex_eqp_slot_num" : "max_slot_num") << slots;
        while (box().visible()) box().destroy();
    }
}

struct RangeCase {
    int slots;
    int items;
    int rows;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of RangeCase.
// Failures then name the case in words instead of printing its raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.slots << " slots, " << c.items << " items";
}

class GameEqpRangeTest : public GameEqpInterTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(GameEqpRangeTest, TheScrollRangeCountsOnlyTheCellsShown) {
    const RangeCase c = GetParam();
    DataMgr::getInstance().setSlotEqp(c.slots);
    for (int i = 0; i < c.items; ++i) own(200 + i, i % 2 ? "BD11" : "HD11");
    openPanel();
    // The rows follow the slots, not the items: 100 slots need 34 rows, and 20 slots keep 7 even
    // with 30 items.
    EXPECT_EQ(grid().shownCells(), c.rows * 3);
    EXPECT_EQ(grid().slotNum().txt().text(), std::to_string(c.items) + "/" + std::to_string(c.slots));
    // Centred 92 px cells 98 px apart, in a 315 px window.
    const double content = (c.rows - 1) * GameEqpSc::CELL_STEP + GameEqpSlot::SIZE;
    // Seven rows are 6 x 98 + 92 = 680 px high, which leaves 680 - 315 = 365 px to scroll, a lower
    // bound of -365. For 34 rows it is 3326 px and -3011.
    EXPECT_NEAR(grid().scroll().lowerBound(), -(content - GameEqpSc::VIEW_H), 1.0);
    // Flings upward end at the last row and no further.
    const platform::Point at = stagePos(*grid().cells()[4]);
    // Twenty flings of 250 px move the finger 5000 px in all, more than the 3011 px of the tallest
    // grid, so the end is reached even without momentum. The 60 frames after each let the content
    // come to rest.
    for (int k = 0; k < 20; ++k) {
        stage().down(at.x, at.y);
        for (int s = 1; s <= 5; ++s) {
            stage().move(at.x, at.y - 50 * s);
            frame();
        }
        stage().up(at.x, at.y - 250);
        frame(60);
    }
    EXPECT_NEAR(grid().scroll().content()->y(), grid().scroll().lowerBound(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Grids, GameEqpRangeTest,
                         ::testing::Values(RangeCase{20, 20, 7}, RangeCase{100, 100, 34},
                                           // More items than slots: the extra ones wait in parked cells.
                                           RangeCase{20, 30, 7}),
                         [](const auto& named) {
                             // Test names may hold only letters, digits and underscores, so the
                             // numbers are joined without spaces or a slash, as in
                             // "20slots30items". The names must also differ from each other.
                             return std::to_string(named.param.slots) + "slots" +
                                    std::to_string(named.param.items) + "items";
                         });

// ---- the views, as pictures ----

TEST_F(GameEqpInterTest, SnapshotsOfTheEquipmentView) {
    const std::vector<std::string> codes = {"HS11", "HA22", "BB13", "LC31", "HD12", "BC24", "LS21", "BA32"};
    int idx = 300;
    std::vector<std::shared_ptr<EqpData>> items;
    // The same experience and attack for all eight, so what differs between the cells in the
    // pictures comes from the item codes.
    for (const auto& code : codes) items.push_back(own(++idx, code, 120, 12));
    roster().setMyBody(items[2]);
    roster().updateDuziStatus();
    openPanel();
    frame(20);
    shot("eqp_grid");
    tapCell(cellOf(items[1]));
    shot("eqp_select_stats");
    // The grade A head takes the S and D heads: the right box previews the levels they bring.
    tapCell(cellOf(items[1]));
    tapBot(UpgBtn::BTN_UPG);
    frame(31);
    tapCell(cellOf(items[4]));
    tapCell(cellOf(items[0]));
    frame(10);
    // The materials' experience must raise the level in the right box, or the picture would show
    // two equal headers and no preview.
    EXPECT_NE(panel().statusRight().header(), panel().statusLeft().header());
    shot("eqp_enhancement");
}

}  // namespace
