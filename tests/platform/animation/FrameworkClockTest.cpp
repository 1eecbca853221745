/*
 * Runs tweens and delayed calls on the clock that a headless Framework owns, checking that
 * advanceFrame is what moves them. The fixture builds the framework after the base set-up and
 * drops it before the base tear-down. While it lives, Juggler::defaultJuggler() is its juggler, so
 * calls that name no clock land there. Times are counted in sixtieths of a second.
 */
#include <memory>

#include "ClockFixture.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/display/Quad.hpp"
#include "platform/events/Event.hpp"

namespace platform::testing {

namespace {
class FrameworkClock : public ClockTest {
  protected:
    void SetUp() override {
        ClockTest::SetUp();
        fw = std::make_unique<Framework>(std::make_unique<HeadlessBackend>(800, 480), 800, 480);
    }
    void TearDown() override {
        fw.reset();
        ClockTest::TearDown();
    }
    std::unique_ptr<Framework> fw;
};
}  // namespace

TEST_F(FrameworkClock, TheFrameworksClockIsTheDefault) {
    EXPECT_EQ(&Juggler::defaultJuggler(), &fw->juggler());
    auto q = std::make_shared<Quad>(10, 10);
    Tween::to(q, 0.5, {{"x", 100.0}});
    for (int i = 0; i < 30; ++i) fw->advanceFrame();
    EXPECT_EQ(q->x(), 100);
    EXPECT_EQ(fw->juggler().frameCount(), 30);
}

TEST_F(FrameworkClock, ACallMadeInAFramesHandlersFiresWholeFramesLater) {
    // Scheduled in frame 3's enter-frame handler, 0.1 s fires in frame 9.
    auto listener = std::make_shared<Quad>(1, 1);
    fw->stage().addChild(listener);
    std::int64_t firedIn = -1;
    listener->addEventListener(Event::ENTER_FRAME, listener.get(), [&](Event&) {
        // The frame that makes the call is not counted: 0.1 s is 6 frames, so 3 + 6 = 9.
        if (fw->frameCount() == 3) Tween::delayedCall(0.1, [&] { firedIn = fw->frameCount(); });
    });
    for (int i = 0; i < 20; ++i) fw->advanceFrame();
    EXPECT_EQ(firedIn, 9);

    // Scheduled by the clock itself during frame 12 (a completion chaining the next step): frame 18.
    firedIn = -1;
    Tween::delayedCall(0, [&] {
        std::int64_t madeIn = fw->frameCount();
        // madeIn is captured by value because it is a local of the outer callback, gone by the
        // time this one runs.
        Tween::delayedCall(0.1, [&, madeIn] { firedIn = fw->frameCount() - madeIn; });
    });
    for (int i = 0; i < 20; ++i) fw->advanceFrame();
    EXPECT_EQ(firedIn, 6);
}

TEST_F(FrameworkClock, AStoppedFrameworkStopsTheClock) {
    int fired = 0;
    Tween::delayedCall(0.1, [&] { ++fired; });
    for (int i = 0; i < 3; ++i) fw->advanceFrame();
    fw->stop();
    // Stopped frames use up none of the delay. Three of its 6 frames have passed, so after start()
    // two more must not fire it and the third must.
    for (int i = 0; i < 100; ++i) fw->advanceFrame();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(fw->juggler().frameCount(), 3);
    fw->start();
    for (int i = 0; i < 2; ++i) fw->advanceFrame();
    EXPECT_EQ(fired, 0);
    fw->advanceFrame();
    EXPECT_EQ(fired, 1);
}

TEST_F(FrameworkClock, HeadlessFramesAreCheap) {
    // Thousands of frames run in a blink when nothing is drawn.
    auto q = std::make_shared<Quad>(1, 1);
    fw->stage().addChild(q);
    Tween::to(q, 100.0, {{"x", 100.0}});
    for (int i = 0; i < 5000; ++i) fw->advanceFrame();
    EXPECT_EQ(fw->frameCount(), 5000);
    // 100 s is 6000 frames, so 5000 frames are 5/6 of the run, shaped by the ease used when none
    // is given.
    EXPECT_NEAR(q->x(), 100 * Ease::DEFAULT(5000.0 / 6000), 1e-9);
}

TEST_F(FrameworkClock, ClosingTheFrameworkCancelsTweensOfTheStageAndRestoresTheProcessClock) {
    auto q = std::make_shared<Quad>(1, 1);
    fw->stage().addChild(q);
    int calls = 0;
    Tween::to(q, 1.0, {{"x", 100.0}}, {.onComplete = [&] { ++calls; }});
    // The test still holds q, so the tween ends because the framework goes, not because its target
    // was freed.
    fw.reset();
    EXPECT_EQ(Tween::pendingCount(), 0);
    EXPECT_EQ(Juggler::defaultJuggler().numObjects(), 0);
    Juggler::defaultJuggler().advanceFrames(100);
    EXPECT_EQ(calls, 0);
}

}  // namespace platform::testing
