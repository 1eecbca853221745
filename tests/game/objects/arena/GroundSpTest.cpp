#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/objects/ani/DuziAniTestEnv.hpp"
#include "objects/arena/GroundSp.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/animation/TweenManager.hpp"

namespace {

class GroundSpTest : public DuziAniTestEnv {
  protected:
    void SetUp() override {
        DuziAniTestEnv::SetUp();
        makeGame();
        ground = std::make_shared<GroundSp>();
        ankylo = actor("D0004");
        tyrano = actor("D0001");
        enAnkylo = AniMgr::getInstance().getEnDuzi("D0004");
        enTricera = AniMgr::getInstance().getEnDuzi("D0002");
    }
    void TearDown() override {
        ground->destroy();
        DuziAniTestEnv::TearDown();
    }

    static void frames(int n) { platform::Juggler::defaultJuggler().advanceFrames(n); }
    // What the layer has scheduled: fades of its marks and calls it owns (the root keeps its own).
    int pendingOfMine() const {
        int n = static_cast<int>(platform::TweenManager::instance().ownedBy(ground.get()).size());
        for (const auto& mark : ground->vWheelMark()) n += platform::Tween::isTweening(mark);
        return n;
    }

    std::shared_ptr<GroundSp> ground;
    std::shared_ptr<DuziAni> ankylo, tyrano, enAnkylo, enTricera;
};

TEST_F(GroundSpTest, OnlyABattleWithAnAnkylosaurusBuildsTheRing) {
    ground->init(tyrano, enTricera);
    EXPECT_FALSE(ground->hasRing());
    // Without a ring a mark does nothing.
    ground->show(GroundSp::WHEEL_MARK, 10, 0);
    EXPECT_EQ(ground->numChildren(), 0);
    EXPECT_EQ(ground->wheelMarkIdx(), 0);
    EXPECT_EQ(pendingOfMine(), 0);

    // A later battle of the same visit with one (on either side) builds it then.
    ground->init(tyrano, enAnkylo);
    ASSERT_TRUE(ground->hasRing());
    ASSERT_EQ(ground->vWheelMark().size(), 15u);
    for (const auto& mark : ground->vWheelMark()) {
        EXPECT_EQ(mark->alpha(), 0);
        EXPECT_EQ(mark->pivotX(), mark->imageWidth() / 2);
        EXPECT_EQ(mark->pivotY(), mark->imageHeight() / 2);
        EXPECT_EQ(mark->parent(), nullptr);
    }
    const auto first = ground->vWheelMark()[0];
    ground->init(ankylo, enTricera);
    EXPECT_EQ(ground->vWheelMark()[0], first);
    EXPECT_EQ(warnings().size(), 0u);
}

TEST_F(GroundSpTest, AMarkLiesWhereTheFighterIsMirroredByItsFacingAndFadesAfterASecond) {
    ground->init(ankylo, enAnkylo);
    ground->show("somethingElse", 1, 1);
    EXPECT_EQ(ground->numChildren(), 0);

    ground->show(GroundSp::WHEEL_MARK, -120, 0, 1);
    ground->show(GroundSp::WHEEL_MARK, 140, 0, -1);
    const auto& mine = ground->vWheelMark()[0];
    const auto& theirs = ground->vWheelMark()[1];
    EXPECT_EQ(ground->numChildren(), 2);
    EXPECT_EQ(ground->getChildIndex(theirs.get()), 1);
    EXPECT_EQ(mine->x(), -120);
    EXPECT_EQ(mine->scaleX(), 1);
    EXPECT_EQ(theirs->x(), 140);
    EXPECT_EQ(theirs->scaleX(), -1);
    EXPECT_EQ(mine->getBounds(ground.get()).width, theirs->getBounds(ground.get()).width);
    EXPECT_EQ(ground->wheelMarkIdx(), 2);

    // Held for 60 frames, faded over the next 18.
    frames(60);
    EXPECT_EQ(mine->alpha(), 1);
    frames(9);
    EXPECT_GT(mine->alpha(), 0);
    EXPECT_LT(mine->alpha(), 1);
    frames(9);
    EXPECT_EQ(mine->alpha(), 0);
    EXPECT_EQ(theirs->alpha(), 0);
    // Faded marks stay on the layer until their slot is used again.
    EXPECT_EQ(ground->numChildren(), 2);
    EXPECT_EQ(pendingOfMine(), 0);
}

// The sixteenth mark takes slot 0 again: the first mark jumps to the new place, on top, and
// the fade the slot still waited for is dropped, so the new mark keeps its full second.
TEST_F(GroundSpTest, AReusedSlotJumpsAndIsNotFadedEarly) {
    ground->init(ankylo, tyrano);
    for (int i = 0; i < 15; ++i) ground->show(GroundSp::WHEEL_MARK, i * 10.0, 0);
    EXPECT_EQ(ground->wheelMarkIdx(), 0);
    EXPECT_EQ(ground->numChildren(), 15);
    frames(50);
    ground->show(GroundSp::WHEEL_MARK, 777, 3);
    const auto& reused = ground->vWheelMark()[0];
    EXPECT_EQ(ground->wheelMarkIdx(), 1);
    EXPECT_EQ(ground->numChildren(), 15);
    EXPECT_EQ(ground->getChildIndex(reused.get()), 14);
    EXPECT_EQ(reused->x(), 777);
    EXPECT_EQ(reused->y(), 3);
    // Frame 78 would have ended the old fade; the new mark is still whole.
    frames(28);
    EXPECT_EQ(reused->alpha(), 1);
    EXPECT_EQ(ground->vWheelMark()[1]->alpha(), 0);
    frames(50 + 9);
    EXPECT_LT(reused->alpha(), 1);
    frames(9);
    EXPECT_EQ(reused->alpha(), 0);
}

TEST_F(GroundSpTest, ABattleStartRestartsTheRingAtItsFirstSlot) {
    ground->init(ankylo, tyrano);
    for (int i = 0; i < 4; ++i) ground->show(GroundSp::WHEEL_MARK, 0, 0);
    ground->init(ankylo, tyrano);
    EXPECT_EQ(ground->wheelMarkIdx(), 0);
    // A battle without an Ankylosaurus keeps the ring and its slot.
    ground->show(GroundSp::WHEEL_MARK, 0, 0);
    ground->init(tyrano, enTricera);
    EXPECT_TRUE(ground->hasRing());
    EXPECT_EQ(ground->wheelMarkIdx(), 1);
}

TEST_F(GroundSpTest, DestroyingMidFadeFreesTheRingAndLeavesNothingScheduled) {
    ground->init(ankylo, tyrano);
    for (int i = 0; i < 6; ++i) {
        ground->show(GroundSp::WHEEL_MARK, i, 0);
        frames(20);
    }
    EXPECT_GT(pendingOfMine(), 0);
    const auto marks = ground->vWheelMark();
    const int before = platform::Tween::pendingCount();
    ground->destroy();
    EXPECT_EQ(pendingOfMine(), 0);
    // Exactly the marks' fades went: the last three were still pending.
    EXPECT_EQ(platform::Tween::pendingCount(), before - 3);
    for (const auto& mark : marks) EXPECT_FALSE(platform::Tween::isTweening(mark));
    const auto& kept = marks[5];
    EXPECT_FALSE(ground->hasRing());
    EXPECT_EQ(ground->numChildren(), 0);
    frames(120);
    EXPECT_EQ(kept->alpha(), 1);
    ground->show(GroundSp::WHEEL_MARK, 0, 0);
    EXPECT_EQ(ground->numChildren(), 0);
}

}  // namespace
