/*
 * Opens the VIP popup over a real root and compares its texts, bar and background with point
 * totals set directly in the data manager. points() fills the totals and works out the level
 * before the popup opens, because the popup is checked against the standing at its opening. The
 * other tests follow the single shared background and the top bar's mode as the popup opens, hands
 * over to help and closes.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/RootTestEnv.hpp"
#include "gameManager/DataMgr.hpp"
#include "objects/InterBg.hpp"
#include "ui/PopHelp.hpp"
#include "ui/PopVip.hpp"
#include "ui/TopInter.hpp"
#include "util/Lang.hpp"

namespace {

// The VIP popup in the real root, opened by its key the way the base screen's VIP button does.
class PopVipTest : public RootTestEnv {
  protected:
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame();
        sound().clearLog();
    }
    PopVip& vip() { return *game().popVip(); }
    // The level depends on bought and earned points together, so calcVipLv has to come after both
    // are set.
    static void points(int bought, int earned) {
        DataMgr& data = DataMgr::getInstance();
        data.setBuyVip(bought);
        data.incDuziVip(earned);
        data.calcVipLv();
    }
};

TEST_F(PopVipTest, EachOpeningShowsTheStandingOfTheLevelsTable) {
    struct Case {
        int bought, earned;
        const char* level;
        int gold, exp, energy;
        const char* bar;
        double fill;
    };
    // The bar's first number is the points above the level's own start. Level 2 starts at 3, so 5
    // points give 5 - 3 = 2 against the next threshold 6, and the 206 wide bar fills to 206 x 2 /
    // 6, about 68.7. 13455 is one point short of level 50, where the bar stays empty even at 15000
    // points.
    const Case cases[] = {
        {0, 0, "VIP LV.1", 0, 0, 0, "0/3", 0},
        {5, 0, "VIP LV.2", 1, 0, 0, "2/6", 206.0 * 2 / 6},
        {0, 6, "VIP LV.3", 1, 0, 1, "0/17", 0},
        // The bar runs against the next level's cumulative threshold, not the level's width.
        {10, 6, "VIP LV.3", 1, 0, 1, "10/17", 206.0 * 10 / 17},
        {13455, 0, "VIP LV.49", 16, 16, 16, "728/13456", 206.0 * 728 / 13456},
        {10000, 5000, "VIP LV.50", 17, 16, 16, "0/99999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bought) + "+" + std::to_string(c.earned));
        // Each case needs fresh totals, since points() increments the earned part instead of
        // replacing it.
        DataMgr::getInstance().init();
        points(c.bought, c.earned);
        game().showCustomPopup("vip");
        EXPECT_TRUE(vip().visible());
        EXPECT_EQ(vip().levelText(), c.level);
        EXPECT_EQ(vip().bonusTexts()[0], "Increase obtaining Gold amount <font color='#FFCC00'>" +
                                             std::to_string(c.gold) + "%</font>");
        EXPECT_EQ(vip().bonusTexts()[1], "Increase obtaining EXP amount <font color='#FFCC00'>" +
                                             std::to_string(c.exp) + "%</font>");
        EXPECT_EQ(vip().bonusTexts()[2], "Increase obtaining Energy amount <font color='#FFCC00'>" +
                                             std::to_string(c.energy) + "%</font>");
        EXPECT_EQ(vip().barTxt().text(), c.bar);
        // The fills are fractions of 206, so they are compared with a tolerance and not for exact
        // equality.
        EXPECT_NEAR(vip().barFillWidth(), c.fill, 1e-9);
        // Uncapped, whatever the level's cap.
        EXPECT_EQ(vip().shopVipTotalTxt().text(), "Store VIP " + std::to_string(c.bought));
        EXPECT_EQ(vip().appVipTotalTxt().text(), "Duzi VIP " + std::to_string(c.earned));
        vip().destroy();
    }
}

TEST_F(PopVipTest, OpensOverTheBackgroundWithTheTopBarInBackModeAndClosesWithItsSound) {
    game().showCustomPopup("vip");
    EXPECT_EQ(game().getInterBg()->parent(), &vip());
    EXPECT_EQ(vip().getChildIndex(game().getInterBg().get()), 0);
    EXPECT_TRUE(game().getInterBg()->showsAnimation());
    EXPECT_EQ(game().topInter()->mode(), 1);
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_OPEN), 1);
    EXPECT_TRUE(vip().armed());

    tapOn(vip().okBtn());
    EXPECT_FALSE(vip().visible());
    EXPECT_FALSE(vip().armed());
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 1);
    EXPECT_EQ(game().topInter()->mode(), 0);
    // Closed, its buttons do nothing.
    vip().okBtn().dispatchEventWith(platform::Event::TRIGGERED);
    // The event goes straight to the button, past the hidden popup, so a count still at 1 shows
    // that the close does not run twice.
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 1);
}

TEST_F(PopVipTest, ClosedByTheRootItMakesNoSound) {
    game().showCustomPopup("vip");
    // Here the root closes the popup instead of its OK button, and only the button's way plays the
    // close sound.
    game().gotoMainMenu();
    EXPECT_FALSE(vip().visible());
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 0);
}

TEST_F(PopVipTest, HelpOpensAtTheVipTopicAndGivesTheBackgroundBack) {
    game().showCustomPopup("vip");
    tapOn(vip().qBtn());
    PopHelp& help = *game().popHelp();
    ASSERT_TRUE(help.visible());
    EXPECT_EQ(help.topic(), "vip");
    EXPECT_EQ(game().getInterBg()->parent(), &help);
    tapOn(help.okBtn());
    EXPECT_FALSE(help.visible());
    EXPECT_TRUE(vip().visible());
    EXPECT_EQ(game().getInterBg()->parent(), &vip());
    // Coming back on top of the other children would cover the popup's contents, so the place is
    // checked as well as the parent.
    EXPECT_EQ(vip().getChildIndex(game().getInterBg().get()), 0);
    EXPECT_TRUE(game().getInterBg()->showsAnimation());
}

TEST_F(PopVipTest, TextsInEachLanguage) {
    for (const char* lang : {"ko", "ja"}) {
        SCOPED_TRACE(lang);
        // The fixture is taken down and set up by hand for each language. The pairs stay balanced,
        // because the framework's own TearDown ends the last SetUp.
        TearDown();
        SetUp();
        // SetUp has already built a game, so it is dropped and built again once the language is
        // set.
        Lang::set(lang);
        dropGame();
        makeGame();
        // 3 + 2 = 5 points make level 2, hence the 1% of gold in the texts below.
        points(3, 2);
        game().showCustomPopup("vip");
        const bool ko = std::string(lang) == "ko";
        EXPECT_EQ(vip().bonusTexts()[0], std::string(ko ? "골드 획득 증가 " : "ゴールド獲得増加 ") +
                                             "<font color='#FFCC00'>1%</font>");
        EXPECT_EQ(vip().shopVipTotalTxt().text(), std::string(ko ? "상점 VIP 3" : "商店 VIP 3"));
        EXPECT_EQ(vip().appVipTotalTxt().text(), std::string(ko ? "다이노 VIP 2" : "ディーノ VIP 2"));
    }
}

}  // namespace
