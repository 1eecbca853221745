// The display tree's dispose observers are process-wide state: the one reset drops whatever a
// run left listening, and the animation clocks and the tween index listen again after it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/base/GlobalState.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Sprite.hpp"

namespace {

using platform::DisplayObject;
using platform::GlobalState;

// A display object on the animation clock.
class Ticker : public platform::Sprite, public platform::IAnimatable {
  public:
    void advanceTime(double) override { ++ticks; }
    int ticks = 0;
};

TEST(DisposeObserverResetTest, TheResetDropsALeftObserverAndTheClocksStillHearDisposes) {
    GlobalState::resetAll();
    int heard = 0;
    DisplayObject::addDisposeObserver([&heard](DisplayObject*) { ++heard; });  // never removed
    platform::Juggler ownClock;

    GlobalState::resetAll();

    auto ticker = std::make_shared<Ticker>();
    auto& clock = platform::Juggler::defaultJuggler();
    clock.add(ticker);
    ownClock.add(ticker);
    platform::Tween::delayedCall(
        1, [] {}, ticker.get());
    platform::Tween::to(ticker.get(), 1, {{"alpha", 0.0}});
    ASSERT_EQ(platform::Tween::pendingCount(), 2);

    ticker->dispose();
    EXPECT_EQ(heard, 0) << "the observer left from before the reset is gone";
    EXPECT_FALSE(clock.contains(ticker.get()));
    EXPECT_FALSE(ownClock.contains(ticker.get())) << "a clock that lived through the reset";
    EXPECT_EQ(platform::Tween::pendingCount(), 0);
    GlobalState::resetAll();
}

}  // namespace
