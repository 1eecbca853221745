// Generated texture atlases: the XML frame lists, their pages, and the frames the UI kit draws.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "assets/AssetTestSupport.hpp"

namespace {

using namespace assettest;

// One SubTexture entry. The rectangle x, y, w, h is where the pixels lie on the page; the frame
// fields describe the whole picture before its empty border was cut. frameX and frameY are zero or
// negative: with w 20, frameX -3 and frameW 26, the pixels fill columns 3 to 22 of a picture 26
// wide.
struct Frame {
    int x = 0, y = 0, w = 0, h = 0;
    bool trimmed = false;
    int frameX = 0, frameY = 0, frameW = 0, frameH = 0;
    // The size before trimming, which is what layout sees; w and h alone give only the stored
    // pixels.
    int width() const { return trimmed ? frameW : w; }
    int height() const { return trimmed ? frameH : h; }
};

// A parsed frame list with its decoded page. When the lookup or the parse fails, frames stays
// empty and page stays null, so callers check the page before they use it.
struct Atlas {
    std::string imagePath;
    std::map<std::string, Frame> frames;
    PagePtr page;
};

// Reads "AtlasTexture" + name + "Xml" + n and its page through the index.
const Atlas& atlas(const std::string& name, int n) {
    // Tests keep the returned references while further atlases are loaded; std::map never moves
    // its elements on insertion, so those references stay valid.
    static std::map<std::string, Atlas> cache;
    std::string id = name + std::to_string(n);
    auto it = cache.find(id);
    if (it != cache.end()) return it->second;
    // The entry is created before anything is read. A failed load therefore leaves an empty atlas
    // in the cache, and later calls return it without trying again.
    Atlas& a = cache[id];
    std::string xmlKey = "AtlasTexture" + name + "Xml" + std::to_string(n);
    std::string pngKey = "AtlasTexture" + name + std::to_string(n);
    // Both keys are tested first because index() is const, and nlohmann's const operator[] must
    // not be given a missing key.
    if (!index().contains(xmlKey) || !index().contains(pngKey)) return a;
    pugi::xml_document doc;
    if (!doc.load_string(readFile(generatedDir() / index()[xmlKey].get<std::string>()).c_str())) return a;
    pugi::xml_node root = doc.child("TextureAtlas");
    a.imagePath = root.attribute("imagePath").as_string();
    for (pugi::xml_node sub : root.children("SubTexture")) {
        Frame f;
        f.x = sub.attribute("x").as_int();
        f.y = sub.attribute("y").as_int();
        f.w = sub.attribute("width").as_int();
        f.h = sub.attribute("height").as_int();
        // The presence of frameX alone marks a frame as trimmed; the other three attributes are
        // then read with it, and a missing one would read as 0.
        if (sub.attribute("frameX")) {
            f.trimmed = true;
            f.frameX = sub.attribute("frameX").as_int();
            f.frameY = sub.attribute("frameY").as_int();
            f.frameW = sub.attribute("frameWidth").as_int();
            f.frameH = sub.attribute("frameHeight").as_int();
        }
        // Frames are keyed by name, so a name listed twice would keep only its last rectangle.
        a.frames[sub.attribute("name").as_string()] = f;
    }
    a.page = loadPng(generatedDir() / index()[pngKey].get<std::string>());
    return a;
}

// Name and number pairs as atlas() takes them; the tests that sweep over every atlas run through
// this list.
const std::vector<std::pair<std::string, int>>& allAtlases() {
    static const std::vector<std::pair<std::string, int>> list = {
        {"Intro", 1}, {"Intro", 2}, {"Select", 1}, {"PopupCommon", 1}, {"PopupGame", 1},
        {"Game", 1},  {"Game", 2},  {"Shop", 1},   {"Eqp", 1},         {"Eqp", 2},
        {"Eqp", 3},   {"Eqp", 4},   {"Eqp", 5},    {"Eqp", 6},         {"Eqp", 7},
        {"Eqp", 8},   {"Bg", 1},    {"Bg", 2},     {"Bg", 3},          {"Bg", 4},
        {"Bg", 5},    {"Arena", 1}, {"Arena", 2},  {"Stage", 1},       {"Stage", 2},
    };
    return list;
}

TEST(GeneratedAtlas, EveryFrameListParsesAndLiesInsideItsPage) {
    int trimmed = 0;
    for (const auto& [name, n] : allAtlases()) {
        SCOPED_TRACE(name + std::to_string(n));
        const Atlas& a = atlas(name, n);
        // A null page ends the whole test here, since the lines below read its width and height.
        ASSERT_TRUE(a.page) << "page does not load";
        // The XML must name its page by the plain atlas name, so PopupGame 1 has to say
        // PopupGame1.png, without the AtlasTexture prefix of the index key.
        EXPECT_EQ(a.imagePath, name + std::to_string(n) + ".png");
        EXPECT_LE(a.page->width, 2048);
        EXPECT_LE(a.page->height, 2048);
        EXPECT_FALSE(a.frames.empty());
        for (const auto& [frameName, f] : a.frames) {
            EXPECT_GE(f.x, 0) << frameName;
            EXPECT_GE(f.y, 0) << frameName;
            EXPECT_GT(f.w, 0) << frameName;
            EXPECT_GT(f.h, 0) << frameName;
            // x + w is the first column after the frame, so being equal to the page width is
            // allowed: the frame then touches the page's edge.
            EXPECT_LE(f.x + f.w, a.page->width) << frameName;
            EXPECT_LE(f.y + f.h, a.page->height) << frameName;
            if (f.trimmed) {
                ++trimmed;
                // The trimmed pixels sit inside the untrimmed picture.
                EXPECT_LE(f.frameX, 0) << frameName;
                EXPECT_LE(f.frameY, 0) << frameName;
                // -frameX is the empty margin on the left. Margin plus stored width may not pass
                // the whole width: with frameX -3, w 20 and frameW 26, 23 fits.
                EXPECT_LE(-f.frameX + f.w, f.frameW) << frameName;
                EXPECT_LE(-f.frameY + f.h, f.frameH) << frameName;
            }
        }
    }
    // Without a lower bound the checks on trimmed frames could be skipped for every atlas and the
    // test would still pass.
    EXPECT_GT(trimmed, 50) << "the trim path of the atlas reader needs trimmed frames";
}

TEST(GeneratedAtlas, FramesDoNotOverlap) {
    for (const auto& [name, n] : allAtlases()) {
        const Atlas& a = atlas(name, n);
        std::vector<std::pair<std::string, Frame>> list(a.frames.begin(), a.frames.end());
        for (size_t i = 0; i < list.size(); ++i) {
            // Starting at i + 1 compares each pair once and never a frame with itself.
            for (size_t j = i + 1; j < list.size(); ++j) {
                const Frame& p = list[i].second;
                const Frame& q = list[j].second;
                // Two rectangles are apart when one ends at or before the other's start on either
                // axis. Frames that touch are fine: x 0 with w 10 next to x 10 counts as apart.
                bool apart = p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y;
                EXPECT_TRUE(apart) << name << n << ": " << list[i].first << " overlaps " << list[j].first;
            }
        }
    }
}

TEST(GeneratedAtlas, HasTheFramesTheUiKitNames) {
    const std::vector<std::tuple<std::string, int, std::string>> named = {
        {"PopupCommon", 1, "popBgS0000"},
        {"PopupCommon", 1, "xBtnS0000"},
        {"PopupCommon", 1, "commonBtn0000"},
        {"PopupCommon", 1, "commonBtn0001"},
        {"PopupCommon", 1, "CommonBtnB0000"},
        {"PopupCommon", 1, "CommonBtnB0001"},
        {"PopupCommon", 1, "interBg0000"},
        {"PopupCommon", 1, "tipBg0000"},
        {"PopupCommon", 1, "loadingArrow0000"},
        {"PopupCommon", 1, "topBarBg0000"},
        {"PopupCommon", 1, "centerLine0000"},
        {"PopupCommon", 1, "centerTxt0000"},
        {"PopupCommon", 1, "topBarIcon0000"},
        {"PopupCommon", 1, "topBarIcon0004"},
        {"Game", 1, "slotBg0000"},
        {"Game", 1, "slotBgS0000"},
        {"Game", 1, "slotBtn0000"},
        {"Game", 1, "slotBtn0001"},
        {"Game", 1, "slotBtnS0000"},
        {"Game", 1, "slotBtnS0001"},
        {"Game", 1, "particleImg0000"},
        {"Intro", 1, "p10000"},
        {"Intro", 1, "p20000"},
        {"Arena", 2, "iceShotPS0000"},
        {"Stage", 1, "backBtn0000"},
    };
    for (const auto& [name, n, frame] : named) {
        // An atlas that did not load has no frames, so each of its names is reported as lacking
        // instead of the test crashing.
        EXPECT_TRUE(atlas(name, n).frames.count(frame)) << name << n << " lacks " << frame;
    }
}

TEST(GeneratedAtlas, ArmourAtlasesHoldSixteenIconsPerPart) {
    for (int n = 1; n <= 8; ++n) {
        const Atlas& a = atlas("Eqp", n);
        for (const char* part : {"eqpHead", "eqpBody", "eqpLeg"}) {
            for (int f = 0; f < 16; ++f) {
                char name[32];
                // Frame numbers are padded to four digits: part eqpLeg and f 15 give eqpLeg0015.
                // Each atlas must hold 3 x 16 = 48 such names.
                std::snprintf(name, sizeof name, "%s%04d", part, f);
                EXPECT_TRUE(a.frames.count(name)) << "Eqp" << n << " lacks " << name;
            }
        }
    }
}

TEST(GeneratedAtlas, LanguageArtFollowsTheFrameNumbers) {
    // Frame 0 Korean, 2 English, 4 Japanese, and after each its pressed picture.
    const Atlas& intro = atlas("Intro", 1);
    for (const char* button : {"moreBtn", "newBtn", "continueBtn"}) {
        // Three languages with a normal and a pressed picture each make frames 0 to 5.
        for (int f = 0; f < 6; ++f) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%04d", button, f);
            EXPECT_TRUE(intro.frames.count(name)) << name;
        }
    }
    // Each language's picture differs from the others' (its label is written in that language).
    auto pixels = [&](const std::string& frame) {
        // at() throws on an unknown name, which GoogleTest reports as a failure of this test.
        const Frame& f = intro.frames.at(frame);
        std::string bytes;
        for (int y = 0; y < f.h; ++y) {
            const auto* row = reinterpret_cast<const char*>(intro.page->rgba.data()) +
                              static_cast<ptrdiff_t>(f.y + y) * intro.page->width * 4;
            // Only the frame's own stored pixels are copied, row by row at four bytes a pixel, so
            // its place on the page has no effect on the comparison. Frames of different sizes
            // give strings of different lengths and differ anyway.
            bytes.append(row + f.x * 4, static_cast<size_t>(f.w) * 4);
        }
        return bytes;
    };
    EXPECT_NE(pixels("newBtn0000"), pixels("newBtn0002"));
    EXPECT_NE(pixels("newBtn0002"), pixels("newBtn0004"));
    EXPECT_NE(pixels("newBtn0000"), pixels("newBtn0001")) << "pressed picture";
}

