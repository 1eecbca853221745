/*
 * Opens the shop on the draw tab with fixed balances and a running event notice, steps through the
 * gold, pack and free tabs, and takes a named picture of each. Its single expectation is that the
 * event banner is still up after the last switch.
 */
#include <string>

#include "game/screens/BaseTestEnv.hpp"
#include "support/HeadlessStage.hpp"
#include "util/Lang.hpp"

namespace {

// The shop's four tabs as pictures, for looking at.
class GameShopInterSnapshotTest : public BaseTestEnv {};

TEST_F(GameShopInterSnapshotTest, EachTab) {
    Lang::set("en");
    DataMgr& d = DataMgr::getInstance();
    d.setTopBar(game().topInter().get());
    d.setGold(123456);
    d.setJewel(789);
    d.setEnergy(4321);
    d.setFree_ge(2);
    d.setPackage(1, 0);
    const long long now = BoardMgr::getInstance().getSvrTime();
    BoardMgr::getInstance().setNoticeData(nlohmann::json::array(
        {{{"type", "grade_s_up"}, {"sdate", now - 10}, {"edate", now + 3 * 3600}, {"notice", ""}}}));
    enterToMenus();
    d.updateBoxTime(now - 3600, now - 86400);
    base().setInterface(InGame::INTER_SHOP, GameShopInter::SELECT_DRAW_E);
    // Forty frames outlast the opening slide; the later switches go through activeMenu on the
    // panel already open and wait just two.
    frame(40);
    shot("shop_draw");
    base().getShopInter()->activeMenu(GameShopInter::SELECT_GOLD);
    frame(2);
    shot("shop_gold");
    base().getShopInter()->activeMenu(GameShopInter::SELECT_PACK);
    frame(2);
    shot("shop_pack");
    base().getShopInter()->activeMenu(GameShopInter::SELECT_FREE);
    frame(2);
    shot("shop_free");
    EXPECT_TRUE(base().getShopInter()->bannerShown());
}

}  // namespace
