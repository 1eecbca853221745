/*
 * Checks on which whole frame delayed calls and tweens take effect, driving the fixture's clock by
 * hand instead of waiting for real time. A test schedules work through Tween, then advances by
 * frames with step or by seconds with advanceTime, and looks at what the callbacks recorded. The
 * callbacks write to locals by reference, so those locals must live until the last step has run.
 */
#include <memory>
#include <vector>

#include "ClockFixture.hpp"
#include "platform/display/Quad.hpp"

namespace platform::testing {

namespace {
struct TimingCase {
    double seconds;
    int frame;
};
// Whole frames of 1/60 s: a time fires on the first frame at or after it.
const TimingCase kTimingTable[] = {
    {0.1, 6}, {0.2, 12}, {0.3, 18}, {0.5, 30}, {1.1, 66}, {1.4, 84},
};
}  // namespace

using TweenTiming = ClockTest;

TEST_F(TweenTiming, DelayedCallsFireOnTheFirstFrameAfterTheirTime) {
    for (const TimingCase& c : kTimingTable) {
        SCOPED_TRACE(c.seconds);
        // Each row expects frames counted from zero although the row before has already stepped
        // the clock, so the count has to start again here.
        Juggler::resetDefault();
        int firedOn = -1;
        Tween::delayedCall(c.seconds, [&] { firedOn = int(clock().frameCount()); });
        step(200);
        EXPECT_EQ(firedOn, c.frame);
    }
}

TEST_F(TweenTiming, TweensEndOnTheSameFramesAndReachTheirValueExactly) {
    for (const TimingCase& c : kTimingTable) {
        SCOPED_TRACE(c.seconds);
        Juggler::resetDefault();
        auto quad = std::make_shared<Quad>(10, 10);
        int endedOn = -1;
        Tween::to(quad, c.seconds, {{"x", 100.0}},
                  {.ease = Ease::linear, .onComplete = [&] { endedOn = int(clock().frameCount()); }});
        // Stops one frame short of the end: for 0.1 s that is frame 5, where x is still below 100
        // and onComplete has not run. The next step must land on exactly 100, so the check allows
        // no tolerance.
        step(c.frame - 1);
        EXPECT_LT(quad->x(), 100.0);
        EXPECT_EQ(endedOn, -1);
        step();
        EXPECT_EQ(quad->x(), 100.0);
        EXPECT_EQ(endedOn, c.frame);
    }
}

TEST_F(TweenTiming, ADelayedTweenStartsAndEndsOnWholeFrames) {
    auto quad = std::make_shared<Quad>(10, 10);
    std::vector<int> events;
    Tween::to(quad, 0.3, {{"y", 60.0}},
              {.ease = Ease::linear,
               .delay = 0.2,
               .onComplete = [&] { events.push_back(int(clock().frameCount())); },
               .onStart = [&] { events.push_back(int(clock().frameCount())); }});
    step(12);
    EXPECT_EQ(quad->y(), 0.0);
    // The tween runs from frame 12 to frame 30, so 9 of its 18 frames give half of 60.
    step(9);
    EXPECT_DOUBLE_EQ(quad->y(), 30.0);
    step(9);
    EXPECT_EQ(events, (std::vector<int>{12, 30}));
    EXPECT_EQ(quad->y(), 60.0);
}

TEST_F(TweenTiming, ChainedDelayedCallsAddUpInWholeFrames) {
    // A banner's steps at 0.2 s, then 1.0 s later, then 0.5 s later: frames 12, 72, 102.
    std::vector<int> fired;
    // Each inner delay counts from the frame its outer callback runs on: 12 + 60 = 72, then 72 +
    // 30 = 102.
    Tween::delayedCall(0.2, [&] {
        fired.push_back(int(clock().frameCount()));
        Tween::delayedCall(1.0, [&] {
            fired.push_back(int(clock().frameCount()));
            Tween::delayedCall(0.5, [&] { fired.push_back(int(clock().frameCount())); });
        });
    });
    step(200);
    EXPECT_EQ(fired, (std::vector<int>{12, 72, 102}));
}

TEST_F(TweenTiming, OneLongStepCountsTheSameFramesAsManyShortOnes) {
    int fired = 0;
    Tween::delayedCall(0.5, [&] { ++fired; });
    // 0.49 s is 29.4 frames, so frame 30 is not reached; the remaining 0.01 s adds 0.6 of a frame
    // and completes it.
    clock().advanceTime(0.49);
    EXPECT_EQ(fired, 0);
    clock().advanceTime(0.5 - 0.49);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clock().frameCount(), 30);
}

TEST_F(TweenTiming, HalfFramesAreCarriedOver) {
    int fired = 0;
    Tween::delayedCall(1.0 / 60, [&] { ++fired; });
    clock().advanceTime(0.5 / 60);
    EXPECT_EQ(fired, 0);
    clock().advanceTime(0.5 / 60);
    EXPECT_EQ(fired, 1);
}

TEST_F(TweenTiming, ThousandsOfFramesStayOnTheFrameGrid) {
    // A repeating half-second cycle: every cycle ends on a multiple of 30, never drifting.
    auto quad = std::make_shared<Quad>(10, 10);
    std::vector<int> cycleEnds;
    std::function<void()> again;
    // The lambda refers to the variable that holds it, so that variable is declared first and must
    // outlive the stepping. 200 cycles of 30 frames fill the 6000 steps exactly.
    again = [&] {
        cycleEnds.push_back(int(clock().frameCount()));
        if (cycleEnds.size() < 200) Tween::delayedCall(0.5, again);
    };
    Tween::delayedCall(0.5, again);
    step(6000);
    ASSERT_EQ(cycleEnds.size(), 200u);
    for (size_t i = 0; i < cycleEnds.size(); ++i) EXPECT_EQ(cycleEnds[i], int(30 * (i + 1)));
}

TEST_F(TweenTiming, AZeroTimeTweenSetsAtOnceAndAZeroDelayCallWaitsOneFrame) {
    auto quad = std::make_shared<Quad>(10, 10);
    bool tweenDone = false, callDone = false;
    // A zero-length tween sets its value and completes inside the call to Tween::to, before any
    // step.
    Tween::to(quad, 0, {{"alpha", 0.25}}, {.onComplete = [&] { tweenDone = true; }});
    EXPECT_EQ(quad->alpha(), 0.25);
    EXPECT_TRUE(tweenDone);
    Tween::delayedCall(0, [&] { callDone = true; });
    EXPECT_FALSE(callDone);
    step();
    EXPECT_TRUE(callDone);
}

}  // namespace platform::testing
