/*
 * Builds a complete skeleton for one robot dinosaur from a parameter list: bones, painted
 * pictures, slots, armour attachments and animations. buildDinobot reads the measures into a Rig
 * and passes one DinobotBuild through the add functions, which extend it in turn. The part
 * builders add slots and, mostly through attach, a region in the skeleton together with a picture
 * of the same name for the atlas. Slot order is draw order, so the call order matters, and armour
 * designs can be added only once the armour slots are recorded. Animations look up a motion by
 * name and key it on the finished rig.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "assets/generator/BuiltSkeleton.hpp"

namespace assetgen {

namespace {

using platform::Curve;
using platform::SkeletonJsonWriter;
using AnimationWriter = SkeletonJsonWriter::AnimationWriter;

constexpr float kPi = 3.14159265358979f;

// Armour designs a skeleton can wear: grade letter, design variant, colour digit.
const char kGrades[] = {'d', 'c', 'b', 'a', 's'};
// The position in this array picks the plate colour at the same position in kPlateColor, as a
// grade's position in kGrades does in kGradeEdge. addArmourDesigns loops over fixed counts of 5
// grades and 4 colours, so the arrays and those loops must change together.
const char kColours[] = {'1', '2', '3', '4'};
const Color kPlateColor[4] = {Color::rgb(0xd8433a), Color::rgb(0xe8c23a), Color::rgb(0x3a7ad8),
                              Color::rgb(0x8a4ad8)};
const Color kGradeEdge[5] = {Color::rgb(0x9a9a9a), Color::rgb(0x5fbf5f), Color::rgb(0x4aa0ff),
                             Color::rgb(0xc070ff), Color::rgb(0xffcc33)};

// Rounds to whole pixels and never goes below 1, so a tiny scale cannot make a picture without
// pixels: 127.6 gives 128 and 0.2 gives 1.
int px(float v) {
    return std::max(1, static_cast<int>(std::lround(v)));
}

Color outlineOf(const Color& c) {
    return c.shade(-0.6f);
}

// Everything the motions need to know about one rig.
struct Rig {
    // Lengths are stored already multiplied by s, so s itself is applied again only to fixed
    // thicknesses and motion distances. readRig overwrites the defaults given here.
    float s = 1;
    float legLen = 60, hipY = 80;
    float bodyW = 160, bodyH = 96;
    float headW = 96, headH = 62;
    float neckLen = 0, neckAngle = 25;
    float tail1 = 80, tail2 = 72;
    float armLen = 40, wingLen = 130;
    bool wings = false;
    std::vector<std::string> fxSlots;
};

// The canvases carry a margin of a few pixels round the shape, and the add functions choose their
// attachment offsets so that the art meets its bone. Change a margin or a canvas size here and the
// matching offset must follow. In the body and head pictures the front is at the right.
struct Painter {
    RigTools& tools;
    Color body, belly, accent;
    bool metal = false;

    Canvas bodyPicture(const Rig& r, int spikes, const std::string& label) const {
        // Spikes make the canvas taller at the top only, and addBody works out the same height
        // again to lift the picture by half of it. With bodyH 92 the spikes add 27.6 and the
        // canvas becomes 128 high.
        float spikeH = spikes ? r.bodyH * 0.3f : 0.0f;
        Canvas c(px(r.bodyW + 8), px(r.bodyH + 8 + spikeH));
        float top = 4 + spikeH;
        float cx = (r.bodyW + 8) / 2;
        if (spikes) {
            // Any non-zero spikes value draws the same five, the middle one at full height. They
            // are painted before the body so that the ellipse covers their bases.
            for (int i = 0; i < 5; ++i) {
                float x = cx - r.bodyW * 0.32f + static_cast<float>(i) * r.bodyW * 0.16f;
                float h = spikeH * (i == 2 ? 1.0f : 0.8f);
                c.fillPolygon({{x - r.bodyW * 0.06f, top + r.bodyH * 0.12f},
                               {x, top + r.bodyH * 0.12f - h - 2},
                               {x + r.bodyW * 0.06f, top + r.bodyH * 0.12f}},
                              Paint::solid(accent));
            }
        }
        c.fillEllipse(cx, top + r.bodyH / 2, r.bodyW / 2, r.bodyH / 2,
                      Paint::vertical(body.shade(0.15f), body.shade(-0.3f), top, top + r.bodyH));
        c.fillEllipse(cx + r.bodyW * 0.08f, top + r.bodyH * 0.7f, r.bodyW * 0.34f, r.bodyH * 0.22f,
                      Paint::solid(belly));
        c.strokeEllipse(cx, top + r.bodyH / 2, r.bodyW / 2, r.bodyH / 2, std::max(2.0f, r.s * 3),
                        outlineOf(body));
        if (metal) {
            for (int i = 0; i < 3; ++i) {
                float x = cx - r.bodyW * 0.25f + static_cast<float>(i) * r.bodyW * 0.2f;
                c.line({x, top + r.bodyH * 0.12f}, {x - r.bodyW * 0.05f, top + r.bodyH * 0.55f}, 3 * r.s,
                       body.shade(-0.35f));
                c.fillEllipse(x, top + r.bodyH * 0.2f, 3 * r.s, 3 * r.s, Paint::solid(Color::rgb(0xdddddd)));
            }
        } else {
            for (int i = 0; i < 4; ++i) {
                float x = cx - r.bodyW * 0.3f + static_cast<float>(i) * r.bodyW * 0.13f;
                c.fillEllipse(x, top + r.bodyH * (0.3f + 0.08f * static_cast<float>(i % 2)), r.bodyW * 0.045f,
                              r.bodyH * 0.06f, Paint::solid(body.shade(-0.25f)));
            }
        }
        if (!label.empty()) {
            TextStyle ts;
            ts.fontPath = tools.fonts.godo;
            ts.size = px(r.bodyH * 0.2f);
            ts.color = Color{1, 1, 1, 0.85f};
            ts.outline = Color{0, 0, 0, 0.5f};
            ts.outlineWidth = 1;
            tools.text.draw(
                c, label, {cx - r.bodyW * 0.3f, top + r.bodyH * 0.42f, r.bodyW * 0.6f, r.bodyH * 0.22f}, ts);
        }
        return c;
    }

    Canvas headPicture(const Rig& r, int horns, bool crest) const {
        // Horns or a crest raise the canvas by 0.4 of the head height; addHead repeats this sum
        // for its offset. Both are painted before the head shape, which then hides their roots.
        float extra = horns || crest ? r.headH * 0.4f : 0.0f;
        Canvas c(px(r.headW + 8), px(r.headH + 8 + extra));
        float top = 4 + extra;
        float w = r.headW, h = r.headH;
        if (crest) {
            c.fillPolygon(
                {{4 + w * 0.1f, top + h * 0.3f}, {4 - 2, top - extra + 2}, {4 + w * 0.45f, top + h * 0.15f}},
                Paint::solid(accent));
        }
        // Horns stand at 0.35, 0.57, 0.79 of the width and so on towards the snout, the last one
        // shorter. A single horn is also the last, so it gets the short form.
        for (int i = 0; i < horns; ++i) {
            float x = 4 + w * (0.35f + 0.22f * static_cast<float>(i));
            c.fillPolygon({{x - w * 0.06f, top + h * 0.12f},
                           {x + w * 0.05f, top - extra * (i == horns - 1 ? 0.6f : 0.95f) + 2},
                           {x + w * 0.08f, top + h * 0.12f}},
                          Paint::solid(accent));
        }
        c.fillRoundRect({4, top, w, h}, h * 0.42f,
                        Paint::vertical(body.shade(0.2f), body.shade(-0.25f), top, top + h));
        c.strokeRoundRect({4, top, w, h}, h * 0.42f, std::max(2.0f, r.s * 3), outlineOf(body));
        // Eye near the top front, nostril at the snout, a row of teeth along the bottom edge.
        c.fillEllipse(4 + w * 0.62f, top + h * 0.3f, h * 0.14f, h * 0.14f,
                      Paint::solid(Color::rgb(0xffffff)));
        c.fillEllipse(4 + w * 0.65f, top + h * 0.3f, h * 0.07f, h * 0.08f,
                      Paint::solid(Color::rgb(0x101010)));
        c.fillEllipse(4 + w * 0.92f, top + h * 0.25f, h * 0.05f, h * 0.04f, Paint::solid(outlineOf(body)));
        for (int i = 0; i < 5; ++i) {
            float x = 4 + w * (0.5f + 0.09f * static_cast<float>(i));
            c.fillPolygon({{x, top + h * 0.86f}, {x + w * 0.04f, top + h}, {x + w * 0.08f, top + h * 0.86f}},
                          Paint::solid(Color::rgb(0xf4f4f0)));
        }
        return c;
    }

    Canvas jawPicture(const Rig& r) const {
        float w = r.headW * 0.72f, h = r.headH * 0.32f;
        Canvas c(px(w + 6), px(h + 6));
        c.fillRoundRect({3, 3, w, h}, h * 0.45f, Paint::vertical(belly, body.shade(-0.3f), 3, 3 + h));
        c.strokeRoundRect({3, 3, w, h}, h * 0.45f, std::max(1.5f, r.s * 2), outlineOf(body));
        for (int i = 0; i < 4; ++i) {
            float x = 3 + w * (0.35f + 0.14f * static_cast<float>(i));
            c.fillPolygon({{x, 3 + h * 0.05f}, {x + w * 0.05f, 3 - 2}, {x + w * 0.1f, 3 + h * 0.05f}},
                          Paint::solid(Color::rgb(0xf4f4f0)));
        }
        return c;
    }

    Canvas lidPicture(const Rig& r) const {
        // The lid is 0.3 of the head height across, slightly more than the eye white's 0.28, so it
        // covers the eye when its slot is shown.
        float d = r.headH * 0.3f;
        Canvas c(px(d + 4), px(d + 4));
        c.fillEllipse(d / 2 + 2, d / 2 + 2, d / 2, d / 2, Paint::solid(body.shade(0.1f)));
        c.line({3, d / 2 + 2}, {d + 1, d / 2 + 2}, std::max(1.5f, r.s * 2), Color::rgb(0x101010));
        return c;
    }

    // Thick at the bone's start, thin at its end; a club ends the last piece when asked.
    Canvas tailPicture(float len, float thick, float thin, bool club, const Rig& r) const {
        float pad = 4;
        // A club is 1.2 times as high as the tail's thick end, so it sets the canvas height. It
        // reaches 0.95 of thick beyond the tail's end, which fits in the extra width of one thick.
        float h = std::max(thick, club ? thick * 1.2f : thick);
        Canvas c(px(len + 2 * pad + (club ? thick : 0)), px(h + 2 * pad));
        float mid = pad + h / 2;
        std::vector<PointF> pts = {{pad, mid - thick / 2},
                                   {pad + len, mid - thin / 2},
                                   {pad + len, mid + thin / 2},
                                   {pad, mid + thick / 2}};
        c.fillPolygon(pts,
                      Paint::vertical(body.shade(0.1f), body.shade(-0.3f), mid - thick / 2, mid + thick / 2));
        c.line({pad + 2, mid - thick / 2 + 1}, {pad + len, mid - thin / 2 + 1}, std::max(1.5f, r.s * 2),
               outlineOf(body));
        c.line({pad + 2, mid + thick / 2 - 1}, {pad + len, mid + thin / 2 - 1}, std::max(1.5f, r.s * 2),
               outlineOf(body));
        c.fillEllipse(pad + len * 0.5f, mid, len * 0.12f, thick * 0.15f, Paint::solid(body.shade(-0.25f)));
        if (club) {
            c.fillEllipse(pad + len + thick * 0.4f, mid, thick * 0.55f, h * 0.5f, Paint::solid(accent));
            c.strokeEllipse(pad + len + thick * 0.4f, mid, thick * 0.55f, h * 0.5f, 2, outlineOf(accent));
        }
        return c;
    }

    // Along the bone from hip to foot; the canvas top is the dinobot's front, where the toes point.
    Canvas legPicture(float len, float width, bool far, bool fin, const Rig& r) const {
        // The far limb is darkened so that it reads as lying behind the near one; armPicture and
        // wingPicture do the same.
        Color tone = far ? body.shade(-0.22f) : body;
        Canvas c(px(len + width * 0.6f + 6), px(width * 1.8f + 6));
        // The leg's axis lies 0.1 of the width above the middle of the canvas. addLeg's y of -0.1
        // * legW puts it back on the bone.
        float y = 3 + width * 0.8f;
        c.fillRoundRect({3, y - width / 2, len, width}, width * 0.45f,
                        Paint::vertical(tone.shade(0.15f), tone.shade(-0.25f), y - width / 2, y + width / 2));
        c.strokeRoundRect({3, y - width / 2, len, width}, width * 0.45f, std::max(1.5f, r.s * 2),
                          outlineOf(tone));
        float fx = 3 + len - width * 0.2f;
        if (fin) {
            c.fillEllipse(fx + width * 0.2f, y - width * 0.3f, width * 0.5f, width * 0.9f,
                          Paint::solid(tone.shade(-0.1f)));
        } else {
            c.fillRoundRect({fx - width * 0.1f, y - width * 1.1f, width * 0.7f, width * 1.5f}, width * 0.3f,
                            Paint::solid(tone.shade(-0.12f)));
            for (int i = 0; i < 3; ++i) {
                float cy = y - width * 0.95f + static_cast<float>(i) * width * 0.2f;
                c.fillPolygon({{fx + width * 0.55f, cy},
                               {fx + width * 0.75f, cy - width * 0.18f},
                               {fx + width * 0.6f, cy + width * 0.1f}},
                              Paint::solid(Color::rgb(0xf0ead8)));
            }
        }
        return c;
    }

    Canvas armPicture(float len, float width, bool far, const Rig& r) const {
        Color tone = far ? body.shade(-0.22f) : body;
        Canvas c(px(len + 10), px(width + 10));
        // The axis is the middle of the canvas, so addArm needs no y offset; its x offset of 2
        // makes up for the wider margin at the claw end.
        float y = 5 + width / 2;
        c.fillRoundRect({3, y - width / 2, len, width}, width * 0.45f, Paint::solid(tone));
        c.strokeRoundRect({3, y - width / 2, len, width}, width * 0.45f, std::max(1.0f, r.s * 1.5f),
                          outlineOf(tone));
        c.fillPolygon({{3 + len - 2, y - width * 0.5f}, {3 + len + 6, y - width * 0.9f}, {3 + len + 2, y}},
                      Paint::solid(Color::rgb(0xf0ead8)));
        return c;
    }

    // A wing frame: the leading edge runs along the canvas bottom (the bone), the membrane above it.
    Canvas wingPicture(float len, int frame, bool far, const Rig& r) const {
        Color tone = far ? body.shade(-0.22f) : body;
        // Frames 1 to 4 fold the wing: the span is 1, 0.82, 0.64 and 0.46 of len, and the depth
        // 0.55, 0.45, 0.35 and 0.25.
        float span = len * (1.0f - 0.18f * static_cast<float>(frame - 1));
        float depth = len * (0.55f - 0.1f * static_cast<float>(frame - 1));
        // Sized for the full wing whatever the frame, so all four frames share one attachment
        // position and the leading edge does not jump when they are switched.
        Canvas c(px(len + 8), px(len * 0.6f + 8));
        float base = len * 0.6f + 4;
        c.fillPolygon({{4, base},
                       {4 + span, base},
                       {4 + span * 0.55f, base - depth * 0.55f},
                       {4 + span * 0.2f, base - depth}},
                      Paint::vertical(accent.mix(tone, 0.5f), tone.shade(-0.2f), base - depth, base));
        c.line({4, base - 2}, {4 + span, base - 2}, std::max(3.0f, r.s * 5), tone.shade(-0.35f));
        for (int i = 1; i <= 2; ++i) {
            c.line({4 + span * 0.12f * static_cast<float>(i), base - 2}, {4 + span * 0.2f, base - depth + 3},
                   std::max(1.0f, r.s * 1.5f), tone.shade(-0.35f));
        }
        return c;
    }

    Canvas shadowPicture(const Rig& r) const {
        Canvas c(px(r.bodyW * 1.1f), px(r.bodyH * 0.3f));
        c.fillEllipse(r.bodyW * 0.55f, r.bodyH * 0.15f, r.bodyW * 0.53f, r.bodyH * 0.13f,
                      Paint::solid(Color{0, 0, 0, 0.35f}));
        return c;
    }

    Canvas boosterPicture(const Rig& r) const {
        float w = 46 * r.s, h = 22 * r.s;
        Canvas c(px(w + 4), px(h + 4));
        c.fillPolygon({{w + 2, 2}, {w + 2, h + 2}, {2, h / 2 + 2}}, Paint::solid(Color::rgb(0xff7a1a)));
        c.fillPolygon({{w + 2, 2 + h * 0.25f}, {w + 2, 2 + h * 0.75f}, {2 + w * 0.4f, h / 2 + 2}},
                      Paint::solid(Color::rgb(0xffe14a)));
        return c;
    }

    Canvas effectPicture(const std::string& name, const Rig& r) const {
        float d = r.bodyW * 0.9f;
        Canvas c(px(d + 4), px(d * 0.5f + 4));
        std::uint32_t h = nameHash(name);
        Color tint = Color::rgb(0x60c0ff).mix(Color::rgb(0xffc040), static_cast<float>(h % 100) / 100.0f);
        for (int i = 0; i < 3; ++i) {
            float k = 1.0f - 0.25f * static_cast<float>(i);
            c.strokeEllipse(d / 2 + 2, d * 0.25f + 2, d / 2 * k, d * 0.25f * k, std::max(2.0f, 4 * r.s),
                            tint.withAlpha(0.8f - 0.2f * static_cast<float>(i)));
        }
        return c;
    }

    Canvas platePicture(float w, float h, int grade, int colour, const std::string& piece) const {
        Canvas c(px(w + 4), px(h + 4));
        Color plate = kPlateColor[colour];
        Color edge = kGradeEdge[grade];
        float rad = std::min(w, h) * (piece == "head" ? 0.5f : 0.3f);
        c.fillRoundRect({2, 2, w, h}, rad, Paint::vertical(plate.shade(0.35f), plate.shade(-0.3f), 2, 2 + h));
        c.strokeRoundRect({2, 2, w, h}, rad, std::max(2.0f, std::min(w, h) / 9), edge);
        c.fillRoundRect({2 + w * 0.15f, 2 + h * 0.15f, w * 0.7f, h * 0.18f}, h * 0.09f,
                        Paint::solid(Color{1, 1, 1, 0.3f}));
        // A plate whose shorter side is under 18 gets a dot instead of the grade letter. Wing
        // plates are 18 * s high, so they carry the letter at size 1 but the dot at size 0.9,
        // where the side is 16.2.
        if (std::min(w, h) >= 18) {
            TextStyle ts;
            ts.fontPath = tools.fonts.godo;
            ts.size = px(std::min(w, h) * 0.55f);
            ts.color = edge.shade(0.45f);
            ts.outline = Color{0, 0, 0, 0.8f};
            ts.outlineWidth = 1;
            const char letter[2] = {
                static_cast<char>(std::toupper(static_cast<unsigned char>(kGrades[grade]))), 0};
            tools.text.draw(c, letter, {2 + w * 0.25f, 2 + h * 0.2f, w * 0.5f, h * 0.6f}, ts);
        } else {
            c.fillEllipse(2 + w / 2, 2 + h / 2, std::min(w, h) * 0.18f, std::min(w, h) * 0.18f,
                          Paint::solid(edge));
        }
        return c;
    }
};

// Key a bone's rotation at fractions of the animation's length, easing from key to key.
void rot(AnimationWriter& a, const std::string& bone, float d,
         std::initializer_list<std::pair<float, float>> keys) {
    // Angles are offsets in degrees from the setup pose, so 0 means the bone at rest. As the
    // dinobot faces right, a positive value turns a forward-pointing bone upwards, and a negative
    // one on the jaw opens the mouth.
    for (auto [f, v] : keys) a.rotate(bone, f * d, v, SkeletonFile::ease());
}
void move(AnimationWriter& a, const std::string& bone, float d,
          std::initializer_list<std::tuple<float, float, float>> keys) {
    // Offsets are relative to the setup position too: a hip key of (0, 0) leaves the hip at hipY,
    // not on the ground.
    for (auto [f, x, y] : keys) a.translate(bone, f * d, x, y, SkeletonFile::ease());
}
platform::SkeletonColor tone(std::uint32_t rgb) {
    return SkeletonFile::color(Color::rgb(rgb));
}

const platform::SkeletonColor kWhite{1, 1, 1, 1};
const platform::SkeletonColor kClear{1, 1, 1, 0};

// What a motion keys: the animation's length, the rig, its two arms (or wings), and for a
// motion that serves a pair of names, which of the two it makes.
struct MotionArgs {
    float d;
    const Rig& r;
    // The names and the rig belong to the caller and need to last only for the one keys call. On a
    // winged rig these are the wing bones.
    const std::string& arm_l;
    const std::string& arm_r;
    bool alt;
};

void idleKeys(AnimationWriter& a, const MotionArgs& m) {
    const float d = m.d;
    const float s = m.r.s;
    const std::string& arm_l = m.arm_l;
    const std::string& arm_r = m.arm_r;
    bool battle = m.alt;
    // The battle form swings 1.6 times as far around a forward lean of 7 degrees: the body goes
    // from -7 to -7 - 4.8 = -11.8 and back. Each bone ends on its first value, so the clip repeats
    // without a jump.
    float k = battle ? 1.6f : 1.0f;
    float lean = battle ? -7.0f : 0.0f;
    move(a, "hip", d, {{0, 0, 0}, {0.5f, 0, -4 * k * s}, {1, 0, 0}});
    rot(a, "body", d, {{0, lean}, {0.5f, lean - 3 * k}, {1, lean}});
    rot(a, "head", d, {{0, battle ? -6.0f : 0.0f}, {0.5f, 5 * k}, {1, battle ? -6.0f : 0.0f}});
    rot(a, "jaw", d, {{0, battle ? -10.0f : 0.0f}, {0.5f, -8 * k}, {1, battle ? -10.0f : 0.0f}});
    rot(a, "tail1", d, {{0, 0}, {0.5f, 7 * k}, {1, 0}});
    rot(a, "tail2", d, {{0, 0}, {0.5f, -10 * k}, {1, 0}});
    rot(a, arm_l, d, {{0, 0}, {0.5f, 10 * k}, {1, 0}});
    rot(a, arm_r, d, {{0, 0}, {0.5f, -8 * k}, {1, 0}});
}

void roarKeys(AnimationWriter& a, const MotionArgs& m) {
    const float d = m.d;
    const float s = m.r.s;
    const std::string& arm_l = m.arm_l;
    const std::string& arm_r = m.arm_r;
    rot(a, "body", d, {{0, 0}, {0.25f, 8}, {0.75f, 8}, {1, 0}});
    // While the jaw stays open between 0.25 and 0.75, the head rocks between 20 and 28 degrees,
    // which gives the shake of the roar.
    rot(a, "head", d, {{0, 0}, {0.25f, 26}, {0.4f, 20}, {0.55f, 28}, {0.7f, 22}, {1, 0}});
    rot(a, "jaw", d, {{0, 0}, {0.25f, -38}, {0.75f, -34}, {1, 0}});
    rot(a, "tail1", d, {{0, 0}, {0.3f, 16}, {1, 0}});
    rot(a, "tail2", d, {{0, 0}, {0.3f, 12}, {1, 0}});
    move(a, "hip", d, {{0, 0, 0}, {0.25f, 0, 6 * s}, {1, 0, 0}});
    rot(a, arm_l, d, {{0, 0}, {0.3f, 30}, {1, 0}});
    rot(a, arm_r, d, {{0, 0}, {0.3f, 25}, {1, 0}});
}

void walkKeys(AnimationWriter& a, const MotionArgs& m) {
    const float d = m.d;
    const float s = m.r.s;
    const std::string& arm_l = m.arm_l;
    const std::string& arm_r = m.arm_r;
    // The legs swing in opposition, and each arm against the leg on its own side. The clip starts
    // and ends in mid-stride, not at rest, but on equal values, so it can loop.
    rot(a, "leg_l", d, {{0, 25}, {0.5f, -25}, {1, 25}});
    rot(a, "leg_r", d, {{0, -25}, {0.5f, 25}, {1, -25}});
    move(a, "hip", d, {{0, 0, 0}, {0.25f, 0, 6 * s}, {0.5f, 0, 0}, {0.75f, 0, 6 * s}, {1, 0, 0}});
    rot(a, "body", d, {{0, -3}, {0.25f, -5}, {0.5f, -3}, {0.75f, -5}, {1, -3}});
    rot(a, "head", d, {{0, 0}, {0.25f, -4}, {0.5f, 0}, {0.75f, -4}, {1, 0}});
    rot(a, "tail1", d, {{0, -6}, {0.5f, 6}, {1, -6}});
    rot(a, "tail2", d, {{0, 6}, {0.5f, -8}, {1, 6}});
    rot(a, arm_l, d, {{0, -15}, {0.5f, 15}, {1, -15}});
    rot(a, arm_r, d, {{0, 15}, {0.5f, -15}, {1, 15}});
}

void slideKeys(AnimationWriter& a, const MotionArgs& m) {
    const float d = m.d;
    const float s = m.r.s;
    // Sliding on its armour: the pose leans the way of travel and is held at the end.
    bool in = !m.alt;
    // Both forms reach their pose at 0.3. Sliding in leans back by 10 and settles to rest; sliding
    // out leans forward by 16 and keeps its last values. The head turns by -lean, which cancels
    // the body's turn and keeps it level.
    float lean = in ? 10.0f : -16.0f;
    move(a, "hip", d, {{0, 0, 0}, {0.3f, 0, -14 * s}, {1, 0, in ? 0.0f : -14 * s}});
    rot(a, "body", d, {{0, 0}, {0.3f, lean}, {1, in ? 0.0f : lean}});
    rot(a, "leg_l", d, {{0, 0}, {0.3f, 30}, {1, in ? 0.0f : 30}});
    rot(a, "leg_r", d, {{0, 0}, {0.3f, -30}, {1, in ? 0.0f : -30}});
    rot(a, "tail1", d, {{0, 0}, {0.3f, in ? -12.0f : 14.0f}, {1, in ? 0.0f : 14.0f}});
    rot(a, "head", d, {{0, 0}, {0.3f, -lean}, {1, in ? 0.0f : -lean}});
}

void biteKeys(AnimationWriter& a, const MotionArgs& m) {
    const float d = m.d;
    const float s = m.r.s;
    const std::string& arm_r = m.arm_r;
    // Wind-up to 0.35, lunge to 0.5, then recovery. The jaw is timed against the lunge: widest at
    // 0.48 and shut at 0.58, so the bite closes just after the hip is furthest forward.
    rot(a, "body", d, {{0, 0}, {0.35f, 7}, {0.5f, -12}, {0.75f, -8}, {1, 0}});
    move(a, "hip", d, {{0, 0, 0}, {0.35f, -10 * s, 0}, {0.5f, 26 * s, 0}, {0.75f, 20 * s, 0}, {1, 0, 0}});
    rot(a, "head", d, {{0, 0}, {0.35f, 16}, {0.5f, -14}, {1, 0}});
    rot(a, "jaw", d, {{0, 0}, {0.35f, -14}, {0.48f, -42}, {0.58f, 0}, {1, 0}});
    rot(a, "tail1", d, {{0, 0}, {0.35f, -10}, {0.5f, 12}, {1, 0}});
    rot(a, arm_r, d, {{0, 0}, {0.5f, 35}, {1, 0}});
}

void swipeKeys(AnimationWriter& a, const MotionArgs& m) {
    const float d = m.d;
    const float s = m.r.s;
    // Turns add up along the chain of body, tail1 and tail2: the tip winds up by -9 - 26 - 20 =
    // -55 degrees and strikes at 14 + 40 + 34 = 88. The head turns the other way to offset the
    // body.
    rot(a, "body", d, {{0, 0}, {0.3f, -9}, {0.55f, 14}, {1, 0}});
    rot(a, "tail1", d, {{0, 0}, {0.3f, -26}, {0.55f, 40}, {0.75f, 30}, {1, 0}});
    rot(a, "tail2", d, {{0, 0}, {0.3f, -20}, {0.55f, 34}, {1, 0}});
    rot(a, "head", d, {{0, 0}, {0.3f, 10}, {0.55f, -12}, {1, 0}});
    rot(a, "jaw", d, {{0, 0}, {0.55f, -24}, {1, 0}});
    move(a, "hip", d, {{0, 0, 0}, {0.55f, 12 * s, 4 * s}, {1, 0, 0}});
}

void dashKeys(AnimationWriter& a, const MotionArgs& m) {
    const float d = m.d;
    const float s = m.r.s;
    const Rig& r = m.r;
    const Curve ease = SkeletonFile::ease();
    move(a, "hip", d, {{0, 0, 0}, {0.15f, -22 * s, -8 * s}, {0.3f, 40 * s, 0}, {0.8f, 44 * s, 0}, {1, 0, 0}});
    rot(a, "body", d, {{0, 0}, {0.15f, 6}, {0.3f, -18}, {0.8f, -18}, {1, 0}});
    rot(a, "head", d, {{0, 0}, {0.3f, -12}, {0.8f, -12}, {1, 0}});
    rot(a, "jaw", d, {{0, 0}, {0.3f, -22}, {0.8f, -22}, {1, 0}});
    // Leg keys fall at 0.1 to 0.9 of the length, alternating between 32 and -32 with the legs
    // opposed. Their number is fixed, so a longer dash has slower strides.
    for (int i = 0; i <= 8; ++i) {
        float f = 0.1f + 0.1f * static_cast<float>(i);
        if (f > 1.0f) break;
        a.rotate("leg_l", f * d, i % 2 ? -32.0f : 32.0f, ease);
        a.rotate("leg_r", f * d, i % 2 ? 32.0f : -32.0f, ease);
    }
    a.rotate("leg_l", 0, 0, ease)
        .rotate("leg_r", 0, 0, ease)
        .rotate("leg_l", d, 0, ease)
        .rotate("leg_r", d, 0, ease);
    rot(a, "tail1", d, {{0, 0}, {0.3f, 14}, {0.8f, 14}, {1, 0}});
    // Effect slots are hidden in the setup pose by their alpha, so these tint keys are what shows
    // them: faded in by 0.2 and out from 0.85.
    for (const std::string& fx : r.fxSlots) {
        a.color(fx, 0, kClear).color(fx, 0.2f * d, kWhite).color(fx, 0.85f * d, kWhite).color(fx, d, kClear);
        a.attachment(fx, 0, fx);
    }
}

void superKeys(AnimationWriter& a, const MotionArgs& m) {
    const float d = m.d;
    const float s = m.r.s;
    const Curve ease = SkeletonFile::ease();
    move(
        a, "hip", d,
        {{0, 0, 0}, {0.2f, 0, -18 * s}, {0.5f, 0, -18 * s}, {0.6f, 44 * s, 0}, {0.9f, 30 * s, 0}, {1, 0, 0}});
    // The values alternating between 13 and 7 make the body tremble during the crouch; at 0.6 it
    // pitches forward together with the hip's lunge.
    rot(a, "body", d,
        {{0, 0},
         {0.2f, 10},
         {0.3f, 13},
         {0.35f, 7},
         {0.4f, 13},
         {0.45f, 7},
         {0.5f, 10},
         {0.6f, -20},
         {0.9f, -10},
         {1, 0}});
    rot(a, "head", d, {{0, 0}, {0.2f, 24}, {0.6f, -20}, {1, 0}});
    rot(a, "jaw", d, {{0, 0}, {0.2f, -30}, {0.6f, -46}, {0.9f, -20}, {1, 0}});
    rot(a, "tail1", d, {{0, 0}, {0.2f, 18}, {0.6f, -10}, {1, 0}});
    a.color("a_body_1", 0, kWhite)
        .color("a_body_1", 0.3f * d, tone(0xfff07a))
        .color("a_body_1", 0.6f * d, tone(0xfff07a))
        .color("a_body_1", d, kWhite);
    // Scaling the bone and not a slot makes the jaw and the head armour grow with the head.
    a.scale("head", 0, 1, 1, ease).scale("head", 0.5f * d, 1.15f, 1.15f, ease).scale("head", d, 1, 1, ease);
}

void powerKeys(AnimationWriter& a, const MotionArgs& m) {
    const float d = m.d;
    const float s = m.r.s;
    // Charging a dinopower shot; the pose is held until the next animation.
    move(a, "hip", d, {{0, 0, 0}, {0.3f, -6 * s, 4 * s}, {1, -6 * s, 4 * s}});
    rot(a, "body", d, {{0, 0}, {0.3f, 12}, {0.65f, 10}, {1, 12}});
    rot(a, "head", d, {{0, 0}, {0.3f, 22}, {0.65f, 18}, {1, 22}});
    rot(a, "jaw", d, {{0, 0}, {0.3f, -46}, {1, -46}});
    rot(a, "tail1", d, {{0, 0}, {0.3f, -14}, {1, -14}});
    a.color("a_head_1", 0, kWhite)
        .color("a_head_1", 0.3f * d, tone(0x9fe8ff))
        .color("a_head_1", d, tone(0x9fe8ff));
}

void dodgeKeys(AnimationWriter& a, const MotionArgs& m) {
    const float d = m.d;
    const float s = m.r.s;
    // A backward hop: up and back by 0.3, landed but still 60 * s behind at 0.6, then a return
    // along the ground. The legs straighten at the landing key.
    move(a, "hip", d, {{0, 0, 0}, {0.3f, -60 * s, 36 * s}, {0.6f, -60 * s, 0}, {1, 0, 0}});
    rot(a, "body", d, {{0, 0}, {0.3f, 16}, {0.6f, 0}, {1, 0}});
    rot(a, "leg_l", d, {{0, 0}, {0.3f, 35}, {0.6f, 0}, {1, 0}});
    rot(a, "leg_r", d, {{0, 0}, {0.3f, 28}, {0.6f, 0}, {1, 0}});
    rot(a, "head", d, {{0, 0}, {0.3f, 12}, {1, 0}});
}

void hitKeys(AnimationWriter& a, const MotionArgs& m) {
    const float d = m.d;
    const float s = m.r.s;
    bool hard = m.alt;
    // The knock-back form throws the hip 50 * s back and 20 * s up, and is furthest back, at 56 *
    // s, only at 0.6. The plain hit recoils by 16 * s and stays level.
    move(a, "hip", d,
         {{0, 0, 0},
          {0.25f, (hard ? -50.0f : -16.0f) * s, (hard ? 20.0f : 0.0f) * s},
          {0.6f, (hard ? -56.0f : -10.0f) * s, 0},
          {1, 0, 0}});
    rot(a, "body", d, {{0, 0}, {0.25f, hard ? 26.0f : 12.0f}, {0.6f, hard ? 8.0f : 4.0f}, {1, 0}});
    rot(a, "head", d, {{0, 0}, {0.25f, hard ? 28.0f : 18.0f}, {1, 0}});
    rot(a, "jaw", d, {{0, 0}, {0.25f, -20}, {1, 0}});
    rot(a, "tail1", d, {{0, 0}, {0.25f, -16}, {1, 0}});
    // Red is keyed at time 0 with no fade-in, so the flash shows at once.
    a.color("a_body_1", 0, tone(0xff6a6a))
        .color("a_body_1", 0.5f * d, tone(0xffb0b0))
        .color("a_body_1", d, kWhite);
    a.color("a_head_1", 0, tone(0xff6a6a)).color("a_head_1", d, kWhite);
}

void fallKeys(AnimationWriter& a, const MotionArgs& m) {
    const float d = m.d;
    const float s = m.r.s;
    const Rig& r = m.r;
    // A knock-out: the legs fold, the body drops to the ground and the head sinks; the pose is held.
    float down = -(r.hipY - r.bodyH * 0.5f);
    move(a, "hip", d,
         {{0, 0, 0},
          {0.3f, -8 * s, 12 * s},
          {0.75f, -20 * s, down},
          {0.85f, -20 * s, down + 6 * s},
          {1, -20 * s, down}});
    rot(a, "body", d, {{0, 0}, {0.3f, 14}, {0.75f, -8}, {1, -6}});
    rot(a, "head", d, {{0, 0}, {0.3f, 22}, {0.75f, -20}, {1, -26}});
    rot(a, "jaw", d, {{0, 0}, {0.3f, -30}, {1, -14}});
    rot(a, "leg_l", d, {{0, 0}, {0.75f, 75}, {1, 80}});
    rot(a, "leg_r", d, {{0, 0}, {0.75f, 85}, {1, 88}});
    rot(a, "tail1", d, {{0, 0}, {0.3f, 12}, {0.75f, 8}, {1, 6}});
    rot(a, "tail2", d, {{0, 0}, {0.75f, 10}, {1, 8}});
    a.color("a_body_1", 0, kWhite).color("a_body_1", d, tone(0xa0a0a0));
    a.color("a_head_1", 0, kWhite).color("a_head_1", d, tone(0xa0a0a0));
    // Sends the near leg two places back once the body is down, which puts it behind the two head
    // armour slots that addHead adds just before it. A slot added between them would change what
    // -2 passes.
    a.drawOrder(0.75f * d, {{"a_leg_r_1", -2}});
}

struct MotionRow {
    std::string_view name;
    void (*keys)(AnimationWriter& a, const MotionArgs& m);
    /// The second name of a pair: the battle idle, the slide out, the knock-back.
    bool alt;
};

// knownDinobotMotion and addAnimations both search this table through motionRow, so one new row
// makes a motion both accepted and built. Rows that share a function are told apart by alt.
constexpr MotionRow kMotions[] = {
    {"idle", idleKeys, false},   {"idle_battle", idleKeys, true}, {"roar", roarKeys, false},
    {"walk", walkKeys, false},   {"slide_in", slideKeys, false},  {"slide_out", slideKeys, true},
    {"bite", biteKeys, false},   {"swipe", swipeKeys, false},     {"dash", dashKeys, false},
    {"super", superKeys, false}, {"power", powerKeys, false},     {"dodge", dodgeKeys, false},
    {"hit", hitKeys, false},     {"knockback", hitKeys, true},    {"fall", fallKeys, false},
};

const MotionRow* motionRow(const std::string& name) {
    for (const MotionRow& row : kMotions)
        if (row.name == name) return &row;
    return nullptr;
}

void addMotion(AnimationWriter& a, const MotionRow& motion, float d, const Rig& r, const std::string& arm_l,
               const std::string& arm_r) {
    motion.keys(a, {d, r, arm_l, arm_r, motion.alt});
    if (r.wings) {
        // Wings beat through every animation; the actor switches their frames on the wing events.
        const Curve ease = SkeletonFile::ease();
        // One beat per 0.5 of duration, at least one, and whole beats only: the last key has an
        // even index, so the wing ends at the angle it began with. A duration of 1.2 rounds to 2
        // beats, with keys at 0, 0.3, 0.6, 0.9 and 1.2.
        int beats = std::max(1, static_cast<int>(std::lround(d / 0.5f)));
        for (int i = 0; i <= beats * 2; ++i) {
            float t = d * static_cast<float>(i) / static_cast<float>(beats * 2);
            a.rotate("wing_l", t, i % 2 ? -28.0f : 14.0f, ease);
            a.rotate("wing_r", t, i % 2 ? -24.0f : 18.0f, ease);
        }
    }
    // Every animation keys the root at both ends so its length is exactly the line's duration.
    a.translate("root", 0, 0, 0, Curve::linear()).translate("root", d, 0, 0, Curve::linear());
}

}  // namespace

bool knownDinobotMotion(const std::string& motion) {
    return motionRow(motion) != nullptr;
}

namespace {

// Armour of every design for one slot family member.
struct ArmourPiece {
    // The attachment name is design prefix + piece + index, so piece and index together must stay
    // unique among the recorded pieces; a repeated pair would share the first one's picture. The
    // position and size are in the bone's space.
    std::string slot, bone, piece;
    int index;
    float x, y, w, h;
};

// What the body-part builders share: the rig's measures, its painter and the skeleton being built.
struct DinobotBuild {
    DinobotBuild(const SkeletonSpec& theSpec, std::vector<std::string>& theErrors, Rig rig, Painter painter)
        : spec(theSpec), errors(theErrors), r(std::move(rig)), paint(painter) {}

    const SkeletonSpec& spec;
    std::vector<std::string>& errors;
    Rig r;
    Painter paint;
    // buildDinobot fills these after construction, and must do so before the add functions read
    // them.
    int horns = 0;
    bool crest = false, club = false, fins = false, frill = false;
    int spikes = 0;
    float legW = 0, leglL = 0, leglR = 0;
    BuiltSkeleton out;
    std::map<std::string, bool> drawn;
    std::vector<ArmourPiece> pieces;

    SkeletonJsonWriter& sk() { return out.skeleton; }

    void picture(const std::string& name, Canvas canvas) {
        // The lookup inserts a false entry for a new name. For a repeated name the first picture
        // is kept and the new canvas dropped, so the atlas holds each name once.
        if (drawn[name]) return;
        drawn[name] = true;
        out.pictures.push_back({name, std::move(canvas)});
    }
    // A region centred at (x, y) in its bone's space, sized as its picture.
    void attach(const std::string& slot, const std::string& name, float x, float y, Canvas canvas) {
        // One picture pixel becomes one unit of bone space. The size covers the whole canvas,
        // margins included, so x and y place the canvas centre and not the centre of the painted
        // shape. It must be read before the canvas is moved below.
        sk().addRegion(slot, name,
                       {.x = x, .y = y, .width = double(canvas.width()), .height = double(canvas.height())});
        picture(name, std::move(canvas));
    }
    void armourSlot(const ArmourPiece& pc) {
        // Starts with no attachment, so the dinobot appears without armour until one is chosen.
        // Recording the piece lets addArmourDesigns add the attachments later.
        sk().addSlot({pc.slot, pc.bone, "", {1, 1, 1, 1}});
        pieces.push_back(pc);
    }
};

// For slots that keep their attachment but start invisible; raising the alpha is enough to show
// them.
const platform::SkeletonColor kHidden{1, 1, 1, 0};

Rig readRig(const Params& p, std::vector<std::string>& errors) {
    Rig r;
    r.s = p.number("size", 1, &errors);
    const float s = r.s;
    r.bodyW = 160 * s * p.number("bodyw", 1, &errors);
    r.bodyH = 92 * s * p.number("bodyh", 1, &errors);
    r.legLen = 60 * s * p.number("legs", 1, &errors);
    // The leg joint sits 0.2 of the body height below the hip, so this height puts the feet on the
    // ground: with default measures 60 + 92 * 0.2 = 78.4.
    r.hipY = r.legLen + r.bodyH * 0.2f;
    r.headW = 96 * s * p.number("head", 1, &errors);
    r.headH = 60 * s * p.number("head", 1, &errors);
    r.neckLen = p.number("neck", 0, &errors) * s;
    // As s is on both sides, the neck parameter alone decides: above 40 the neck rises at 58
    // degrees, otherwise at 24.
    r.neckAngle = r.neckLen > 40 * s ? 58.0f : 24.0f;
    r.tail1 = 82 * s * p.number("tail", 1, &errors);
    r.tail2 = 74 * s * p.number("tail", 1, &errors);
    r.armLen = 40 * s;
    r.wingLen = 150 * s;
    r.wings = p.number("wings", 0, &errors) != 0;
    std::string fx = p.text("fx");
    std::string part;
    // The added comma flushes the last name, and empty names are dropped: "a,,b" gives a and b.
    // Spaces are kept as part of a name.
    for (char ch : fx + ",") {
        if (ch == ',') {
            if (!part.empty()) r.fxSlots.push_back(part);
            part.clear();
        } else {
            part += ch;
        }
    }
    return r;
}

void addBones(DinobotBuild& b) {
    const Rig& r = b.r;
    SkeletonJsonWriter& sk = b.sk();
    sk.addBone({"root", "", 0, 0, 0, 0});
    sk.addBone({"hip", "root", 0, 0, r.hipY, 0});
    sk.addBone({"body", "hip", r.bodyW * 0.4f, 0, 0, 0});
    // Without a neck the bone still exists with length 1, because the head hangs on its end and
    // the frill's slot belongs to it.
    sk.addBone({"neck", "body", std::max(r.neckLen, 1.0f), r.bodyW * 0.36f, r.bodyH * 0.18f, r.neckAngle});
    // Turning back by neckAngle cancels the neck's turn, so the head is level however steep the
    // neck is.
    sk.addBone({"head", "neck", r.headW, std::max(r.neckLen, 1.0f), 0, -r.neckAngle});
    sk.addBone({"jaw", "head", r.headW * 0.7f, r.headW * 0.22f, -r.headH * 0.3f, 0});
    // 174 degrees points the tail backwards and slightly up; tail2 adds -6, which makes 168, a
    // little steeper.
    sk.addBone({"tail1", "body", r.tail1, -r.bodyW * 0.38f, r.bodyH * 0.1f, 174});
    sk.addBone({"tail2", "tail1", r.tail2, r.tail1, 0, -6});
    // The leg starts 0.2 of bodyH below the hip, points straight down and has the remaining height
    // as its length, so the foot ends on the ground: 78.4 - 18.4 - 60 = 0. The near leg does the
    // same sum with 0.22.
    sk.addBone({"leg_l", "hip", r.hipY - r.bodyH * 0.2f, -r.bodyW * 0.12f, -r.bodyH * 0.2f, -90});
    sk.addBone({"leg_r", "hip", r.hipY - r.bodyH * 0.22f, r.bodyW * 0.1f, -r.bodyH * 0.22f, -90});
    // Wings take the place of arms. addArm and addAnimations must choose by the same flag, or they
    // would name bones that do not exist.
    if (r.wings) {
        sk.addBone({"wing_l", "body", r.wingLen, -r.bodyW * 0.02f, r.bodyH * 0.3f, 104});
        sk.addBone({"wing_r", "body", r.wingLen, r.bodyW * 0.06f, r.bodyH * 0.28f, 98});
    } else {
        sk.addBone({"arm_l", "body", r.armLen, r.bodyW * 0.3f, -r.bodyH * 0.18f, -65});
        sk.addBone({"arm_r", "body", r.armLen, r.bodyW * 0.36f, -r.bodyH * 0.22f, -65});
    }
}

void addShadow(DinobotBuild& b) {
    // Hung on the root, which the motions leave at the origin, so the shadow stays on the ground
    // while the hip moves.
    b.sk().addSlot({"shadow", "root", "shadow"});
    b.attach("shadow", "shadow", 0, 0, b.paint.shadowPicture(b.r));
}

// The far leg (left) or the near one (right), with its armour slot.
void addLeg(DinobotBuild& b, bool far) {
    const std::string side = far ? "l" : "r";
    const std::string bone = "leg_" + side;
    const std::string slot = "a_leg_" + side + "_1";
    const float len = far ? b.leglL : b.leglR;
    b.sk().addSlot({slot, bone, slot});
    // Adds half of the 0.6 * legW that legPicture leaves for the foot, so that the leg still
    // starts at the joint.
    b.attach(slot, slot, len * 0.5f + b.legW * 0.3f, -b.legW * 0.1f,
             b.paint.legPicture(len, b.legW, far, b.fins, b.r));
    b.armourSlot({"armor_leg_" + side + "_0", bone, "_leg_" + side + "_", 0, len * 0.35f, 0, len * 0.45f,
                  b.legW * 1.25f});
}

// A wing of four frames with its armour slot, or an arm with its armour.
void addArm(DinobotBuild& b, bool far) {
    const Rig& r = b.r;
    const std::string side = far ? "l" : "r";
    const std::string slot = "a_arm_" + side + "_1";
    if (r.wings) {
        const std::string bone = "wing_" + side;
        // The setup attachment is the first frame, which has the same name as the slot. All frames
        // go into this one slot, so changing the frame means changing the attachment.
        b.sk().addSlot({slot, bone, slot});
        for (int f = 1; f <= 4; ++f) {
            Canvas w = b.paint.wingPicture(r.wingLen, f, far, r);
            // Puts the wing's leading edge, drawn 4 pixels above the canvas bottom, on the bone: a
            // height of 98 gives 45, so the bottom lies at -4.
            float cy = static_cast<float>(w.height()) / 2 - 4;
            b.attach(slot, "a_arm_" + side + "_" + std::to_string(f), r.wingLen / 2, cy, std::move(w));
        }
        // Not recorded through armourSlot, because its plates differ in size from frame to frame;
        // addArmourDesigns fills it by name.
        b.sk().addSlot({"armor_c_wing_" + side + "_1", bone, ""});
    } else {
        const std::string bone = "arm_" + side;
        b.sk().addSlot({slot, bone, slot});
        b.attach(slot, slot, r.armLen / 2 + 2, 0, b.paint.armPicture(r.armLen, 16 * r.s, far, r));
        b.armourSlot({"armor_arm_" + side + "_0", bone, "_arm_" + side + "_", 0, r.armLen * 0.45f, 0,
                      r.armLen * 0.7f, 20 * r.s});
    }
}

void addTail(DinobotBuild& b) {
    const Rig& r = b.r;
    const float s = r.s;
    // The tip goes in first so that the thicker base piece covers the joint between them.
    b.sk().addSlot({"a_tail_2", "tail2", "a_tail_2"});
    Canvas t = b.paint.tailPicture(r.tail2, 30 * s, 8 * s, b.club, r);
    // Lines up the tail's start with the bone's: a width of 82 gives 41 - 4 = 37, which leaves
    // just the 4-pixel margin behind the joint. The width must be read before the canvas is moved.
    float cx = static_cast<float>(t.width()) / 2 - 4;
    b.attach("a_tail_2", "a_tail_2", cx, 0, std::move(t));
    b.armourSlot({"armor_tail_1", "tail2", "_tail_", 1, r.tail2 * 0.35f, 0, r.tail2 * 0.45f, 22 * s});
    b.sk().addSlot({"a_tail_1", "tail1", "a_tail_1"});
    // The picture's tail is 8 * s longer than the bone and centred on it, so it overlaps the joint
    // by 4 * s at each end.
    b.attach("a_tail_1", "a_tail_1", r.tail1 / 2, 0,
             b.paint.tailPicture(r.tail1 + 8 * s, 54 * s, 30 * s, false, r));
    b.armourSlot({"armor_tail_0", "tail1", "_tail_", 0, r.tail1 * 0.45f, 0, r.tail1 * 0.6f, 36 * s});
}

void addBoosters(DinobotBuild& b) {
    const Rig& r = b.r;
    for (int i = 0; i < 3; ++i) {
        std::string name = "boost_" + std::to_string(i);
        b.sk().addSlot({name, "body", "boost", kHidden});
        if (i == 0)
            b.attach(name, "boost", -r.bodyW * 0.55f, r.bodyH * 0.05f, b.paint.boosterPicture(r));
        else {
            // The other two flames share the first one's picture, a little smaller.
            Canvas flame = b.paint.boosterPicture(r);
            // The flame is painted only for its size here and does not enter the atlas again. The
            // second and third sit at 0.25 and -0.15 of bodyH.
            b.sk().addRegion(name, "boost",
                             {.x = -r.bodyW * 0.5f,
                              .y = r.bodyH * (0.05f + 0.2f * static_cast<float>(i == 1 ? 1 : -1)),
                              .scaleX = 0.8f,
                              .scaleY = 0.8f,
                              .width = double(flame.width()),
                              .height = double(flame.height())});
        }
    }
}

void addFrill(DinobotBuild& b) {
    if (!b.frill) return;
    const Rig& r = b.r;
    const Painter& paint = b.paint;
    // This slot comes before those of the body, neck and head, so the frill shows behind them.
    b.sk().addSlot({"a_frill_1", "neck", "a_frill_1"});
    Canvas f(px(r.headH * 1.5f), px(r.headH * 1.5f));
    f.fillEllipse(r.headH * 0.75f, r.headH * 0.75f, r.headH * 0.72f, r.headH * 0.72f,
                  Paint::vertical(paint.accent, paint.body.shade(-0.2f), 0, r.headH * 1.5f));
    f.strokeEllipse(r.headH * 0.75f, r.headH * 0.75f, r.headH * 0.72f, r.headH * 0.72f, 3 * r.s,
                    outlineOf(paint.body));
    b.attach("a_frill_1", "a_frill_1", std::max(r.neckLen, 1.0f), r.headH * 0.3f, std::move(f));
}

void addBody(DinobotBuild& b) {
    const Rig& r = b.r;
    b.sk().addSlot({"a_body_1", "body", "a_body_1"});
    Canvas body = b.paint.bodyPicture(r, b.spikes, b.spec.params.text("t"));
    // Must equal the height bodyPicture adds for spikes. With bodyH 92 the taller canvas has its
    // centre 13.8 above the ellipse's, and the offset of spikeH / 2 makes up for it, so the
    // ellipse stays centred on the bone.
    float spikeH = b.spikes ? r.bodyH * 0.3f : 0.0f;
    b.attach("a_body_1", "a_body_1", 0, spikeH / 2, std::move(body));
    b.armourSlot({"armor_body_0", "body", "_body_", 0, -r.bodyW * 0.05f, r.bodyH * 0.36f, r.bodyW * 0.66f,
                  r.bodyH * 0.36f});
    b.armourSlot({"armor_body_1", "body", "_body_", 1, r.bodyW * 0.28f, -r.bodyH * 0.04f, r.bodyW * 0.28f,
                  r.bodyH * 0.5f});
}

void addNeck(DinobotBuild& b) {
    const Rig& r = b.r;
    // A missing neck gets no slot; its bone still exists from addBones.
    if (r.neckLen <= 1) return;
    const Painter& paint = b.paint;
    b.sk().addSlot({"a_neck_1", "neck", "a_neck_1"});
    float nw = 40 * r.s;
    // Reaches about half of nw beyond both ends of the bone, so the rounded ends overlap the body
    // and tuck under the head.
    Canvas n(px(r.neckLen + nw), px(nw + 4));
    n.fillRoundRect({2, 2, r.neckLen + nw - 4, nw}, nw * 0.45f,
                    Paint::vertical(paint.body.shade(0.15f), paint.body.shade(-0.25f), 2, 2 + nw));
    n.strokeRoundRect({2, 2, r.neckLen + nw - 4, nw}, nw * 0.45f, 3 * r.s, outlineOf(paint.body));
    b.attach("a_neck_1", "a_neck_1", r.neckLen / 2, 0, std::move(n));
}

void addJaw(DinobotBuild& b) {
    b.sk().addSlot({"a_jaw_1", "jaw", "a_jaw_1"});
    b.attach("a_jaw_1", "a_jaw_1", b.r.headW * 0.34f, 0, b.paint.jawPicture(b.r));
}

// The head, its closed eyelid and its two armour slots.
void addHead(DinobotBuild& b) {
    const Rig& r = b.r;
    b.sk().addSlot({"a_head_1", "head", "a_head_1"});
    // The same sum as in headPicture; shifting by half of it keeps the skull centred on the bone
    // with or without horns.
    float extra = b.horns || b.crest ? r.headH * 0.4f : 0.0f;
    b.attach("a_head_1", "a_head_1", r.headW * 0.5f, extra / 2, b.paint.headPicture(r, b.horns, b.crest));
    b.sk().addSlot({"closed_eye", "head", "closed_eye", kHidden});
    // Lands on the painted eye: 0.62 of the width along the bone, and 0.5 - 0.3 = 0.2 of the
    // height above the head's middle line.
    b.attach("closed_eye", "closed_eye", r.headW * 0.62f, r.headH * 0.2f, b.paint.lidPicture(r));
    b.armourSlot({"armor_head_0", "head", "_head_", 0, r.headW * 0.34f, r.headH * 0.36f, r.headW * 0.5f,
                  r.headH * 0.42f});
    b.armourSlot({"armor_head_1", "head", "_head_", 1, r.headW * 0.86f, r.headH * 0.02f, r.headW * 0.3f,
                  r.headH * 0.42f});
}

void addEffects(DinobotBuild& b) {
    for (const std::string& fx : b.r.fxSlots) {
        b.sk().addSlot({fx, "hip", fx, kHidden});
        // The slot moves with the hip. The offset undoes hipY and leaves the rings 0.2 of bodyH
        // above the ground in the setup pose.
        b.attach(fx, fx, 0, -b.r.hipY + b.r.bodyH * 0.2f, b.paint.effectPicture(fx, b.r));
    }
}

// One attachment per armour design in every armour slot: prefix + piece + index.
void addArmourDesigns(DinobotBuild& b) {
    const Rig& r = b.r;
    std::string subs = b.spec.params.text("subs", "1");
    // Each character of subs is one design variant: "12" gives prefixes such as d11 and d21, and
    // names such as d11_head_0. One variant makes 20 designs, so the ten pieces recorded for a rig
    // with arms give 200 attachments, each with its own picture.
    for (char sub : subs) {
        for (int g = 0; g < 5; ++g) {
            for (int col = 0; col < 4; ++col) {
                std::string prefix = std::string{kGrades[g], sub, kColours[col]};
                for (const ArmourPiece& pc : b.pieces) {
                    std::string name = prefix + pc.piece + std::to_string(pc.index);
                    b.attach(
                        pc.slot, name, pc.x, pc.y,
                        b.paint.platePicture(pc.w, pc.h, g, col, pc.piece == "_head_" ? "head" : "plate"));
                }
                if (r.wings) {
                    // The leg armour's pieces on each wing frame.
                    for (const char* side : {"l", "r"}) {
                        for (int f = 1; f <= 4; ++f) {
                            // Must stay the same formula as in wingPicture, so that the plates
                            // shrink with the folding wing: with wingLen 150, frame 1 has a plate
                            // 90 long and frame 4 one of 41.4.
                            float span = r.wingLen * (1.0f - 0.18f * static_cast<float>(f - 1));
                            std::string name = prefix + "_arm_" + side + "_" + std::to_string(f);
                            b.attach(std::string("armor_c_wing_") + side + "_1", name, span * 0.45f, 8 * r.s,
                                     b.paint.platePicture(span * 0.6f, 18 * r.s, g, col, "plate"));
                        }
                    }
                }
            }
        }
    }
}

void addAnimations(DinobotBuild& b) {
    const Rig& r = b.r;
    const std::string armL = r.wings ? "wing_l" : "arm_l";
    const std::string armR = r.wings ? "wing_r" : "arm_r";
    for (const AnimSpec& anim : b.spec.anims) {
        const MotionRow* motion = motionRow(anim.motion);
        // An unknown motion is reported and skipped, so the remaining lines are still built and
        // checked.
        if (!motion) {
            b.errors.push_back(anim.where.str() + ": unknown dinobot motion '" + anim.motion + "'");
            continue;
        }
        AnimationWriter& a = b.sk().animation(anim.name);
        addMotion(a, *motion, anim.duration, r, armL, armR);
        // Event times are passed on as they are, while motion keys are fractions scaled by the
        // duration.
        for (const EventMark& e : anim.events) a.event(e.time, e.name);
    }
}

}  // namespace

// Errors do not stop the build. A skeleton is returned either way, so the caller has to look at
// the error list before using it.
BuiltSkeleton buildDinobot(const SkeletonSpec& spec, RigTools& tools, std::vector<std::string>& errors) {
    const Params& p = spec.params;
    Rig rig = readRig(p, errors);
    DinobotBuild b{spec, errors, rig,
                   Painter{tools, p.color("c", Color::rgb(0x4f9a4a), &errors),
                           p.color("c2", Color::rgb(0xe8d8a0), &errors),
                           p.color("c3", Color::rgb(0xf0f0f0), &errors), p.number("metal", 0, &errors) != 0}};
    b.horns = static_cast<int>(p.number("horns", 0, &errors));
    b.crest = p.number("crest", 0, &errors) != 0;
    b.club = p.number("club", 0, &errors) != 0;
    b.fins = p.number("fins", 0, &errors) != 0;
    b.spikes = static_cast<int>(p.number("spikes", 0, &errors));
    b.frill = p.number("frill", 0, &errors) != 0;

    addBones(b);
    b.legW = 30 * b.r.s * p.number("legs", 1, &errors);
    // These must match the bone lengths in addBones, or the painted feet would miss the ground.
    b.leglL = b.r.hipY - b.r.bodyH * 0.2f;
    b.leglR = b.r.hipY - b.r.bodyH * 0.22f;

    // Slots back to front.
    addShadow(b);
    // The far limbs go in early and the near ones after the head, so the body lies between them.
    // The armour designs add no slots of their own and need the armour slots to exist, so they
    // follow the parts.
    addLeg(b, true);
    addArm(b, true);
    addTail(b);
    addBoosters(b);
    addFrill(b);
    addBody(b);
    addNeck(b);
    addJaw(b);
    addHead(b);
    addLeg(b, false);
    addArm(b, false);
    addEffects(b);
    addArmourDesigns(b);

    const Rig& r = b.r;
    // A rough overall size: with default measures 160 + 82 + 74 + 96 = 412 wide and 78.4 + 92 + 60
    // = 230.4 high.
    b.sk().setSkeleton(r.bodyW + r.tail1 + r.tail2 + r.headW, r.hipY + r.bodyH + r.headH);
    addAnimations(b);
    for (const std::string& problem : b.sk().problems())
        errors.push_back(spec.where.str() + ": " + spec.name + ": " + problem);
    // A member of a local object is not moved on return by itself; without std::move the skeleton
    // and its pictures would be copied.
    return std::move(b.out);
}

}  // namespace assetgen
