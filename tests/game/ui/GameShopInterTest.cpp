/*
 * Drives the shop panel inside the real base screen and checks which messages, sounds, requests
 * and card states come out. The tests open the shop through setInterface, run frames until it
 * takes input, then act by stage touches or by direct calls such as tapSlot and activeMenu.
 * Balances, box times, notices and the server clock live in singleton managers, so they are set
 * before the step that reads them.
 */
#include <string>
#include <vector>

#include "adixa/AdIXAANE.hpp"
#include "extensions/TnkANE.hpp"
#include "game/screens/BaseTestEnv.hpp"
#include "manager/AdMgr.hpp"
#include "manager/IAPManager.hpp"
#include "manager/OfferwallMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "manager/TapjoyOfferwall.hpp"
#include "objects/NumObj.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/native/ScriptedExtension.hpp"
#include "util/Lang.hpp"

namespace {

using Shop = GameShopInter;

// The shop panel in the real base screen, the server client on the fake transport.
class GameShopInterTest : public BaseTestEnv {
  protected:
    // The sound log is cleared last, so anything played while entering the menus is left out and
    // plays() counts from zero in each test.
    void SetUp() override {
        BaseTestEnv::SetUp();
        Lang::set("en");
        enterToMenus();
        sound().clearLog();
    }
    GameShopInter& shop() { return *base().getShopInter(); }
    void open(const std::string& tab) {
        base().setInterface(InGame::INTER_SHOP, tab);
        // Input arms on the 30th frame after opening, so 31 leaves one to spare. A failed ASSERT
        // returns from this helper alone; the calling test carries on.
        frame(31);
        ASSERT_TRUE(shop().inputArmed());
    }
    GameShopSlot& slot(const std::string& tab, int i) {
        return *shop().slots(tab).at(static_cast<std::size_t>(i));
    }
    // Goes through a touch on the stage, so arming and drag rules apply; tests that call
    // shop().tapSlot reach the card's action directly.
    void tapCard(const std::string& tab, int i) { tapOn(slot(tab, i)); }
    // Replaces the account's armour list with the given number of rows. They differ only in idx,
    // so ownItems(3) yields 1000, 1001 and 1002; the slot checks depend on the count alone.
    static void ownItems(int count) {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < count; ++i)
            list.push_back({{"idx", std::to_string(1000 + i)}, {"eqp_code", "HD11"}, {"duzi_code", "D0001"}});
        EqpMgr::getInstance().setUserEqpData(list);
    }
};

TEST_F(GameShopInterTest, TabsSwitchRowsAndOnlyTheActiveRowTakesTouches) {
    open(Shop::SELECT_GOLD);
    EXPECT_EQ(shop().nowTab(), Shop::SELECT_GOLD);
    // Gold stands second in TABS, so position 1 is the one row that may be visible and armed, and
    // the one tab with the selected frame.
    for (int t = 0; t < 4; ++t) {
        const std::string tab = Shop::TABS[static_cast<std::size_t>(t)];
        EXPECT_EQ(shop().row(tab)->visible(), t == 1) << tab;
        EXPECT_EQ(shop().row(tab)->touchArmed(), t == 1) << tab;
        EXPECT_EQ(shop().tabFrame(t), t == 1 ? "tabBg0000" : "tabBg0002") << tab;
    }
    EXPECT_EQ(shop().slots(Shop::SELECT_DRAW_E).size(), 6u);
    EXPECT_EQ(shop().slots(Shop::SELECT_GOLD).size(), 8u);
    EXPECT_EQ(shop().slots(Shop::SELECT_PACK).size(), 6u);
    EXPECT_EQ(shop().slots(Shop::SELECT_FREE).size(), 4u);
    // The selected tab's button clicks and changes nothing; another switches.
    tapOn(*shop().tabButton(1));
    EXPECT_EQ(shop().nowTab(), Shop::SELECT_GOLD);
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 1);
    tapOn(*shop().tabButton(3));
    EXPECT_EQ(shop().nowTab(), Shop::SELECT_FREE);
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 2);
    EXPECT_TRUE(shop().row(Shop::SELECT_FREE)->touchArmed());
    EXPECT_FALSE(shop().row(Shop::SELECT_GOLD)->touchArmed());
    // Closed: nothing is armed; reopened without a tab it keeps the last one.
    base().setInterface(InGame::INTER_MAIN);
    // Touch goes off within the closing call, before a single frame runs, while the panel is
    // required to be hidden only after the closing frames.
    EXPECT_FALSE(shop().row(Shop::SELECT_FREE)->touchArmed());
    frame(31);
    EXPECT_FALSE(shop().visible());
    base().setInterface(InGame::INTER_SHOP);
    EXPECT_EQ(shop().nowTab(), Shop::SELECT_FREE);
}

