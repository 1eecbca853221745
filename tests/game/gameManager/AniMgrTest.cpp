#include <gtest/gtest.h>

#include <string>

#include "game/RootTestEnv.hpp"
#include "gameManager/AniMgr.hpp"

namespace {

class AniMgrTest : public RootTestEnv {};

TEST_F(AniMgrTest, AnInterfaceAnimationIsBuiltOnceAndSharedInItsSetUpPose) {
    AniMgr& cache = AniMgr::getInstance();
    EXPECT_FALSE(cache.isSetLoaded(AniMgr::SET_UI));
    const auto loading = cache.getInter("LoadingBg");
    ASSERT_TRUE(loading);
    EXPECT_TRUE(cache.isSetLoaded(AniMgr::SET_UI));
    EXPECT_EQ(cache.getInter("LoadingBg"), loading);
    ASSERT_TRUE(loading->skeleton().dataPtr()->findAnimation("play_01"));
    EXPECT_EQ(loading->state().getCurrent(), nullptr);  // nothing plays until a borrower asks
    // Another skeleton of the same set shares its atlas.
    const auto atlas = cache.setAtlas(AniMgr::SET_UI);
    const auto mounting = cache.getInter("Mounting");
    ASSERT_TRUE(mounting);
    EXPECT_NE(mounting, loading);
    EXPECT_EQ(cache.setAtlas(AniMgr::SET_UI), atlas);
}

TEST_F(AniMgrTest, AnUnknownSkeletonGivesNoneWithOneWarning) {
    AniMgr& cache = AniMgr::getInstance();
    EXPECT_EQ(cache.getInter("NoSuchAni"), nullptr);
    EXPECT_EQ(cache.getInter("NoSuchAni"), nullptr);
    int mentions = 0;
    for (const auto& w : warnings())
        if (w.find("AniMgr") != std::string::npos && w.find("NoSuchAni") != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1);
}

TEST_F(AniMgrTest, ReleasingASetFreesItsAtlasAndTheNextUseReadsItAgain) {
    struct Case {
        const char* set;
        const char* skeleton;
        void (AniMgr::*release)();
    };
    for (const Case c : {Case{AniMgr::SET_BOX, "Box", &AniMgr::destroyBoxAni},
                         Case{AniMgr::SET_BATTLE_EFF, "BattleEffHit", &AniMgr::destroyBattleAni},
                         Case{AniMgr::SET_POWER_SHOOT, "PowerShoot", &AniMgr::destroyPowerShootAni}}) {
        SCOPED_TRACE(c.set);
        AniMgr& cache = AniMgr::getInstance();
        (cache.*c.release)();  // nothing loaded: nothing happens
        const auto data = cache.getSkeletonData(c.set, c.skeleton);
        ASSERT_TRUE(data);
        EXPECT_EQ(cache.getSkeletonData(c.set, c.skeleton), data);
        const auto atlas = cache.setAtlas(c.set);
        ASSERT_TRUE(atlas);
        (cache.*c.release)();
        EXPECT_FALSE(cache.isSetLoaded(c.set));
        EXPECT_TRUE(atlas->disposed());
        (cache.*c.release)();  // twice: nothing more
        const auto again = cache.getSkeletonData(c.set, c.skeleton);
        ASSERT_TRUE(again);
        EXPECT_NE(again, data);
        EXPECT_NE(cache.setAtlas(c.set), atlas);
    }
    // The interface set is not among them.
    const auto loading = AniMgr::getInstance().getInter("LoadingBg");
    AniMgr::getInstance().destroyBoxAni();
    AniMgr::getInstance().destroyBattleAni();
    AniMgr::getInstance().destroyPowerShootAni();
    EXPECT_TRUE(AniMgr::getInstance().isSetLoaded(AniMgr::SET_UI));
    EXPECT_EQ(AniMgr::getInstance().getInter("LoadingBg"), loading);
}

}  // namespace