// One set of digit pictures: atlas and number select the page through atlas(), prefix is the frame
// name without its four digits, and overlap is how many pixels neighbouring digits share.
struct DigitStyle {
    const char* atlas;
    int number;
    const char* prefix;
    int overlap;
};

// The 23 digit styles: atlas, frame prefix and the overlap of neighbouring digits.
const std::vector<DigitStyle>& digitStyles() {
    // The order matters: DigitsReadAsDigits picks entries 9, 13 and 18 by position, which are
    // numObjGBB, numObjBRBB and numObjRWB.
    static const std::vector<DigitStyle> styles = {
        {"PopupGame", 1, "numObjGYM", 4},     {"PopupGame", 1, "numObjGBM", 4},
        {"PopupGame", 1, "numObjGPM", 4},     {"PopupGame", 1, "numObjGRM", 4},
        {"Game", 2, "numObjGWS", 15},         {"Game", 1, "numObjGWM", 2},
        {"Shop", 1, "numObjSBM", 4},          {"Shop", 1, "numObjSTM", 4},
        {"Shop", 1, "numObjSGM", 1},          {"PopupCommon", 1, "numObjGBB", 12},
        {"PopupCommon", 1, "numObjGBBB", 14}, {"Arena", 1, "numObjBBSS", 9},
        {"Game", 2, "numObjGBS", 8},          {"Arena", 1, "numObjBRBB", 46},
        {"PopupGame", 1, "numObjCBS", 3},     {"PopupGame", 1, "numObjCWM", 2},
        {"PopupGame", 1, "numObjCWB", 8},     {"PopupCommon", 1, "numObjCYS", 15},
        {"PopupCommon", 1, "numObjRWB", 16},  {"PopupCommon", 1, "numObjRYB", 16},
        {"Arena", 1, "numObjBYM", 7},         {"Arena", 1, "numObjBRM", 7},
        {"Arena", 1, "numObjBRB", 7},
    };
    return styles;
}