TEST_F(GameShopInterTest, TheOpeningSlidesInAndArmsTabsAfterHalfASecond) {
    base().setInterface(InGame::INTER_SHOP, Shop::SELECT_DRAW_E);
    // Both parts start 400 off their resting place, the strip to the left and the cards below, and
    // must be back at exactly 0 by the time input arms.
    EXPECT_DOUBLE_EQ(shop().tabStrip()->x(), -400);
    EXPECT_DOUBLE_EQ(shop().cardArea()->y(), 400);
    EXPECT_TRUE(shop().row(Shop::SELECT_DRAW_E)->touchArmed()) << "the row at once";
    frame(20);
    EXPECT_FALSE(shop().inputArmed());
    tapOn(*shop().tabButton(1));  // two frames
    EXPECT_EQ(shop().nowTab(), Shop::SELECT_DRAW_E);
    // The 20 frames above, two from the tap and these seven make 29, still one short; the next
    // single frame is the 30th and arms the tabs.
    frame(7);
    EXPECT_FALSE(shop().inputArmed());
    frame();
    EXPECT_TRUE(shop().inputArmed());
    EXPECT_DOUBLE_EQ(shop().tabStrip()->x(), 0);
    EXPECT_DOUBLE_EQ(shop().cardArea()->y(), 0);
}

// Draw cards check the armour count against the hard limit, then the account's slots.
TEST_F(GameShopInterTest, DrawTapsCheckTheSlotsAndConfirm) {
    // Card 0 adds one armour and card 1 adds five. The first row breaks both rules, 96 + 5 = 101
    // against a limit and a slot count of 100, so its message proves the hard limit is tested
    // first. Reaching the slot count is allowed: 15 + 5 = 20 passes, 16 + 5 = 21 does not.
    struct Case {
        int items, slots, card;
        const char* message;
    } cases[] = {
        {96, 100, 1, "max_slot_num"},             // 101 > 100
        {96, 100, 0, "buy_eqp_confirm"},          // a single draw goes through
        {20, 20, 0, "buy_eqp_not_enought_slot"},  // any draw past the slots
        {15, 20, 1, "buy_eqp_confirm"},           // exactly the slots
        {16, 20, 1, "buy_eqp_not_enought_slot"},
    };
    const std::size_t before = sentCount();
    for (const Case& c : cases) {
        ownItems(c.items);
        DataMgr::getInstance().setSlotEqp(c.slots);
        open(Shop::SELECT_DRAW_E);
        tapCard(Shop::SELECT_DRAW_E, c.card);
        EXPECT_EQ(shown(), c.message) << c.items << " items, " << c.slots << " slots, card " << c.card;
        // Each case must leave no box behind, or the next one would read shown() with the old
        // message still up.
        box().destroy();
    }
    EXPECT_EQ(sentCount(), before) << "nothing goes out before an OK";
}

TEST_F(GameShopInterTest, ADragThatEndsOnACardBuysNothing) {
    open(Shop::SELECT_DRAW_E);
    // The bounds are taken in stage coordinates because the touches are sent there. Finger down
    // and up both fall on the same card, so it is the 6 pixels of movement, not the place of
    // release, that must cancel the tap.
    const auto bounds = slot(Shop::SELECT_DRAW_E, 1).getBounds(&stage().stage());
    const double x = bounds.x + 100, y = bounds.y + 150;
    stage().down(x, y);
    frame();
    stage().move(x - 6, y);
    frame();
    stage().up(x - 6, y);
    frame();
    EXPECT_EQ(shown(), "");
}

