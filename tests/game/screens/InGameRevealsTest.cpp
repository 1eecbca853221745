#include <functional>
#include <string>
#include <vector>

#include "game/screens/BaseTestEnv.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ArrowCircle.hpp"
#include "objects/DrawBgLight.hpp"
#include "objects/StatusSp.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "ui/PopMsg.hpp"
#include "ui/PopReward.hpp"
#include "ui/TutorialTalk.hpp"
#include "util/Lang.hpp"

namespace {

using Shop = GameShopInter;

// The base screen's reveals, started by real taps in the shop and by the server's replies on
// the fake transport, stepped frame by frame.
class InGameRevealsTest : public BaseTestEnv {
  protected:
    void SetUp() override {
        BaseTestEnv::SetUp();
        Lang::set("en");
        DataMgr::getInstance().setSlotEqp(50);
        DataMgr::getInstance().setJewel(1000);
        enterToMenus();
        sound().clearLog();
    }
    static EqpMgr& eqp() { return EqpMgr::getInstance(); }
    GameShopInter& shop() { return *base().getShopInter(); }
    platform::Quad& mask() { return *base().lightMaskQuad(); }

    static nlohmann::json item(int idx, const std::string& code, int exp = 0,
                               const std::string& owner = "D0001") {
        return {{"idx", idx}, {"code", code}, {"duzi_code", owner}, {"exp", exp}, {"att", 3},
                {"def", 1},   {"sta", 2},     {"spd", 0},           {"ctd", 0},   {"ctp", 0}};
    }
    static std::shared_ptr<EqpData> own(int idx, const std::string& code, int exp = 0) {
        auto owned = eqp().inputBuyEqp(0, item(idx, code));
        owned->incExp(exp);
        return owned;
    }
    /// Steps frames until `done` holds; the frames it took, or -1 after `limit`.
    int framesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int n = 0; n <= limit; ++n) {
            if (done()) return n;
            frame();
        }
        return -1;
    }
    /// Answers the newest request (the quest updates a reveal sends may wait before it).
    void answerLast(const std::string& code, const nlohmann::json& result) {
        ASSERT_FALSE(fake().pendingIds().empty());
        answerId(fake().pendingIds().back(), code, result);
    }
    /// Buys a draw through the shop card and its confirmation, answered with these items.
    void buyDraw(int card, const nlohmann::json& items) {
        tapButton("eqpBuyBtn");
        frame(31);
        ASSERT_TRUE(shop().inputArmed());
        tapOn(*shop().slots(Shop::SELECT_DRAW_E).at(static_cast<std::size_t>(card)));
        ASSERT_EQ(shown(), "buy_eqp_confirm");
        settle();
        pressOk();
        ASSERT_EQ(flagOf(sentCount() - 1), "buy_eqp");
        answerLast("TRUE",
                   {{"user_energy", 10},
                    {"jewel", 500},
                    {"user_gold", 20},
                    {"free_ge", 0},
                    {"free_ee", 0},
                    {"free_je", 0},
                    {"item_list", items},
                    {"buy_type", std::string(Shop::SLOT_NAME_DRAW_E[static_cast<std::size_t>(card)])}});
    }
    bool itemOnShow(int idx) {
        return base().drawItem()->visible() && base().drawItem()->eqpData() &&
               base().drawItem()->eqpData()->idx() == idx && base().drawLight()->visible();
    }
    /// Answers an enhancement of `target` by `gained` experience with the result, from the
    /// equipment view.
    void enhance(const std::shared_ptr<EqpData>& target, const std::vector<int>& materials, int gained,
                 const char* result = "GREAT") {
        if (base().getNowInter() == InGame::INTER_MAIN) tapButton("eqpBtn");
        base().setInterface(InGame::INTER_EQP);
        frame(31);
        std::vector<std::shared_ptr<EqpData>> used;
        for (int m : materials) used.push_back(eqp().getEqpDataByIdx(0, m));
        net().upgEqp(*target, used, 100, gained);
        nlohmann::json ids = nlohmann::json::array();
        for (int m : materials) ids.push_back(m);
        answerLast("TRUE", {{"succ_mode", result},
                            {"upg_idx", target->idx()},
                            {"upg_exp", gained},
                            {"mat_idx_list", ids},
                            {"user_gold", 900},
                            {"maxUpg", 2}});
    }
    /// The experience a scratch copy of the item lacks for each of its next levels.
    static std::vector<int> levelNeeds(const std::string& code, int exp, int levels) {
        EqpData scratch(0, code, 0, 0, 0, 0, 0, 0, 0, exp);
        std::vector<int> needs;
        for (int i = 0; i < levels; ++i) {
            needs.push_back(EqpMgr::getExpForLvup(scratch));
            scratch.incExp(needs.back());
        }
        return needs;
    }
};