TEST(GeneratedAtlas, EveryDigitStyleHasTenEqualCells) {
    ASSERT_EQ(digitStyles().size(), 23u);
    for (const DigitStyle& s : digitStyles()) {
        SCOPED_TRACE(s.prefix);
        const Atlas& a = atlas(s.atlas, s.number);
        int count = 0;
        for (const auto& [name, f] : a.frames) {
            // The length test separates prefixes that begin alike. numObjGBBB0000 also starts with
            // numObjGBB, but it has 14 characters where that style's own frames have 13.
            if (name.rfind(s.prefix, 0) == 0 && name.size() == std::string(s.prefix).size() + 4) ++count;
        }
        EXPECT_EQ(count, 10) << "a clip takes every frame with the prefix, so exactly the ten digits";
        char first[32];
        std::snprintf(first, sizeof first, "%s0000", s.prefix);
        // Asserted before at(), so a missing zero is reported here rather than by an exception.
        ASSERT_TRUE(a.frames.count(first));
        const Frame& zero = a.frames.at(first);
        // A number is laid out by stepping one cell width less the overlap; numObjBRBB with
        // overlap 46 therefore needs cells at least 47 wide.
        EXPECT_GT(zero.width(), s.overlap) << "the step (width minus overlap) must stay positive";
        for (int d = 1; d < 10; ++d) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%04d", s.prefix, d);
            ASSERT_TRUE(a.frames.count(name)) << name;
            // The sizes compared are the untrimmed ones, so digits may be trimmed differently and
            // still share a cell.
            EXPECT_EQ(a.frames.at(name).width(), zero.width()) << "digits share one cell size";
            EXPECT_EQ(a.frames.at(name).height(), zero.height());
        }
    }
}

