/*
 * Checks how a bitmap and its XML become named frames: lookup, trimming, name order, disposal and
 * the refusal of bad input. tinyAtlas() loads the fixture bitmap and its XML for a test, while the
 * tests of bad input build their XML inline over a generated texture. Drawing tests put an Image
 * on a HeadlessStage, call draw() and then read single pixels back as ARGB, where opaque black
 * means that nothing was painted there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Log.hpp"
#include "platform/display/Image.hpp"
#include "platform/textures/TextureAtlas.hpp"
#include "support/HeadlessStage.hpp"

using namespace platform;
using testsupport::fixture;
using testsupport::HeadlessStage;

namespace {

// Streams the whole file into a string. A file that cannot be opened gives an empty string and no
// error, which shows up later as parsedOk() being false.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// tests/fixtures/atlas/tiny.png: 32x16, top row red, green, blue, white blocks of 8x8,
// bottom row magenta, cyan, yellow, half-transparent grey.
TextureAtlas tinyAtlas() {
    TexturePtr bitmap = Texture::fromFile(fixture("atlas/tiny.png"));
    // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot stand in a
    // function that returns a value. After a failed load the test therefore runs on with a null
    // bitmap.
    EXPECT_NE(bitmap, nullptr);
    return TextureAtlas(bitmap, readFile(fixture("atlas/tiny.xml")));
}

}  // namespace

TEST(TextureAtlas, ReadsRegionsAndNames) {
    TextureAtlas atlas = tinyAtlas();
    ASSERT_TRUE(atlas.parsedOk());
    EXPECT_EQ(atlas.frameCount(), 11u);  // the nameless entry is skipped
    TexturePtr cyan = atlas.getTexture("cyan");
    ASSERT_NE(cyan, nullptr);
    EXPECT_EQ(cyan->region(), (Rectangle{8, 8, 8, 8}));
    EXPECT_FALSE(cyan->frame().has_value());
    EXPECT_DOUBLE_EQ(cyan->width(), 8);
    // The frame is a view: it shares the pixel storage of the atlas texture instead of holding a
    // copy.
    EXPECT_EQ(cyan->base(), atlas.texture()->base());
    EXPECT_EQ(atlas.getTexture("nothing"), nullptr);
    EXPECT_EQ(atlas.getTexture("Cyan"), nullptr);  // names are case-sensitive
}

// Size and region differ here on purpose: width() and height() give the 20x12 picture before
// trimming, while region() is the 8x8 block that is really stored on the page. An Image takes the
// untrimmed size, so layout does not depend on how much was trimmed.
TEST(TextureAtlas, TrimmedFramesReportTheUntrimmedSize) {
    TextureAtlas atlas = tinyAtlas();
    TexturePtr star = atlas.getTexture("starTrimmed");
    ASSERT_NE(star, nullptr);
    EXPECT_DOUBLE_EQ(star->width(), 20);
    EXPECT_DOUBLE_EQ(star->height(), 12);
    EXPECT_EQ(star->region(), (Rectangle{0, 8, 8, 8}));
    EXPECT_DOUBLE_EQ(star->trimOffsetX(), 4);
    EXPECT_DOUBLE_EQ(star->trimOffsetY(), 2);
    Image image(star);
    EXPECT_DOUBLE_EQ(image.width(), 20);
    EXPECT_DOUBLE_EQ(image.height(), 12);
}

TEST(TextureAtlas, TrimmedFrameDrawsItsPixelsAtTheTrimOffset) {
    HeadlessStage h;
    TextureAtlas atlas = tinyAtlas();
    auto image = std::make_shared<Image>(atlas.getTexture("starTrimmed"));
    image->setPosition(100, 100);
    image->setScale(2);
    image->setSmoothing(false);  // whole pixels, no blending at the edges
    h.stage().addChild(image);
    h.draw();
    // 20x12 picture scaled to 40x24; its 8x8 magenta pixels sit at (4,2) -> (108..124, 104..120).
    EXPECT_EQ(h.pixel(108, 104), 0xFFFF00FFu);
    // The ranges are half-open: 108 + 16 = 124, so column 123 and row 119 are the last painted
    // ones. The four black probes lie one pixel outside each edge, which catches an offset that is
    // wrong by a single pixel.
    EXPECT_EQ(h.pixel(123, 119), 0xFFFF00FFu);
    EXPECT_EQ(h.pixel(107, 110), 0xFF000000u);
    EXPECT_EQ(h.pixel(124, 110), 0xFF000000u);
    EXPECT_EQ(h.pixel(115, 103), 0xFF000000u);
    EXPECT_EQ(h.pixel(115, 120), 0xFF000000u);
    // Mirrored, the trim mirrors too: the picture spans 100..140 and its pixels sit 4 from the right.
    image->setScaleX(-2);
    // With scale -2 the picture grows leftwards from x, so local column c lands at 140 - 2c. The
    // pixels at local 4..12 cover 140 - 24 = 116 up to 140 - 8 = 132, hence 116 and 131 are
    // painted while 115 and 132 stay black.
    image->setX(140);
    h.draw();
    EXPECT_EQ(h.pixel(116, 110), 0xFFFF00FFu);
    EXPECT_EQ(h.pixel(131, 110), 0xFFFF00FFu);
    EXPECT_EQ(h.pixel(115, 110), 0xFF000000u);
    EXPECT_EQ(h.pixel(132, 110), 0xFF000000u);
}

TEST(TextureAtlas, PrefixListsAreSortedByNameSoShorterPrefixesComeFirst) {
    TextureAtlas atlas = tinyAtlas();
    // "numObjBRB" also matches "numObjBRBB..."; its own digits must come first, in order.
    std::vector<std::string> names = atlas.getNames("numObjBRB");
    EXPECT_EQ(names, (std::vector<std::string>{"numObjBRB0000", "numObjBRB0001", "numObjBRB0002",
                                               "numObjBRBB0000", "numObjBRBB0001"}));
    // getTextures() must follow the order of getNames(), since callers pick a digit by its index.
    // If the longer prefix sorted first, index 0 would show the wrong picture.
    std::vector<TexturePtr> digits = atlas.getTextures("numObjBRB");
    ASSERT_EQ(digits.size(), 5u);
    EXPECT_EQ(digits[0]->region().x, 0);   // red
    EXPECT_EQ(digits[1]->region().x, 8);   // green
    EXPECT_EQ(digits[2]->region().x, 16);  // blue
    EXPECT_EQ(digits[3]->region().x, 24);
    EXPECT_EQ(atlas.getNames("numObjBRBB").size(), 2u);
    EXPECT_TRUE(atlas.getNames("numObjX").empty());
}

TEST(TextureAtlas, ByteOrderPutsCapitalsFirst) {
    TextureAtlas atlas = tinyAtlas();
    std::vector<std::string> all = atlas.getNames();
    ASSERT_EQ(all.size(), 11u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_EQ(all.front(), "Zeta");
    // std::string compares by byte value, and 'Z' (0x5A) is below 'a' (0x61). An order that
    // ignored case would put "alpha" first.
    EXPECT_LT(std::find(all.begin(), all.end(), "Zeta"), std::find(all.begin(), all.end(), "alpha"));
}

TEST(TextureAtlas, MalformedXmlGivesNoFrames) {
    // A texture with a size but no pixels is enough, as nothing is drawn here.
    TexturePtr bitmap = Texture::sizeOnly(32, 16);
    // Three ways to fail: no document at all, a tag cut off in the middle, and well-formed XML
    // whose root is not TextureAtlas.
    for (const char* xml :
         {"", "<TextureAtlas><SubTexture name='a'", "<Other><SubTexture name='a'/></Other>"}) {
        SCOPED_TRACE(xml);
        TextureAtlas atlas(bitmap, xml);
        EXPECT_FALSE(atlas.parsedOk());
        EXPECT_EQ(atlas.frameCount(), 0u);
        EXPECT_EQ(atlas.getTexture("a"), nullptr);
    }
}

TEST(TextureAtlas, DisposingTheAtlasFreesEveryFrame) {
    TextureAtlas atlas = tinyAtlas();
    // Fetched before dispose() and held by its own pointer, so the texture object outlives the
    // call and can report its state.
    TexturePtr red = atlas.getTexture("numObjBRB0000");
    atlas.dispose();
    EXPECT_TRUE(red->disposed());
    HeadlessStage h;
    auto image = std::make_shared<Image>(red);
    h.stage().addChild(image);
    h.draw();
    // The image sits at the origin and its frame is 8x8, so (2, 2) would be red if the disposed
    // pixels were still drawn.
    EXPECT_EQ(h.pixel(2, 2), 0xFF000000u);
}

namespace {

// A frame must lie on its page: one beyond it, or with a value that is no number, is left out.
TEST(TextureAtlas, LeavesOutFramesOutsideThePageWithAWarning) {
    struct Case {
        const char* attributes;
        bool kept;
    };
    // The page is 64x64 and touching its edge is allowed: 32 + 32 = 64 across and 16 + 48 = 64
    // down is kept, but 33 + 32 = 65 is not. The untrimmed frame may start at negative offsets and
    // exceed its region, as 12x12 around 8x8 does, yet it too needs real numbers and a reasonable
    // size.
    const Case cases[] = {
        {R"(x="0" y="0" width="64" height="64")", true},
        {R"(x="32" y="16" width="32" height="48")", true},
        {R"(x="0" y="0" width="852" height="700000")", false},
        {R"(x="33" y="0" width="32" height="8")", false},
        {R"(x="-1" y="0" width="8" height="8")", false},
        {R"(x="0" y="0" width="3e31")", false},
        {R"(x="0" y="0" width="inf" height="1")", false},
        {R"(x="nan" y="0" width="1" height="1")", false},
        {R"(x="0" y="0" width="8" height="8" frameX="-2" frameY="-2" frameWidth="12" frameHeight="12")",
         true},
        {R"(x="0" y="0" width="8" height="8" frameX="0" frameY="0" frameWidth="1e9" frameHeight="8")", false},
        {R"(x="0" y="0" width="8" height="8" frameX="nan" frameY="0" frameWidth="8" frameHeight="8")", false},
    };
    std::vector<std::string> warnings;
    platform::Log::setSink([&](const std::string& level, const std::string& text) {
        if (level == "warn") warnings.push_back(text);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // The sink appends to one shared list, so it is emptied before each case to count that
        // case's warnings alone.
        warnings.clear();
        platform::TextureAtlas atlas(
            platform::Texture::solid(64, 64, 0xffffffff),
            std::string(R"(<TextureAtlas><SubTexture name="n" )") + c.attributes + "/></TextureAtlas>");
        EXPECT_EQ(atlas.getTexture("n") != nullptr, c.kept);
        EXPECT_EQ(warnings.size(), c.kept ? 0u : 1u);
    }
    // The sink holds a reference to the local warnings list. It has to be removed before the test
    // returns, or a later warning would write to a destroyed vector.
    platform::Log::setSink(nullptr);
}

}  // namespace