// A five-item draw: the box, the flash, then each item on its own tap; the shop returns after
// the fifth, on the draw tab. The draw light follows each item's grade.
TEST_F(InGameRevealsTest, AFiveItemDrawRevealsItemByItemOnTaps) {
    const nlohmann::json items = {item(41, "HS11"), item(42, "BB21"), item(43, "LD31"), item(44, "HA41"),
                                  item(45, "BC11")};
    buyDraw(1, items);
    EXPECT_EQ(base().getNowInter(), InGame::INTER_DRAW);
    EXPECT_FALSE(shop().visible()) << "the shop hides at once";
    EXPECT_FALSE(bar().visible());
    EXPECT_TRUE(base().drawBoxAni()->visible());
    EXPECT_TRUE(mask().visible());
    EXPECT_EQ(mask().color(), 0x000000u);
    EXPECT_DOUBLE_EQ(mask().alpha(), 1);
    ASSERT_TRUE(base().tempBuyItem());
    EXPECT_EQ(base().tempBuyItem()->idx(), 41);
    EXPECT_EQ(base().tempBuyIdxList(), (std::vector<int>{42, 43, 44, 45}));

    // Black fade to 0.5 s, the shaking box's six sounds to 0.8 s, the white flash from 1.5 s.
    frame(30);
    EXPECT_DOUBLE_EQ(mask().alpha(), 0);
    frame(20);
    EXPECT_EQ(plays(SoundMgr::SOUND_BOX_SHAKE), 6);
    EXPECT_EQ(framesUntil([&] { return mask().color() == 0xFFFFFFu; }), 40);
    // The first item at 3.0 s, its tap from 3.8 s.
    EXPECT_EQ(framesUntil([&] { return itemOnShow(41); }), 90);
    EXPECT_EQ(plays(SoundMgr::SOUND_DRAW), 1);
    EXPECT_FALSE(base().drawBoxAni()->visible());
    EXPECT_EQ(base().topStatus()->kind(), TopStatusSp::STATUS_EQP);
    EXPECT_DOUBLE_EQ(base().topStatus()->y(), InGame::TOP_STATUS_Y + InGame::DRAW_STATUS_DROP);
    EXPECT_EQ(base().botStatus()->kind(), StatusSp::STATUS_DRAW);
    EXPECT_TRUE(base().botStatus()->visible());
    EXPECT_EQ(base().drawItem()->arrowMode(), ArrowCircle::MODE_UPG);
    EXPECT_FALSE(base().lightMaskArmed());
    stage().tap(400, 240);  // too early: nothing
    EXPECT_TRUE(itemOnShow(41));
    EXPECT_EQ(framesUntil([&] { return base().lightMaskArmed(); }), 46);

    const std::vector<std::pair<int, int>> shownItems = {{41, 2}, {42, 1}, {43, 0}, {44, 1}, {45, 0}};
    for (std::size_t i = 0; i < shownItems.size(); ++i) {
        SCOPED_TRACE(shownItems[i].first);
        ASSERT_TRUE(itemOnShow(shownItems[i].first));
        EXPECT_EQ(base().drawLight()->frame(), shownItems[i].second);
        if (i > 0) {
            ASSERT_EQ(framesUntil([&] { return base().lightMaskArmed(); }), 48);
        }
        stage().down(300, 200);
        frame();
        EXPECT_FALSE(base().drawLight()->visible());
        stage().up(300, 200);
        if (i + 1 == shownItems.size()) break;
        // White at once, the next item half a second later.
        EXPECT_TRUE(mask().visible());
        EXPECT_DOUBLE_EQ(mask().alpha(), 1);
        EXPECT_EQ(framesUntil([&] { return itemOnShow(shownItems[i + 1].first); }), 30);
    }
    frame();
    EXPECT_EQ(plays(SoundMgr::SOUND_DRAW), 5);
    EXPECT_EQ(base().getNowInter(), InGame::INTER_SHOP);
    EXPECT_EQ(shop().nowTab(), Shop::SELECT_DRAW_E);
    EXPECT_TRUE(shop().visible());
    EXPECT_FALSE(mask().visible());
    EXPECT_FALSE(base().drawItem()->visible());
    EXPECT_FALSE(base().botStatus()->visible());
    EXPECT_DOUBLE_EQ(base().topStatus()->y(), InGame::TOP_STATUS_Y);
    EXPECT_FALSE(base().tempBuyItem());
    frame(31);
    EXPECT_TRUE(bar().visible());
    EXPECT_EQ(eqp().getEqpDataAll(0).size(), 5u);
}

