/*
 * Paints one background layer for a stage from a frame's parameters. SceneryArt::paint checks the
 * motif, reads the two colours and gathers canvas, size, colours and seed into a Scene, which it
 * hands to the painter for the chosen part. Each painter then branches on the motif and lays
 * shapes from back to front, so a later shape covers an earlier one. Sizes are mostly fractions of
 * the picture's width and height, and y grows downwards. Placement draws on a generator seeded
 * from the frame name, so the same name and parameters give the same picture.
 */
#include "assets/generator/SceneryArt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "assets/generator/FrameArt.hpp"

namespace assetgen {

namespace {

// Pi as a float; one full turn of it spans the picture width wherever a wave has to close on
// itself.
constexpr float kSceneryPi = 3.14159265358979f;

// Steps a xorshift generator held by the caller and returns a value from 0 to 0.9999 in steps of
// 0.0001. A state of zero would stay zero for good, so the seed must not be zero. Each call moves
// the state on, so adding, removing or reordering calls changes everything drawn afterwards from
// the same state.
float sceneryRand(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state % 10000u) / 10000.0f;
}

// What a picture is drawn on and with.
struct Scene {
    // A reference to the canvas that paint() owns, so a Scene must not outlive that call. Painters
    // take the Scene as const yet still draw through it.
    Canvas& c;
    float w;
    float h;
    Color main;
    Color second;
    // Painters copy this into a local state before drawing numbers, so no helper disturbs the
    // sequence of another.
    std::uint32_t seed;
};

// A shape drawn at x and again one picture width to either side, so it wraps across the edges.
template <class Draw>
void wrapped(const Scene& s, float x, Draw draw) {
    // One copy on each side is enough while the shape is narrower than the picture. With w = 1000,
    // a shape at x = 990 reaching 40 to each side loses 30 at the right edge, and the copy at -10
    // shows those 30 at the left.
    for (float dx : {-s.w, 0.0f, s.w}) draw(x + dx);
}

// A skyline across the width: whole periods, so both ends meet at the same height.
std::vector<PointF> ridge(const Scene& s, float base, float amp1, int waves1, float amp2, int waves2,
                          float phase) {
    // Bottom-left corner first and bottom-right corner last, so the outline encloses everything
    // below the skyline.
    std::vector<PointF> pts{{0, s.h}};
    for (int i = 0; i <= 96; ++i) {
        float t = 2 * kSceneryPi * static_cast<float>(i) / 96.0f;
        // waves1 and waves2 are ints so that each sine ends on a whole turn; a fractional count
        // would leave a step at the seam. The height stays within base plus or minus amp1 + amp2:
        // a base of 0.32h with 0.1h and 0.04h runs between 0.18h and 0.46h. Scaling the phase by
        // 1.7 keeps the two waves from starting in step.
        float y = base + amp1 * std::sin(static_cast<float>(waves1) * t + phase) +
                  amp2 * std::sin(static_cast<float>(waves2) * t + phase * 1.7f);
        pts.push_back({s.w * static_cast<float>(i) / 96.0f, y});
    }
    pts.push_back({s.w, s.h});
    return pts;
}

// Sharp peaks at even spacing; the first and last meet at the edges.
std::vector<PointF> peaks(const Scene& s, float base, float height, int count, std::vector<PointF>* tops) {
    // The left edge starts at base and each peak ends with a valley at base, so both edges meet at
    // that height whatever the random peaks do.
    std::vector<PointF> pts{{0, s.h}, {0, base}};
    std::uint32_t r = s.seed;
    for (int i = 0; i < count; ++i) {
        float x0 = s.w * static_cast<float>(i) / static_cast<float>(count);
        float step = s.w / static_cast<float>(count);
        // Each peak reaches 60 to 100 percent of height. With base 0.55h and height 0.45h the tops
        // lie between 0.28h and 0.10h.
        float top = base - height * (0.6f + 0.4f * sceneryRand(r));
        // The tip stays between 35 and 65 percent of its own step, so neighbouring peaks keep
        // their order and no slope folds back over the next one.
        PointF peak{x0 + step * (0.35f + 0.3f * sceneryRand(r)), top};
        pts.push_back(peak);
        // Callers that decorate the summits pass a list to receive the tips from left to right;
        // null skips this.
        if (tops) tops->push_back(peak);
        pts.push_back({x0 + step, base});
    }
    pts.push_back({s.w, s.h});
    return pts;
}

// Four faint discs, from 2.4 times the radius down to 1.35 times, lie under the solid one. They
// overlap, so the glow grows stronger towards the middle. Nothing here wraps, so x must leave room
// for the widest disc at both side edges.
void sun(const Scene& s, float x, float y, float r, const Color& c) {
    for (int i = 4; i >= 1; --i)
        s.c.fillEllipse(x, y, r * (1 + 0.35f * static_cast<float>(i)),
                        r * (1 + 0.35f * static_cast<float>(i)), Paint::solid(c.withAlpha(0.08f)));
    s.c.fillEllipse(x, y, r, r, Paint::solid(c));
}

// The range from top to bottom is given in fractions of the picture height, and smaller values are
// higher up. Each cloud is three overlapping ellipses with the middle one raised.
void clouds(const Scene& s, int count, float top, float bottom, const Color& c) {
    // The XOR starts a different sequence from the plain seed, so clouds do not line up with other
    // things scattered from it.
    std::uint32_t r = s.seed ^ 0x9e3779b9u;
    for (int i = 0; i < count; ++i) {
        float cx = sceneryRand(r) * s.w, cy = s.h * (top + sceneryRand(r) * (bottom - top));
        float rw = s.w * (0.04f + sceneryRand(r) * 0.05f);
        // All random values are drawn before this call, so the three copies are identical. A cloud
        // reaches 1.5 rw to each side, at most about 0.135 of the width, well within what one copy
        // per side can cover.
        wrapped(s, cx, [&](float x) {
            for (int k = 0; k < 3; ++k)
                s.c.fillEllipse(x + rw * (static_cast<float>(k) - 1) * 0.8f, cy - (k == 1 ? rw * 0.3f : 0),
                                rw * 0.7f, rw * 0.4f, Paint::solid(c));
        });
    }
}

// Scatters stars from the top edge down to the fraction bottom of the height, again on a sequence
// of its own.
void stars(const Scene& s, int count, float bottom) {
    std::uint32_t r = s.seed ^ 0x51ed270bu;
    for (int i = 0; i < count; ++i) {
        // Radii run from 0.8 to 2.4 pixels whatever the picture size, and the opacity drawn next
        // runs from 0.5 to 1, so the stars differ in brightness too.
        float x = sceneryRand(r) * s.w, y = sceneryRand(r) * s.h * bottom, rr = 0.8f + sceneryRand(r) * 1.6f;
        s.c.fillEllipse(x, y, rr, rr, Paint::solid(Color{1, 1, 0.9f, 0.5f + 0.5f * sceneryRand(r)}));
    }
}

// The gradient covers the whole canvas first, and everything else is laid over it. The last branch
// serves night, and paintNear also calls it to get a complete sky.
void paintSky(const Scene& s, const std::string& motif) {
    s.c.fillRect({0, 0, s.w, s.h}, Paint::vertical(s.main, s.second, 0, s.h));
    if (motif == "meadow") {
        sun(s, s.w * 0.78f, s.h * 0.16f, s.h * 0.07f, Color::rgb(0xfff27a));
        clouds(s, 7, 0.06f, 0.4f, Color{1, 1, 1, 0.8f});
    } else if (motif == "desert") {
        sun(s, s.w * 0.3f, s.h * 0.22f, s.h * 0.12f, Color::rgb(0xfff8e0));
        // Heat haze: faint bands low in the sky.
        for (int i = 0; i < 6; ++i)
            s.c.fillRect({0, s.h * (0.45f + 0.05f * static_cast<float>(i)), s.w, 3},
                         Paint::solid(Color{1, 1, 1, 0.12f}));
    } else if (motif == "ice") {
        // Aurora: wavy green and violet curtains.
        for (int band = 0; band < 3; ++band) {
            Color col = band == 1 ? Color::rgb(0xb48cff, 0.25f) : Color::rgb(0x7bffb0, 0.28f);
            // Each curtain is 64 upright strips that follow a sine. The sine makes two whole turns
            // across the width, so the strip after the last would sit at the height of the first.
            for (int i = 0; i < 64; ++i) {
                float x0 = s.w * static_cast<float>(i) / 64.0f;
                float t = 2 * kSceneryPi * static_cast<float>(i) / 64.0f;
                float y = s.h * (0.12f + 0.06f * static_cast<float>(band) +
                                 0.05f * std::sin(2 * t + static_cast<float>(band)));
                // The extra pixel of width overlaps the next strip and hides hairline gaps where
                // s.w / 64 is not a whole number. Each strip fades to nothing at its lower end.
                s.c.fillRect({x0, y, s.w / 64.0f + 1, s.h * 0.1f},
                             Paint::vertical(col, col.withAlpha(0), y, y + s.h * 0.1f));
            }
        }
        stars(s, 40, 0.35f);
    } else if (motif == "volcano") {
        // Ash clouds lit from below.
        clouds(s, 9, 0.05f, 0.35f, Color{0.15f, 0.06f, 0.05f, 0.7f});
        // Sparks use the plain seed, while the clouds above them use the altered one, so their
        // positions are unrelated.
        std::uint32_t r = s.seed;
        for (int i = 0; i < 30; ++i) {
            float x = sceneryRand(r) * s.w, y = s.h * (0.2f + 0.6f * sceneryRand(r));
            s.c.fillEllipse(x, y, 1.5f, 1.5f, Paint::solid(Color::rgb(0xffa040, 0.8f)));
        }
    } else {
        stars(s, 80, 0.6f);
        s.c.fillEllipse(s.w * 0.7f, s.h * 0.15f, s.h * 0.06f, s.h * 0.06f,
                        Paint::solid(Color::rgb(0xf4f0d8)));
    }
}

// Fills only the distant shapes and leaves the canvas above them untouched, so the layer behind
// can show there.
void paintFar(const Scene& s, const std::string& motif) {
    if (motif == "meadow") {
        s.c.fillPolygon(ridge(s, s.h * 0.32f, s.h * 0.1f, 2, s.h * 0.04f, 5, 0.4f),
                        Paint::vertical(s.main, s.second, s.h * 0.2f, s.h));
    } else if (motif == "desert") {
        // Pyramids standing on the far dunes.
        const float base = s.h * 0.5f;
        for (float px : {0.18f, 0.3f, 0.72f}) {
            // The exact compare works because both sides are the same float literal. If 0.3f
            // changes in the list it must change here too, or the small pyramid takes the large
            // size. The apex stands 1.1 half-widths above base: 0.148h for the large ones, 0.258h
            // for the small one.
            float half = s.h * (px == 0.3f ? 0.22f : 0.32f);
            s.c.fillPolygon(
                {{s.w * px - half, base}, {s.w * px, base - half * 1.1f}, {s.w * px + half, base}},
                Paint::vertical(s.main.shade(0.15f), s.second, base - half, base));
            // A translucent dark triangle over the right part of the pyramid gives it a shaded
            // face.
            s.c.fillPolygon(
                {{s.w * px, base - half * 1.1f}, {s.w * px + half, base}, {s.w * px + half * 0.2f, base}},
                Paint::solid(Color{0, 0, 0, 0.15f}));
        }
        // Painted after the pyramids, so dunes that rise above their base line at 0.5h bury their
        // feet; crests reach 0.46h at the most.
        s.c.fillPolygon(ridge(s, s.h * 0.52f, s.h * 0.04f, 3, s.h * 0.02f, 7, 1.0f),
                        Paint::vertical(s.main, s.second, s.h * 0.6f, s.h));
    } else if (motif == "ice") {
        // Filled while the mountain outline is built, so the caps sit exactly on the random
        // summits.
        std::vector<PointF> tops;
        s.c.fillPolygon(peaks(s, s.h * 0.55f, s.h * 0.45f, 5, &tops),
                        Paint::vertical(s.main, s.second, s.h * 0.1f, s.h));
        // Snow caps.
        for (const PointF& t : tops) {
            float d = s.h * 0.12f;
            s.c.fillPolygon({{t.x, t.y}, {t.x + d * 0.8f, t.y + d}, {t.x - d * 0.8f, t.y + d}},
                            Paint::solid(Color::rgb(0xffffff, 0.9f)));
        }
    } else if (motif == "volcano") {
        // One great cone with a glowing crater and lava running down.
        const float cx = s.w * 0.55f, top = s.h * 0.2f, base = s.h;
        // The foot runs from 0.13w to 0.97w, inside both edges, so the cone needs no wrapped
        // copies.
        s.c.fillPolygon({{cx - s.w * 0.42f, base},
                         {cx - s.w * 0.06f, top},
                         {cx + s.w * 0.06f, top},
                         {cx + s.w * 0.42f, base}},
                        Paint::vertical(s.main, s.second, top, base));
        s.c.fillEllipse(cx, top, s.w * 0.06f, s.h * 0.03f, Paint::solid(Color::rgb(0xffb030)));
        for (int i = 0; i < 3; ++i) {
            // Gives -0.03w, 0 and 0.03w. The streams fan out to four times that, 0.12w, at 0.35h
            // below the rim, where the cone is about 0.22w wide to each side, so the lava stays on
            // the slope.
            float dx = (static_cast<float>(i) - 1) * s.w * 0.03f;
            s.c.line({cx + dx, top + 4}, {cx + dx * 4, top + s.h * 0.35f}, 5, Color::rgb(0xff6a1a, 0.9f));
        }
        s.c.fillPolygon(ridge(s, s.h * 0.85f, s.h * 0.04f, 4, s.h * 0.02f, 9, 2.0f),
                        Paint::vertical(s.second.shade(0.1f), s.second, s.h * 0.8f, s.h));
    } else {
        s.c.fillPolygon(ridge(s, s.h * 0.6f, s.h * 0.08f, 2, s.h * 0.03f, 6, 0.9f),
                        Paint::vertical(s.main, s.second, s.h * 0.4f, s.h));
    }
}

// Draws the closest layer before the ground. Only the night branch paints a sky of its own; the
// others leave the area above their shapes untouched.
void paintNear(const Scene& s, const std::string& motif) {
    std::uint32_t r = s.seed;
    if (motif == "meadow") {
        const float base = s.h * 0.42f;
        // Round trees on the near hills.
        for (int i = 0; i < 9; ++i) {
            // Trees stand in the middle of nine equal cells. Their y repeats the main wave of the
            // hill drawn below, two turns with 0.05h and no phase, so the trees follow its slope.
            // Change both together.
            float x = s.w * (static_cast<float>(i) + 0.5f) / 9.0f,
                  y = base + s.h * 0.05f * std::sin(x / s.w * 4 * kSceneryPi);
            float rr = s.h * (0.08f + 0.04f * sceneryRand(r));
            // The trunk runs 0.4 rr below y, at least 0.032h, while the hill's smaller wave lowers
            // the ground by at most 0.02h. The hill is painted afterwards and so hides every
            // trunk's end.
            s.c.fillRect({x - 4, y - rr, 8, rr * 1.4f}, Paint::solid(Color::rgb(0x5a3a1a)));
            s.c.fillEllipse(x, y - rr * 1.3f, rr, rr * 1.1f,
                            Paint::vertical(s.main.shade(0.25f), s.second, y - rr * 2.4f, y));
        }
        s.c.fillPolygon(ridge(s, base, s.h * 0.05f, 2, s.h * 0.02f, 6, 0.0f),
                        Paint::vertical(s.main, s.second, base - s.h * 0.1f, s.h));
    } else if (motif == "desert") {
        const float base = s.h * 0.45f;
        s.c.fillPolygon(ridge(s, base, s.h * 0.08f, 2, s.h * 0.03f, 5, 2.2f),
                        Paint::vertical(s.main, s.second, base - s.h * 0.1f, s.h));
        // Cacti with two arms.
        for (float px : {0.12f, 0.46f, 0.83f}) {
            // Height follows the picture, while arm spacing and line thickness below are fixed
            // pixel counts, so proportions change with picture size.
            float x = s.w * px, y = base + s.h * 0.04f, hh = s.h * 0.22f;
            Color green = Color::rgb(0x3f7a3a);
            s.c.line({x, y}, {x, y - hh}, 12, green);
            // The left arm leaves the trunk at 40 percent of its height and the right one at 55
            // percent, which keeps the cactus from looking mirrored.
            s.c.line({x - 16, y - hh * 0.4f}, {x - 16, y - hh * 0.7f}, 9, green);
            s.c.line({x - 16, y - hh * 0.4f}, {x, y - hh * 0.4f}, 9, green);
            s.c.line({x + 16, y - hh * 0.55f}, {x + 16, y - hh * 0.85f}, 9, green);
            s.c.line({x + 16, y - hh * 0.55f}, {x, y - hh * 0.55f}, 9, green);
        }
    } else if (motif == "ice") {
        const float base = s.h * 0.45f;
        s.c.fillPolygon(ridge(s, base, s.h * 0.04f, 3, s.h * 0.02f, 8, 1.3f),
                        Paint::vertical(s.main, s.second, base - s.h * 0.1f, s.h));
        // Ice spikes, pale and edged.
        for (int i = 0; i < 11; ++i) {
            float x = s.w * (static_cast<float>(i) + 0.5f) / 11.0f,
                  hh = s.h * (0.15f + 0.2f * sceneryRand(r));
            // Half-widths of 10 to 18 pixels do not scale with the picture, while heights of 0.15h
            // to 0.35h do.
            float half = 10 + 8 * sceneryRand(r);
            s.c.fillPolygon(
                {{x - half, base + 6}, {x, base - hh}, {x + half, base + 6}},
                Paint::vertical(Color::rgb(0xffffff, 0.95f), s.main.shade(-0.2f), base - hh, base));
            s.c.line({x, base - hh}, {x + half * 0.3f, base}, 2, Color::rgb(0x6a8ab0, 0.7f));
        }
    } else if (motif == "volcano") {
        s.c.fillPolygon(peaks(s, s.h * 0.65f, s.h * 0.22f, 9, nullptr),
                        Paint::vertical(s.main, s.second, s.h * 0.35f, s.h));
        // Glowing cracks in the near rocks.
        for (int i = 0; i < 8; ++i) {
            // Cracks start at 0.75h or lower, beneath the rock valleys at 0.65h, so they begin on
            // filled rock. peaks() works on its own copy of the seed, so the number of peaks does
            // not shift these positions.
            float x = sceneryRand(r) * s.w, y = s.h * (0.75f + 0.2f * sceneryRand(r));
            s.c.line({x, y}, {x + 18, y + 10}, 3, Color::rgb(0xff7a20, 0.85f));
        }
    } else {
        // Night: the whole backdrop of its stage, sky, moon and ruined towers in one picture.
        paintSky(s, "night");
        // Base line of the towers; the ground ridge is painted last, around this same height, and
        // covers their feet where it rises.
        const float base = s.h * 0.62f;
        for (int i = 0; i < 7; ++i) {
            // Towers are 0.07w wide and about 0.143w apart, so they never touch. The first begins
            // near 0.008w and the last ends near 0.935w, which keeps all of them clear of the side
            // edges.
            float x = s.w * (static_cast<float>(i) + 0.3f) / 7.0f, tw = s.w * 0.035f;
            float hh = s.h * (0.18f + 0.2f * sceneryRand(r));
            s.c.fillRect({x - tw, base - hh, tw * 2, hh + 4}, Paint::solid(Color::rgb(0x1a1430)));
            // Takes only -1 and 1, giving one battlement on each side of the tower top.
            for (int k = -1; k <= 1; k += 2)
                s.c.fillRect({x + static_cast<float>(k) * tw * 0.6f - 4, base - hh - 10, 8, 10},
                             Paint::solid(Color::rgb(0x1a1430)));
            s.c.fillRect({x - 3, base - hh * 0.7f, 6, 10}, Paint::solid(Color::rgb(0xffd870, 0.9f)));
        }
        s.c.fillPolygon(ridge(s, base, s.h * 0.03f, 2, s.h * 0.015f, 7, 0.2f),
                        Paint::vertical(s.main, s.second, base, s.h));
    }
}

// top is the fraction of the height where the ground starts. The gradient fills from there to the
// bottom edge, and details are then scattered on it.
void paintGround(const Scene& s, const std::string& motif, float top) {
    const float y0 = s.h * top;
    s.c.fillRect({0, y0, s.w, s.h - y0}, Paint::vertical(s.main, s.second, y0, s.h));
    std::uint32_t r = s.seed;
    if (motif == "meadow") {
        // Starts 3 pixels above the ground line so the grass overlaps the layer behind it.
        s.c.fillRect({0, y0 - 3, s.w, 10}, Paint::solid(Color::rgb(0x5fbf3a)));
        for (int i = 0; i < 40; ++i) {
            float x = sceneryRand(r) * s.w, y = y0 + 4 + sceneryRand(r) * 8;
            s.c.fillEllipse(x, y, 3, 3, Paint::solid(i % 2 ? Color::rgb(0xffe060) : Color::rgb(0xff7ab0)));
        }
        for (int i = 0; i < 18; ++i) {
            // The 40 is the 30 pixel offset plus a 10 pixel margin at the bottom. With h = 400 and
            // top = 0.12, y0 is 48 and the spots lie between 78 and 390.
            float x = sceneryRand(r) * s.w, y = y0 + 30 + sceneryRand(r) * (s.h - y0 - 40);
            s.c.fillEllipse(x, y, 10, 5, Paint::solid(s.second.shade(-0.3f).withAlpha(0.6f)));
        }
    } else if (motif == "desert") {
        // Wind ripples in the sand.
        for (int row = 0; row < 10; ++row) {
            float y = y0 + 12 + static_cast<float>(row) * (s.h - y0) / 10.0f;
            for (int i = 0; i < 24; ++i) {
                float x = s.w * static_cast<float>(i) / 24.0f;
                // A dash covers half of its 1/24 step, so gaps and dashes are equal, and the last
                // one ends at 47/48 of the width without crossing the edge.
                s.c.line({x, y}, {x + s.w / 48.0f, y - 3}, 2, s.second.shade(-0.15f).withAlpha(0.6f));
            }
        }
    } else if (motif == "ice") {
        s.c.fillRect({0, y0, s.w, 6}, Paint::solid(Color::rgb(0xffffff)));
        for (int i = 0; i < 14; ++i) {
            float x = sceneryRand(r) * s.w, y = y0 + 20 + sceneryRand(r) * (s.h - y0 - 30);
            s.c.line({x, y}, {x + 30, y + 8}, 2, Color::rgb(0x8ab0d8, 0.8f));
            s.c.line({x + 30, y + 8}, {x + 44, y + 2}, 2, Color::rgb(0x8ab0d8, 0.8f));
        }
    } else if (motif == "volcano") {
        for (int i = 0; i < 10; ++i) {
            float x = sceneryRand(r) * s.w, y = y0 + 30 + sceneryRand(r) * (s.h - y0 - 40);
            s.c.line({x, y}, {x + 40, y + 14}, 4, Color::rgb(0xff6a1a, 0.9f));
            s.c.line({x + 40, y + 14}, {x + 70, y + 6}, 3, Color::rgb(0xffb030, 0.9f));
        }
        // Painted after the lava so the crust line along the top stays unbroken.
        s.c.fillRect({0, y0, s.w, 4}, Paint::solid(Color::rgb(0x8a3a20)));
    } else {
        // Flagstones with faint glowing runes.
        for (int i = 0; i < 12; ++i) {
            float x = s.w * static_cast<float>(i) / 12.0f;
            // Each joint leans 20 pixels to the left on its way down, which suggests paving seen
            // at an angle.
            s.c.line({x, y0}, {x - 20, s.h}, 2, s.second.shade(-0.4f));
        }
        for (int i = 0; i < 9; ++i) {
            float x = sceneryRand(r) * s.w, y = y0 + 20 + sceneryRand(r) * (s.h - y0 - 30);
            s.c.strokeEllipse(x, y, 9, 4, 2, Color::rgb(0x7ad8ff, 0.7f));
        }
    }
}

// Names that paint() accepts. The painters treat a name they do not test for as night, so a new
// motif needs its branches there as well as an entry here.
const std::set<std::string>& sceneryMotifs() {
    static const std::set<std::string> all = {"meadow", "desert", "ice", "volcano", "night"};
    return all;
}

}  // namespace

