/*
 * Paints one frame of generated art, such as a panel, a button or a step of an explosion, onto a
 * fresh canvas. FrameArt::paint settles the colours for the frame's clip, finds the style's row in
 * a table and calls that row's member of Brush, which holds references to the canvas, the frame
 * and the error list. Painters lay shapes from back to front, so the order of their calls decides
 * what covers what. Scattered details come from a generator seeded with the frame's name, so a
 * frame looks the same on each run. Problems go to the error list, and painting carries on where
 * it can.
 */
#include "assets/generator/FrameArt.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr float kFramePi = 3.14159265358979f;

// Unlike a filter, this keeps empty parts: "a||b" gives three, and an empty text gives one empty
// part. The result therefore has at least one entry, which clipColor needs for its modulo.
std::vector<std::string> splitPipes(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// A colour key may list one colour per clip: c="#ff0000|#00ff00".
Color clipColor(const FrameSpec& spec, const std::string& key, int clip, const Color& fallback,
                std::vector<std::string>& errors) {
    // A missing key is normal and gives the fallback silently, while a key with an unreadable
    // colour gives the same fallback and an error.
    if (!spec.params.has(key)) return fallback;
    auto parts = splitPipes(spec.params.text(key));
    // Clips beyond the list start over: with two colours, clips 0, 1 and 2 take the first, the
    // second and the first again. A single colour serves all clips.
    const std::string& chosen = parts[static_cast<size_t>(clip) % parts.size()];
    auto c = Color::parse(chosen);
    if (!c) {
        errors.push_back(spec.where.str() + ": " + key + "=" + chosen + " is not a colour #rrggbb[aa]");
        return fallback;
    }
    return *c;
}

// A 32-bit xorshift step. The state must not be zero, since zero would stay zero for good. The
// result runs from 0 to 0.9999 in steps of 0.0001 and never reaches 1. The state changes with each
// call, so adding or reordering calls in a painter changes the picture.
float rand01(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state % 10000u) / 10000.0f;
}

// Corners alternate between the two radii, beginning with a tip at the top. Five points give ten
// corners, 36 degrees apart.
std::vector<PointF> starPoints(float cx, float cy, float outer, float inner, int points) {
    std::vector<PointF> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        float a = -kFramePi / 2 + static_cast<float>(i) * kFramePi / static_cast<float>(points);
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

// Armour colours by the colour digit of the item code, and edge colours by grade D, C, B, A, S.
const Color kArmourColor[4] = {Color::rgb(0xd8433a), Color::rgb(0xe8c23a), Color::rgb(0x3a7ad8),
                               Color::rgb(0x8a4ad8)};
const Color kGradeColor[5] = {Color::rgb(0x9a9a9a), Color::rgb(0x5fbf5f), Color::rgb(0x4aa0ff),
                              Color::rgb(0xc070ff), Color::rgb(0xffcc33)};
// Shares its index with kGradeColor, so the two lists must keep the same order and length.
const char* const kGradeLetter[5] = {"D", "C", "B", "A", "S"};

}  // namespace

