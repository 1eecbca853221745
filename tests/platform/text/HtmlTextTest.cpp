/*
 * Checks how a string is split into runs, pieces of text that have one colour and one weight. The
 * first test feeds a table of markup through the parser, the second sends text with markup
 * switched off. Both compare through one helper, and text that no tag changes must carry the base
 * colour and weight handed to the parser.
 */
#include <gtest/gtest.h>

#include "platform/text/HtmlText.hpp"

using namespace platform;

namespace {

struct Expected {
    std::string text;
    std::uint32_t color;
    bool bold;
};

void expectRuns(const std::vector<TextRun>& runs, const std::vector<Expected>& expected) {
    // Fatal, because the loop indexes both lists; it leaves only this helper, so later cases still
    // run.
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].text, expected[i].text);
        EXPECT_EQ(runs[i].color, expected[i].color);
        EXPECT_EQ(runs[i].bold, expected[i].bold);
    }
}

// Differs from every colour in the table, so a run that kept the base cannot pass for one that
// took a tag's colour.
constexpr std::uint32_t kBase = 0x112233;

}  // namespace

TEST(HtmlText, ReadsTheSubsetTheGameWrites) {
    struct Case {
        const char* what;
        const char* html;
        std::vector<Expected> runs;
    };
    // Each line break is a run of its own, so four words with three breaks give seven runs.
    // Entities are decoded without being read as tags again: &lt;b&gt; ends up as visible text,
    // not as bold.
    const Case cases[] = {
        {"font colour",
         "<font color='#FF0000'>Red</font> rest",
         {{"Red", 0xFF0000, false}, {" rest", kBase, false}}},
        {"double quotes and no hash", "<font color=\"00ff00\">g</font>", {{"g", 0x00FF00, false}}},
        {"bold", "a<b>B</b>c", {{"a", kBase, false}, {"B", kBase, true}, {"c", kBase, false}}},
        {"colour inside bold keeps both",
         "<b><font color='#0000FF'>x</font>y</b>",
         {{"x", 0x0000FF, true}, {"y", kBase, true}}},
        {"br and line feed break lines",
         "one<br>two\nthree<BR/>four",
         {{"one", kBase, false},
          {"\n", kBase, false},
          {"two", kBase, false},
          {"\n", kBase, false},
          {"three", kBase, false},
          {"\n", kBase, false},
          {"four", kBase, false}}},
        {"entities", "&lt;b&gt; &amp; &quot;q&quot; &#39;", {{"<b> & \"q\" '", kBase, false}}},
        {"unknown tags are dropped, their text kept", "<i>it</i><u>u</u>", {{"itu", kBase, false}}},
        {"a lone < is text", "3 < 4", {{"3 < 4", kBase, false}}},
        {"a bad colour keeps the colour", "<font color='#12'>k</font>", {{"k", kBase, false}}},
        {"an extra closing tag is harmless", "</b></font>z", {{"z", kBase, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRuns(parseText(c.html, true, kBase, false), c.runs);
    }
}

TEST(HtmlText, PlainTextIsNeverReadAsMarkup) {
    // A nickname typed by a player stays exactly what was typed.
    expectRuns(parseText("<font color='#FF0000'>me</font>&amp;<b>", false, kBase, false),
               {{"<font color='#FF0000'>me</font>&amp;<b>", kBase, false}});
    // Line feeds still split plain text, and the bold base reaches each run, the break included.
    expectRuns(parseText("a\nb", false, kBase, true),
               {{"a", kBase, true}, {"\n", kBase, true}, {"b", kBase, true}});
}