// Opaque pixels at a point of the untrimmed picture (0..1 across, 0..1 down).
bool inkAt(const Atlas& a, const Frame& f, float u, float v) {
    // Moves the point from the whole picture into the stored pixels by adding the negative offset:
    // at u 0.5 of a width of 40 with frameX -6, column 20 becomes 14. An untrimmed frame has
    // offset 0 and keeps the column.
    int fx = static_cast<int>(u * static_cast<float>(f.width())) + f.frameX;
    int fy = static_cast<int>(v * static_cast<float>(f.height())) + f.frameY;
    // A point in the trimmed border has no stored pixel; it was cut as empty, so it counts as no
    // ink.
    if (fx < 0 || fy < 0 || fx >= f.w || fy >= f.h) return false;
    return alphaAt(a.page.get(), f.x + fx, f.y + fy) > 128;
}

TEST(GeneratedAtlas, DigitsReadAsDigits) {
    // A zero has a hole in its middle and an eight crosses there; a one is the narrowest ink.
    for (const DigitStyle& s : {digitStyles()[9], digitStyles()[13], digitStyles()[18]}) {
        SCOPED_TRACE(s.prefix);
        const Atlas& a = atlas(s.atlas, s.number);
        auto frame = [&](int d) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%04d", s.prefix, d);
            return a.frames.at(name);
        };
        EXPECT_FALSE(inkAt(a, frame(0), 0.5f, 0.5f)) << "zero is hollow";
        EXPECT_TRUE(inkAt(a, frame(8), 0.5f, 0.5f)) << "eight crosses in the middle";
        for (int d = 0; d < 10; ++d) {
            if (d == 1) continue;
            // Compares w, not width(): the whole cells are equal for all ten digits, and only the
            // stored rectangle shows how wide the ink is.
            EXPECT_LT(frame(1).w, frame(d).w) << "one is narrower than " << d;
        }
        int inked = 0;
        const Frame f = frame(5);
        for (int y = 0; y < f.h; ++y) {
            for (int x = 0; x < f.w; ++x) inked += alphaAt(a.page.get(), f.x + x, f.y + y) > 128;
        }
        // More than a fifth of the stored rectangle must be opaque; one of 20 x 30 pixels needs
        // over 120.
        EXPECT_GT(inked, f.w * f.h / 5) << "a digit is drawn, not left empty";
    }
}

}  // namespace