// Mend: an id that names no item of the main dinobot is passed over, never looked up; a draw
// with none to show stays in the shop.
TEST_F(InGameRevealsTest, ADrawIdOfNoItemOfTheMainDinobotIsSkipped) {
    own(70, "HB11");
    base().setInterface(InGame::INTER_SHOP, Shop::SELECT_DRAW_E);
    frame(31);
    base().buyAfterEqp("eqp_g5", {999, 70, 998});
    ASSERT_TRUE(base().tempBuyItem());
    EXPECT_EQ(base().tempBuyItem()->idx(), 70);
    EXPECT_EQ(base().tempBuyIdxList(), std::vector<int>{998});
    ASSERT_EQ(framesUntil([&] { return base().lightMaskArmed(); }), 228);
    stage().tap(400, 240);
    // 998 is none of the main dinobot's: the reveal ends instead of showing it.
    EXPECT_EQ(base().getNowInter(), InGame::INTER_SHOP);
    EXPECT_FALSE(base().tempBuyItem());

    base().buyAfterEqp("eqp_g", {997});
    EXPECT_EQ(base().getNowInter(), InGame::INTER_SHOP);
    EXPECT_FALSE(mask().visible());
}

// An enhancement over two levels: the item shows as it was, the result at 2.5 s, then one fill
// of the bar for each level passed and the final partial fill, 0.3 s apart, each with a sound;
// a tap after the quest check returns to the equipment view.
TEST_F(InGameRevealsTest, AnEnhancementFillsTheExperienceLevelByLevel) {
    auto target = own(31, "HD11");
    own(32, "HD11");
    own(33, "HD11");
    const std::vector<int> needs = levelNeeds("HD11", 0, 2);
    const int gained = needs[0] + needs[1] + 5;
    enhance(target, {32, 33}, gained);
    EXPECT_EQ(base().getNowInter(), InGame::INTER_UPG);
    EXPECT_EQ(target->exp(), gained) << "the record holds the result at once";
    EXPECT_EQ(target->lv(), 3);
    EXPECT_EQ(eqp().getEqpDataAll(0).size(), 1u) << "the materials left before the result";
    ASSERT_TRUE(base().tempUpgItem());
    EXPECT_EQ(base().tempUpgItem()->lv(), 1) << "the reveal starts from the level it had";
    EXPECT_EQ(base().tempUpgItem()->exp(), 0);
    EXPECT_EQ(base().tempUpgExpLeft(), gained);
    EXPECT_EQ(base().topStatus()->kind(), TopStatusSp::STATUS_EQP);
    EXPECT_EQ(base().botStatus()->kind(), StatusSp::STATUS_DRAW);
    EXPECT_TRUE(base().upgParticles()->isEmitting());
    EXPECT_EQ(plays(SoundMgr::SOUND_UPG), 1);

    EXPECT_EQ(framesUntil([&] { return base().upgTxtClip()->visible(); }), 150);
    EXPECT_FALSE(base().upgParticles()->isEmitting());
    EXPECT_EQ(base().upgTxtClip()->currentFrame(), 2);
    EXPECT_EQ(base().upgTxtEffClip()->color(), 0x1159AAu);
    EXPECT_TRUE(base().expPlusClip()->visible());
    EXPECT_EQ(base().expPlusClip()->currentFrame(), 1);
    EXPECT_EQ(mask().color(), 0xFFFFFFu);
    EXPECT_EQ(plays(SoundMgr::SOUND_UPG_END), 1);

    // The steps from 3.2 s: level 1 filled, level 2 filled, then 5 into level 3.
    EXPECT_EQ(framesUntil([&] { return plays(SoundMgr::SOUND_POWERUP) == 1; }), 42);
    EXPECT_EQ(base().tempUpgItem()->lv(), 2);
    frame(12);
    EXPECT_DOUBLE_EQ(base().topStatus()->expRatio(), 1);
    EXPECT_EQ(framesUntil([&] { return plays(SoundMgr::SOUND_POWERUP) == 2; }), 6);
    EXPECT_EQ(base().tempUpgItem()->lv(), 3);
    EXPECT_EQ(framesUntil([&] { return plays(SoundMgr::SOUND_POWERUP) == 3; }), 18);
    EXPECT_EQ(base().tempUpgItem()->exp(), gained);
    EXPECT_EQ(base().tempUpgExpLeft(), 0);
    EXPECT_EQ(framesUntil([&] { return base().lightMaskArmed(); }), 18);
    EXPECT_EQ(plays(SoundMgr::SOUND_POWERUP), 3);
    // The result picture leaves 2 s after it came; the bonus label stays until the tap.
    EXPECT_EQ(framesUntil([&] { return !base().upgTxtClip()->visible(); }), 24);
    EXPECT_TRUE(base().expPlusClip()->visible());

    stage().tap(400, 240);
    EXPECT_EQ(base().getNowInter(), InGame::INTER_EQP);
    EXPECT_FALSE(base().expPlusClip()->visible());
    EXPECT_FALSE(mask().visible());
    EXPECT_FALSE(base().tempUpgItem());
    EXPECT_EQ(target->exp(), gained);
}

