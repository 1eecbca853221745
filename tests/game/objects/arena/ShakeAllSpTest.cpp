/*
 * Checks the camera shake and zoom of ShakeAllSp one update at a time against hand-written tables
 * of offsets. A shake is started with shake() and moves on by one enterHandler() call per frame,
 * while an eased zoom moves only through ctlZoom(), so the tests drive the two separately. The
 * table gives the offsets expected for a kind, and run() plays that kind on a camera and returns
 * the offsets it saw for comparison. Speed factor and zoom stay set on the camera between runs, so
 * a test that changes them affects its own later runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/GameTestEnv.hpp"
#include "objects/arena/ShakeAllSp.hpp"

namespace {

using Offset = ShakeAllSp::Offset;
using Offsets = std::vector<Offset>;

// Both centre coordinates are whole numbers, which lets run() turn positions back into exact
// integer offsets.
constexpr double CX = 426;
constexpr double CY = 370;

// Spells out a held offset frame by frame: times({7, 0}, 4) is four entries of {7, 0}, one for
// each update.
Offsets times(Offset offset, int n) {
    return Offsets(static_cast<size_t>(n), offset);
}

Offsets join(std::vector<Offsets> parts) {
    Offsets all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Runs a shake to its end and writes down the camera's offset after every update, up to the
// update that puts it back on the centre (that one is not written down).
Offsets run(ShakeAllSp& camera, int kind, int limit = 200) {
    camera.shake(kind);
    Offsets seen;
    // The limit keeps a shake that never finishes from hanging the test. The longest table has 72
    // entries, so 200 leaves ample room.
    for (int i = 0; i < limit; ++i) {
        camera.enterHandler();
        // The end is read from the step and not from the position, because a running shake can sit
        // on the centre: the last entry of SHAKE_KILL is {0, 0} and still counts as a frame.
        if (camera.shakeStep() == -1) {
            EXPECT_EQ(camera.x(), CX);
            EXPECT_EQ(camera.y(), CY);
            EXPECT_EQ(camera.shakeKind(), 0);
            return seen;
        }
        seen.emplace_back(static_cast<int>(camera.x() - CX), static_cast<int>(camera.y() - CY));
    }
    ADD_FAILURE() << "the shake never ended";
    return seen;
}

struct ShakeCase {
    int kind;
    Offsets offsets;
};

// The tests below also index this list by kind, so each row must stay at the position equal to its
// kind. That is why 0 and 3 have rows although they move nothing: their shakes are over at the
// first update.
std::vector<ShakeCase> shakeCases() {
    return {
        {0, {}},
        {ShakeAllSp::SHAKE_RD,
         join({times({10, 0}, 2), times({-4, 4}, 2), times({3, -3}, 2), times({-3, 0}, 2), times({0, 3}, 2),
               times({1, -1}, 2), times({-1, 0}, 2)})},
        {ShakeAllSp::SHAKE_SUPER,
         join({times({0, -20}, 4), times({-4, 4}, 4), times({10, 0}, 4), times({-10, 10}, 4),
               times({10, -10}, 4), times({2, 2}, 4), times({-2, 0}, 4), times({2, -2}, 4), times({2, 2}, 4),
               times({-2, 0}, 4), times({0, -2}, 4), times({2, 2}, 4), times({-1, -1}, 4), times({-1, 1}, 4),
               times({2, 0}, 4), times({-2, 0}, 4), times({1, -1}, 4), times({0, 1}, 4)})},
        {3, {}},
        {ShakeAllSp::SHAKE_WALK, {{0, 4}, {0, 3}, {0, 2}, {0, 1}}},
        {ShakeAllSp::SHAKE_DT, {{0, 8}, {0, 5}, {0, 2}, {0, -2}, {0, -5}, {0, -4}, {0, -3}, {0, -2}}},
        {ShakeAllSp::SHAKE_DEF,
         join({times({7, 0}, 4), times({-5, 0}, 4), times({2, 0}, 4), times({-2, 0}, 4)})},
        {ShakeAllSp::SHAKE_POW,
         join({times({0, -3}, 4), times({0, 3}, 4), times({0, -3}, 4), times({0, 3}, 4), times({0, -2}, 4),
               times({0, 2}, 4), times({0, -2}, 4)})},
        {ShakeAllSp::SHAKE_SUB, join({times({-2, 0}, 2), times({-1, 0}, 2)})},
        {ShakeAllSp::SHAKE_KILL, join({times({36, -9}, 2),  times({-38, 39}, 2),
                                       times({-5, -8}, 2),  times({13, 13}, 2),
                                       times({-3, -19}, 2), times({-22, 32}, 2),
                                       times({3, -2}, 2),   times({5, 40}, 2),
                                       times({-5, 4}, 2),   times({4, 0}, 2),
                                       times({-3, -3}, 2),  times({0, 4}, 2),
                                       times({2, -2}, 2),   times({-3, 5}, 2),
                                       times({2, -2}, 2),   times({4, 0}, 2),
                                       times({-2, 2}, 2),   times({-2, -2}, 2),
                                       times({2, 2}, 2),    times({-2, 0}, 2),
                                       times({2, 0}, 2),    {{0, 0}}})},
    };
}

class ShakeAllSpTest : public GameTestEnv {
  protected:
    // GoogleTest builds a new fixture for each test, so no zoom, speed factor or half-played shake
    // carries over from one test to another.
    std::shared_ptr<ShakeAllSp> camera = std::make_shared<ShakeAllSp>(CX, CY);
};

TEST_F(ShakeAllSpTest, RestsOnItsCentreIdleAndUnzoomed) {
    EXPECT_EQ(camera->x(), CX);
    EXPECT_EQ(camera->y(), CY);
    EXPECT_EQ(camera->shakeStep(), -1);
    EXPECT_EQ(camera->shakeKind(), 0);
    EXPECT_EQ(camera->scaleX(), 1);
    camera->enterHandler();
    EXPECT_EQ(camera->x(), CX);
    EXPECT_EQ(camera->shakeStep(), -1);
}

// Every kind frame by frame: n frames away from the centre, back on it at update n + 1.
TEST_F(ShakeAllSpTest, EveryKindMovesByItsTableFrameByFrame) {
    for (const ShakeCase& c : shakeCases()) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(run(*camera, c.kind), c.offsets);
    }
    // 21 offsets held for two frames plus the closing {0, 0} make 43; the 18 offsets of
    // SHAKE_SUPER held for four frames make 72.
    EXPECT_EQ(shakeCases()[ShakeAllSp::SHAKE_KILL].offsets.size(), 43u);
    EXPECT_EQ(shakeCases()[ShakeAllSp::SHAKE_SUPER].offsets.size(), 72u);
}

// A factor of 2 or more takes every other step; slow motion (0.2) takes every step.
TEST_F(ShakeAllSpTest, TheSpeedFactorSkipsStepsOnlyFromTwo) {
    const Offsets kill = shakeCases()[ShakeAllSp::SHAKE_KILL].offsets;
    Offsets everyOther;
    // Takes indices 0, 2, ... 42, which is 22 entries: one frame from each held pair and the
    // closing {0, 0}.
    for (size_t i = 0; i < kill.size(); i += 2) everyOther.push_back(kill[i]);
    struct Case {
        double speed;
        Offsets expected;
    };
    // 3 skips no more than 2 does, and 1.99 still skips nothing, which pins the threshold at
    // exactly 2.
    for (const Case& c : {Case{2, everyOther}, Case{3, everyOther}, Case{1.99, kill}, Case{0.2, kill}}) {
        SCOPED_TRACE(c.speed);
        camera->setSpeedMul(c.speed);
        EXPECT_EQ(run(*camera, ShakeAllSp::SHAKE_KILL), c.expected);
    }
    EXPECT_EQ(everyOther.size(), 22u);
}

TEST_F(ShakeAllSpTest, ANewShakeRestartsAtOnceEvenWhenShorter) {
    camera->shake(ShakeAllSp::SHAKE_KILL);
    // Ten updates leave SHAKE_KILL with 33 of its 43 frames to go, so leftovers would show up in
    // the four frames of SHAKE_WALK.
    for (int i = 0; i < 10; ++i) camera->enterHandler();
    EXPECT_EQ(run(*camera, ShakeAllSp::SHAKE_WALK), shakeCases()[ShakeAllSp::SHAKE_WALK].offsets);
}

// Offsets are screen pixels: a zoomed camera shakes by the same amounts.
TEST_F(ShakeAllSpTest, OffsetsAreNotScaledByTheZoom) {
    // If the zoom scaled the offsets, the first one, {0, 8}, would come out as {0, 12}.
    camera->setZoom(1.5);
    EXPECT_EQ(run(*camera, ShakeAllSp::SHAKE_DT), shakeCases()[ShakeAllSp::SHAKE_DT].offsets);
}

TEST_F(ShakeAllSpTest, ZoomStepsByThreeHundredthsAndLandsExactlyOnTheClampedTarget) {
    camera->setZoom(ShakeAllSp::DEFAULT_ZOOM);
    EXPECT_EQ(camera->scaleX(), 1.2);
    // With true as second argument only the target changes, here clamped from 1.6 to 1.5; the
    // scale waits for ctlZoom(). Without it the scale changes at once.
    camera->setZoom(1.6, true);
    EXPECT_EQ(camera->zoomTarget(), 1.5);
    EXPECT_EQ(camera->scaleX(), 1.2);
    for (int frame = 1; frame <= 10; ++frame) {
        SCOPED_TRACE(frame);
        camera->ctlZoom();
        if (frame < 10) {
            // The distance of 0.3 takes ten steps of 0.03. Repeated adding gathers rounding error,
            // so the steps on the way are compared with a tolerance and only the landing must be
            // exact.
            EXPECT_NEAR(camera->scaleX(), 1.2 + 0.03 * frame, 1e-9);
            EXPECT_LT(camera->scaleX(), 1.5);
        }
        EXPECT_EQ(camera->scaleY(), camera->scaleX());
    }
    EXPECT_EQ(camera->scaleX(), 1.5);
    // Further calls after the landing must not overshoot the target or drift from it.
    for (int i = 0; i < 5; ++i) camera->ctlZoom();
    EXPECT_EQ(camera->scaleX(), 1.5);

    // Back to the default in ten frames, exactly.
    camera->setZoom(ShakeAllSp::DEFAULT_ZOOM, true);
    for (int i = 0; i < 9; ++i) camera->ctlZoom();
    EXPECT_GT(camera->scaleX(), 1.2);
    camera->ctlZoom();
    EXPECT_EQ(camera->scaleX(), 1.2);

    // Below the range, at once.
    camera->setZoom(0.5);
    EXPECT_EQ(camera->scaleX(), 1.0);
    EXPECT_EQ(camera->scaleY(), 1.0);
    camera->setZoom(2.0);
    EXPECT_EQ(camera->scaleX(), 1.5);
}

// The zoom never looks at the speed factor.
TEST_F(ShakeAllSpTest, SlowMotionKeepsTheZoomAtFullPace) {
    camera->setSpeedMul(0.2);
    camera->setZoom(1.2);
    camera->setZoom(1.5, true);
    // Steps scaled by 0.2 would be 0.006 each and reach only 1.26 after ten calls.
    for (int i = 0; i < 10; ++i) camera->ctlZoom();
    EXPECT_EQ(camera->scaleX(), 1.5);
}

}  // namespace