TEST_F(GameShopInterTest, GoldCardsConfirmInCrystalsAndCheckTheBalanceOnOk) {
    open(Shop::SELECT_GOLD);
    // A balance of 30 lies between the two prices used here: 50 is refused and 20 goes through.
    // The refusal comes after OK, since the confirm box appears whatever the balance.
    DataMgr::getInstance().setJewel(30);
    const std::size_t before = sentCount();
    tapCard(Shop::SELECT_GOLD, 2);  // 50 crystals
    EXPECT_EQ(shown(), "shop_gold_jewel_confirm");
    settle();
    pressOk();
    EXPECT_EQ(shown(), "not_enough_jewel_charge");
    EXPECT_EQ(sentCount(), before);
    box().destroy();
    tapCard(Shop::SELECT_GOLD, 0);  // 20 crystals
    settle();
    pressOk();
    ASSERT_EQ(sentCount(), before + 1);
    // Requests are indexed from zero, so the count taken before the tap is also the index of the
    // first request sent after it.
    EXPECT_EQ(flagOf(before), "charge_gold");
    EXPECT_EQ(object(before).value("charge_type", ""), "gold0");
}

TEST_F(GameShopInterTest, PackageTapsActOnlyWhenTheOfferStands) {
    DataMgr& d = DataMgr::getInstance();
    const long long now = BoardMgr::getInstance().getSvrTime();
    // Chest A waits 6 hours and chest B 24, so an opening 86400 seconds ago leaves B with nothing
    // to wait for while A has its full time ahead.
    d.updateBoxTime(now, now - 86400);  // A just opened, B ready
    d.setPackage(1, 0);
    open(Shop::SELECT_PACK);
    const std::size_t before = sentCount();
    shop().tapSlot(Shop::SELECT_PACK, 0);
    EXPECT_EQ(plays(SoundMgr::SOUND_WARN), 1);
    // Card 3 is the package that setPackage(1, 0) marked as bought; a refused tap adds one warning
    // sound and sends no request.
    shop().tapSlot(Shop::SELECT_PACK, 3);
    EXPECT_EQ(plays(SoundMgr::SOUND_WARN), 2) << "package A already bought";
    EXPECT_EQ(sentCount(), before);
    shop().tapSlot(Shop::SELECT_PACK, 1);
    ASSERT_EQ(sentCount(), before + 1);
    EXPECT_EQ(flagOf(before), "open_box");
    answerAll();
    shop().tapSlot(Shop::SELECT_PACK, 4);
    // No store on this machine: the failed purchase closes the wait text and nothing else.
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(IAPManager::getInstance().productId(), "kz_pack_b");
    // Only the package bought beforehand is marked sold out; the failed purchase of card 4 must
    // not mark that one.
    EXPECT_TRUE(slot(Shop::SELECT_PACK, 3).soldOut()->visible());
    EXPECT_FALSE(slot(Shop::SELECT_PACK, 4).soldOut()->visible());
}

