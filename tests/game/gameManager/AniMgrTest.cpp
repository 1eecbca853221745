/*
 * Checks what the animation cache shares, what it builds anew and what its release calls free.
 * Skeletons of a set share one atlas that lives until the set is released, while dinobot actors
 * sit in two caches, own and opponent, each with an atlas of its own. The tests compare pointers
 * for identity and hold old handles across a release, so that a freed atlas or actor can still be
 * asked about its state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/RootTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "objects/ani/DuziAni.hpp"

namespace {

class AniMgrTest : public RootTestEnv {};

TEST_F(AniMgrTest, AnInterfaceAnimationIsBuiltOnceAndSharedInItsSetUpPose) {
    AniMgr& cache = AniMgr::getInstance();
    // A set is not read until something in it is first asked for.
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
    // The miss is remembered: the second request gives null again but adds no second warning.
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
        // A pointer to a member function, so that one loop can run all three release methods;
        // (cache.*c.release)() calls it on the cache.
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
        // The atlas is disposed although this handle still holds it. Whoever borrowed it must not
        // draw with it after the release.
        EXPECT_TRUE(atlas->disposed());
        (cache.*c.release)();  // twice: nothing more
        const auto again = cache.getSkeletonData(c.set, c.skeleton);
        ASSERT_TRUE(again);
        // The old data is still held here, so its address cannot be reused, and a different
        // pointer proves a fresh build.
        EXPECT_NE(again, data);
        EXPECT_NE(cache.setAtlas(c.set), atlas);
    }
    // The interface set is not among them.
    const auto loading = AniMgr::getInstance().getInter("LoadingBg");
    // All three releases run with the interface set loaded, and neither its flag nor its cached
    // animation may change.
    AniMgr::getInstance().destroyBoxAni();
    AniMgr::getInstance().destroyBattleAni();
    AniMgr::getInstance().destroyPowerShootAni();
    EXPECT_TRUE(AniMgr::getInstance().isSetLoaded(AniMgr::SET_UI));
    EXPECT_EQ(AniMgr::getInstance().getInter("LoadingBg"), loading);
}

// Gives the codes in cache order, which the tests compare with the order of the requests.
std::vector<std::string> codesOf(const std::vector<AniMgr::DuziAniPtr>& cache) {
    std::vector<std::string> codes;
    for (const auto& actor : cache) codes.push_back(actor->duziCode());
    return codes;
}

TEST_F(AniMgrTest, OneActorPerCodeOnEachSideInRequestOrder) {
    AniMgr& cache = AniMgr::getInstance();
    const auto mine = cache.getMyDuzi("D0001");
    ASSERT_TRUE(mine);
    EXPECT_EQ(cache.getMyDuzi("D0001"), mine);
    const auto foe = cache.getEnDuzi("D0001");
    ASSERT_TRUE(foe);
    EXPECT_NE(foe, mine);
    EXPECT_EQ(cache.getEnDuzi("D0001"), foe);
    // Because of this, one side can be freed without touching the same dinobot on the other side.
    EXPECT_NE(foe->atlas(), mine->atlas());  // each actor reads and owns its own atlas
    const auto second = cache.getEnDuzi("D0007");
    // The index counts first requests: D0001 is 0 and D0007 is 1, while the repeated request for
    // D0001 added no entry. An index past the end gives null.
    EXPECT_EQ(cache.getEnDuziIdx(0), foe);
    EXPECT_EQ(cache.getEnDuziIdx(1), second);
    EXPECT_EQ(cache.getEnDuziIdx(2), nullptr);
    EXPECT_EQ(codesOf(cache.myDuziCache()), std::vector<std::string>{"D0001"});
    // A fresh actor shows its set-up pose and plays nothing until a screen arms it.
    EXPECT_FALSE(mine->initFlag());
    EXPECT_EQ(mine->skeletonAni()->state().getCurrent(), nullptr);
    EXPECT_EQ(mine->duziData(), nullptr);
}

TEST_F(AniMgrTest, AnUnknownDinobotCodeGivesNoActorAndOneWarning) {
    AniMgr& cache = AniMgr::getInstance();
    // "Box" and "LoadingBg" are real skeletons of other sets, so an existing name is not enough to
    // make an actor. The path-like code must be refused too.
    for (const char* code : {"D0042", "", "D0001/../x", "Box", "LoadingBg"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(cache.getMyDuzi(code), nullptr);
        EXPECT_EQ(cache.getEnDuzi(code), nullptr);
    }
    // A failed request leaves no null entry behind; code that walks the caches, such as codesOf,
    // relies on that.
    EXPECT_TRUE(cache.myDuziCache().empty());
    EXPECT_TRUE(cache.enDuziCache().empty());
    int mentions = 0;
    for (const auto& w : warnings())
        if (w.find("D0042") != std::string::npos) ++mentions;
    // D0042 was asked for on both sides, yet one warning covers the two requests.
    EXPECT_EQ(mentions, 1);
}

TEST_F(AniMgrTest, TheCurrentAndPartnerActorsFollowTheAccountsIndices) {
    // Account indices start at 0 and codes at 1, so index 2 is D0003 and index 6 is D0007.
    DataMgr::getInstance().setUserDuzi(2);
    DataMgr::getInstance().setSubDuzi(6);
    AniMgr& cache = AniMgr::getInstance();
    ASSERT_TRUE(cache.getNowDuzi());
    EXPECT_EQ(cache.getNowDuzi()->duziCode(), "D0003");
    EXPECT_EQ(cache.getMySubDuzi()->duziCode(), "D0007");
    // The current actor is the very one in the own-side cache, not a second copy.
    EXPECT_EQ(cache.getNowDuzi(), cache.getMyDuzi("D0003"));
}

TEST_F(AniMgrTest, FreeingACacheDestroysEachActorOnceAndTheNextRequestBuildsAnew) {
    AniMgr& cache = AniMgr::getInstance();
    const auto a = cache.getMyDuzi("D0001");
    const auto b = cache.getMyDuzi("D0005");
    auto record = std::make_shared<ArenaDuziData>();
    // Binding a record first gives the removal something to undo; initFlag() has to be false again
    // afterwards.
    a->init(DuziAni::ARENA_STATUS_NONE, record);
    const auto atlasA = a->atlas();
    // The actors are destroyed even though a and b still point to them, so destruction does not
    // wait for the last handle. Screens have to drop their actors after this call.
    cache.removeMyDuziAll();
    EXPECT_TRUE(cache.myDuziCache().empty());
    EXPECT_TRUE(a->destroyed());
    EXPECT_TRUE(b->destroyed());
    EXPECT_TRUE(atlasA->disposed());
    EXPECT_FALSE(a->initFlag());
    EXPECT_EQ(a->numChildren(), 0);
    cache.removeMyDuziAll();  // nothing cached: nothing happens
    cache.removeEnDuzi();
    const auto again = cache.getMyDuzi("D0001");
    ASSERT_TRUE(again);
    // As a is still held, a different pointer means a newly built actor.
    EXPECT_NE(again, a);
    EXPECT_EQ(again->duziData(), nullptr);  // no record until a screen binds one
    EXPECT_FALSE(again->atlas()->disposed());
}

TEST_F(AniMgrTest, KeepingTheNewOpponentPairFreesOnlyTheOtherFoes) {
    struct Case {
        std::vector<std::string> cached;
        std::string code0, code1;
        std::vector<std::string> kept;
    };
    // The cases are one foe kept of three, both kept, order, and an empty cache. In the first,
    // D0004 is not cached and is not built either. In the third, D0003 stays ahead of D0002
    // because the cache order counts, not the order of the arguments.
    for (const Case& c : {Case{{"D0001", "D0002", "D0003"}, "D0002", "D0004", {"D0002"}},
                          Case{{"D0001", "D0002"}, "D0001", "D0002", {"D0001", "D0002"}},
                          Case{{"D0003", "D0001", "D0002"}, "D0002", "D0003", {"D0003", "D0002"}},
                          Case{{}, "D0001", "D0002", {}}}) {
        SCOPED_TRACE(c.code0 + "," + c.code1);
        AniMgr& cache = AniMgr::getInstance();
        std::vector<AniMgr::DuziAniPtr> built;
        for (const auto& code : c.cached) built.push_back(cache.getEnDuzi(code));
        cache.chkRemoveEnDuzi(c.code0, c.code1);
        EXPECT_EQ(codesOf(cache.enDuziCache()), c.kept);
        for (const auto& actor : built) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), actor->duziCode()) != c.kept.end();
            // Every built actor is checked, so a foe freed by mistake shows up as well as one left
            // behind. A destroyed actor still answers duziCode() and atlas(), which this loop
            // needs.
            EXPECT_EQ(actor->destroyed(), !kept) << actor->duziCode();
            EXPECT_EQ(actor->atlas()->disposed(), !kept) << actor->duziCode();
            if (kept) {
                // Asked only for kept codes: a request for a freed one would build it again and
                // add it to the cache.
                EXPECT_EQ(cache.getEnDuzi(actor->duziCode()), actor);
            }
        }
        // The cases share one cache, so survivors have to go before the next case starts.
        cache.removeEnDuzi();
    }
}

TEST_F(AniMgrTest, SkillAtlasesAreSharedPerCodeAndFreedOnce) {
    AniMgr& cache = AniMgr::getInstance();
    const auto mine = cache.getDuziSkillAni("D0005");
    const auto theirs = cache.getDuziSkillAni("D0005");
    ASSERT_TRUE(mine);
    ASSERT_TRUE(theirs);
    // Each request gets its own skeleton over common data, so both sides can play the same skill
    // in different poses.
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(mine->skeleton().dataPtr(), theirs->skeleton().dataPtr());
    // Skill animations are handed out with mesh rendering off, unlike the battle effects further
    // down.
    EXPECT_FALSE(mine->renderMeshes());
    const auto atlas = cache.setAtlas(AniMgr::skillSet("D0005"));
    ASSERT_TRUE(atlas);
    cache.destroyDuziSkillAni({"D0005", "D0001"});  // a code without skills is skipped
    EXPECT_TRUE(atlas->disposed());
    // Releasing a freed set again, or passing an empty list, does nothing.
    cache.destroyDuziSkillAni({"D0005"});
    cache.destroyDuziSkillAni({});
    EXPECT_FALSE(cache.isSetLoaded(AniMgr::skillSet("D0005")));
    EXPECT_EQ(cache.getDuziSkillAni("D0001"), nullptr);
    // Battle effects: a new skeleton per request on one atlas.
    const auto hit1 = cache.getBattleAni("BattleEffHit");
    const auto hit2 = cache.getBattleAni("BattleEffHit");
    ASSERT_TRUE(hit1);
    EXPECT_NE(hit1, hit2);
    EXPECT_TRUE(hit1->renderMeshes());
    ASSERT_TRUE(cache.getBoxAni());
    ASSERT_TRUE(cache.getPowerShootAni("PowerShoot"));
    // The interface set goes only on request.
    const auto loading = cache.getInter("LoadingBg");
    cache.destroyInter();
    EXPECT_FALSE(cache.isSetLoaded(AniMgr::SET_UI));
    // The old animation is still held, so a different pointer shows that the set was read again.
    EXPECT_NE(cache.getInter("LoadingBg"), loading);
}

}  // namespace
