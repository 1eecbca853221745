/*
 * Checks how a text script of frame-numbered commands becomes input events. Tests parse a literal,
 * ask eventsAt for the events of a frame and compare kinds, positions, key codes or text; others
 * check the parser's error messages and reading from a file. parse and load give a value that
 * tests false on failure, and the optional error string receives the reason.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/events/KeyboardEvent.hpp"
#include "platform/input/InputScript.hpp"
#include "support/HeadlessStage.hpp"

using namespace platform;
using Kind = InputEvent::Kind;

TEST(InputScript, ReadsEveryCommand) {
    std::string error;
    auto script = InputScript::parse(
        "# warm up\n"
        "\n"
        "10 tap 400 240\n"
        "20 down 10.5 20\n"
        "21 move 30 40\n"
        "22 up 30 40\n"
        "  30 back\n"
        "40 key 65\n"
        "50 quit\n",
        &error);
    ASSERT_TRUE(script) << error;
    struct Case {
        std::int64_t frame;
        std::vector<Kind> kinds;
    };
    // One line can spread over frames or yield two events: the tap at 10 presses at 10 and lifts
    // at 11, while a key or back line gives down and up in the same frame. Frame 12 has no line
    // and must give an empty list.
    const Case cases[] = {
        {10, {Kind::PointerDown}},          {11, {Kind::PointerUp}}, {20, {Kind::PointerDown}},
        {21, {Kind::PointerMove}},          {22, {Kind::PointerUp}}, {30, {Kind::KeyDown, Kind::KeyUp}},
        {40, {Kind::KeyDown, Kind::KeyUp}}, {50, {Kind::Quit}},      {12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        auto events = script->eventsAt(c.frame);
        ASSERT_EQ(events.size(), c.kinds.size());
        for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].kind, c.kinds[i]);
    }
    auto tap = script->eventsAt(10).at(0);
    EXPECT_TRUE(tap.inStageUnits);
    EXPECT_DOUBLE_EQ(tap.x, 400);
    EXPECT_DOUBLE_EQ(tap.y, 240);
    EXPECT_DOUBLE_EQ(script->eventsAt(20).at(0).x, 10.5);
    EXPECT_EQ(script->eventsAt(30).at(0).keyCode, KeyboardEvent::BACK);
    EXPECT_EQ(script->eventsAt(40).at(1).keyCode, 65);
    EXPECT_EQ(script->lastFrame(), 50);
}

TEST(InputScript, EventsOfOneFrameKeepTheirOrder) {
    auto script = InputScript::parse("4 tap 0 0\n5 down 1 1\n5 move 2 2\n");
    ASSERT_TRUE(script);
    auto events = script->eventsAt(5);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::PointerUp);  // the tap's release from frame 4 comes first
    EXPECT_EQ(events[1].kind, Kind::PointerDown);
    EXPECT_EQ(events[2].kind, Kind::PointerMove);
}

TEST(InputScript, NamesTheFirstBadLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"tap 1 2\n", "line 1: expected a frame number"},
        {"1 tap 1 2\n0 tap 1 2\n", "line 2: frames count from 1"},
        {"3\n", "line 1: missing command"},
        {"# c\n3 tap 1\n", "line 2: expected X Y"},
        {"3 key\n", "line 1: expected a key code"},
        {"3 jump 1 2\n", "line 1: unknown command 'jump'"},
        {"3 type\n", "line 1: expected the text to type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScript, TypeTakesTheRestOfTheLineAsText) {
    auto script = InputScript::parse("5 type Rexy 한글, \"ok\"\n6 type  two blanks\r\n");
    ASSERT_TRUE(script);
    const auto five = script->eventsAt(5);
    ASSERT_EQ(five.size(), 1u);
    EXPECT_EQ(five[0].kind, platform::InputEvent::Kind::TextInput);
    EXPECT_EQ(five[0].text, "Rexy 한글, \"ok\"");
    ASSERT_EQ(script->eventsAt(6).size(), 1u);
    EXPECT_EQ(script->eventsAt(6)[0].text, " two blanks") << "one blank separates, the rest is typed";
}

TEST(InputScript, LoadsFromAFile) {
    auto path = testsupport::outputDir() / "script.txt";
    {
        // The stream lives in its own block so that it is flushed and closed before load opens the
        // file.
        std::ofstream out(path);
        out << "2 tap 5 5\n";
    }
    auto script = InputScript::load(path);
    ASSERT_TRUE(script);
    // The tap at frame 2 lifts at frame 3, and that release counts as the last frame.
    EXPECT_EQ(script->lastFrame(), 3);
    std::string error;
    EXPECT_FALSE(InputScript::load(testsupport::outputDir() / "missing.txt", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}