// The video card offers a video only when the cool-down is over and a provider can play one.
TEST_F(GameShopInterTest, TheFreeTabsOfferwallsAndVideo) {
    auto& registry = platform::ExtensionRegistry::instance();
    auto nas = registry.script(OfferwallMgr::NAS_CONTEXT_ID);
    auto ad = registry.script(AdIXAANE::CONTEXT_ID);
    // The handler captures this flag by reference, so each case below changes the provider's
    // answer by assigning it, without registering a new handler.
    bool admobVideo = true;
    ad->onCall("isVideo",
               [&](const nlohmann::json&) { return nlohmann::json(admobVideo ? "TRUE" : "FALSE"); });
    OfferwallMgr::getInstance().init();
    open(Shop::SELECT_FREE);
    tapCard(Shop::SELECT_FREE, 1);
    ASSERT_FALSE(nas->calls().empty());
    EXPECT_EQ(nas->calls().back().name, "open");
    EXPECT_EQ(nas->calls().back().args, nlohmann::json::array({CUSTNO}));

    struct Case {
        int admobWeight;
        bool loaded;
        bool cooled;
        const char* shown;
    } cases[] = {
        {1, true, true, "ready_video_cash"},
        {0, true, true, ""},   // loaded, but its provider never plays
        {1, false, true, ""},  // nothing loaded
        {1, true, false, ""},  // the cool-down runs
    };
    for (const Case& c : cases) {
        // Unity's weight stays 0, which leaves the AdMob weight to decide whether there is a
        // provider at all. With both at 0 a loaded video is still refused.
        AdMgr::getInstance().init({{"video_admob", c.admobWeight}, {"video_unity", 0}}, nullptr, &game());
        admobVideo = c.loaded;
        const long long now = BoardMgr::getInstance().getSvrTime();
        // A last video 181 seconds ago counts as cooled down, one 10 seconds ago does not.
        DataMgr::getInstance().updateVideoCashTime(c.cooled ? now - 181 : now - 10);
        const int warns = plays(SoundMgr::SOUND_WARN);
        shop().tapSlot(Shop::SELECT_FREE, 3);
        EXPECT_EQ(shown(), c.shown) << c.admobWeight << c.loaded << c.cooled;
        // The log runs on across the cases, so the count is compared with the one taken just
        // before the tap: one more for a refusal, unchanged when the box appears.
        EXPECT_EQ(plays(SoundMgr::SOUND_WARN), warns + (std::string(c.shown).empty() ? 1 : 0));
        box().destroy();
    }
}

TEST_F(GameShopInterTest, TheEventBannerShowsTheTimeLeftAtOpening) {
    const long long now = BoardMgr::getInstance().getSvrTime();
    // The notice began 10 seconds ago and ends in two days and one minute, so the banner must
    // print the text for 172860 seconds.
    BoardMgr::getInstance().setNoticeData(nlohmann::json::array(
        {{{"type", "grade_s_up"}, {"sdate", now - 10}, {"edate", now + 2 * 86400 + 60}, {"notice", ""}}}));
    open(Shop::SELECT_DRAW_E);
    EXPECT_TRUE(shop().bannerShown());
    EXPECT_EQ(shop().bannerText(),
              "S-level armor appeared probability x1.5!\n" + BoardMgr::getLimitTimeTxt(2 * 86400 + 60));
    BoardMgr::getInstance().setNoticeData(nlohmann::json::array());
    // The shop is closed and opened again after the notices are emptied, because the banner is
    // settled at opening.
    base().setInterface(InGame::INTER_MAIN);
    frame(31);
    open(Shop::SELECT_DRAW_E);
    EXPECT_FALSE(shop().bannerShown());
}

TEST_F(GameShopInterTest, TheCountdownsRefreshWithTheBoxTimer) {
    DataMgr& d = DataMgr::getInstance();
    const long long now = BoardMgr::getInstance().getSvrTime();
    d.updateBoxTime(now, now);
    open(Shop::SELECT_PACK);
    EXPECT_EQ(slot(Shop::SELECT_PACK, 0).infoText(), "<font color='#06E7FF'>Time </font>06:00:00");
    EXPECT_EQ(slot(Shop::SELECT_PACK, 1).infoText(), "<font color='#06E7FF'>Time </font>24:00:00");
    BoardMgr::getInstance().setSvrTime(now + 3);
    shop().updateBoxTimer();
    EXPECT_EQ(slot(Shop::SELECT_PACK, 0).infoText(), "<font color='#06E7FF'>Time </font>05:59:57");
    // With another tab shown, the pack card must keep its last text: at now + 5 it still reads
    // 05:59:57 and not 05:59:55.
    shop().activeMenu(Shop::SELECT_DRAW_E);
    BoardMgr::getInstance().setSvrTime(now + 5);
    shop().updateBoxTimer();
    EXPECT_EQ(slot(Shop::SELECT_PACK, 0).infoText(), "<font color='#06E7FF'>Time </font>05:59:57")
        << "only the shown tab counts down";
}

}  // namespace
