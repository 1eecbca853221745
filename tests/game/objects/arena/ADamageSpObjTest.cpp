#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/HudTestEnv.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/ADamageSpObj.hpp"
#include "objects/arena/AllSp.hpp"
#include "platform/random/Random.hpp"

namespace {

class ADamageSpObjTest : public HudTestEnv {
  protected:
    void SetUp() override {
        HudTestEnv::SetUp();
        stageBattle(false);
    }
    ADamageSpObj& layer() { return *arena().damageSpObj(); }
    /// The entry shown last.
    ADamageObj& newest() { return *layer().vMoveQ().back(); }
};

// What an entry shows: enemy number, own number, critical number, critical caption, miss caption.
std::vector<bool> looks(const ADamageObj& e) {
    return {e.nNumObj()->visible(), e.dNumObj()->visible(), e.cNumObj()->visible(), e.cTxt()->visible(),
            e.mTxt()->visible()};
}

TEST_F(ADamageSpObjTest, PoolOfTwentyMadeUpFrontNoneTouchable) {
    EXPECT_EQ(layer().vObjQ().size(), 20U);
    EXPECT_TRUE(layer().vMoveQ().empty());
    EXPECT_EQ(layer().numChildren(), 20);
    EXPECT_FALSE(layer().touchable());
    // The layer lies over the fighters, in the battle world.
    EXPECT_GT(arena().objSp()->getChildIndex(&layer()), arena().objSp()->getChildIndex(arena().duziSp()));
}

TEST_F(ADamageSpObjTest, LooksByKindAndAReusedEntryShowsOnlyItsNewLook) {
    struct Case {
        std::string kind;
        std::vector<bool> look;
        int num;  // on the number shown; -1 none
    };
    const std::vector<Case> cases = {
        {"EN", {true, false, false, false, false}, 123},
        {"MY", {false, true, false, false, false}, 45},
        {"CR", {false, false, true, true, false}, 6789},
        {"MS", {false, false, false, false, true}, -1},
    };
    ADamageObj entry;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        entry.init(c.kind, c.num);
        EXPECT_EQ(looks(entry), c.look);
        EXPECT_DOUBLE_EQ(entry.an(), 2);
        EXPECT_DOUBLE_EQ(entry.alpha(), 1);
        if (c.kind == "EN") {
            EXPECT_EQ(entry.nNumObj()->num(), c.num);
        }
        if (c.kind == "MY") {
            EXPECT_EQ(entry.dNumObj()->num(), c.num);
        }
        if (c.kind == "CR") {
            EXPECT_EQ(entry.cNumObj()->num(), c.num);
        }
    }
    // "MY" then "MS" on the same entry: the miss caption alone.
    entry.init("MY", 9);
    entry.init("MS");
    EXPECT_EQ(looks(entry), (std::vector<bool>{false, false, false, false, true}));
    // Any other kind keeps the look it had.
    entry.setAn(0.5);
    entry.init("??", 7);
    EXPECT_EQ(looks(entry), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_DOUBLE_EQ(entry.an(), 2);
}

// A critical number stands 20 px higher; each one rises 60 px in 0.3 s, overshooting first.
TEST_F(ADamageSpObjTest, PlacementAndRise) {
    for (const std::string kind : {"EN", "CR"}) {
        SCOPED_TRACE(kind);
        layer().show(kind, 100, 200, 50);
        ADamageObj& e = newest();
        const double placed = kind == "CR" ? 180 : 200;
        EXPECT_DOUBLE_EQ(e.x(), 100);
        EXPECT_DOUBLE_EQ(e.y(), placed);
        EXPECT_EQ(layer().getChildIndex(&e), layer().numChildren() - 1);
        double highest = e.y();
        for (int f = 0; f < 17; ++f) {
            step(1.0 / 60);
            highest = std::min(highest, e.y());
        }
        EXPECT_LT(highest, placed - 60);
        step(1.0 / 60);
        EXPECT_DOUBLE_EQ(e.y(), placed - 60);
    }
}

// Opaque for 33 updates, fading for the next 33, free again at the 67th.
TEST_F(ADamageSpObjTest, LifeInBattleFrames) {
    layer().show("MY", 0, 0, 10);
    ADamageObjPtr entry = layer().vMoveQ().back();
    for (int update = 1; update <= 67; ++update) {
        layer().enterHandler();
        SCOPED_TRACE(update);
        if (update <= 33) {
            EXPECT_DOUBLE_EQ(entry->alpha(), 1);
        } else if (update <= 66) {
            EXPECT_LT(entry->alpha(), 1);
            EXPECT_GT(entry->alpha(), 0);
            EXPECT_EQ(layer().vMoveQ().size(), 1U);
        } else {
            EXPECT_TRUE(layer().vMoveQ().empty());
            EXPECT_EQ(layer().vObjQ().back(), entry);
            EXPECT_EQ(entry->parent(), &layer());
        }
    }
}

// Numbers fade on ordinary frames and while a dinopower shot plays, not in a super pause.
TEST_F(ADamageSpObjTest, FadeFollowsTheBattlePhases) {
    arena().startArena();
    layer().show("EN", 0, 0, 10);
    ADamageObj& e = newest();
    battleFrame();
    EXPECT_DOUBLE_EQ(e.an(), 2 - 0.03);
    arena().showSuperEffect(true, false);
    battleFrame(10);
    EXPECT_DOUBLE_EQ(e.an(), 2 - 0.03);
}

// While the player's dinopower shot plays the numbers fade on, and the bars stand still.
TEST_F(ADamageSpObjTest, NumbersFadeDuringADinopowerShotTheBarsWait) {
    arena().startArena();
    while (state().getDuziPowerLevel(true) == 0) state().incDuziPower(true, 1);
    state().useMySkill(ArenaMgr::SKILL_DASH, 100);
    bot().skillBtn(ArenaMgr::SKILL_DASH)->setMask(1);
    arena().useDuziPower();
    ASSERT_TRUE(arena().readyDuziPowerFlag());
    battleFrame(35);
    ASSERT_TRUE(arena().usedDuziPowerFlag());
    layer().show("CR", 0, 0, 10);
    ADamageObj& e = newest();
    const double mask = bot().skillBtn(ArenaMgr::SKILL_DASH)->mk()->scaleY();
    battleFrame(5);
    EXPECT_NEAR(e.an(), 2 - 5 * 0.03, 1e-9);
    EXPECT_DOUBLE_EQ(bot().skillBtn(ArenaMgr::SKILL_DASH)->mk()->scaleY(), mask);
    EXPECT_EQ(state().vMyDuziT()[ArenaMgr::SKILL_DASH], 100);
}

TEST_F(ADamageSpObjTest, TheTwentyFirstNumberOnScreenIsNotShown) {
    for (int i = 0; i < 20; ++i) layer().show("EN", i, 0, i);
    EXPECT_TRUE(layer().vObjQ().empty());
    layer().show("EN", 99, 0, 99);
    EXPECT_EQ(layer().vMoveQ().size(), 20U);
    for (const auto& e : layer().vMoveQ()) EXPECT_NE(e->x(), 99);
    // A freed entry goes to the back of the queue; the front one is taken first.
    for (int i = 0; i < 67; ++i) layer().enterHandler();
    EXPECT_EQ(layer().vObjQ().size(), 20U);
    ADamageObjPtr first = layer().vObjQ().front();
    layer().show("MY", 1, 2, 3);
    EXPECT_EQ(layer().vMoveQ().back(), first);
}

// A real blow on each side: the kind follows the side and the hit, and the place is the
// fighter's head scattered by two draws of the cosmetic stream.
TEST_F(ADamageSpObjTest, RealHitsShowTheirKindOverTheFighterScatteredByTheCosmeticStream) {
    struct Case {
        bool onMine;
        std::string kind;
        std::string shownKind;
        double r;
        double s;
    };
    const std::vector<Case> cases = {{false, "N", "EN", 0.25, 0.5},
                                     {true, "N", "MY", 0.0, 0.9},
                                     {false, "CR", "CR", 0.75, 0.1},
                                     {true, "CR", "CR", 0.5, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownKind + (c.onMine ? " mine" : " enemy"));
        DuziAni& victim = c.onMine ? me() : foe();
        platform::Random::cosmetic().script({c.r, c.s});
        ASSERT_TRUE(victim.damageAttack(c.kind, 100, list("hit"), 0));
        EXPECT_EQ(platform::Random::cosmetic().scriptedLeft(), 0U);
        ADamageObj& e = newest();
        const double y = victim.y() - 110 + 30 * c.s - (c.shownKind == "CR" ? 20 : 0);
        EXPECT_DOUBLE_EQ(e.x(), victim.x() - 50 + 100 * c.r);
        EXPECT_DOUBLE_EQ(e.y(), y);
        const std::vector<bool> look = looks(e);
        EXPECT_EQ(look[0], c.shownKind == "EN");
        EXPECT_EQ(look[1], c.shownKind == "MY");
        EXPECT_EQ(look[2], c.shownKind == "CR");
    }
}

TEST_F(ADamageSpObjTest, LeavingTheScreenFreesEveryEntryMidRise) {
    layer().show("CR", 10, 10, 10);
    std::weak_ptr<ADamageObj> entry = layer().vMoveQ().back();
    step(0.1);
    arena().disposeTemporarily();
    step(0.5);
    EXPECT_TRUE(entry.expired());
    EXPECT_EQ(arena().damageSpObj(), nullptr);
}

}  // namespace