// The 32-bit FNV-1a hash. The multiplication is meant to wrap, which unsigned arithmetic defines.
// Reading the text as unsigned char keeps the result the same where plain char is signed, for
// bytes above 127 too.
std::uint32_t nameHash(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

void FrameArt::label(Canvas& c, const std::string& text, const RectF& box, int size, const Color& color,
                     const Color& outline, const std::string& lang, const FrameSpec& spec,
                     std::vector<std::string>& errors) {
    // Leaves before a font is chosen, so a frame without text cannot cause a font error.
    if (text.empty()) return;
    TextStyle style;
    std::string family = spec.params.text("font");
    style.fontPath = family == "Verdana" ? mFonts.verdana
                     : family == "godo"  ? mFonts.godo
                                         : mFonts.forLang(lang);
    // The line's "size" key wins over the size that the painter worked out, for each label on the
    // frame, and nothing goes below 6.
    style.size = std::max(6, static_cast<int>(spec.params.number("size", static_cast<float>(size))));
    style.color = color;
    style.outline = outline;
    // A fully transparent outline colour is how a painter asks for no outline. Otherwise the width
    // is a twelfth of the type size, at least 1: size 30 gives 2 and size 8 gives 1.
    style.outlineWidth = outline.a > 0 ? std::max(1, style.size / 12) : 0;
    if (!mText.draw(c, text, box, style))
        errors.push_back(spec.where.str() + ": font " + style.fontPath + " does not open");
}

// What one frame is painted with: its canvas, line and frame, the line's colours (one per clip
// where a key lists several) and the art's text. Each style is one member below.
struct FrameArt::Brush {
    // The references point at paint()'s arguments, its local canvas and FrameArt's own members, so
    // a Brush is valid only while that call runs.
    FrameArt& art;
    Canvas& c;
    const FrameSpec& spec;
    const FrameInstance& frame;
    std::vector<std::string>& errors;
    const std::string& style;
    TextPainter& painter;
    const LabelFonts& fonts;
    // The frame in pixels as floats, and its shorter side. Painters derive margins, radii and line
    // widths from small so that a long, flat frame does not get oversized ones.
    float W, H, small;
    // The clip picks the colours, and for armour and blast also the variant or moment to draw. The
    // meaning of state depends on the style: a button is pressed at 1 and selected at 2, and a
    // star is lit at 0.
    int clip, state;
    Color main, second, border, textColor, textOutline;
    // The hash of the frame's name with its lowest bit set, so it is never zero, as rand01
    // requires. Painters copy it before use and leave this field as it is.
    std::uint32_t seed;

    void label(const std::string& text, const RectF& box, int size, const Color& color,
               const Color& outline) {
        art.label(c, text, box, size, color, outline, frame.lang, spec, errors);
    }

    void panel();
    void button();
    void icon();
    void digits();
    void text();
    void backdrop();
    void sky();
    void hills();
    void ground();
    void dot();
    void arrow();
    void pointer();
    void armour();
    void star();
    void rect();
    void frameLine();
    void blast();
    void bolt();
};

namespace {

// A new style takes one member of Brush and one row in the table; paint(), knownStyle and
// trimsByDefault all read it from there.
struct StyleRow {
    std::string_view name;
    /// Cut to its ink unless the line says "notrim".
    bool trims;
    void (FrameArt::Brush::*paint)();
};

// One row a style; a style's painter may serve two styles and tell them apart by name.
constexpr StyleRow kStyles[] = {
    {"panel", false, &FrameArt::Brush::panel},       {"button", false, &FrameArt::Brush::button},
    {"bar", false, &FrameArt::Brush::button},        {"icon", true, &FrameArt::Brush::icon},
    {"digits", true, &FrameArt::Brush::digits},      {"text", true, &FrameArt::Brush::text},
    {"backdrop", false, &FrameArt::Brush::backdrop}, {"logo", false, &FrameArt::Brush::backdrop},
    {"sky", false, &FrameArt::Brush::sky},           {"hills", false, &FrameArt::Brush::hills},
    {"ground", false, &FrameArt::Brush::ground},     {"dot", true, &FrameArt::Brush::dot},
    {"arrow", true, &FrameArt::Brush::arrow},        {"pointer", true, &FrameArt::Brush::pointer},
    {"armour", false, &FrameArt::Brush::armour},     {"star", true, &FrameArt::Brush::star},
    {"rect", false, &FrameArt::Brush::rect},         {"frame", false, &FrameArt::Brush::frameLine},
    {"blast", false, &FrameArt::Brush::blast},       {"bolt", false, &FrameArt::Brush::bolt},
};

// Null means an unknown style. Otherwise the pointer leads into the constant table and stays
// valid.
const StyleRow* styleRow(const std::string& style) {
    for (const StyleRow& row : kStyles)
        if (row.name == style) return &row;
    return nullptr;
}

}  // namespace

// Uses the same table as paint(), so the two agree on which names exist.
bool FrameArt::knownStyle(const std::string& style) {
    return styleRow(style) != nullptr;
}

// An unknown style answers false here, without an error; paint() is the one that reports it.
bool FrameArt::trimsByDefault(const std::string& style) {
    const StyleRow* row = styleRow(style);
    return row != nullptr && row->trims;
}

// Returns a canvas of the line's size in any case. For an unknown style nothing has been painted
// on it and an error is added. Colours are read before the style is looked up, so bad colours are
// reported even then.
Canvas FrameArt::paint(const FrameSpec& spec, const FrameInstance& frame, std::vector<std::string>& errors) {
    Canvas c(spec.width, spec.height);
    const int clip = frame.clip;
    Color main = clipColor(spec, "c", clip, Color::rgb(0x3d7fd0), errors);
    // The second colour and the border fall back to shades of main, so main has to be settled
    // first and a line with only "c" gets a matching set.
    Color second = clipColor(spec, "c2", clip, main.shade(-0.35f), errors);
    Color border = clipColor(spec, "b", clip, main.shade(-0.5f), errors);
    Color textColor = clipColor(spec, "tc", clip, Color::rgb(0xffffff), errors);
    Color textOutline = clipColor(spec, "to", clip, Color{0, 0, 0, 0.65f}, errors);
    const StyleRow* row = styleRow(spec.style);
    if (!row) {
        errors.push_back(spec.where.str() + ": unknown style '" + spec.style + "'");
        return c;
    }
    const auto W = static_cast<float>(spec.width);
    const auto H = static_cast<float>(spec.height);
    // Filled by position, in the order of Brush's fields. The canvas goes in by reference, so what
    // the painter draws lands in the one returned below.
    Brush brush{*this,
                c,
                spec,
                frame,
                errors,
                spec.style,
                mText,
                mFonts,
                W,
                H,
                std::min(W, H),
                clip,
                frame.state,
                main,
                second,
                border,
                textColor,
                textOutline,
                nameHash(frame.name) | 1u};
    (brush.*row->paint)();
    return c;
}

void FrameArt::Brush::panel() {
    float r = spec.params.number("r", small * 0.08f, &errors);
    // A 45th of the shorter side, but at least 2: a side of 180 gives 4.
    float bw = std::max(2.0f, small / 45.0f);
    c.fillRoundRect({0, 0, W, H}, r, Paint::vertical(main, second, 0, H));
    if (spec.params.has("header")) {
        Color header = clipColor(spec, "header", clip, main, errors);
        // The header is set in by the border's width, and its corner radius shrinks by the same
        // amount so that its curve runs parallel to the panel's. The limit at zero covers panels
        // with nearly square corners.
        c.fillRoundRect({bw, bw, W - 2 * bw, H * 0.2f}, std::max(0.0f, r - bw),
                        Paint::vertical(header.shade(0.2f), header.shade(-0.1f), bw, H * 0.2f));
    }
    c.strokeRoundRect({bw * 2.5f, bw * 2.5f, W - bw * 5, H - bw * 5}, std::max(0.0f, r - bw * 2), 1.0f,
                      main.shade(0.35f).withAlpha(0.55f));
    // The border comes after the fill, the header and the thin inner line so that none of them
    // covers it.
    c.strokeRoundRect({0, 0, W, H}, r, bw, border);
    bool centred = spec.flags.count("centre") != 0;
    // With the "centre" flag the text fills the middle of the panel; without it, the text sits
    // between 0.03 and 0.19 of the height, inside the header strip. On a panel 200 high the type
    // is 60 or 20.
    RectF box = centred ? RectF{W * 0.08f, H * 0.1f, W * 0.84f, H * 0.8f}
                        : RectF{W * 0.1f, H * 0.03f, W * 0.8f, H * 0.16f};
    label(frame.label, box, static_cast<int>(centred ? H * 0.3f : H * 0.1f), textColor, textOutline);
}

void FrameArt::Brush::button() {
    bool pressed = state == 1;
    bool selected = state == 2;
    float r = spec.params.number("r", style == "bar" ? H * 0.5f : H * 0.3f, &errors);
    // A pressed button moves down by a 25th of its height, at least one pixel. The shift is added
    // to the face and the label alike, so the text moves with the button.
    float shift = pressed ? std::max(1.0f, H / 25.0f) : 0.0f;
    Color face = pressed ? main.shade(-0.25f) : main;
    // At rest this darker layer reaches down to H, while the face drawn over it ends at H - 3,
    // which leaves a thin rim showing below.
    c.fillRoundRect({0, shift + 2, W, H - 2 - shift}, r, Paint::solid(border.withAlpha(0.8f)));
    c.fillRoundRect({0, shift, W, H - 3}, r, Paint::vertical(face.shade(0.25f), face.shade(-0.2f), shift, H));
    // The gloss over the upper part is left out when pressed, which together with the darker shade
    // makes the button look pushed in.
    if (!pressed) {
        c.fillRoundRect({W * 0.06f, H * 0.08f, W * 0.88f, H * 0.38f}, r * 0.7f,
                        Paint::vertical(Color{1, 1, 1, 0.35f}, Color{1, 1, 1, 0.05f}, H * 0.08f, H * 0.46f));
    }
    // Selection changes only the colour of the outline; the face and the text stay as they are at
    // rest.
    c.strokeRoundRect({0, shift, W, H - 3}, r, std::max(2.0f, H / 22.0f),
                      selected ? Color::rgb(0xffe14a) : border);
    Color tc = pressed ? textColor.shade(-0.2f) : textColor;
    label(frame.label, {W * 0.08f, shift + H * 0.12f, W * 0.84f, H * 0.7f}, static_cast<int>(H * 0.45f), tc,
          textOutline);
}

// "square" and "diamond" are named shapes, and any other value of "shape" gives the ellipse.
void FrameArt::Brush::icon() {
    float m = std::max(1.0f, small * 0.06f);
    std::string shape = spec.params.text("shape", "circle");
    Paint fill = Paint::vertical(main.shade(0.3f), main.shade(-0.2f), m, H - m);
    float bw = std::max(1.5f, small / 16.0f);
    if (shape == "square") {
        c.fillRoundRect({m, m, W - 2 * m, H - 2 * m}, small * 0.2f, fill);
        c.strokeRoundRect({m, m, W - 2 * m, H - 2 * m}, small * 0.2f, bw, border);
    } else if (shape == "diamond") {
        std::vector<PointF> pts = {{W / 2, m}, {W - m, H / 2}, {W / 2, H - m}, {m, H / 2}};
        // The diamond's edge is made by filling the whole shape with the border colour and then a
        // smaller one on top, instead of stroking it.
        c.fillPolygon(pts, Paint::solid(border));
        std::vector<PointF> inner = {{W / 2, m + bw * 1.5f},
                                     {W - m - bw * 1.5f, H / 2},
                                     {W / 2, H - m - bw * 1.5f},
                                     {m + bw * 1.5f, H / 2}};
        c.fillPolygon(inner, fill);
    } else {
        c.fillEllipse(W / 2, H / 2, W / 2 - m, H / 2 - m, fill);
        c.strokeEllipse(W / 2, H / 2, W / 2 - m, H / 2 - m, bw, border);
        c.fillEllipse(W / 2, H * 0.36f, W * 0.28f, H * 0.14f, Paint::solid(Color{1, 1, 1, 0.25f}));
    }
    // The pressed shade goes on before the label, so the text keeps its full brightness.
    if (state == 1) c.fillEllipse(W / 2, H / 2, W / 2 - m, H / 2 - m, Paint::solid(Color{0, 0, 0, 0.3f}));
    label(frame.label, {m * 2, m * 2, W - 4 * m, H - 4 * m}, static_cast<int>(small * 0.55f), textColor,
          textOutline);
}

// Draws with the painter directly instead of label(), so the line's "font" and "size" keys have no
// effect on digits; the type size follows the cell's height.
void FrameArt::Brush::digits() {
    float overlap = spec.params.number("overlap", 0, &errors);
    // With a cell 40 wide and an overlap of 12 the glyph gets 28 pixels, starting at 6. The limit
    // of 4 keeps the box from vanishing when the overlap is as wide as the cell.
    float glyphW = std::max(4.0f, W - overlap);
    TextStyle ts;
    ts.fontPath = fonts.godo;
    ts.color = main;
    ts.outline = border;
    ts.size = static_cast<int>(H * 0.95f);
    ts.outlineWidth = std::max(1, static_cast<int>(H / 12));
    // Digits fill the cell's height; a wide overlap leaves transparent margins on both sides.
    RectF box{(W - glyphW) / 2, 0, glyphW, H};
    if (!painter.draw(c, frame.label, box, ts))
        errors.push_back(spec.where.str() + ": font " + ts.fontPath + " does not open");
}

// Takes main for the letters and border for their outline, so this style is coloured by "c" and
// "b", not by "tc" and "to".
void FrameArt::Brush::text() {
    label(frame.label, {0, 0, W, H}, static_cast<int>(H * 0.8f), main, border);
}

void FrameArt::Brush::backdrop() {
    c.fillRect({0, 0, W, H}, Paint::vertical(main, second, 0, H));
    // Faint diagonal stripes tell a backdrop from a flat fill at a glance.
    float step = std::max(24.0f, small / 8.0f);
    // Each stripe leans to the right by the full height, so the first must start at -H; starting
    // at 0 would leave the upper left corner bare.
    for (float x = -H; x < W; x += step) c.line({x, H}, {x + H, 0}, step * 0.25f, Color{1, 1, 1, 0.05f});
    std::uint32_t s = seed;
    for (int i = 0; i < 7; ++i) {
        // The declarators are evaluated from left to right, so each circle draws its x, y and
        // radius from the generator in that fixed order.
        float cx = rand01(s) * W, cy = rand01(s) * H, rr = small * (0.08f + rand01(s) * 0.2f);
        c.strokeEllipse(cx, cy, rr, rr, std::max(2.0f, rr * 0.08f), Color{1, 1, 1, 0.07f});
    }
    c.strokeRoundRect({0, 0, W, H}, 0, std::max(3.0f, small / 60.0f), border);
    if (style == "logo") {
        // The logo's title has its own fallback for the outline colour, so "to" is read again here
        // instead of using textOutline.
        label(frame.label, {W * 0.08f, H * 0.22f, W * 0.84f, H * 0.34f}, static_cast<int>(H * 0.3f),
              textColor, clipColor(spec, "to", clip, Color::rgb(0x402000), errors));
        std::string sub = spec.params.text("sub");
        label(sub, {W * 0.15f, H * 0.62f, W * 0.7f, H * 0.1f}, static_cast<int>(H * 0.07f),
              textColor.withAlpha(0.9f), Color{0, 0, 0, 0.5f});
        // Five stars at 0.3, 0.4, 0.5, 0.6 and 0.7 of the width, so the row is centred.
        for (int i = 0; i < 5; ++i) {
            float x = W * (0.3f + 0.1f * static_cast<float>(i));
            c.fillPolygon(starPoints(x, H * 0.82f, small * 0.04f, small * 0.017f, 5),
                          Paint::solid(Color::rgb(0xffd23a)));
        }
    } else if (!frame.label.empty()) {
        // A plain backdrop shows its label only as a faint mark, and the transparent outline
        // switches the outline off in label().
        label(frame.label, {W * 0.1f, H * 0.4f, W * 0.8f, H * 0.2f}, static_cast<int>(H * 0.12f),
              Color{1, 1, 1, 0.25f}, Color{0, 0, 0, 0});
    }
}

void FrameArt::Brush::sky() {
    c.fillRect({0, 0, W, H}, Paint::vertical(main, second, 0, H));
    std::uint32_t s = seed;
    for (int i = 0; i < 6; ++i) {
        // The clouds' centres stay between 0.1 and 0.5 of the height, in the upper half of the
        // picture.
        float cx = rand01(s) * W, cy = H * (0.1f + rand01(s) * 0.4f), rw = W * (0.05f + rand01(s) * 0.07f);
        // A cloud is three overlapping ellipses side by side, with the middle one raised by a
        // quarter of rw.
        for (int k = 0; k < 3; ++k) {
            c.fillEllipse(cx + rw * (static_cast<float>(k) - 1) * 0.7f, cy - (k == 1 ? rw * 0.25f : 0),
                          rw * 0.6f, rw * 0.35f, Paint::solid(Color{1, 1, 1, 0.55f}));
        }
    }
    label(frame.label, {W * 0.3f, H * 0.05f, W * 0.4f, H * 0.08f}, static_cast<int>(H * 0.06f),
          Color{1, 1, 1, 0.35f}, Color{0, 0, 0, 0});
}

void FrameArt::Brush::hills() {
    std::uint32_t s = seed;
    // The two wave counts are rounded where they are used, giving 1 to 3 broad waves and 3 to 7
    // fine ones across the width. The phases p1 and p2 only slide them sideways.
    float f1 = 1.0f + rand01(s) * 2.0f, f2 = 3.0f + rand01(s) * 4.0f, p1 = rand01(s) * 6.0f,
          p2 = rand01(s) * 6.0f;
    std::vector<PointF> pts;
    pts.push_back({0, H});
    // Whole periods across the width, so the left and right copies of a layer meet without a step.
    for (int i = 0; i <= 64; ++i) {
        float x = W * static_cast<float>(i) / 64.0f;
        float t = 2 * kFramePi * static_cast<float>(i) / 64.0f;
        // The two waves add up to at most 0.25 of the height either way, so with the default of
        // 0.35 the ridge stays between 0.1 and 0.6. At step 64 both sines have run whole turns and
        // the height equals that of step 0.
        float top = H * (spec.params.number("top", 0.35f) + 0.18f * std::sin(std::round(f1) * t + p1) +
                         0.07f * std::sin(std::round(f2) * t + p2));
        pts.push_back({x, top});
    }
    // Together with the first point this closes the shape along the bottom edge.
    pts.push_back({W, H});
    c.fillPolygon(pts, Paint::vertical(main, second, H * 0.15f, H));
}

void FrameArt::Brush::ground() {
    // The upper limit of 0.95 leaves at least a strip of ground, whatever the line asks for.
    float top = std::clamp(spec.params.number("top", 0.12f, &errors), 0.0f, 0.95f);
    c.fillRect({0, H * top, W, H * (1 - top)}, Paint::vertical(main, second, H * top, H));
    // The lighter edge starts 2 pixels above the soil and overlaps it, so no gap can show between
    // them.
    c.fillRect({0, H * top - 2, W, std::max(3.0f, H * 0.04f)}, Paint::solid(main.shade(0.3f)));
    std::uint32_t s = seed;
    for (int i = 0; i < 24; ++i) {
        // The range shrinks as top grows, so that the centres end at 0.95 of the height: with the
        // default of 0.12 they lie between 0.22 and 0.95.
        float cx = rand01(s) * W, cy = H * (top + 0.1f + rand01(s) * (0.85f - top)),
              rr = 3 + rand01(s) * small * 0.05f;
        c.fillEllipse(cx, cy, rr * 1.6f, rr, Paint::solid(second.shade(-0.3f).withAlpha(0.6f)));
    }
}

void FrameArt::Brush::dot() {
    c.softDot(W / 2, H / 2, small / 2, main);
}

void FrameArt::Brush::arrow() {
    float rr = small * 0.38f;
    float bw = std::max(2.0f, small * 0.11f);
    // Three quarters of a ring, then an arrow head: the turning spinner of the busy marks.
    for (int i = 0; i < 48; ++i) {
        // The 48 short lines cover 270 degrees, 5.625 each, and their colour moves from main
        // towards second along the way.
        float a0 = kFramePi * 1.5f * static_cast<float>(i) / 48.0f;
        float a1 = kFramePi * 1.5f * static_cast<float>(i + 1) / 48.0f;
        c.line({W / 2 + rr * std::cos(a0), H / 2 + rr * std::sin(a0)},
               {W / 2 + rr * std::cos(a1), H / 2 + rr * std::sin(a1)}, bw,
               main.mix(second, static_cast<float>(i) / 48.0f));
    }
    // The arc ends at 270 degrees, which is the top of the ring as y grows downwards. The arc is
    // moving to the right at that point, so the head points right.
    float ax = W / 2 + rr * std::cos(kFramePi * 1.5f), ay = H / 2 + rr * std::sin(kFramePi * 1.5f);
    c.fillPolygon({{ax - bw * 1.4f, ay - bw * 0.2f}, {ax + bw * 1.6f, ay}, {ax - bw * 1.4f, ay + bw * 1.6f}},
                  Paint::solid(second));
}

void FrameArt::Brush::pointer() {
    // A flat arrow pointing right, outlined: it shows which dinobot stands beside the grid, and
    // unlike the spinner it never reads as "busy".
    const float m = std::max(1.0f, small * 0.08f);
    const float neck = W * 0.55f;
    const std::vector<PointF> shape = {{m, H * 0.34f}, {neck, H * 0.34f}, {neck, m},     {W - m, H / 2},
                                       {neck, H - m},  {neck, H * 0.66f}, {m, H * 0.66f}};
    c.fillPolygon(shape, Paint::vertical(second, main, m, H - m));
    const float bw = std::max(1.5f, small / 16.0f);
    // The modulo joins the last corner back to the first and so closes the outline.
    for (std::size_t i = 0; i < shape.size(); ++i)
        c.line(shape[i], shape[(i + 1) % shape.size()], bw, border);
}

void FrameArt::Brush::armour() {
    // Each of the first four grades takes three clips and the last one takes the rest: clip 7 is
    // grade 2 with colour 1, and clips 12 to 15 are grade 4 with colours 0 to 3. Both limits keep
    // the table indexes in range for higher clips.
    int g = std::min(clip / 3, 4);
    int colour = std::min(clip - 3 * g, 3);
    Color plate = kArmourColor[colour];
    Color edge = kGradeColor[g];
    std::string part = spec.params.text("part", "head");
    float m = small * 0.08f;
    Paint fill = Paint::vertical(plate.shade(0.3f), plate.shade(-0.3f), m, H - m);
    // "head" and "body" have their own shapes; any other value of "part" draws the pair of upright
    // pieces below.
    if (part == "head") {
        c.fillEllipse(W / 2, H * 0.55f, W * 0.4f, H * 0.38f, fill);
        c.strokeEllipse(W / 2, H * 0.55f, W * 0.4f, H * 0.38f, std::max(2.0f, small / 18), edge);
        c.fillRoundRect({W * 0.22f, H * 0.52f, W * 0.56f, H * 0.14f}, H * 0.07f,
                        Paint::solid(Color::rgb(0x202830)));
        c.fillPolygon({{W / 2, m}, {W * 0.58f, H * 0.22f}, {W * 0.42f, H * 0.22f}}, Paint::solid(edge));
    } else if (part == "body") {
        c.fillRoundRect({W * 0.18f, H * 0.18f, W * 0.64f, H * 0.68f}, small * 0.16f, fill);
        c.fillEllipse(W * 0.2f, H * 0.26f, W * 0.14f, H * 0.12f, Paint::solid(plate.shade(-0.15f)));
        c.fillEllipse(W * 0.8f, H * 0.26f, W * 0.14f, H * 0.12f, Paint::solid(plate.shade(-0.15f)));
        c.strokeRoundRect({W * 0.18f, H * 0.18f, W * 0.64f, H * 0.68f}, small * 0.16f,
                          std::max(2.0f, small / 18), edge);
    } else {
        for (int side = 0; side < 2; ++side) {
            float x = W * (side == 0 ? 0.14f : 0.54f);
            c.fillRoundRect({x, H * 0.12f, W * 0.3f, H * 0.62f}, W * 0.08f, fill);
            c.fillRoundRect({x - W * 0.04f, H * 0.68f, W * 0.4f, H * 0.18f}, H * 0.06f,
                            Paint::solid(plate.shade(-0.35f)));
            c.strokeRoundRect({x, H * 0.12f, W * 0.3f, H * 0.62f}, W * 0.08f, std::max(2.0f, small / 22),
                              edge);
        }
    }
    // The grade letter is set directly with the painter and comes last, so it lies over the piece
    // and ignores the line's "font" and "size" keys.
    TextStyle ts;
    ts.fontPath = fonts.godo;
    ts.size = static_cast<int>(small * 0.3f);
    ts.color = edge.shade(0.4f);
    ts.outline = Color{0, 0, 0, 0.8f};
    ts.outlineWidth = std::max(1, ts.size / 10);
    painter.draw(c, kGradeLetter[g], {W * 0.3f, H * 0.3f, W * 0.4f, H * 0.4f}, ts);
}

void FrameArt::Brush::star() {
    bool lit = state == 0;
    Color fillColor = lit ? main : Color::rgb(0x505860);
    // The border is a larger star underneath. The centre lies at 0.54 of the height because the
    // top tip reaches further than the two lower ones: in a square of 100 the star spans about 6
    // to 93.
    c.fillPolygon(starPoints(W / 2, H * 0.54f, small * 0.48f, small * 0.2f, 5), Paint::solid(border));
    c.fillPolygon(starPoints(W / 2, H * 0.54f, small * 0.4f, small * 0.16f, 5),
                  Paint::vertical(fillColor.shade(0.35f), fillColor.shade(-0.15f), 0, H));
}

void FrameArt::Brush::rect() {
    c.fillRect({0, 0, W, H}, Paint::vertical(main, second, 0, H));
    // The border colour always has a value because of its fallback, so the presence of the key
    // decides whether an edge is drawn.
    if (spec.params.has("b")) c.strokeRoundRect({0, 0, W, H}, 0, std::max(1.0f, small / 30.0f), border);
    label(frame.label, {W * 0.05f, H * 0.1f, W * 0.9f, H * 0.8f}, static_cast<int>(H * 0.5f), textColor,
          textOutline);
}

// Only strokes the outline, so the inside of the frame stays untouched. The width defaults to a
// 20th of the shorter side, at least 3.
void FrameArt::Brush::frameLine() {
    float bw = spec.params.number("w", std::max(3.0f, small / 20.0f), &errors);
    c.strokeRoundRect({0, 0, W, H}, spec.params.number("r", small * 0.12f, &errors), bw, main);
}
// One frame of an explosion run: a hot core that swells and fades, a ring running out ahead
// of it and spikes, all from the frame's place in the run; the box stays the same every frame.
void FrameArt::Brush::blast() {
    // Runs from 1 / count up to exactly 1: with four frames it is 0.25, 0.5, 0.75 and 1. The inner
    // limit prevents a division by zero.
    const float t = static_cast<float>(clip + 1) / static_cast<float>(std::max(1, spec.count));
    // With a base the burst stands on a ground line that many pixels above the bottom.
    const float base = std::clamp(spec.params.number("base", 0, &errors), 0.0f, H * 0.9f);
    const float rr = std::min(W, H - base) / 2;
    // With a base the centre sits 0.8 of the radius above the ground line. On a frame of 200 by
    // 200 with a base of 40, the radius is 80 and the centre lies at 96. Without a base the burst
    // is centred.
    const float cx = W / 2, cy = base > 0 ? H - base - rr * 0.8f : H / 2;
    // The square keeps the burst bright early and drops it late: for four frames 0.94, 0.75, 0.44
    // and 0. At the end only the outer glow is left, at alpha 0.1.
    const float fade = 1 - t * t;
    c.softDot(cx, cy, rr * (0.35f + 0.55f * t), second.withAlpha(0.9f * fade + 0.1f));
    c.softDot(cx, cy, rr * (0.2f + 0.3f * t), main.withAlpha(fade));
    c.strokeEllipse(cx, cy, rr * (0.3f + 0.65f * t), rr * (0.3f + 0.65f * t),
                    std::max(1.5f, rr * 0.08f * fade), main.shade(0.4f).withAlpha(fade));
    std::uint32_t s = seed;
    for (int i = 0; i < 8; ++i) {
        // Spikes are 45 degrees apart and the random part adds less than half of that, so they
        // never change places.
        const float a = kFramePi * 2 * (static_cast<float>(i) + rand01(s) * 0.5f) / 8.0f;
        const float r0 = rr * 0.25f * t, r1 = rr * (0.45f + 0.5f * t) * (0.8f + 0.2f * rand01(s));
        c.line({cx + r0 * std::cos(a), cy + r0 * std::sin(a)}, {cx + r1 * std::cos(a), cy + r1 * std::sin(a)},
               std::max(1.0f, rr * 0.06f * fade), second.shade(0.3f).withAlpha(fade));
    }
}

// A shard flying right: a pointed head, a tapering tail and a soft glow around it.
void FrameArt::Brush::bolt() {
    // The glow goes first so that the shard and its bright core line lie on top of it.
    c.softDot(W * 0.6f, H / 2, H * 0.5f, second.withAlpha(0.6f));
    // The widest point lies at 0.55 of the width, slightly past the middle, which makes the right
    // half shorter and blunter than the tail.
    const std::vector<PointF> shard = {
        {W * 0.02f, H / 2}, {W * 0.55f, H * 0.22f}, {W * 0.98f, H / 2}, {W * 0.55f, H * 0.78f}};
    c.fillPolygon(shard, Paint::vertical(main.shade(0.4f), main.shade(-0.1f), H * 0.2f, H * 0.8f));
    c.line({W * 0.3f, H / 2}, {W * 0.9f, H / 2}, std::max(1.0f, H * 0.08f), Color{1, 1, 1, 0.85f});
    const float bw = std::max(1.0f, small / 16.0f);
    for (std::size_t i = 0; i < shard.size(); ++i)
        c.line(shard[i], shard[(i + 1) % shard.size()], bw, border);
}

}  // namespace assetgen