// How many steps an enhancement takes: one sound a step, none for an item at the top level.
TEST_F(InGameRevealsTest, TheExperienceStepsStopAtTheTopLevel) {
    const std::vector<int> needs = levelNeeds("HC11", 0, 19);
    int toTop = 0;
    for (int need : needs) toTop += need;
    struct Case {
        const char* name;
        int startExp;
        int gained;
        const char* result;
        int sounds;
        int levelAfter;
        bool label;
    };
    const std::vector<Case> cases = {
        {"exactly one level", 0, needs[0], "NORMAL", 2, 2, false},
        {"to the top and past it", 0, toTop + 500, "GOOD", 19, 20, true},
        {"already at the top", toTop, 40, "GREAT", 0, 20, true},
    };
    int idx = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = own(++idx, "HC11", c.startExp);
        own(++idx, "HD11");
        sound().clearLog();
        enhance(target, {idx}, c.gained, c.result);
        ASSERT_EQ(base().getNowInter(), InGame::INTER_UPG);
        ASSERT_NE(framesUntil([&] { return base().lightMaskArmed(); }, 900), -1);
        EXPECT_EQ(plays(SoundMgr::SOUND_POWERUP), c.sounds);
        EXPECT_EQ(base().tempUpgItem()->lv(), c.levelAfter);
        EXPECT_EQ(base().tempUpgExpLeft(), 0);
        EXPECT_EQ(base().expPlusClip()->visible(), c.label);
        // A quest the new level cleared is sent behind the busy mark, which holds the tap.
        answerAll();
        stage().tap(400, 240);
        ASSERT_EQ(base().getNowInter(), InGame::INTER_EQP);
        frame(31);
    }
}

// A ready chest opened from its card: the countdown reads again at once and the popup shows the
// first amount the chest gave, with the video offer of a first opening.
TEST_F(InGameRevealsTest, AChestRewardOpensTheRewardPopup) {
    tapButton("boxBtn");
    frame(31);
    ASSERT_TRUE(DataMgr::getInstance().getBoxA());
    tapOn(*shop().slots(Shop::SELECT_PACK).at(0));
    ASSERT_EQ(flagOf(sentCount() - 1), "open_box");
    const long long now = BoardMgr::getInstance().getSvrTime();
    answerLast("TRUE", {{"jewel", 1000},
                        {"gold", 0},
                        {"energy", 0},
                        {"draw_ge", 0},
                        {"draw_ee", 2},
                        {"boxA", now},
                        {"boxB", now},
                        {"up_gold", 0},
                        {"up_energy", 0},
                        {"up_jewel", 0},
                        {"up_ge", 0},
                        {"up_ee", 2},
                        {"box_type", "A"}});
    PopReward& reward = *game().popReward();
    EXPECT_TRUE(reward.visible());
    EXPECT_EQ(reward.icon(), 3);
    EXPECT_EQ(reward.text(), "Ultimate Armor coupon x2");
    EXPECT_TRUE(reward.videoOffer());
    EXPECT_EQ(reward.getRewardBoxType(), "A");
    EXPECT_EQ(base().boxTimeText(), "06:00:00") << "before the next tick";
    EXPECT_EQ(base().getNowInter(), InGame::INTER_SHOP) << "no view change";
    EXPECT_TRUE(base().eqpBuyNewMark()) << "the coupons light the Purchase mark";
}

