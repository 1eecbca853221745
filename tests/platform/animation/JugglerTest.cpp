/*
 * Checks how a Juggler advances its objects frame by frame and how it copes when they change its
 * list in the middle of a frame. Probes write their ids to a shared log, so the order of the
 * entries shows who ran in which frame. Removal takes effect at once, while an object added during
 * a frame first runs in the next one. The later tests cover purging, nested clocks, disposed clips
 * and the default clock.
 */
#include <functional>
#include <memory>
#include <vector>

#include "ClockFixture.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/textures/Texture.hpp"

namespace platform::testing {

namespace {
// Records its frames and runs an action on a chosen frame.
class Probe : public IAnimatable {
  public:
    explicit Probe(std::vector<int>* log, int id) : mLog(log), mId(id) {}
    void advanceTime(double seconds) override {
        // Counting and logging come before the action, so onFrame sees 1 on the first frame, and a
        // probe that removes itself is still logged for that frame.
        ++frames;
        passed += seconds;
        if (mLog) mLog->push_back(mId);
        if (onFrame) onFrame(frames);
    }
    int frames = 0;
    double passed = 0;
    std::function<void(int)> onFrame;

  private:
    // Not owned and may be null, in which case nothing is logged.
    std::vector<int>* mLog;
    int mId;
};
}  // namespace

TEST(Juggler, AddingTwiceKeepsOneEntry) {
    Juggler juggler;
    auto probe = std::make_shared<Probe>(nullptr, 0);
    juggler.add(probe);
    juggler.add(probe);
    EXPECT_EQ(juggler.numObjects(), 1);
    juggler.advanceTime(1.0 / 60);
    // A second entry would give 2 frames and 2/60 s.
    EXPECT_EQ(probe->frames, 1);
    EXPECT_DOUBLE_EQ(probe->passed, 1.0 / 60);
}

TEST(Juggler, AdvancesFrameByFrame) {
    Juggler juggler;
    auto probe = std::make_shared<Probe>(nullptr, 0);
    juggler.add(probe);
    juggler.advanceTime(0.5);
    // Half a second is handed out as 30 separate steps, not as one call with 0.5.
    EXPECT_EQ(probe->frames, 30);
    EXPECT_EQ(juggler.frameCount(), 30);
}

TEST(Juggler, AnObjectMayRemoveItselfOrOthersWhileTheClockAdvances) {
    Juggler juggler;
    std::vector<int> log;
    auto a = std::make_shared<Probe>(&log, 1), b = std::make_shared<Probe>(&log, 2),
         c = std::make_shared<Probe>(&log, 3);
    // The shared pointers are emptied before the clock runs, so the handlers need raw pointers to
    // name the objects.
    Probe *pa = a.get(), *pb = b.get(), *pc = c.get();
    juggler.add(a);
    juggler.add(b);
    juggler.add(c);
    // On its second frame b removes itself and c, which comes later in the list; on its third
    // frame a removes itself. Only the clock holds them by then.
    b->onFrame = [&](int frame) {
        if (frame == 2) {
            // The clock holds the last reference to b here, so it has to keep b alive until this
            // handler has returned.
            juggler.remove(pb);
            juggler.remove(pc);
        }
    };
    a->onFrame = [&](int frame) {
        if (frame == 3) juggler.remove(pa);
    };
    a.reset();
    b.reset();
    c.reset();
    juggler.advanceFrames(4);
    // Frame 1 logs 1, 2, 3. In frame 2 c is already gone when its turn comes, leaving 1, 2. Frame
    // 3 logs only 1, and frame 4 nothing.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 1, 2, 1}));
    EXPECT_EQ(juggler.numObjects(), 0);
}

TEST(Juggler, AnObjectAddedWhileTheClockAdvancesWaitsForTheNextFrame) {
    Juggler juggler;
    std::vector<int> log;
    auto first = std::make_shared<Probe>(&log, 1);
    auto later = std::make_shared<Probe>(&log, 2);
    first->onFrame = [&](int frame) {
        if (frame == 1) juggler.add(later);
    };
    juggler.add(first);
    juggler.advanceFrames(2);
    // Frame 1 logs only 1, although later was added during it; frame 2 logs 1 and 2.
    EXPECT_EQ(log, (std::vector<int>{1, 1, 2}));
}

TEST(Juggler, RemovingAndAddingBackInOneFrame) {
    Juggler juggler;
    std::vector<int> log;
    auto a = std::make_shared<Probe>(&log, 1);
    a->onFrame = [&](int frame) {
        if (frame == 1) {
            juggler.remove(a.get());
            juggler.add(a);
        }
    };
    juggler.add(a);
    juggler.advanceFrames(3);
    // One advance per frame: the fresh entry neither runs a second time in frame 1 nor misses
    // frame 2.
    EXPECT_EQ(a->frames, 3);
    EXPECT_EQ(juggler.numObjects(), 1);
}

TEST(Juggler, PurgeDuringAdvanceStopsTheRestOfTheFrame) {
    Juggler juggler;
    std::vector<int> log;
    auto a = std::make_shared<Probe>(&log, 1), b = std::make_shared<Probe>(&log, 2);
    a->onFrame = [&](int) { juggler.purge(); };
    juggler.add(a);
    juggler.add(b);
    juggler.advanceFrames(3);
    // b stood behind a in the same frame and must not run after the purge.
    EXPECT_EQ(log, std::vector<int>{1});
    EXPECT_EQ(juggler.numObjects(), 0);
}

TEST(Juggler, AnObjectFreedByPurgeMayPutAnotherOnTheClock) {
    // Letting go of an object can run code that schedules something new on the same clock
    // (a cancelled call whose captures start a fade when they go); the purge must survive it.
    struct Leaver : IAnimatable {
        std::function<void()> onFreed;
        void advanceTime(double) override {}
        ~Leaver() override {
            if (onFreed) onFreed();
        }
    };
    Juggler juggler;
    auto late = std::make_shared<Probe>(nullptr, 9);
    {
        // The inner scope drops the test's reference, so the purge itself destroys the Leaver and
        // triggers the add from its destructor.
        auto a = std::make_shared<Leaver>();
        a->onFreed = [&] { juggler.add(late); };
        juggler.add(a);
        juggler.add(std::make_shared<Probe>(nullptr, 2));
    }
    juggler.purge();
    // What is added while the purge runs does not stay on the clock either. The test holds late,
    // so its count can still be read.
    EXPECT_EQ(juggler.numObjects(), 0);
    juggler.advanceFrames(2);
    EXPECT_EQ(late->frames, 0);
}

TEST(Juggler, ClocksNest) {
    Juggler outer;
    auto inner = std::make_shared<Juggler>();
    auto probe = std::make_shared<Probe>(nullptr, 0);
    inner->add(probe);
    outer.add(inner);
    outer.advanceFrames(10);
    EXPECT_EQ(probe->frames, 10);
}

TEST(Juggler, ADisposedClipLeavesTheClock) {
    Juggler juggler;
    auto clip = std::make_shared<MovieClip>(
        std::vector<TexturePtr>{Texture::sizeOnly(4, 4), Texture::sizeOnly(4, 4)});
    juggler.add(clip);
    EXPECT_TRUE(juggler.contains(clip.get()));
    // The test keeps its reference, so it is dispose() that takes the clip off the clock, not the
    // clip's destruction.
    clip->dispose();
    EXPECT_FALSE(juggler.contains(clip.get()));
}

TEST(Juggler, TheDefaultClockIsTheProcessClockWithoutAFramework) {
    // The default clock is shared by the whole process and these tests have no fixture, so this
    // one resets it before use and again afterwards.
    Juggler::resetDefault();
    auto probe = std::make_shared<Probe>(nullptr, 0);
    Juggler::defaultJuggler().add(probe);
    Juggler::defaultJuggler().advanceFrames(4);
    EXPECT_EQ(probe->frames, 4);
    Juggler::resetDefault();
    EXPECT_EQ(Juggler::defaultJuggler().numObjects(), 0);
    EXPECT_EQ(Juggler::defaultJuggler().frameCount(), 0);
}

}  // namespace platform::testing
