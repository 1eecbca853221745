/*
 * Checks how the battle world takes its fighters: init puts both sides on fixed start places
 * whatever their earlier position, and the setters that switch the fighter in play change only
 * which actor the world reports.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/objects/ani/DuziAniTestEnv.hpp"
#include "objects/arena/AllSp.hpp"

namespace {

using AllSpTest = DuziAniTestEnv;

TEST_F(AllSpTest, ABattleStartPutsEachSideOnItsStartPlace) {
    makeGame();
    auto world = std::make_shared<AllSp>();
    auto my = actor("D0001");
    auto en = AniMgr::getInstance().getEnDuzi("D0004");
    ASSERT_TRUE(my && en);
    // Both start off their places in x and in y, so the later checks can pass only if init moves
    // them.
    my->setPosition(55, -20);
    en->setPosition(-300, 12);
    world->init(my, en);
    EXPECT_EQ(world->myDuzi(), my);
    EXPECT_EQ(world->enDuzi(), en);
    EXPECT_EQ(my->x(), -170);
    EXPECT_EQ(my->y(), 0);
    EXPECT_EQ(en->x(), 170);
    EXPECT_EQ(en->y(), 0);
}

TEST_F(AllSpTest, PartnersStartWithTheirSideAndASwitchMovesNobody) {
    makeGame();
    auto world = std::make_shared<AllSp>();
    auto my = actor("D0001");
    auto mySub = actor("D0002");
    auto en = AniMgr::getInstance().getEnDuzi("D0003");
    auto enSub = AniMgr::getInstance().getEnDuzi("D0004");
    ASSERT_TRUE(my && mySub && en && enSub);
    mySub->setX(999);
    enSub->setX(-999);
    world->init(my, en, mySub, enSub);
    EXPECT_EQ(mySub->x(), AllSp::MY_DUZI_SX);
    EXPECT_EQ(enSub->x(), AllSp::EN_DUZI_SX);
    // The main fighters are the ones in play.
    EXPECT_EQ(world->myDuzi(), my);
    EXPECT_EQ(world->enDuzi(), en);

    // -40 is not the start place, so a switch that placed fighters again would show here as a jump
    // back to -170.
    my->setX(-40);
    world->setMyDuzi(mySub);
    world->setEnDuzi(enSub);
    EXPECT_EQ(world->myDuzi(), mySub);
    EXPECT_EQ(world->enDuzi(), enSub);
    EXPECT_EQ(my->x(), -40);
    EXPECT_EQ(mySub->x(), AllSp::MY_DUZI_SX);
    EXPECT_EQ(enSub->x(), AllSp::EN_DUZI_SX);
}

}  // namespace
