/*
 * Checks the bar at the top of the game: the account figures it shows, where its back button leads
 * in modes 0 and 1, what its other buttons open, and when a sliding show makes it ready for use.
 * The fixture registers the bar with DataMgr, so a value given to a DataMgr setter can reach the
 * bar as a push. Tests then tap the bar, advance frames and read the result from the bar, the base
 * screen and the sound log. The closing test turns to the status strip of the base screen, which
 * describes either the dinobot or an item.
 */
#include "game/screens/BaseTestEnv.hpp"
#include "gameManager/EqpMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/NumObj.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/text/TextField.hpp"
#include "ui/PopRank.hpp"
#include "ui/PopSetup.hpp"
#include "ui/PopVip.hpp"
#include "util/Lang.hpp"

namespace {

class TopInterTest : public BaseTestEnv {
  protected:
    // The base class must build the game first, because its bar is handed to DataMgr here. English
    // is fixed because the strip test compares literal texts.
    void SetUp() override {
        BaseTestEnv::SetUp();
        Lang::set("en");
        DataMgr& d = DataMgr::getInstance();
        d.setTopBar(game().topInter().get());
        d.setGold(1000);
        d.setJewel(50);
        d.setEnergy(300);
        d.setTierData(2, 1234, 0, 0, 0, "N", "N");
        SaveMgr::getInstance().setNick("Rexy");
        // No first visit in the way of the bar's own tests.
        d.setTuto(true);
    }
    static DataMgr& data() { return DataMgr::getInstance(); }
};

TEST_F(TopInterTest, ShowReadsTheAccountAndCountsPushesWhileShown) {
    enterToMenus();
    EXPECT_EQ(bar().goldNumObj().num(), 1000);
    EXPECT_EQ(bar().cashNumObj().num(), 50);
    EXPECT_EQ(bar().energyNumObj().num(), 300);
    EXPECT_EQ(bar().userNickTxt().text(), "Rexy");
    EXPECT_EQ(bar().tierMark().currentFrame(), 2);
    EXPECT_EQ(bar().tierNum().num(), 1234);
    // A server reply's push counts over 0.3 s; a second one goes on from the number shown.
    data().setGold(2000, true);
    // The frame counts here go with 60 frames a second, so 0.3 s is 18 frames and 9 frames stop
    // the count midway.
    frame(9);
    const long long halfway = bar().goldNumObj().num();
    EXPECT_GT(halfway, 1000);
    EXPECT_LT(halfway, 2000);
    data().setGold(1500, true);
    frame(1);
    // The tolerance tells carrying on from starting over: if the first count stood near 1500, a
    // restart from 1000 would be about 500 away and fail.
    EXPECT_NEAR(static_cast<double>(bar().goldNumObj().num()), static_cast<double>(halfway), 400);
    frame(18);
    EXPECT_EQ(bar().goldNumObj().num(), 1500);
    // A plain push is set at once.
    data().setJewel(70);
    EXPECT_EQ(bar().cashNumObj().num(), 70);
    // While hidden a push is not shown; the next show reads the account.
    bar().hide(false);
    data().setEnergy(5);
    EXPECT_EQ(bar().energyNumObj().num(), 300);
    bar().show(false, 0);
    EXPECT_EQ(bar().energyNumObj().num(), 5);
    // Too many digits for a counter: the counter's own cap; a zero shows one digit.
    data().setGold(123'456'789);
    // Nine digits were pushed and the counter shows eight nines, so shownValue() can differ from
    // the amount that was set.
    EXPECT_EQ(bar().goldNumObj().shownValue(), 99'999'999);
    data().setJewel(0);
    EXPECT_EQ(bar().cashNumObj().shownValue(), 0);
}

TEST_F(TopInterTest, BackInModeZeroLeavesForTheSelection) {
    enterToMenus();
    sound().clearLog();
    tapOn(bar().mainRealBtn());
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 1);
    ASSERT_EQ(changes().size(), 2u);
    // The change caused by this tap is the later of the two recorded, at index 1.
    EXPECT_EQ(changes()[1], "gameToSelect");
    frame(40);
    EXPECT_FALSE(bar().visible()) << "the root hides the bar with the base screen";
}

TEST_F(TopInterTest, BackInModeOneClosesTheVipPopupAndStaysInTheMainView) {
    enterToMenus();
    tapButton("vipBtn");
    ASSERT_TRUE(game().popVip()->visible());
    game().showTopInter(false, 1);
    // Cleared after the popup has opened, so the sound counts below belong to the back tap alone.
    sound().clearLog();
    tapOn(bar().mainRealBtn());
    EXPECT_FALSE(game().popVip()->visible());
    EXPECT_EQ(base().getNowInter(), InGame::INTER_MAIN);
    EXPECT_EQ(bar().mode(), 0);
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 1);
    EXPECT_EQ(plays(SoundMgr::SOUND_BASE_BACK), 0) << "no menu animation";
    // The mode decides which of the two back pictures is seen: selectBtn in mode 0, mainBtn in
    // mode 1. mainRealBtn takes the tap in both.
    EXPECT_TRUE(bar().selectBtn().visible());
    EXPECT_FALSE(bar().mainBtn().visible());
}

