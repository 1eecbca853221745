/*
 * Checks how a text field lays out its text in a box: shrinking the font, aligning, growing the
 * box, wrapping and reading markup. Most tests set up a field, change one setting and read the
 * layout, bounds or size, which must already reflect that change. The last one draws to a headless
 * stage and counts coloured pixels. Expected positions come from the measured text size, so they
 * do not depend on which font is found.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/Sprite.hpp"
#include "platform/text/TextField.hpp"
#include "support/HeadlessStage.hpp"

using namespace platform;
using testsupport::HeadlessStage;

namespace {

// Adds nothing between lines, so it returns the visible text without any line ends.
std::string allText(const TextLayout& layout) {
    std::string out;
    for (const auto& line : layout.lines)
        for (const auto& piece : line.pieces) out += piece.run.text;
    return out;
}

const char* kLong = "The dinobots stomp across the arena and the crowd roars";

}  // namespace

TEST(TextField, AutoScaleShrinksTheFontUntilTheTextFits) {
    TextField field(120, 30, kLong, "", 24);
    EXPECT_EQ(field.effectiveFontSize(), 24);
    EXPECT_GT(field.layout().height, 30);  // without auto-scale it overflows
    field.setAutoScale(true);
    // The size really used after shrinking, as opposed to the 24 asked for.
    int size = field.effectiveFontSize();
    EXPECT_LT(size, 24);
    EXPECT_GE(size, 4);
    EXPECT_LE(field.layout().width, 120);
    EXPECT_LE(field.layout().height, 30);
    // One point bigger would not fit.
    TextField bigger(120, 30, kLong, "", size + 1);
    EXPECT_TRUE(bigger.layout().width > 120 || bigger.layout().height > 30);
    // The box keeps its size.
    EXPECT_DOUBLE_EQ(field.width(), 120);
    EXPECT_DOUBLE_EQ(field.height(), 30);
}

TEST(TextField, AutoScaleLeavesTextThatFits) {
    TextField field(300, 60, "Go", "", 20);
    field.setAutoScale(true);
    // The setting only shrinks: spare room in the box must not enlarge the font.
    EXPECT_EQ(field.effectiveFontSize(), 20);
}

TEST(TextField, HorizontalAlignment) {
    struct Case {
        const char* align;
        // Text 80 wide in a box of 300 belongs at 0, 220 or 110 for left, right and centre. The
        // std::string wrapper makes this compare the characters, not the pointers.
        double expectedX(double boxW, double textW) const {
            if (std::string(align) == HAlign::LEFT) return 0;
            if (std::string(align) == HAlign::RIGHT) return boxW - textW;
            return (boxW - textW) / 2;
        }
    };
    for (Case c : {Case{HAlign::LEFT}, Case{HAlign::CENTER}, Case{HAlign::RIGHT}}) {
        SCOPED_TRACE(c.align);
        TextField field(300, 40, "Stage 1", "", 16);
        field.setHAlign(c.align);
        Rectangle r = field.textBounds();
        // Makes sure there is real text to place, since empty bounds would say little about
        // alignment.
        EXPECT_GT(r.width, 10);
        EXPECT_NEAR(r.x, c.expectedX(300, r.width), 1e-9);
    }
}

TEST(TextField, VerticalAlignment) {
    for (const char* align : {VAlign::TOP, VAlign::CENTER, VAlign::BOTTOM}) {
        SCOPED_TRACE(align);
        TextField field(300, 100, "Stage 1", "", 16);
        field.setVAlign(align);
        Rectangle r = field.textBounds();
        // Text 20 high in a box of 100 starts at 0, 80 or 40.
        double expected = std::string(align) == VAlign::TOP      ? 0
                          : std::string(align) == VAlign::BOTTOM ? 100 - r.height
                                                                 : (100 - r.height) / 2;
        EXPECT_NEAR(r.y, expected, 1e-9);
    }
}

TEST(TextField, AutoHeightGrowsTheBoxToTheWrappedText) {
    TextField field(120, 10, kLong, "", 16);
    field.setAutoSize(TextFieldAutoSize::VERTICAL);
    // This reference is read only before setText below changes the text.
    const TextLayout& layout = field.layout();
    EXPECT_GT(layout.lines.size(), 2u);
    for (const auto& line : layout.lines) EXPECT_LE(line.width, 120);
    EXPECT_DOUBLE_EQ(field.width(), 120);
    // The height is rounded up to whole pixels and 4 are added, so 57.2 would give 62. The width
    // stays as it was set.
    EXPECT_DOUBLE_EQ(field.height(), std::ceil(layout.height) + 4);
    // More text, taller box.
    double before = field.height();
    field.setText(std::string(kLong) + " " + kLong);
    EXPECT_GT(field.height(), before);
}

TEST(TextField, AutoWidthKeepsOneLine) {
    TextField field(10, 30, kLong, "", 16);
    field.setAutoSize(TextFieldAutoSize::HORIZONTAL);
    // The box began only 10 wide, so a single line shows that the width no longer causes wrapping.
    EXPECT_EQ(field.layout().lines.size(), 1u);
    EXPECT_DOUBLE_EQ(field.width(), std::ceil(field.layout().width) + 4);
    EXPECT_DOUBLE_EQ(field.height(), 30);
}

TEST(TextField, WrapsAtSpacesAndEastAsianTextAnywhere) {
    TextField words(150, 200, kLong, "", 16);
    for (const auto& line : words.layout().lines) {
        // Fatal, because front() on an empty list is undefined. The space at a wrap point must not
        // open the next line.
        ASSERT_FALSE(line.pieces.empty());
        EXPECT_NE(line.pieces.front().run.text.front(), ' ');
    }
    // Korean without spaces still wraps inside the box.
    TextField korean(60, 200, "다이노봇전투시작합니다다이노봇", "", 16);
    // Without a space to break at, the wrap has to fall between characters.
    EXPECT_GT(korean.layout().lines.size(), 1u);
    for (const auto& line : korean.layout().lines) EXPECT_LE(line.width, 60);
}

TEST(TextField, MarkupOnlyWhenAsked) {
    TextField field(400, 40, "<b>Rex</b>&amp;", "", 16);
    EXPECT_EQ(allText(field.layout()), "<b>Rex</b>&amp;");
    // The layout was already read as plain text, so switching the flag must lead to a new one.
    field.setIsHtml(true);
    EXPECT_EQ(allText(field.layout()), "Rex&");
}

TEST(TextField, SettingWidthChangesTheBoxNotTheScale) {
    auto box = std::make_shared<Sprite>();
    auto field = std::make_shared<TextField>(100, 20, "x");
    box->addChild(field);
    field->setWidth(250);
    EXPECT_DOUBLE_EQ(field->scaleX(), 1);
    EXPECT_DOUBLE_EQ(field->width(), 250);
    field->setScale(2);
    // Width is measured in the parent, so 250 at scale 2 reads as 500.
    EXPECT_DOUBLE_EQ(field->width(), 500);
}

TEST(TextField, DrawsHtmlColours) {
    HeadlessStage h;
    h.stage().setColor(0xFFFFFF);
    auto field = std::make_shared<TextField>(
        400, 60, "<font color='#FF0000'>MMMM</font><font color='#0000FF'>MMMM</font>", "", 40, 0x000000,
        true);
    field->setIsHtml(true);
    // Left alignment in a field at the stage's origin lets a piece's x be compared directly with
    // pixel columns.
    field->setHAlign(HAlign::LEFT);
    h.stage().addChild(field);
    h.draw();
    // Where the second, blue piece begins.
    double split = field->layout().lines.at(0).pieces.at(1).x;
    int red = 0, blue = 0, misplaced = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x) {
            unsigned p = h.pixel(x, y);
            int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Strict limits leave out the soft letter edges, which blend towards the white stage
            // and raise the other channels.
            bool isRed = r > 200 && g < 60 && b<60, isBlue = b> 200 && r < 60 && g < 60;
            red += isRed;
            blue += isBlue;
            // Two pixels of slack allow for letters that reach slightly past their own piece.
            if ((isRed && x > split + 2) || (isBlue && x < split - 2)) ++misplaced;
        }
    // Without these minimums an empty picture would pass the misplaced check.
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, 50);
    EXPECT_EQ(misplaced, 0);
}