// Leaving the base screen half-way through a reveal cancels every step still to come; the next
// visit starts clean. Run under the sanitizers, nothing reaches a freed object.
TEST_F(InGameRevealsTest, LeavingMidRevealCancelsEveryStep) {
    auto target = own(31, "HD11");
    own(32, "HD11");
    struct Case {
        const char* name;
        std::function<void()> start;
        int leaveAt;
    };
    const std::vector<Case> cases = {
        {"draw before the flash",
         [&] {
             buyDraw(1, {item(51, "HS11"), item(52, "HA11")});
         },
         60},
        {"draw with an item on show", [&] { buyDraw(0, {item(53, "HS11")}); }, 200},
        {"enhancement before the result", [&] { enhance(target, {32}, 10); }, 100},
        {"enhancement in its steps", [&] { enhance(target, {}, 5000); }, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        frame(c.leaveAt);
        navigate("gameToSelect", &base());
        frame(90);
        ASSERT_FALSE(base().isDrawn());
        EXPECT_FALSE(base().tempBuyItem());
        EXPECT_FALSE(base().tempUpgItem());
        EXPECT_FALSE(base().lightMaskArmed());
        const std::size_t soundsBefore = sound().played().size();
        frame(600);
        EXPECT_EQ(sound().played().size(), soundsBefore) << "no step sounds after leaving";
        enterToMenus();
        EXPECT_EQ(base().getNowInter(), InGame::INTER_MAIN);
        EXPECT_FALSE(mask().visible());
        EXPECT_FALSE(base().drawLight()->visible());
        sound().clearLog();
    }
    EXPECT_EQ(target->exp(), 5010) << "the record kept all the experience";
}

// In the tutorial, its dialogue takes each item's next step in place of the tap, and hides the
// light mask through the screen when it moves on.
TEST_F(InGameRevealsTest, InTheTutorialTheDialogueTakesTheNextStep) {
    struct CountingTalk : TutorialTalk {
        void nextStep() override { ++steps; }
        int steps = 0;
    };
    auto talk = std::make_shared<CountingTalk>();
    game().setTalkPopup(talk);
    navigate("gameToSelect", &base());
    frame(90);
    DataMgr::getInstance().setTuto(true);
    enterBase();
    frame(STAGE_IN_FRAMES + 31);
    answerAll();
    own(80, "HA11");
    base().setInterface(InGame::INTER_SHOP, Shop::SELECT_DRAW_E);
    frame(31);
    base().buyAfterEqp("eqp_e", {80});
    ASSERT_EQ(framesUntil([&] { return talk->steps == 1; }), 228);
    EXPECT_FALSE(base().lightMaskArmed()) << "no tap waits";
    base().hideLightMask();
    EXPECT_FALSE(mask().visible());
    EXPECT_FALSE(base().drawLight()->visible());
    DataMgr::getInstance().setTuto(false);
}

// Back to the main view during a reveal (a popup's way home) ends it there as well.
TEST_F(InGameRevealsTest, LeavingTheRevealsViewEndsIt) {
    buyDraw(0, {item(61, "HS11")});
    frame(100);
    base().gotoMainMenu();
    EXPECT_EQ(base().getNowInter(), InGame::INTER_MAIN);
    frame(300);
    EXPECT_FALSE(base().drawItem()->visible());
    EXPECT_FALSE(mask().visible());
    EXPECT_EQ(plays(SoundMgr::SOUND_DRAW), 0);
}

}  // namespace
