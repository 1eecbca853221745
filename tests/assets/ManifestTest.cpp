// The manifest's line format and how a line becomes frames.
#include <gtest/gtest.h>

#include "assets/generator/Manifest.hpp"

namespace {

using assetgen::FrameSpec;
using assetgen::ManifestLine;

// Bare words keep their order in words while key=value pairs go to keys, so trim comes fourth
// although it stands after the pairs. A # inside a value, as in c=#3fa9f5, is kept; the one
// standing apart before "note" starts a comment.
TEST(ManifestLine, SplitsWordsKeysQuotesAndComments) {
    ManifestLine line;
    std::string error;
    ASSERT_TRUE(ManifestLine::parse(
        R"(okBtn 150x56 button c=#3fa9f5 t="O K" ko="확 인" q="say \"hi\"" trim # note)", line, error));
    EXPECT_EQ(line.words, (std::vector<std::string>{"okBtn", "150x56", "button", "trim"}));
    EXPECT_EQ(line.keys.at("c"), "#3fa9f5");
    EXPECT_EQ(line.keys.at("t"), "O K");
    EXPECT_EQ(line.keys.at("ko"), "확 인");
    EXPECT_EQ(line.keys.at("q"), "say \"hi\"");
    // The same line object is parsed into again, so words left from the call before must be
    // cleared. A line of comment alone succeeds with no words, which a caller has to expect.
    ASSERT_TRUE(ManifestLine::parse("   # only a comment", line, error));
    EXPECT_TRUE(line.words.empty());
    EXPECT_FALSE(ManifestLine::parse("t=\"open", line, error));
}

// Builds a spec as if read from a manifest line, with literal off so that the frames get numbers.
// The size is a fixed 10 x 10, as the tests below look at names, labels, language and state.
FrameSpec spec(const std::string& name, int count, int states, std::vector<std::string> langs,
               std::map<std::string, std::string> params = {}, std::string style = "button") {
    FrameSpec s;
    s.name = name;
    s.literal = false;
    s.width = s.height = 10;
    s.style = std::move(style);
    s.count = count;
    s.states = states;
    s.langs = std::move(langs);
    s.params = assetgen::Params({}, std::move(params));
    return s;
}

// A frame's number is (clip * languages + language) * states + state. For eqpStatTxt, clip 2 in
// English is (2 * 2 + 1) * 1 + 0 = 5, so eqpStatTxt0005 is labelled HP.
TEST(ManifestFrames, NumbersFramesByClipLanguageAndState) {
    struct Case {
        FrameSpec spec;
        std::vector<std::string> names;
        std::vector<std::string> labels;
    };
    // A literal name is used as it stands: popBgS0000 gives one frame and gets no second number.
    FrameSpec literal = spec("popBgS0000", 1, 1, {});
    literal.literal = true;
    // Label text is split at the bars, one part to a clip. Where the parts run out, the clip's own
    // index is the label: "G|C" over three clips gives G, C and 2, and digits without any text
    // give 0, 1 and 2. A single clip without text has an empty label.
    const Case cases[] = {
        {literal, {"popBgS0000"}, {""}},
        {spec("commonBtn", 1, 2, {}), {"commonBtn0000", "commonBtn0001"}, {"", ""}},
        // Korean 0/1, English 2/3, Japanese 4/5: up then pressed.
        {spec("newBtn", 1, 2, {"ko", "en", "ja"},
              {{"ko", "새 게임"}, {"en", "New Game"}, {"ja", "ニューゲーム"}}),
         {"newBtn0000", "newBtn0001", "newBtn0002", "newBtn0003", "newBtn0004", "newBtn0005"},
         {"새 게임", "새 게임", "New Game", "New Game", "ニューゲーム", "ニューゲーム"}},
        // Clip by clip, then language by language: each language's text splits per clip too.
        {spec("eqpStatTxt", 3, 1, {"ko", "en"}, {{"ko", "공격|방어|체력"}, {"en", "ATK|DEF|HP"}}, "text"),
         {"eqpStatTxt0000", "eqpStatTxt0001", "eqpStatTxt0002", "eqpStatTxt0003", "eqpStatTxt0004",
          "eqpStatTxt0005"},
         {"공격", "ATK", "방어", "DEF", "체력", "HP"}},
        {spec("topBarIcon", 3, 1, {}, {{"t", "G|C"}}),
         {"topBarIcon0000", "topBarIcon0001", "topBarIcon0002"},
         {"G", "C", "2"}},
        {spec("numObjX", 3, 1, {}, {}, "digits"),
         {"numObjX0000", "numObjX0001", "numObjX0002"},
         {"0", "1", "2"}},
    };
    for (const Case& c : cases) {
        auto frames = assetgen::expandFrames(c.spec);
        // Fatal, since the loop below indexes names and labels by the frames' count.
        ASSERT_EQ(frames.size(), c.names.size()) << c.spec.name;
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].name, c.names[i]);
            EXPECT_EQ(frames[i].label, c.labels[i]) << frames[i].name;
        }
    }
    // The position in cases counts here: entry 2 is newBtn. Its frame 3 is 1 * 2 + 1, so language
    // 1, English, in state 1, pressed. Putting a case in front of it would break these checks.
    auto lang = assetgen::expandFrames(cases[2].spec);
    EXPECT_EQ(lang[3].lang, "en");
    EXPECT_EQ(lang[3].state, 1);
}

TEST(Manifest, ReadsTheProjectManifestWithoutComplaint) {
    std::vector<std::string> errors;
    assetgen::Manifest m =
        assetgen::Manifest::load(std::filesystem::path(DINO_SOURCE_DIR) / "assets" / "manifest", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Exact totals of the project's manifest, so adding or removing an atlas, sound or particle
    // means changing the number here too.
    EXPECT_EQ(m.atlases.size(), 25u);
    EXPECT_EQ(m.sounds.size(), 85u);
    EXPECT_EQ(m.particles.size(), 5u);
    int dinobots = 0;
    for (const auto& s : m.skeletons) {
        // Skeletons of other looks are passed over and may have a different number of animations;
        // a dinobot must have 15.
        if (s.look == "dinobot") {
            ++dinobots;
            EXPECT_EQ(s.anims.size(), 15u) << s.name;
        }
    }
    EXPECT_EQ(dinobots, 8);
}

}  // namespace