TEST_F(TopInterTest, EachButtonOpensItsPopupOrTab) {
    struct Case {
        const char* name;
        // A pointer to the accessor, not to a button, because the game is rebuilt for each case
        // and a button fetched beforehand would belong to the old one. The lambdas look up game()
        // and base() when called for the same reason.
        platform::Button& (TopInter::*button)() const;
        std::function<bool()> opened;
        int mode;
    };
    const std::vector<Case> cases = {
        {"player panel", &TopInter::charRealBtn, [this] { return game().popRank()->visible(); }, 1},
        {"settings", &TopInter::setupBtn, [this] { return game().popSetup()->visible(); }, 1},
        {"gold", &TopInter::goldBtn,
         [this] {
             return base().getNowInter() == InGame::INTER_SHOP &&
                    base().getShopInter()->nowTab() == GameShopInter::SELECT_GOLD;
         },
         1},
        {"crystals", &TopInter::cashBtn,
         [this] {
             return base().getNowInter() == InGame::INTER_SHOP &&
                    base().getShopInter()->nowTab() == GameShopInter::SELECT_GOLD;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding by hand gives each case a fresh game. The calls stay paired, since the
        // framework's own TearDown closes the last SetUp.
        TearDown();
        SetUp();
        enterToMenus();
        // From the lab: the lab goes, the main view comes back, then the popup or tab opens.
        base().setInterface(InGame::INTER_DEV);
        frame(31);
        sound().clearLog();
        // The outer parentheses around the member access are needed, as a call binds tighter than
        // the .* operator.
        tapOn((bar().*c.button)());
        EXPECT_TRUE(c.opened());
        EXPECT_EQ(bar().mode(), c.mode);
        // Exactly one click, so closing the lab on the way must not add another.
        EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 1);
        EXPECT_FALSE(base().getDevInter()->isShown());
    }
}

// Mend: a hide inside the show's slide cancels the arming the show left pending.
TEST_F(TopInterTest, AHideWithinTheShowsDelayCancelsItsInit) {
    // Being visible and being armed are separate: the bar is seen from the start of its slide but
    // armed only at the end of it.
    bar().show(true, 0);
    EXPECT_TRUE(bar().visible());
    EXPECT_FALSE(bar().armed());
    frame(5);
    bar().hide(false);
    // With the 5 frames before the hide this makes 35, well past frame 18, where the cancelled
    // arming would have taken place.
    frame(30);
    EXPECT_FALSE(bar().visible());
    EXPECT_FALSE(bar().armed());
    // A show that slides in arms once its slide is over.
    bar().show(true, 1);
    EXPECT_DOUBLE_EQ(bar().y(), TopInter::HIDDEN_Y);
    // Stops one frame short of the 18-frame slide, so the next single frame pins down the exact
    // moment of arming.
    frame(17);
    EXPECT_FALSE(bar().armed());
    frame(1);
    EXPECT_TRUE(bar().armed());
    EXPECT_DOUBLE_EQ(bar().y(), 0);
    EXPECT_TRUE(bar().mainBtn().visible());
}

// ---- the status strip ----

TEST_F(TopInterTest, TheStatusStripShowsTheDinobotOrAnItem) {
    enterToMenus();
    TopStatusSp& strip = *base().topStatus();
    const auto record = DuziMgr::getInstance().getMyDuziData();
    // Worked out from the player's own record, so the expected line follows the roster data
    // instead of a fixed number.
    const int power = DuziMgr::getArenaDuziPowerNum(record->duziAtt(), record->duziDef(), record->duziSta(),
                                                    record->duziCode());
    EXPECT_EQ(strip.lines(), (std::vector<std::string>{"Lv.1", "EXP", DuziMgr::getDuziName("D0001"),
                                                       "Battle Power:  " + std::to_string(power)}));
    EXPECT_FALSE(strip.gradeMark()->visible());
    auto item = EqpMgr::getInstance().inputBuyEqp(0, {{"idx", 5}, {"code", "HB21"}, {"duzi_code", "D0001"}});
    ASSERT_TRUE(item);
    strip.init(TopStatusSp::STATUS_EQP, item);
    EXPECT_TRUE(strip.gradeMark()->visible());
    EXPECT_EQ(strip.gradeMark()->currentFrame(), item->gradeOrder());
    EXPECT_EQ(strip.lines().size(), 3u) << "no battle power for an item";
    EXPECT_EQ(strip.lines()[0], "Lv." + std::to_string(item->lv()));
    // The bar is filled on purpose before the top level is reached: the zero expected later then
    // proves that init() set it anew.
    strip.setExpBar(1, true);
    frame(12);
    EXPECT_NEAR(strip.expRatio(), 1, 1e-9);
    // At the top level the bar is empty.
    item->incExp(10'000'000);
    // An ASSERT, because the empty bar is a rule of the top level and checking it at a lower level
    // would mean nothing.
    ASSERT_EQ(item->lv(), EqpMgr::EQP_MAX_LV);
    strip.init(TopStatusSp::STATUS_EQP, item);
    EXPECT_NEAR(strip.expRatio(), 0, 1e-9);
    strip.init(TopStatusSp::STATUS_NONE);
    EXPECT_FALSE(strip.visible());
}

}  // namespace
