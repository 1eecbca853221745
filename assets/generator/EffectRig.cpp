/*
 * Builds the skeleton of a short visual effect from two choices: a look, which draws the pictures,
 * and a motion, which moves them. buildEffect finds the look by name, lays down a fixed set of
 * bones and runs the look's member of EffectBuild, which paints canvases and hangs them in slots.
 * The look answers with a LookSlots that says which slot plays which role, and the motion
 * functions key bones and slots through it, so a motion needs no knowledge of the look. The look
 * must therefore run before the first animation is written. Unknown names and bad values are added
 * to the caller's error list.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "assets/generator/BuiltSkeleton.hpp"

namespace assetgen {

namespace {

using platform::Curve;
using platform::SkeletonJsonWriter;
using AnimationWriter = SkeletonJsonWriter::AnimationWriter;

constexpr float kEffectPi = 3.14159265358979f;
// The halo's rays and sparks, evenly spaced: its drift turns by their spacing.
constexpr int kHaloRays = 12;
constexpr int kHaloSparks = 8;

// Rounds to the nearest whole pixel but holds the result at 1 or more, so a tiny effect still gets
// a canvas and a font size that are not zero: 0.3 gives 1 and 2.6 gives 3.
int effectPx(float v) {
    return std::max(1, static_cast<int>(std::lround(v)));
}

// The comma added to the text flushes the last part, so no extra step is needed after the loop.
// Empty parts are dropped: "a,,b" gives a and b, and an empty text gives an empty list. Spaces are
// kept as part of a name.
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> out;
    std::string part;
    for (char c : text + ",") {
        if (c == ',') {
            if (!part.empty()) out.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return out;
}

// The slots a look draws with, by role: every motion moves the same four bones.
struct LookSlots {
    std::string primary;  // on "main"
    std::string ring;     // on "ring"
    std::string partA;    // on "partA"
    std::string partB;    // on "partB", may be ""
};

// Walks points * 2 corners, taking the outer radius on even steps and the inner one on odd steps.
// Six points make twelve corners 30 degrees apart. The start at minus a quarter turn puts the
// first tip at the top, as y grows downwards on a canvas; turn is in radians.
std::vector<PointF> star(float cx, float cy, float outer, float inner, int points, float turn = 0) {
    std::vector<PointF> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        float a = turn - kEffectPi / 2 + static_cast<float>(i) * kEffectPi / static_cast<float>(points);
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

const platform::SkeletonColor kEffectWhite{1, 1, 1, 1};
const platform::SkeletonColor kEffectClear{1, 1, 1, 0};

platform::SkeletonColor faded(double alpha) {
    return platform::SkeletonColor{1, 1, 1, alpha};
}

void popKeys(AnimationWriter& a, float d, const LookSlots& slots) {
    const Curve ease = SkeletonFile::ease();
    a.scale("main", 0, 0.3f, 0.3f, ease)
        .scale("main", d * 0.4f, 1.3f, 1.3f, ease)
        .scale("main", d, 1.5f, 1.5f, ease);
    a.rotate("ring", 0, 0, ease).rotate("ring", d, 45, ease);
    a.scale("ring", 0, 0.5f, 0.5f, ease).scale("ring", d, 1.6f, 1.6f, ease);
    a.color(slots.primary, 0, kEffectWhite)
        .color(slots.primary, d * 0.5f, kEffectWhite)
        .color(slots.primary, d, kEffectClear);
    a.color(slots.ring, 0, kEffectWhite).color(slots.ring, d, kEffectClear);
    a.translate("partA", 0, 0, 0, ease).translate("partA", d, 0, 40, ease);
}

// Runs in three overlapping stages: main shakes until 0.4 of the duration, partA then swings open
// to 70 degrees and settles back to 64, and the ring's slot appears from the halfway point on.
void openKeys(AnimationWriter& a, float d, const LookSlots& slots) {
    const Curve ease = SkeletonFile::ease();
    // Eight keys, 0.05 of the duration apart, alternate between 4 and -4 degrees. The last falls
    // at 0.35, so the zero key that follows at 0.4 comes later in time and ends the shake upright.
    for (int i = 0; i < 8; ++i)
        a.rotate("main", d * 0.05f * static_cast<float>(i), i % 2 ? -4.0f : 4.0f, ease);
    a.rotate("main", d * 0.4f, 0, ease);
    // The second zero key holds partA shut until the shake is over; without it the turn would
    // spread over the whole time from 0 to 0.6.
    a.rotate("partA", 0, 0, ease)
        .rotate("partA", d * 0.4f, 0, ease)
        .rotate("partA", d * 0.6f, 70, ease)
        .rotate("partA", d, 64, ease);
    a.translate("partA", 0, 0, 0, ease)
        .translate("partA", d * 0.6f, -10, 14, ease)
        .translate("partA", d, -10, 14, ease);
    a.scale("ring", 0, 0.4f, 0.4f, ease)
        .scale("ring", d * 0.5f, 0.4f, 0.4f, ease)
        .scale("ring", d * 0.75f, 1.6f, 1.6f, ease)
        .scale("ring", d, 1.4f, 1.4f, ease);
    // The slot stays clear while the ring is still held at its small scale, then comes in as the
    // ring grows. It ends at alpha 0.6 instead of fading out, so the opened state keeps its glow.
    a.color(slots.ring, 0, kEffectClear)
        .color(slots.ring, d * 0.5f, kEffectClear)
        .color(slots.ring, d * 0.7f, kEffectWhite)
        .color(slots.ring, d, faded(0.6));
    a.rotate("ring", 0, 0, ease).rotate("ring", d, -60, ease);
}

// Main reaches its target at 0.7 of the duration and stays there. Around that moment the primary
// slot is switched off and the ring's slot on; as the ring bone is a child of main, the blast
// opens where the flight ended.
void flyKeys(AnimationWriter& a, float d, const LookSlots& slots) {
    const Curve ease = SkeletonFile::ease();
    a.translate("main", 0, -300, 90, ease)
        .translate("main", d * 0.35f, -150, 130, ease)
        .translate("main", d * 0.7f, 0, 0, ease)
        .translate("main", d, 0, 0, ease);
    a.rotate("main", 0, 20, ease).rotate("main", d * 0.7f, -30, ease);
    // The repeated 0.2 keeps the ring small up to the impact. With only the first key it would
    // already grow during the flight and show up half open.
    a.scale("ring", 0, 0.2f, 0.2f, ease)
        .scale("ring", d * 0.7f, 0.2f, 0.2f, ease)
        .scale("ring", d * 0.85f, 2, 2, ease)
        .scale("ring", d, 2.4f, 2.4f, ease);
    a.color(slots.ring, 0, kEffectClear)
        .color(slots.ring, d * 0.68f, kEffectClear)
        .color(slots.ring, d * 0.72f, kEffectWhite)
        .color(slots.ring, d, kEffectClear);
    a.color(slots.primary, 0, kEffectWhite)
        .color(slots.primary, d * 0.7f, kEffectWhite)
        .color(slots.primary, d * 0.72f, kEffectClear);
    a.scale("partA", 0, 1, 1, ease)
        .scale("partA", d * 0.2f, 1.4f, 0.8f, ease)
        .scale("partA", d * 0.4f, 1, 1, ease)
        .scale("partA", d * 0.6f, 1.4f, 0.8f, ease);
}

// A bomb falling from high behind onto the ground line 100 units above the skeleton's origin
// (the thrower's effect stands below the ground, so that its hit box reaches under the feet).
void dropKeys(AnimationWriter& a, float d, const LookSlots& slots) {
    const Curve ease = SkeletonFile::ease();
    // Both legs of the fall last 0.35 of the duration, but the first covers 340 units of height
    // (900 to 560) and the second 460 (560 to 100), so the bomb gains speed on its way down.
    a.translate("main", 0, -360, 900, ease)
        .translate("main", d * 0.35f, -180, 560, ease)
        .translate("main", d * 0.7f, 0, 100, ease)
        .translate("main", d, 0, 100, ease);
    a.rotate("main", 0, 40, ease).rotate("main", d * 0.7f, -60, ease);
    a.translate("ring", 0, 0, 100, ease).translate("ring", d, 0, 100, ease);
    a.scale("ring", 0, 0.2f, 0.2f, ease)
        .scale("ring", d * 0.7f, 0.2f, 0.2f, ease)
        .scale("ring", d * 0.85f, 2, 2, ease)
        .scale("ring", d, 2.4f, 2.4f, ease);
    a.color(slots.ring, 0, kEffectClear)
        .color(slots.ring, d * 0.68f, kEffectClear)
        .color(slots.ring, d * 0.72f, kEffectWhite)
        .color(slots.ring, d, kEffectClear);
    // The hit swaps the pictures: the primary slot goes from opaque to clear between 0.7 and 0.72,
    // while the ring's slot comes in between 0.68 and 0.72, so there is no moment with neither of
    // them on show.
    a.color(slots.primary, 0, kEffectWhite)
        .color(slots.primary, d * 0.7f, kEffectWhite)
        .color(slots.primary, d * 0.72f, kEffectClear);
}

void shootKeys(AnimationWriter& a, float d, const LookSlots& slots) {
    const Curve ease = SkeletonFile::ease();
    // Scaling x from 0.05 makes the beam look shoot outwards from main, because beam() places its
    // picture with the left edge on the bone. The end is different: there only y shrinks, so the
    // beam thins out at full length.
    a.scale("main", 0, 0.05f, 1, ease)
        .scale("main", d * 0.2f, 1, 1, ease)
        .scale("main", d * 0.8f, 1, 1.2f, ease)
        .scale("main", d, 1, 0.1f, ease);
    // Eleven keys, a tenth of the duration apart, flicker between alpha 1 on even steps and 0.75
    // on odd ones. Step 10 is even, so the flicker starts and ends at full strength.
    for (int i = 0; i <= 10; ++i) {
        a.color(slots.primary, d * static_cast<float>(i) / 10, faded(i % 2 ? 0.75 : 1.0));
    }
    a.scale("partA", 0, 1, 1, ease).scale("partA", d * 0.5f, 1.4f, 1.4f, ease).scale("partA", d, 1, 1, ease);
    a.rotate("ring", 0, 0, ease).rotate("ring", d, 180, ease);
}

void riseKeys(AnimationWriter& a, float d, const LookSlots& slots) {
    const Curve ease = SkeletonFile::ease();
    a.translate("partA", 0, 0, 0, ease).translate("partA", d, 0, 90, ease);
    a.color(slots.partA, 0, kEffectWhite)
        .color(slots.partA, d * 0.7f, kEffectWhite)
        .color(slots.partA, d, kEffectClear);
    a.scale("ring", 0, 0.6f, 0.6f, ease).scale("ring", d, 1.4f, 1.4f, ease);
    a.color(slots.ring, 0, kEffectWhite).color(slots.ring, d, kEffectClear);
    a.scale("main", 0, 1, 1, ease).scale("main", d * 0.3f, 1.2f, 1.2f, ease).scale("main", d, 1, 1, ease);
}

// The sweep from -160 to 160 is in fixed units and does not grow with the effect's size. The
// primary slot fades in over the first fifth and out over the last, which hides the jump back to
// the start when the animation repeats.
void waveKeys(AnimationWriter& a, float d, const LookSlots& slots) {
    const Curve ease = SkeletonFile::ease();
    a.translate("main", 0, -160, 0, ease).translate("main", d, 160, 0, ease);
    a.scale("main", 0, 1, 0.5f, ease).scale("main", d * 0.5f, 1, 1.2f, ease).scale("main", d, 1, 0.5f, ease);
    a.translate("partA", 0, 0, 0, ease)
        .translate("partA", d * 0.5f, 0, 24, ease)
        .translate("partA", d, 0, 0, ease);
    a.color(slots.primary, 0, kEffectClear)
        .color(slots.primary, d * 0.2f, kEffectWhite)
        .color(slots.primary, d * 0.8f, kEffectWhite)
        .color(slots.primary, d, kEffectClear);
}

// Keys bones only, so the slots go unused. Main ends at the scale it began with, and the ring's
// turn of 45 degrees equals the spacing of the eight lines that burst() draws, so with that look
// the loop closes on the same picture.
void pulseKeys(AnimationWriter& a, float d, const LookSlots&) {
    const Curve ease = SkeletonFile::ease();
    a.scale("main", 0, 1, 1, ease).scale("main", d * 0.5f, 1.2f, 1.2f, ease).scale("main", d, 1, 1, ease);
    a.rotate("ring", 0, 0, ease).rotate("ring", d, -45, ease);
}

// A backdrop's slow breath: the rays turn one ray spacing and the sparks one spark spacing a loop,
// so each loop ends on the picture it began with.
void driftKeys(AnimationWriter& a, float d, const LookSlots& slots) {
    const Curve ease = SkeletonFile::ease();
    // Twelve rays give a turn of -30 degrees and eight sparks one of 45 degrees the other way. The
    // curves are linear because an eased turn would slow down and speed up again at each loop's
    // seam.
    a.rotate("ring", 0, 0, Curve::linear()).rotate("ring", d, -360.0f / kHaloRays, Curve::linear());
    a.rotate("partA", 0, 0, Curve::linear()).rotate("partA", d, 360.0f / kHaloSparks, Curve::linear());
    a.scale("main", 0, 1, 1, ease).scale("main", d * 0.5f, 1.05f, 1.05f, ease).scale("main", d, 1, 1, ease);
    a.color(slots.partA, 0, faded(0.45))
        .color(slots.partA, d * 0.5f, kEffectWhite)
        .color(slots.partA, d, faded(0.45));
}

// Writes no keys of its own; the length of such an animation comes from the root keys that
// buildEffect adds.
void stillKeys(AnimationWriter&, float, const LookSlots&) {}

// Nothing shows: the rest of an effect that stays on the display between plays.
void offKeys(AnimationWriter& a, float d, const LookSlots& slots) {
    // An unused role holds an empty name and must be skipped, as no slot of that name is made. The
    // clear key at both ends keeps the slot unseen for the whole duration.
    for (const std::string* slot : {&slots.primary, &slots.ring, &slots.partA, &slots.partB})
        if (!slot->empty()) a.color(*slot, 0, kEffectClear).color(*slot, d, kEffectClear);
}

// Ties a motion's name to a plain function. A new motion takes one function of this signature and
// one row in the table; both buildEffect and knownEffectMotion then find it.
struct EffectMotionRow {
    std::string_view name;
    void (*keys)(AnimationWriter& a, float duration, const LookSlots& slots);
};

// Every motion moves the same four bones ("main", "ring", "partA", "partB") and the look's slots.
constexpr EffectMotionRow kEffectMotions[] = {
    {"pop", popKeys},     {"open", openKeys}, {"fly", flyKeys},     {"shoot", shootKeys},
    {"rise", riseKeys},   {"wave", waveKeys}, {"pulse", pulseKeys}, {"drift", driftKeys},
    {"still", stillKeys}, {"off", offKeys},   {"drop", dropKeys},
};

// The pointer leads into the constant table, so it stays valid for the whole run and nobody has to
// free it. Null means that no motion has this name, and callers must test for it.
const EffectMotionRow* effectMotionRow(const std::string& name) {
    for (const EffectMotionRow& row : kEffectMotions)
        if (row.name == name) return &row;
    return nullptr;
}

// One effect skeleton under construction: its look's sizes and colours, and the slots and
// pictures made so far. Each look is one member below.
struct EffectBuild {
    // These are references to buildEffect's arguments and its local result, so an EffectBuild must
    // not be kept beyond that call.
    const SkeletonSpec& spec;
    RigTools& tools;
    BuiltSkeleton& out;
    const Params& p;
    // The unit of the whole drawing: canvases, shapes and bone offsets are fractions or multiples
    // of it, so one number scales a look.
    float size;
    Color c, c2;
    std::string label;
    // Pictures are named after the skeleton so that several skeletons can share one atlas.
    std::string base;
    // Names already handed to addSlot. A chest with skins calls part() several times for the same
    // slot, and this set keeps the slot from being added twice.
    std::set<std::string> slotsMade;

    // Draws nothing for an empty label. The type is 0.8 of the box's height and its outline a
    // twelfth of that, at least 1: a box 32 high gives size 26 and an outline of 2.
    void labelInto(Canvas& canvas, const RectF& box, const Color& color) const {
        if (label.empty()) return;
        TextStyle ts;
        ts.fontPath = tools.fonts.godo;
        ts.size = effectPx(box.h * 0.8f);
        ts.color = color;
        ts.outline = Color{0, 0, 0, 0.6f};
        ts.outlineWidth = std::max(1, ts.size / 12);
        tools.text.draw(canvas, label, box, ts);
    }

    // A slot whose picture is named base + attachment and placed at (x, y) on its bone.
    // A skin's part reuses the slot the default skin made.
    void part(const std::string& slot, const std::string& bone, Canvas canvas, float x, float y,
              platform::SkeletonColor setup, const std::string& skin = "default",
              const std::string& regionName = "") {
        // Only the first call for a name adds the slot, so that call fixes its bone and setup
        // colour; the values passed by later calls are ignored.
        if (slotsMade.insert(slot).second) out.skeleton.addSlot({slot, bone, slot, setup});
        // For a skeleton called "boom" the slot "flash" gets the picture "boom/flash". The chest
        // passes a full name instead, because its skins put different pictures in one slot.
        std::string path = regionName.empty() ? base + slot : regionName;
        out.skeleton.addRegion(slot, slot,
                               {.path = path,
                                .x = x,
                                .y = y,
                                .width = double(canvas.width()),
                                .height = double(canvas.height())},
                               skin);
        // The canvas is moved away here, so its width and height have to be read for the region
        // before this line.
        out.pictures.push_back({path, std::move(canvas)});
    }

    LookSlots halo();
    LookSlots burst();
    LookSlots chest();
    LookSlots missile();
    LookSlots beam();
};

// Setup colours for part(). The chest's glow and the missile's blast start hidden, and motions
// such as open and fly bring them in by keying the ring's slot.
const platform::SkeletonColor shown{1, 1, 1, 1};
const platform::SkeletonColor hidden{1, 1, 1, 0};

// A backdrop behind what a screen shows: a soft glow, long faint rays and a ring of sparks, no
// text and nothing that spins like a busy mark.
LookSlots EffectBuild::halo() {
    // The side is twice the larger dot's radius and the centre lies in the middle, so the glow
    // just fits: size 160 gives a canvas of 256 with a radius of 128.
    Canvas glow(effectPx(size * 1.6f), effectPx(size * 1.6f));
    glow.softDot(size * 0.8f, size * 0.8f, size * 0.8f, c.withAlpha(0.45f));
    glow.softDot(size * 0.8f, size * 0.8f, size * 0.4f, c2.withAlpha(0.3f));
    part("glow", "main", std::move(glow), 0, 0, shown);
    Canvas rays(effectPx(size * 2), effectPx(size * 2));
    for (int i = 0; i < kHaloRays; ++i) {
        const float a = 2 * kEffectPi * static_cast<float>(i) / kHaloRays;
        // About 5.25 degrees. A ray spans that much to each side at its outer end and twice as
        // much near the centre, 10.5 degrees, which stays below half the 30 degree spacing, so
        // neighbouring rays do not touch.
        const float half = kEffectPi / kHaloRays * 0.35f;
        rays.fillPolygon(
            {{size + size * 0.2f * std::cos(a - half * 2), size + size * 0.2f * std::sin(a - half * 2)},
             {size + size * 0.98f * std::cos(a - half), size + size * 0.98f * std::sin(a - half)},
             {size + size * 0.98f * std::cos(a + half), size + size * 0.98f * std::sin(a + half)},
             {size + size * 0.2f * std::cos(a + half * 2), size + size * 0.2f * std::sin(a + half * 2)}},
            Paint::solid(c2.withAlpha(0.12f)));
    }
    part("rays", "ring", std::move(rays), 0, 0, shown);
    Canvas sparks(effectPx(size * 1.5f), effectPx(size * 1.5f));
    for (int i = 0; i < kHaloSparks; ++i) {
        const float a = 2 * kEffectPi * static_cast<float>(i) / kHaloSparks;
        // A spark reaches 0.62 + 0.06 = 0.68 of size from the centre, within the canvas's half
        // side of 0.75, so turning the bone shows no cut edges.
        sparks.softDot(size * 0.75f + size * 0.62f * std::cos(a), size * 0.75f + size * 0.62f * std::sin(a),
                       size * 0.06f, c2.withAlpha(0.8f));
    }
    part("sparks", "partA", std::move(sparks), 0, 0, shown);
    return {"glow", "rays", "sparks", ""};
}

// Serves three look names. "wave" swaps the flash for a crest and "buff" swaps the mark for an
// arrow, but the slots keep the same names, so the motions treat all three alike.
LookSlots EffectBuild::burst() {
    Canvas flash(effectPx(size), effectPx(size));
    if (spec.look == "wave") {
        std::vector<PointF> crest;
        crest.push_back({0, size * 0.8f});
        // One arch of a sine: the top edge lies at 0.55 of size at both ends and rises to 0.3 in
        // the middle, at step 12. The points before and after the loop close the shape along 0.8,
        // and the gradient runs between those same heights.
        for (int i = 0; i <= 24; ++i) {
            float x = size * static_cast<float>(i) / 24;
            crest.push_back({x, size * (0.55f - 0.25f * std::sin(kEffectPi * static_cast<float>(i) / 24))});
        }
        crest.push_back({size, size * 0.8f});
        flash.fillPolygon(crest, Paint::vertical(c2, c, size * 0.3f, size * 0.8f));
    } else {
        flash.softDot(size / 2, size / 2, size / 2, c2.withAlpha(0.9f));
        flash.fillPolygon(star(size / 2, size / 2, size * 0.42f, size * 0.14f, 6),
                          Paint::solid(c.withAlpha(0.9f)));
    }
    part("flash", "main", std::move(flash), 0, 0, shown);
    Canvas rays(effectPx(size * 1.4f), effectPx(size * 1.4f));
    for (int i = 0; i < 8; ++i) {
        float a = 2 * kEffectPi * static_cast<float>(i) / 8;
        rays.line({size * 0.7f + size * 0.3f * std::cos(a), size * 0.7f + size * 0.3f * std::sin(a)},
                  {size * 0.7f + size * 0.66f * std::cos(a), size * 0.7f + size * 0.66f * std::sin(a)},
                  size * 0.05f, c.withAlpha(0.8f));
    }
    part("rays", "ring", std::move(rays), 0, 0, shown);
    Canvas mark(effectPx(size * 0.5f), effectPx(size * 0.5f));
    if (spec.look == "buff") {
        mark.fillPolygon({{size * 0.25f, 2},
                          {size * 0.48f, size * 0.24f},
                          {size * 0.34f, size * 0.24f},
                          {size * 0.34f, size * 0.48f},
                          {size * 0.16f, size * 0.48f},
                          {size * 0.16f, size * 0.24f},
                          {size * 0.02f, size * 0.24f}},
                         Paint::vertical(c2, c, 0, size * 0.5f));
    } else {
        mark.fillEllipse(size * 0.25f, size * 0.25f, size * 0.22f, size * 0.22f,
                         Paint::solid(c.shade(-0.2f)));
    }
    // Drawn after the arrow or disc so that the text lies on top of it.
    labelInto(mark, {size * 0.04f, size * 0.15f, size * 0.42f, size * 0.2f}, Color::rgb(0xffffff));
    part("mark", "partA", std::move(mark), 0, 0, shown);
    return {"flash", "rays", "mark", ""};
}

// Paints a default chest in the look's own colour and then one more body and lid for each name in
// "skins". The glow is drawn once and shared by all of them.
LookSlots EffectBuild::chest() {
    std::vector<std::string> skins = splitCommas(p.text("skins"));
    auto chest = [&](const Color& tone, const std::string& skin) {
        // With base "box/" and skin "gold" the pictures become "box/gold/box_body" and
        // "box/gold/box_lid"; the default chest has no middle part. Without the skin in the path
        // the pictures would overwrite or shadow one another by name.
        std::string prefix = skin.empty() ? base : base + skin + "/";
        Canvas bodyC(effectPx(size), effectPx(size * 0.6f));
        bodyC.fillRoundRect({2, 2, size - 4, size * 0.6f - 4}, size * 0.06f,
                            Paint::vertical(tone, tone.shade(-0.4f), 0, size * 0.6f));
        bodyC.strokeRoundRect({2, 2, size - 4, size * 0.6f - 4}, size * 0.06f, std::max(2.0f, size / 40),
                              tone.shade(-0.6f));
        bodyC.fillRect({size * 0.44f, size * 0.05f, size * 0.12f, size * 0.2f},
                       Paint::solid(Color::rgb(0xffd23a)));
        Canvas lid(effectPx(size), effectPx(size * 0.3f));
        lid.fillRoundRect({2, 2, size - 4, size * 0.3f - 4}, size * 0.1f,
                          Paint::vertical(tone.shade(0.3f), tone, 0, size * 0.3f));
        lid.strokeRoundRect({2, 2, size - 4, size * 0.3f - 4}, size * 0.1f, std::max(2.0f, size / 40),
                            tone.shade(-0.6f));
        std::string skinName = skin.empty() ? "default" : skin;
        // The body is 0.6 of size high and centred at 0.3, so its bottom edge rests on main's
        // origin.
        part("box_body", "main", std::move(bodyC), 0, size * 0.3f, shown, skinName, prefix + "box_body");
        // This offset is measured from the hinge bone, which buildEffect puts at (-0.5, 0.6) of
        // size. The lid's centre thus comes out at (0, 0.75), and its lower edge, 0.15 below that,
        // meets the top of the body.
        part("box_lid", "partA", std::move(lid), size * 0.5f, size * 0.15f, shown, skinName,
             prefix + "box_lid");
    };
    chest(c, "");
    const Color tones[] = {Color::rgb(0xb07030), Color::rgb(0x8090b0), Color::rgb(0xd0a020),
                           Color::rgb(0x9050c0)};
    // The four tones repeat, so a fifth skin has the colour of the first.
    for (size_t i = 0; i < skins.size(); ++i) chest(tones[i % 4], skins[i]);
    Canvas glow(effectPx(size * 1.3f), effectPx(size * 1.3f));
    glow.softDot(size * 0.65f, size * 0.65f, size * 0.65f, c2);
    part("glow", "ring", std::move(glow), 0, size * 0.5f, hidden);
    return {"box_body", "glow", "box_lid", ""};
}

LookSlots EffectBuild::missile() {
    Canvas bomb(effectPx(size * 0.8f), effectPx(size * 0.4f));
    bomb.fillEllipse(size * 0.42f, size * 0.2f, size * 0.32f, size * 0.16f,
                     Paint::vertical(c.shade(0.3f), c.shade(-0.4f), 0, size * 0.4f));
    bomb.fillPolygon({{size * 0.12f, size * 0.2f}, {2, 2}, {2, size * 0.4f - 2}},
                     Paint::solid(c.shade(-0.5f)));
    labelInto(bomb, {size * 0.22f, size * 0.1f, size * 0.4f, size * 0.2f}, Color::rgb(0xffffff));
    part("bomb", "main", std::move(bomb), 0, 0, shown);
    Canvas blast(effectPx(size * 1.2f), effectPx(size * 1.2f));
    blast.softDot(size * 0.6f, size * 0.6f, size * 0.6f, Color::rgb(0xffa030));
    blast.fillPolygon(star(size * 0.6f, size * 0.6f, size * 0.5f, size * 0.25f, 9),
                      Paint::solid(Color::rgb(0xffe070).withAlpha(0.9f)));
    part("blast", "ring", std::move(blast), 0, 0, hidden);
    Canvas flame(effectPx(size * 0.4f), effectPx(size * 0.2f));
    flame.fillPolygon({{size * 0.4f, 2}, {size * 0.4f, size * 0.2f - 2}, {2, size * 0.1f}},
                      Paint::solid(Color::rgb(0xff7a1a)));
    // The flame is 0.4 of size wide and so spans -0.75 to -0.35, while the bomb's canvas starts at
    // -0.4. The small overlap leaves no gap behind the tail.
    part("flame", "partA", std::move(flame), -size * 0.55f, 0, shown);
    return {"bomb", "blast", "flame", ""};
}

LookSlots EffectBuild::beam() {
    Canvas beam(effectPx(size * 2), effectPx(size * 0.3f));
    beam.fillRoundRect({0, 0, size * 2, size * 0.3f}, size * 0.15f, Paint::vertical(c2, c, 0, size * 0.3f));
    beam.fillRoundRect({0, size * 0.1f, size * 2, size * 0.1f}, size * 0.05f,
                       Paint::solid(Color{1, 1, 1, 0.9f}));
    // The picture is twice size wide and centred at size, which puts its left edge on the bone.
    // Horizontal scaling in a motion then stretches it away from that point instead of to both
    // sides.
    part("beam", "main", std::move(beam), size, 0, shown);
    Canvas flare(effectPx(size * 0.6f), effectPx(size * 0.6f));
    flare.softDot(size * 0.3f, size * 0.3f, size * 0.3f, c2);
    part("flare", "partA", std::move(flare), 0, 0, shown);
    Canvas tip(effectPx(size * 0.5f), effectPx(size * 0.5f));
    tip.fillPolygon(star(size * 0.25f, size * 0.25f, size * 0.24f, size * 0.08f, 4),
                    Paint::solid(Color::rgb(0xffffff)));
    labelInto(tip, {size * 0.05f, size * 0.18f, size * 0.4f, size * 0.14f}, Color::rgb(0x204060));
    // Twice size is the far end of the beam.
    part("tip", "ring", std::move(tip), size * 2, 0, shown);
    return {"beam", "tip", "flare", ""};
}

// Holds a pointer to a member of EffectBuild, so buildEffect needs an object to call it on.
struct LookRow {
    std::string_view name;
    LookSlots (EffectBuild::*build)();
};

// "buff" and "wave" are bursts with another mark and flash; the burst tells them apart by name.
constexpr LookRow kLooks[] = {
    {"halo", &EffectBuild::halo},       {"burst", &EffectBuild::burst}, {"chest", &EffectBuild::chest},
    {"missile", &EffectBuild::missile}, {"beam", &EffectBuild::beam},   {"buff", &EffectBuild::burst},
    {"wave", &EffectBuild::burst},
};

const LookRow* lookRow(const std::string& name) {
    for (const LookRow& row : kLooks)
        if (row.name == name) return &row;
    return nullptr;
}

}  // namespace

// Searches the same table as buildEffect, so a name accepted here is also one that can be built.
bool knownEffectLook(const std::string& look) {
    return lookRow(look) != nullptr;
}
bool knownEffectMotion(const std::string& m) {
    return effectMotionRow(m) != nullptr;
}

// Adds to errors without clearing it. With an unknown look the result comes back without bones or
// pictures; an unknown motion costs only its own animation, and the rest is still built.
BuiltSkeleton buildEffect(const SkeletonSpec& spec, RigTools& tools, std::vector<std::string>& errors) {
    const Params& p = spec.params;
    BuiltSkeleton out;
    SkeletonJsonWriter& sk = out.skeleton;
    const LookRow* look = lookRow(spec.look);
    if (!look) {
        errors.push_back(spec.where.str() + ": unknown look '" + spec.look + "'");
        return out;
    }
    const float size = p.number("size", 160, &errors);
    const Color c = p.color("c", Color::rgb(0x58c8ff), &errors);
    // Falls back to a shade of the colour read just above, so a line that sets only c still gets a
    // matching pair; c must be read first.
    const Color c2 = p.color("c2", c.shade(0.6f), &errors);

    // Parents are added before their children. Ring, partA and partB hang from main and follow its
    // moves, while root stays free for the keys that fix each animation's length.
    sk.addBone({"root", "", 0, 0, 0, 0});
    sk.addBone({"main", "root", size * 0.3f, 0, 0, 0});
    sk.addBone({"ring", "main", 0, 0, 0, 0});
    // The chest's lid turns about the chest's back edge; everything else turns about its centre.
    const bool chestLook = spec.look == "chest";
    // For the chest at size 160 this is (-80, 96), the upper left corner of the body, which acts
    // as the lid's hinge.
    sk.addBone({"partA", "main", 0, chestLook ? -size * 0.5f : 0.0f, chestLook ? size * 0.6f : 0.0f, 0});
    sk.addBone({"partB", "main", 0, 0, 0, 0});

    // The values are matched to the fields of EffectBuild by position, so a new or moved field
    // there needs the same change here.
    EffectBuild build{spec, tools, out, p, size, c, c2, p.text("t"), spec.name + "/", {}};
    const LookSlots slots = (build.*look->build)();

    sk.setSkeleton(size * 2, size * 2);
    for (const AnimSpec& anim : spec.anims) {
        const EffectMotionRow* motion = effectMotionRow(anim.motion);
        // Checked before the animation is created, so an unknown motion leaves no empty animation
        // behind.
        if (!motion) {
            errors.push_back(anim.where.str() + ": unknown effect motion '" + anim.motion + "'");
            continue;
        }
        AnimationWriter& a = sk.animation(anim.name);
        motion->keys(a, anim.duration, slots);
        // Every animation keys the root at both ends so its length is exactly the line's duration.
        a.translate("root", 0, 0, 0, Curve::linear()).translate("root", anim.duration, 0, 0, Curve::linear());
        for (const EventMark& e : anim.events) a.event(e.time, e.name);
    }
    // Asked for last, when bones, slots and animations have all been written, and each problem is
    // prefixed with the line's place and the skeleton's name.
    for (const std::string& problem : sk.problems())
        errors.push_back(spec.where.str() + ": " + spec.name + ": " + problem);
    return out;
}

}  // namespace assetgen
