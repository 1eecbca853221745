/*
 * These tests pin down which events and completions an animation state sends, in what order, and
 * what happens when a handler changes the state while it is being told. The fixture's two
 * listeners write what they receive to a log, then pass it on to an optional hook that a test can
 * set. A test starts an animation on track 0, moves time on by frames or in one step, and compares
 * the joined log. The two tests at the end build tiny skeletons of their own to try animations of
 * zero length.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "SkeletonFixture.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"
#include "platform/skeleton/SkeletonJsonWriter.hpp"

using namespace platform;

namespace {

using skeletontest::kFrame;

// A stream's default format rounds to six significant digits and drops trailing zeros, so times
// compare as short text such as "0.2" or "1" even if the last bits differ.
std::string format(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

/// A hero skeleton with a log of what its animation state sends: "name@time" for events,
/// "complete:N" for completions.
class HeroState : public ::testing::Test {
  protected:
    void SetUp() override {
        skeletontest::MuteLog mute;
        data = skeletontest::heroData(skeletontest::heroAtlas(false));
        ASSERT_NE(data, nullptr);
        hero = std::make_shared<SkeletonAnimation>(data);
        // The id is kept so that a test can take this logging listener off again.
        eventListener = hero->state().onEvent.add([this](int track, const SkeletonEvent& e) {
            EXPECT_EQ(track, 0);
            // The entry is written before the hook runs. A hook that replaces the animation may
            // cause nested events, and these must come after the event that triggered them.
            log.push_back(e.name() + "@" + format(e.time));
            if (onEvent) onEvent(e);
        });
        hero->state().onComplete.add([this](int track, int loops) {
            EXPECT_EQ(track, 0);
            // The number is the count of loops finished since the animation was set, so a one-shot
            // gives "complete:1".
            log.push_back("complete:" + std::to_string(loops));
            if (onComplete) onComplete(loops);
        });
    }
    // Small steps take the same path as a running game; many tests use one long advance instead,
    // to have several events fall due in one call.
    void frames(int count) {
        for (int i = 0; i < count; ++i) hero->advanceTime(kFrame);
    }
    std::string joined() const {
        std::string out;
        for (const auto& l : log) out += (out.empty() ? "" : " ") + l;
        return out;
    }

    SkeletonDataPtr data;
    SkeletonAnimationPtr hero;
    std::vector<std::string> log;
    int eventListener = 0;
    std::function<void(const SkeletonEvent&)> onEvent;
    std::function<void(int)> onComplete;
};

TEST_F(HeroState, LoopingEventsAcrossLoopBoundariesFrameByFrame) {
    hero->state().setAnimationByName(0, "walk", true);
    frames(144);  // 2.4 s
    // The walk lasts one second, so 2.4 s cover two full loops and the start of a third. At a
    // boundary the order is the event on the last moment, then the completion, then the next
    // loop's event at 0.
    EXPECT_EQ(joined(), "step@0 step@0.5 sound@1 complete:1 step@0 step@0.5 sound@1 complete:2 step@0");
    EXPECT_NEAR(hero->state().getCurrent()->animationTime(), 0.4, 1e-9);
}

TEST_F(HeroState, AdvanceAtOnceDeliversTheWholeSpanDuringTheCall) {
    hero->state().setAnimationByName(0, "walk", true);
    hero->advance(2.3);
    EXPECT_EQ(joined(), "step@0 step@0.5 sound@1 complete:1 step@0 step@0.5 sound@1 complete:2 step@0");
    // The pose is that of 0.3 s into the third loop.
    EXPECT_NEAR(hero->skeleton().findBone("body")->rotation, 90 + 12, 1e-9);
    log.clear();
    // This goes from 2.3 s to 2.5 s, which is 0.5 s into the third loop. An event lying exactly on
    // the end of a step is sent in that step.
    hero->advance(0.2);
    EXPECT_EQ(joined(), "step@0.5");
}

TEST_F(HeroState, EventValuesComeFromTheKeyOrTheEventDefaults) {
    // The events are copied because they are looked at after the advance has returned.
    std::vector<SkeletonEvent> seen;
    onEvent = [&](const SkeletonEvent& e) { seen.push_back(e); };
    hero->state().setAnimationByName(0, "attack", false);
    hero->advance(1);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].name(), "hit_1/1");
    EXPECT_EQ(seen[0].intValue, 1);
    EXPECT_EQ(seen[3].name(), "sound");
    EXPECT_EQ(seen[3].stringValue, "bang");
    EXPECT_DOUBLE_EQ(seen[3].floatValue, 0.5);
}

TEST_F(HeroState, OneShotCompletesOnceAndHoldsItsLastPose) {
    hero->state().setAnimationByName(0, "attack", false);
    frames(90);
    EXPECT_EQ(joined(), "hit_1/1@0.2 hit_1/2@0.3 hit_2/2@0.6 sound@0.6 complete:1");
    EXPECT_TRUE(hero->state().getCurrent()->isComplete());
    EXPECT_NEAR(hero->skeleton().findBone("head")->rotation, 0, 1e-9);
    EXPECT_NEAR(hero->skeleton().findBone("hip")->x, 100, 1e-9);
    // Another second sends nothing more. The finished one-shot stays on the track as the current
    // animation instead of being cleared.
    frames(60);
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(hero->state().currentAnimationName(), "attack");
}

TEST_F(HeroState, CompletionPerLoop) {
    std::vector<int> loops;
    onComplete = [&](int n) { loops.push_back(n); };
    hero->state().setAnimationByName(0, "idle", true);  // 2 s long
    // Seven seconds of a two-second loop pass its end at 2, 4 and 6 s.
    frames(7 * 60);
    EXPECT_EQ(loops, (std::vector<int>{1, 2, 3}));
    // A single step over several loops reports each of them.
    loops.clear();
    // The step runs from 7 s to 11.5 s, past the ends at 8 and 10 s. The count carries on at 4
    // because the animation was not set anew.
    hero->advance(4.5);
    EXPECT_EQ(loops, (std::vector<int>{4, 5}));
}

TEST_F(HeroState, SettingAnAnimationReplacesTheCurrentOneAtOnce) {
    hero->state().setAnimationByName(0, "walk", true);
    frames(20);
    auto entry = hero->state().setAnimationByName(0, "attack", false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(hero->state().currentAnimationName(), "attack");
    EXPECT_EQ(entry->trackTime(), 0);
    // The walk's own "step@0" is cleared away so that only what follows the replacement is
    // compared.
    log.clear();
    frames(15);  // 0.25 s: only the attack's own events
    EXPECT_EQ(joined(), "hit_1/1@0.2");
}

TEST_F(HeroState, StartTimeIntoTheAnimation) {
    auto entry = hero->state().setAnimationByName(0, "walk", true);
    entry->setTrackTime(0.5);
    hero->advance(0.1);
    // The skipped first half sent nothing; the event on the starting moment is sent.
    EXPECT_EQ(joined(), "step@0.5");
    EXPECT_NEAR(entry->animationTime(), 0.6, 1e-9);
}

TEST_F(HeroState, UnknownNamesAndOtherTracksChangeNothing) {
    skeletontest::MuteLog mute;
    hero->state().setAnimationByName(0, "walk", true);
    EXPECT_EQ(hero->state().setAnimationByName(0, "duzi_fly_01", true), nullptr);
    EXPECT_EQ(hero->state().setAnimationByName(1, "attack", true), nullptr);
    EXPECT_EQ(hero->state().currentAnimationName(), "walk");
    EXPECT_EQ(hero->state().getCurrent(1), nullptr);
    // Each of the two refused calls, the unknown name and the track other than 0, logs one message
    // and leaves the walk playing.
    EXPECT_EQ(mute.lines.size(), 2u);
    hero->state().clearTrack(0);
    EXPECT_EQ(hero->state().currentAnimationName(), "");
    frames(5);  // nothing playing is fine
    EXPECT_TRUE(log.empty());
}

// The battle's rule: a fighter can be hit inside its own attack event. The event handler sets
// a new animation, resets the pose and advances it; the new animation's events arrive during
// that call, and what the old animation still had queued is dropped.
TEST_F(HeroState, EventHandlerThatReplacesTheAnimationDropsTheRestOfTheOld) {
    onEvent = [this](const SkeletonEvent& e) {
        // Without this check the walk's own event, sent from inside the advance below, would set
        // the walk again and nest further.
        if (e.name() != "hit_1/1") return;
        hero->state().setAnimationByName(0, "walk", false);
        // The outer advance has already applied the attack's pose, so it is wiped before the walk
        // poses the skeleton.
        hero->skeleton().setToSetupPose();
        hero->advance(0.1);
    };
    hero->state().setAnimationByName(0, "attack", false);
    hero->advance(1.0);  // collects all four attack events and the completion at once
    // "step@0" comes from the nested advance. The attack's other three events and its completion
    // were already collected, yet none of them is sent.
    EXPECT_EQ(joined(), "hit_1/1@0.2 step@0");
    EXPECT_EQ(hero->state().currentAnimationName(), "walk");
    // The track time holds only the nested 0.1 s; nothing of the outer one-second step is added to
    // the new animation.
    EXPECT_NEAR(hero->state().getCurrent()->trackTime(), 0.1, 1e-12);
    // The pose is the walk's, taken after the attack's had been applied.
    EXPECT_NEAR(hero->skeleton().findBone("head")->rotation, -90, 1e-9);
    log.clear();
    // Half a second more takes the walk from 0.1 s to 0.6 s, past its event at 0.5 s.
    frames(30);
    EXPECT_EQ(joined(), "step@0.5");
}

TEST_F(HeroState, ReplacingWithTheSameAnimationAlsoDropsTheRest) {
    int hits = 0;
    onEvent = [&](const SkeletonEvent& e) {
        // Only the first "hit_1/2" restarts the attack, so the second advance can run to its end.
        // As the new animation has the same name as the old, a comparison of names could not tell
        // that the queued events are out of date.
        if (e.name() == "hit_1/2" && ++hits == 1) hero->state().setAnimationByName(0, "attack", false);
    };
    hero->state().setAnimationByName(0, "attack", false);
    hero->advance(1.0);
    // The restarted attack has not been advanced yet, so nothing follows until the next call,
    // which plays it from 0.
    EXPECT_EQ(joined(), "hit_1/1@0.2 hit_1/2@0.3");
    log.clear();
    hero->advance(1.0);
    EXPECT_EQ(joined(), "hit_1/1@0.2 hit_1/2@0.3 hit_2/2@0.6 sound@0.6 complete:1");
}

TEST_F(HeroState, CompletionHandlerThatStartsTheNextAnimation) {
    // As the actor does: a finished one-shot goes back to its idle, which is advanced at once.
    onComplete = [this](int) {
        EXPECT_EQ(hero->state().currentAnimationName(), "attack");  // still the finished one while told
        hero->state().setAnimationByName(0, "idle", true);
        // This advance runs inside the completion callback, so the idle's "blink@0" is logged
        // straight after "complete:1". The frames that follow must not send it a second time.
        hero->advance(0.1);
    };
    hero->state().setAnimationByName(0, "attack", false);
    frames(70);
    EXPECT_EQ(joined(), "hit_1/1@0.2 hit_1/2@0.3 hit_2/2@0.6 sound@0.6 complete:1 blink@0");
    EXPECT_EQ(hero->state().currentAnimationName(), "idle");
}

TEST_F(HeroState, CompletionHandlerThatReplaysTheSameOneShot) {
    int completions = 0;
    onComplete = [&](int) {
        // The first two completions start another run and the third does not, so the chain ends by
        // itself.
        if (++completions < 3) {
            hero->state().setAnimationByName(0, "attack", false);
            hero->advance(0.25);
        }
    };
    hero->state().setAnimationByName(0, "attack", false);
    // Four seconds are plenty: the attack takes at most one second, and both replays start 0.25 s
    // in, which makes 2.5 s at most for three runs.
    frames(60 * 4);
    EXPECT_EQ(completions, 3);
}

TEST_F(HeroState, HandlerThatDisposesOrDropsTheSkeleton) {
    onEvent = [this](const SkeletonEvent&) {
        hero->dispose();
        hero.reset();  // the last outside reference goes while the skeleton is still advancing
    };
    hero->state().setAnimationByName(0, "attack", false);
    SkeletonAnimation* raw = hero.get();
    // The handler drops the fixture's reference in the middle of this call, so the skeleton has to
    // keep itself alive until advance returns. The raw pointer is not used after that.
    raw->advance(1.0);
    EXPECT_EQ(hero, nullptr);
    EXPECT_EQ(joined(), "hit_1/1@0.2");
}

TEST_F(HeroState, ListenersRemovedWhileToldAreNotCalled) {
    int second = 0;
    int secondId = 0;
    // The handler captures the id by reference because the second listener is added only on the
    // next line. By the time an event comes, the id is set, and the second listener is removed
    // before its turn.
    hero->state().onEvent.add([&](int, const SkeletonEvent&) { hero->state().onEvent.remove(secondId); });
    secondId = hero->state().onEvent.add([&](int, const SkeletonEvent&) { ++second; });
    hero->state().onEvent.remove(eventListener);
    hero->state().setAnimationByName(0, "attack", false);
    hero->advance(1.0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(joined(), "complete:1");  // only the completion listener is left of the logging ones
    // What remains is the listener that did the removing.
    EXPECT_EQ(hero->state().onEvent.size(), 1u);
}

TEST_F(HeroState, ClearingTheTrackInAHandlerStopsTheRest) {
    onEvent = [this](const SkeletonEvent&) { hero->state().clearTracks(); };
    hero->state().setAnimationByName(0, "attack", false);
    hero->advance(1.0);
    // Clearing the tracks drops the completion too, not just the remaining events.
    EXPECT_EQ(joined(), "hit_1/1@0.2");
}

TEST(AnimationState, HandlersThatNeverStopNestingAreCutOff) {
    skeletontest::MuteLog mute;
    SkeletonJsonWriter writer;
    writer.addBone({.name = "root"});
    writer.addEvent({.name = "ping"});
    // With a single key at 0 the animation has no length, so it is complete as soon as it is
    // advanced, even by 0.
    writer.animation("blink").event(0, "ping");
    // No atlas is needed, as this skeleton has a bone and an event but nothing to draw.
    SkeletonJson json(nullptr);
    auto data = json.readSkeletonData(writer.toString());
    ASSERT_NE(data, nullptr);
    auto blink = std::make_shared<SkeletonAnimation>(data);
    int calls = 0;
    // A zero-length one-shot restarted from its own completion would recurse for ever.
    blink->state().onComplete.add([&](int, int) {
        ++calls;
        blink->state().setAnimationByName(0, "blink", false);
        blink->advance(0);
    });
    blink->state().setAnimationByName(0, "blink", false);
    blink->advance(kFrame);
    // The nesting stops after 32 completions, and the cut-off logs one message rather than one for
    // each level.
    EXPECT_EQ(calls, 32);
    EXPECT_EQ(mute.lines.size(), 1u);
}

TEST(AnimationState, ALoopWithoutLengthNeverCompletes) {
    SkeletonJsonWriter writer;
    writer.addBone({.name = "root"});
    writer.addEvent({.name = "ping"});
    writer.animation("still").event(0, "ping");
    SkeletonJson json(nullptr);
    auto data = json.readSkeletonData(writer.toString());
    ASSERT_NE(data, nullptr);
    SkeletonAnimation still(data);
    int events = 0, completions = 0;
    still.state().onEvent.add([&](int, const SkeletonEvent&) { ++events; });
    still.state().onComplete.add([&](int, int) { ++completions; });
    still.state().setAnimationByName(0, "still", true);
    for (int i = 0; i < 10; ++i) still.advanceTime(kFrame);
    // Ten frames pass, but a loop of zero length has no end to cross, so the event at 0 is sent
    // once and no completion follows.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(completions, 0);
}

}  // namespace