// Always returns a canvas of the requested size. Failures are told only through errors, so the
// caller has to look there; an unknown motif or part leaves the canvas as it was constructed.
Canvas SceneryArt::paint(const FrameSpec& spec, const FrameInstance& frame,
                         std::vector<std::string>& errors) {
    Canvas c(spec.width, spec.height);
    const std::string part = spec.params.text("part", "ground");
    const std::string motif = spec.params.text("motif", "meadow");
    if (!sceneryMotifs().count(motif)) {
        errors.push_back(spec.where.str() + ": unknown motif '" + motif + "'");
        return c;
    }
    Color main = spec.params.color("c", Color::rgb(0x6fb8f0), &errors);
    // The fallback is derived from the first colour, so giving c alone still yields a matching
    // pair.
    Color second = spec.params.color("c2", main.shade(-0.35f), &errors);
    // Setting the lowest bit keeps the seed from being zero, a state the generator could never
    // leave.
    Scene s{c,      static_cast<float>(spec.width), static_cast<float>(spec.height), main,
            second, nameHash(frame.name) | 1u};
    if (part == "sky")
        paintSky(s, motif);
    else if (part == "far")
        paintFar(s, motif);
    else if (part == "near")
        paintNear(s, motif);
    else if (part == "ground")
        paintGround(s, motif, std::clamp(spec.params.number("top", 0.12f, &errors), 0.0f, 0.95f));
    else
        errors.push_back(spec.where.str() + ": unknown scenery part '" + part + "'");
    return c;
}

}  // namespace assetgen
