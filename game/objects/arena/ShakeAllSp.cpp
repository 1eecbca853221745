/*
 * Drives the shake and the zoom of the battle camera, one step per call. `shake` only selects a
 * table and rewinds it; `enterHandler` then places the sprite at the centre plus the current
 * offset until the table runs out. The zoom is separate: `setZoom` sets a target and `ctlZoom`
 * walks the scale toward it. The shake touches only the position and the zoom only the scale, so
 * both can run together.
 */
#include "objects/arena/ShakeAllSp.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// Far smaller than one zoom step of 0.03, so it absorbs rounding without ending an ease a step
// early.
constexpr double SHAKE_ZOOM_EPSILON = 1e-9;

// One run of a table: an offset held for that many frames.
struct ShakeRun {
    ShakeAllSp::Offset offset;
    int frames;
};

// Flattens the runs to one entry per frame: {{10, 0}, 2} becomes two entries of (10, 0). The step
// counter can then index the table directly.
std::vector<ShakeAllSp::Offset> expandShake(std::initializer_list<ShakeRun> runs) {
    std::vector<ShakeAllSp::Offset> steps;
    for (const ShakeRun& run : runs) steps.insert(steps.end(), static_cast<size_t>(run.frames), run.offset);
    return steps;
}

// Offsets from the centre in screen pixels, positive dy downwards; the zoom does not scale them.
const std::array<std::vector<ShakeAllSp::Offset>, ShakeAllSp::SHAKE_KIND_COUNT>& shakeTables() {
    // Built once, on the first call. The place in the array is the shake kind, so the empty
    // vectors at 0 and 3 must stay to keep the later kinds aligned.
    static const std::array<std::vector<ShakeAllSp::Offset>, ShakeAllSp::SHAKE_KIND_COUNT> all = {
        std::vector<ShakeAllSp::Offset>{},
        // SHAKE_RD
        expandShake({{{10, 0}, 2},
                     {{-4, 4}, 2},
                     {{3, -3}, 2},
                     {{-3, 0}, 2},
                     {{0, 3}, 2},
                     {{1, -1}, 2},
                     {{-1, 0}, 2}}),
        // SHAKE_SUPER
        expandShake({{{0, -20}, 4},
                     {{-4, 4}, 4},
                     {{10, 0}, 4},
                     {{-10, 10}, 4},
                     {{10, -10}, 4},
                     {{2, 2}, 4},
                     {{-2, 0}, 4},
                     {{2, -2}, 4},
                     {{2, 2}, 4},
                     {{-2, 0}, 4},
                     {{0, -2}, 4},
                     {{2, 2}, 4},
                     {{-1, -1}, 4},
                     {{-1, 1}, 4},
                     {{2, 0}, 4},
                     {{-2, 0}, 4},
                     {{1, -1}, 4},
                     {{0, 1}, 4}}),
        std::vector<ShakeAllSp::Offset>{},
        // SHAKE_WALK
        expandShake({{{0, 4}, 1}, {{0, 3}, 1}, {{0, 2}, 1}, {{0, 1}, 1}}),
        // SHAKE_DT
        expandShake({{{0, 8}, 1},
                     {{0, 5}, 1},
                     {{0, 2}, 1},
                     {{0, -2}, 1},
                     {{0, -5}, 1},
                     {{0, -4}, 1},
                     {{0, -3}, 1},
                     {{0, -2}, 1}}),
        // SHAKE_DEF
        expandShake({{{7, 0}, 4}, {{-5, 0}, 4}, {{2, 0}, 4}, {{-2, 0}, 4}}),
        // SHAKE_POW
        expandShake(
            {{{0, -3}, 4}, {{0, 3}, 4}, {{0, -3}, 4}, {{0, 3}, 4}, {{0, -2}, 4}, {{0, 2}, 4}, {{0, -2}, 4}}),
        // SHAKE_SUB
        expandShake({{{-2, 0}, 2}, {{-1, 0}, 2}}),
        // SHAKE_KILL
        expandShake({{{36, -9}, 2},  {{-38, 39}, 2}, {{-5, -8}, 2}, {{13, 13}, 2}, {{-3, -19}, 2},
                     {{-22, 32}, 2}, {{3, -2}, 2},   {{5, 40}, 2},  {{-5, 4}, 2},  {{4, 0}, 2},
                     {{-3, -3}, 2},  {{0, 4}, 2},    {{2, -2}, 2},  {{-3, 5}, 2},  {{2, -2}, 2},
                     {{4, 0}, 2},    {{-2, 2}, 2},   {{-2, -2}, 2}, {{2, 2}, 2},   {{-2, 0}, 2},
                     {{2, 0}, 2},    {{0, 0}, 1}}),
    };
    return all;
}

}  // namespace

