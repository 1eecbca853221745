/*
 * Ends tweens and delayed calls early in different ways and checks that they leave the clock
 * without calling back. They can be cancelled by target, by single property, by owner, by
 * disposing or freeing an object, from inside a handler, or through the clock itself. Each test
 * then runs the clock on past the time at which the cancelled work was due, since a leftover would
 * only show by then. A cancelled tween reports isComplete() as true, although its onComplete has
 * not run.
 */
#include <memory>

#include "ClockFixture.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"

namespace platform::testing {

using TweenCancel = ClockTest;

TEST_F(TweenCancel, KillTweensOfStopsTweensAndDelayedCallsWithoutCallingBack) {
    auto q = std::make_shared<Quad>(10, 10);
    int calls = 0;
    Tween::to(q, 1.0, {{"x", 100.0}}, {.onComplete = [&] { ++calls; }});
    Tween::to(q, 1.0, {{"y", 100.0}}, {.delay = 0.5, .onComplete = [&] { ++calls; }});
    Tween::delayedCall(
        0.2, [&] { ++calls; }, q.get());
    // After 10 frames the three are in different states: x is moving, y waits until frame 30, and
    // the call is due at frame 12.
    step(10);
    double x = q->x();
    EXPECT_TRUE(Tween::isTweening(q));
    Tween::killTweensOf(q);
    EXPECT_FALSE(Tween::isTweening(q));
    EXPECT_EQ(Tween::pendingCount(), 0);
    EXPECT_EQ(clock().numObjects(), 0);
    step(120);
    EXPECT_EQ(q->x(), x);
    EXPECT_EQ(q->y(), 0);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenCancel, KillingSomePropertiesKeepsTheRest) {
    auto count = std::make_shared<Quad>(10, 10);
    Tween::to(count, 0.5, {{"scale", 1.0}, {"alpha", 0.0}}, {.ease = Ease::linear});
    count->setScale(1.2);
    step(5);
    // The tween itself lives on with alpha alone; 25 of its 30 frames are left and the 30 steps
    // below cover them.
    Tween::killTweensOf(count, {"scale"});
    double scale = count->scale();
    step(30);
    EXPECT_EQ(count->scale(), scale);
    EXPECT_EQ(count->alpha(), 0);
}

TEST_F(TweenCancel, AnOwnerCancelsEverythingItScheduled) {
    // A screen schedules tweens of its children and its own delayed steps, then leaves.
    struct Screen {
        int steps = 0;
    } screen;
    auto star = std::make_shared<Quad>(10, 10), burst = std::make_shared<Quad>(10, 10);
    auto other = std::make_shared<Quad>(10, 10);
    Tween::to(star, 0.2, {{"scale", 3.0}}, {.delay = 0.9, .owner = &screen});
    Tween::to(burst, 0.3, {{"scale", 9.6}}, {.ease = Ease::backOut, .delay = 3.6, .owner = &screen});
    Tween::delayedCall(
        3.3, [&] { ++screen.steps; }, &screen);
    Tween::delayedCall(
        0.5, &screen, [](Screen* s, int n) { s->steps += n; }, &screen, 5);
    Tween::to(other, 0.5, {{"x", 10.0}});
    step(10);
    Tween::killOwnedBy(&screen);
    // Only the tween of other, made without an owner, is left.
    EXPECT_EQ(Tween::pendingCount(), 1);
    // 300 frames are 5 s, longer than the last cancelled item, which would have ended at 3.6 + 0.3
    // = 3.9 s.
    step(300);
    EXPECT_EQ(screen.steps, 0);
    EXPECT_EQ(star->scale(), 1);
    EXPECT_EQ(burst->scale(), 1);
    EXPECT_EQ(other->x(), 10);
    EXPECT_EQ(Tween::pendingCount(), 0);
}

TEST_F(TweenCancel, DelayedCallWithArguments) {
    std::vector<std::string> opened;
    struct Box {
        std::vector<std::string>* log;
        void open(const std::string& id, int count) { log->push_back(id + ":" + std::to_string(count)); }
    } box{&opened};
    // The string is a temporary that is gone after this statement, so the call has to keep its own
    // copy for the 30 frames until it fires.
    Tween::delayedCall(0.5, &box, &Box::open, &box, std::string("buy_eqp_confirm"), 2);
    step(30);
    EXPECT_EQ(opened, std::vector<std::string>{"buy_eqp_confirm:2"});
}

TEST_F(TweenCancel, DisposingAnObjectCancelsWhatTargetsItAndWhatItScheduled) {
    auto popup = std::make_shared<Sprite>();
    auto child = std::make_shared<Quad>(10, 10);
    popup->addChild(child);
    int calls = 0;
    Tween::to(child, 0.3, {{"alpha", 0.0}}, {.onComplete = [&] { ++calls; }});
    Tween::to(popup, 0.3, {{"y", 40.0}}, {.onComplete = [&] { ++calls; }});
    Tween::delayedCall(
        0.15, [&] { ++calls; }, popup.get());
    step(3);
    // Disposing the popup also reaches its child's tween and the call it owns. Both objects are
    // still referenced here, so this is not the effect of freeing them.
    popup->dispose();
    EXPECT_EQ(Tween::pendingCount(), 0);
    step(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenCancel, AFreedTargetOrOwnerIsNeverTouched) {
    int calls = 0;
    {
        auto q = std::make_shared<Quad>(10, 10);
        // Passing q does not keep it alive: if the tween held a reference, it would run to its end
        // and raise calls.
        Tween::to(q, 0.5, {{"x", 100.0}}, {.onComplete = [&] { ++calls; }});
        auto owner = std::make_shared<Sprite>();
        Tween::delayedCall(
            0.5, [&] { ++calls; }, owner.get());
        step(3);
    }
    // Both freed without dispose; the sanitizer build would catch a touch.
    step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tween::pendingCount(), 0);
    EXPECT_EQ(clock().numObjects(), 0);
}

TEST_F(TweenCancel, AStartHandlerThatFreesTheTargetEndsTheTween) {
    // The handler lets go of the last reference: the tween must not draw its first frame
    // into the freed object nor report progress on it.
    for (double seconds : {0.5, 0.0}) {
        // With 0.5 s the end lies many frames away; with 0 s the start, first update and
        // completion would fall in the same frame, so the tween has to look at its target again
        // right after onStart.
        auto q = std::make_shared<Quad>(10, 10);
        std::weak_ptr<Quad> watch = q;
        int updates = 0, completes = 0;
        auto tween = Tween::to(q, seconds, {{"x", 100.0}},
                               {.onComplete = [&] { ++completes; },
                                .onUpdate = [&] { ++updates; },
                                .onStart = [&] { q.reset(); }});
        step(40);
        // Shows that q.reset() in the handler really dropped the last reference, so the tween
        // holds none.
        EXPECT_TRUE(watch.expired());
        EXPECT_TRUE(tween->isComplete()) << seconds;
        EXPECT_EQ(updates, 0) << seconds;
        EXPECT_EQ(completes, 0) << seconds;
        EXPECT_EQ(Tween::pendingCount(), 0);
    }
}

TEST_F(TweenCancel, AHandlerMayKillItsOwnTweenAndStartANewOne) {
    auto q = std::make_shared<Quad>(10, 10);
    int updates = 0;
    // Declared ahead of the call because the handler captures it by reference to kill it.
    TweenPtr first;
    first = Tween::to(q, 1.0, {{"x", 100.0}}, {.onUpdate = [&] {
                          if (++updates == 5) {
                              first->kill();
                              Tween::to(q, 0.1, {{"x", -5.0}});
                          }
                      }});
    step(30);
    // The fifth update was the last: the killed tween does nothing in the 25 frames that follow,
    // while the new one needs 6 of them to reach -5.
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(q->x(), -5);
    EXPECT_TRUE(first->isComplete());
}

TEST_F(TweenCancel, PurgingTheClockCancelsItsTweens) {
    auto q = std::make_shared<Quad>(10, 10);
    auto tween = Tween::to(q, 1.0, {{"x", 100.0}});
    Juggler local;
    auto there = Tween::to(q, 1.0, {{"y", 100.0}}, {.juggler = &local});
    // Only the default clock is purged. The tween on local carries on, and local has to be
    // advanced directly because step() does not drive it.
    Juggler::resetDefault();
    EXPECT_TRUE(tween->isComplete());
    EXPECT_FALSE(there->isComplete());
    local.advanceFrames(60);
    EXPECT_EQ(q->y(), 100);
    EXPECT_TRUE(there->isComplete());
    // A clock destroyed with tweens on it lets them go.
    TweenPtr orphan;
    {
        Juggler shortLived;
        orphan = Tween::delayedCall(
            1.0, [] {}, nullptr, &shortLived);
    }
    EXPECT_TRUE(orphan->isComplete());
    // Its clock no longer exists, so killing the ended tween again must not reach for it.
    orphan->kill();
    EXPECT_EQ(Tween::pendingCount(), 0);
}

}  // namespace platform::testing
