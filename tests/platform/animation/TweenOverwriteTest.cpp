/*
 * Checks what happens when several tweens meet on one target. A new tween takes a property over
 * from a running one at the moment it starts, after any delay, and goes on from the current value.
 * The older tween keeps the properties it has left, and it calls back at its end only if any
 * remain. The last two tests cover repeated runs and tweens that are given their start value.
 */
#include <memory>

#include "ClockFixture.hpp"
#include "platform/display/Quad.hpp"

namespace platform::testing {

using TweenOverwrite = ClockTest;

TEST_F(TweenOverwrite, ANewTweenOfAPropertyContinuesFromTheCurrentValue) {
    // A life bar's trailing bar: a new call while the slide runs replaces it.
    auto bar = std::make_shared<Quad>(10, 10);
    bool firstEnded = false;
    Tween::to(bar, 1.0, {{"x", 100.0}}, {.ease = Ease::linear, .onComplete = [&] { firstEnded = true; }});
    step(30);
    ASSERT_DOUBLE_EQ(bar->x(), 50);
    Tween::to(bar, 0.5, {{"x", 0.0}}, {.ease = Ease::linear});
    step();
    // The old tween still moves first in this frame (to 31/60 of the way); the new one starts
    // there and heads for 0 over 30 frames: no jump back to the old start.
    double startedAt = 100.0 * 31 / 60;
    // The old tween brings x to 51.67, then the new one takes its first thirtieth off, leaving
    // about 49.94.
    EXPECT_NEAR(bar->x(), startedAt * (1 - 1.0 / 30), 1e-9);
    step(29);
    EXPECT_EQ(bar->x(), 0);
    step(60);
    EXPECT_EQ(bar->x(), 0);
    EXPECT_FALSE(firstEnded);  // taken over entirely, it ends without calling back
    EXPECT_EQ(Tween::pendingCount(), 0);
}

TEST_F(TweenOverwrite, OnlyTheOverlappingPropertiesAreTakenOver) {
    auto q = std::make_shared<Quad>(10, 10);
    bool firstEnded = false;
    Tween::to(q, 1.0, {{"x", 100.0}, {"alpha", 0.0}},
              {.ease = Ease::linear, .onComplete = [&] { firstEnded = true; }});
    step(30);
    Tween::to(q, 0.25, {{"x", -10.0}}, {.ease = Ease::linear});
    step(30);
    EXPECT_EQ(q->x(), -10);
    EXPECT_DOUBLE_EQ(q->alpha(), 0.0);
    // The first tween lost x but still had alpha to finish, so it ends normally and calls back.
    EXPECT_TRUE(firstEnded);
}

TEST_F(TweenOverwrite, ADelayedTweenTakesOverOnlyWhenItStarts) {
    auto q = std::make_shared<Quad>(10, 10);
    Tween::to(q, 1.0, {{"y", 60.0}}, {.ease = Ease::linear});
    Tween::to(q, 0.5, {{"y", 0.0}}, {.ease = Ease::linear, .delay = 0.5});
    step(30);
    EXPECT_DOUBLE_EQ(q->y(), 30);  // the first still runs during the delay
    step(30);
    // Both tweens reach their end at frame 60. The first would have put y at 60, so 0 shows that
    // it was taken over.
    EXPECT_EQ(q->y(), 0);
}

TEST_F(TweenOverwrite, ScaleOverlapsBothAxes) {
    auto q = std::make_shared<Quad>(10, 10);
    Tween::to(q, 1.0, {{"scaleX", 3.0}, {"scaleY", 3.0}}, {.ease = Ease::linear});
    step(10);
    // scale counts as both scaleX and scaleY, so the first tween has nothing left. The 60 steps
    // run past its planned end, where it would have set 3.
    Tween::to(q, 0.1, {{"scale", 1.0}}, {.ease = Ease::linear});
    step(60);
    EXPECT_EQ(q->scaleX(), 1.0);
    EXPECT_EQ(q->scaleY(), 1.0);
}

TEST_F(TweenOverwrite, OtherTargetsAndOverwriteOffAreLeftAlone) {
    auto a = std::make_shared<Quad>(10, 10), b = std::make_shared<Quad>(10, 10);
    Tween::to(a, 0.5, {{"x", 100.0}}, {.ease = Ease::linear});
    Tween::to(b, 0.5, {{"x", 40.0}}, {.ease = Ease::linear});
    auto additive = std::make_shared<Quad>(10, 10);
    int ended = 0;
    Tween::to(additive, 0.5, {{"y", 30.0}}, {.ease = Ease::linear, .onComplete = [&] { ++ended; }});
    step();
    Tween::to(additive, 0.5, {{"x", 30.0}},
              {.ease = Ease::linear, .onComplete = [&] { ++ended; }, .overwrite = false});
    step(40);
    EXPECT_EQ(a->x(), 100);
    EXPECT_EQ(b->x(), 40);
    // Neither tween of additive was cut short: the y tween and the x tween with overwrite off each
    // call back.
    EXPECT_EQ(ended, 2);
}

TEST_F(TweenOverwrite, RepeatAndYoyo) {
    auto q = std::make_shared<Quad>(10, 10);
    int ended = 0;
    Tween::to(q, 0.5, {{"x", 30.0}},
              {.ease = Ease::linear, .onComplete = [&] { ++ended; }, .repeat = 1, .yoyo = true});
    step(30);
    EXPECT_EQ(q->x(), 30);
    step(15);
    EXPECT_DOUBLE_EQ(q->x(), 15);
    step(15);
    EXPECT_EQ(q->x(), 0);
    EXPECT_EQ(ended, 1);

    // For ever, with a pause between runs, until killed.
    auto pulse = std::make_shared<Quad>(10, 10);
    // One cycle is 6 frames of fading and 6 of pause. Frame 11 is still in the pause; frame 15 is
    // 3 frames into the second fade, which starts again from 1 and so stands at 0.5.
    Tween::to(pulse, 0.1, {{"alpha", 0.0}}, {.ease = Ease::linear, .repeat = -1, .repeatDelay = 0.1});
    step(6);
    EXPECT_EQ(pulse->alpha(), 0);
    step(5);
    EXPECT_EQ(pulse->alpha(), 0);  // the pause
    step(4);
    EXPECT_DOUBLE_EQ(pulse->alpha(), 0.5);
    step(6000);
    EXPECT_TRUE(Tween::isTweening(pulse));
    Tween::killTweensOf(pulse);
    EXPECT_EQ(Tween::pendingCount(), 0);
}

TEST_F(TweenOverwrite, FromAndFromToShowTheirStartAtOnce) {
    auto q = std::make_shared<Quad>(10, 10);
    q->setY(240);
    // The given values are the start, and the values q has now, y 240 and alpha 1, become the
    // goal. The start is applied at once, even though the tween waits 18 frames before moving.
    Tween::from(q, 0.3, {{"y", 550.0}, {"alpha", 0.0}}, {.ease = Ease::linear, .delay = 0.3});
    EXPECT_EQ(q->y(), 550);
    EXPECT_EQ(q->alpha(), 0);
    step(18 + 18);
    EXPECT_EQ(q->y(), 240);
    EXPECT_EQ(q->alpha(), 1);

    auto r = std::make_shared<Quad>(10, 10);
    Tween::fromTo(r, 0.2, {{"scale", 0.5}}, {{"scale", 1.0}}, {.ease = Ease::circOut});
    // Read before any step, so the start value cannot have come from the clock.
    EXPECT_EQ(r->scale(), 0.5);
    step(12);
    EXPECT_EQ(r->scale(), 1.0);
}

}  // namespace platform::testing