ShakeAllSp::ShakeAllSp(double centerX, double centerY) : mCenterX(centerX), mCenterY(centerY) {
    setPosition(centerX, centerY);
}

const std::vector<ShakeAllSp::Offset>& ShakeAllSp::shakeTable(int kind) {
    // Static because a reference to it is returned.
    static const std::vector<Offset> none;
    if (kind < 0 || kind >= SHAKE_KIND_COUNT) return none;
    return shakeTables()[static_cast<size_t>(kind)];
}

// Nothing moves until the next `enterHandler`. An empty kind such as 0 therefore stops a running
// shake: that next call finds no entry and returns to the centre.
void ShakeAllSp::shake(int kind) {
    mShakeKind = kind;
    mShakeStep = 0;
}

void ShakeAllSp::enterHandler() {
    if (mShakeStep < 0) return;
    const auto& table = shakeTable(mShakeKind);
    // SHAKE_RD has 7 runs of 2 frames, so steps 0 to 13 show offsets and the fifteenth call at
    // normal speed restores the centre and goes idle.
    if (mShakeStep >= static_cast<int>(table.size())) {
        mShakeStep = -1;
        mShakeKind = 0;
        setPosition(mCenterX, mCenterY);
        return;
    }
    // Absolute positions, never summed, so a shake always ends exactly on the centre.
    const Offset& offset = table[static_cast<size_t>(mShakeStep)];
    setPosition(mCenterX + offset.first, mCenterY + offset.second);
    // From a factor of 2 every other entry is skipped: SHAKE_RD still shows each of its offsets
    // once, while SHAKE_WALK shows only 4 and 2. Factors below 2, such as 1.5, count as normal
    // speed.
    mShakeStep += mSpeedMul >= 2 ? 2 : 1;
}

void ShakeAllSp::ctlZoom() {
    const double scale = scaleX();
    double next = scale;
    if (scale < mZoomTarget)
        next = scale + ZOOM_STEP;
    else if (scale > mZoomTarget)
        next = scale - ZOOM_STEP;
    else
        return;
    // Steps of 0.03 summed in binary miss 1.5 by a hair; a step that lands within that hair
    // has reached the target, so 1.2 to 1.5 takes ten frames, not eleven.
    const bool reached = scale < mZoomTarget ? next >= mZoomTarget - SHAKE_ZOOM_EPSILON
                                             : next <= mZoomTarget + SHAKE_ZOOM_EPSILON;
    // Taking the target itself also cuts off an overshoot: from 1.0 to 1.2 the sixth step gives
    // 1.18, and the seventh would give 1.21 but lands on 1.2. The equality test above can then end
    // the easing instead of swinging around the target.
    setScale(reached ? mZoomTarget : next);
}

void ShakeAllSp::setZoom(double zoom, bool gradual) {
    // Requests outside the range are clamped, so 2 becomes 1.5 and 0.5 becomes 1.
    mZoomTarget = std::clamp(zoom, MIN_ZOOM, MAX_ZOOM);
    if (!gradual) setScale(mZoomTarget);
}
