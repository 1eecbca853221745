/*
 * Checks the markup helpers against the parser that reads their output. Sample texts are escaped,
 * compared with the exact expected string and then parsed as markup, and the characters that come
 * back must equal the original. Coloured text takes the same round trip, this time with its
 * colour.
 */
#include <gtest/gtest.h>

#include "platform/text/HtmlText.hpp"
#include "util/Markup.hpp"

namespace {

TEST(MarkupTest, EscapedTextReadsBackAsItWasAndOpensNoTag) {
    struct Case {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"Rexy", "Rexy"},
        {"<font color='#FF0000'>boss</font>", "&lt;font color='#FF0000'&gt;boss&lt;/font&gt;"},
        {"a&b", "a&amp;b"},
        {"&lt;", "&amp;lt;"},
        {"<br>", "&lt;br&gt;"},
        {"공룡<3", "공룡&lt;3"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(markup::escape(c.text), c.escaped);
        // Read as markup, the escaped text is one plain run of the original text.
        const auto runs = platform::parseText(markup::escape(c.text), true, 0xFFFFFF, false);
        // The runs are joined before comparing, so the check does not depend on how many the
        // parser returns.
        std::string read;
        for (const auto& run : runs) {
            EXPECT_FALSE(run.hasColor);
            EXPECT_FALSE(run.isBreak());
            read += run.text;
        }
        EXPECT_EQ(read, c.text);
    }
}

TEST(MarkupTest, AColouredPieceEscapesItsTextInsideTheTag) {
    // The colour keeps its leading zeros and comes out in uppercase: 0xff3333 is written as
    // #FF3333.
    EXPECT_EQ(markup::coloured("LV:", 0x00FFFC), "<font color='#00FFFC'>LV:</font>");
    EXPECT_EQ(markup::coloured("<b>", 0xff3333), "<font color='#FF3333'>&lt;b&gt;</font>");
    const auto runs = platform::parseText(markup::coloured("a<b", 0x123456), true, 0xFFFFFF, false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "a<b");
    EXPECT_EQ(runs[0].color, 0x123456u);
}

}  // namespace
