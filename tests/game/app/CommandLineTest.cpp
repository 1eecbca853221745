/*
 * Pins down what CommandLine::parse accepts, what it refuses and the exact message for each
 * refusal, and keeps the usage text in step with the options and script commands. A successful
 * parse yields a value holding the settings; a refusal yields an empty result and writes the
 * reason to the error string. The argument lists hold options only, without a program name. Error
 * texts are compared whole, so rewording a message means changing the tables here.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.hpp"
#include "platform/input/InputScript.hpp"

// A snapshotEvery of 0 can only be the default, because an explicit 0 on the command line is
// refused.
TEST(CommandLine, DefaultsWithoutOptions) {
    std::string error;
    auto cl = CommandLine::parse({}, error);
    ASSERT_TRUE(cl);
    EXPECT_FALSE(cl->headless);
    EXPECT_FALSE(cl->nullVideo);
    EXPECT_FALSE(cl->help);
    EXPECT_EQ(cl->frames, -1);
    EXPECT_EQ(cl->windowWidth, 852);
    EXPECT_EQ(cl->windowHeight, 480);
    EXPECT_TRUE(cl->snapshot.empty());
    EXPECT_EQ(cl->snapshotEvery, 0);
}

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    // --snapshot-every takes two values, the interval and then the folder. --set may repeat: its
    // pairs are kept unsplit, in the order given. -h only sets a flag, so the options around it
    // are still read.
    auto cl =
        CommandLine::parse({"--headless", "--frames", "120", "--snapshot", "out/end.png", "--snapshot-every",
                            "30", "out/frames", "--input", "walk.txt", "--window", "800x480", "--locale",
                            "ja_JP", "--set", "server=http://127.0.0.1:8080", "--set", "debug=1", "-h"},
                           error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_TRUE(cl->help);
    EXPECT_EQ(cl->frames, 120);
    EXPECT_EQ(cl->snapshot, "out/end.png");
    EXPECT_EQ(cl->snapshotEvery, 30);
    EXPECT_EQ(cl->snapshotDir, "out/frames");
    EXPECT_EQ(cl->inputScript, "walk.txt");
    EXPECT_EQ(cl->windowWidth, 800);
    EXPECT_EQ(cl->windowHeight, 480);
    EXPECT_EQ(cl->locale, "ja_JP");
    EXPECT_EQ(cl->settings, (std::vector<std::string>{"server=http://127.0.0.1:8080", "debug=1"}));
}

// --null-video alone turns headless on; no --headless argument is given here.
TEST(CommandLine, NullVideoIsAHeadlessRun) {
    std::string error;
    auto cl = CommandLine::parse({"--null-video", "--frames", "600"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->nullVideo);
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 600);
}

TEST(CommandLine, RefusesBadOptionsAndSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Numbers must match as a whole, so "12x" is refused rather than read as 12. "50x480" is well
    // formed but still refused, so the width has a lower limit above 50. The two --null-video rows
    // put the options in opposite orders, so the conflict has to be found whichever comes first.
    const Case cases[] = {
        {{"--fly"}, "unknown option: --fly"},
        {{"--frames"}, "--frames needs a frame count"},
        {{"--frames", "12x"}, "--frames: not a number: 12x"},
        {{"--frames", ""}, "--frames: not a number: "},
        {{"--snapshot"}, "--snapshot needs a PNG path"},
        {{"--snapshot-every", "10"}, "--snapshot-every needs a folder"},
        {{"--snapshot-every", "0", "dir"}, "--snapshot-every needs a positive interval"},
        {{"--snapshot-every", "-5", "dir"}, "--snapshot-every needs a positive interval"},
        {{"--input"}, "--input needs a script file"},
        {{"--window", "800"}, "--window expects WIDTHxHEIGHT, e.g. 852x480"},
        {{"--window", "50x480"}, "--window expects WIDTHxHEIGHT, e.g. 852x480"},
        {{"--window", "800xabc"}, "--window expects WIDTHxHEIGHT, e.g. 852x480"},
        {{"--set", "novalue"}, "--set expects key=value"},
        {{"--locale"}, "--locale needs a locale name"},
        {{"--null-video", "--snapshot", "end.png"}, "--null-video draws no frames to snapshot"},
        {{"--snapshot-every", "30", "dir", "--null-video"}, "--null-video draws no frames to snapshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A new string for each case, so a message left by the previous case cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLine, UsageNamesEveryOption) {
    std::string usage = CommandLine::usage();
    // This list is kept by hand; a new option has to be added here for its usage entry to be
    // checked.
    for (const char* option :
         {"--help", "--headless", "--realtime", "--null-video", "--frames", "--snapshot", "--snapshot-every",
          "--snapshot-at", "--input", "--driven", "--window", "--locale", "--set", "--verbose"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(CommandLine, UsageNamesEveryScriptCommandTheScriptReaderTakes) {
    const std::string usage = CommandLine::usage();
    // Each row ties the two sides together: the reader must accept the line, and the usage must
    // show the command's pattern. The leading 1 belongs to the script line and is not part of that
    // pattern, so "1 tap 10 20" pairs with "tap X Y".
    struct Case {
        const char* line;   // a script line the reader takes
        const char* shown;  // how the usage writes the command
    } cases[] = {
        {"1 tap 10 20", "tap X Y"},   {"1 down 10 20", "down X Y"}, {"1 move 10 20", "move X Y"},
        {"1 up 10 20", "up X Y"},     {"1 back", "back"},           {"1 key 13", "key CODE"},
        {"1 type Rexy", "type TEXT"}, {"1 quit", "quit"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(platform::InputScript::parse(c.line, &error)) << c.line << ": " << error;
        EXPECT_NE(usage.find(c.shown), std::string::npos) << c.shown;
    }
}

TEST(CommandLine, VerboseKeepsTheInformationLines) {
    std::string error;
    auto quiet = CommandLine::parse({"--headless"}, error);
    auto verbose = CommandLine::parse({"--verbose"}, error);
    ASSERT_TRUE(quiet && verbose) << error;
    EXPECT_FALSE(quiet->verbose);
    EXPECT_TRUE(verbose->verbose);
}

TEST(CommandLine, ReadsTheSnapshotFramesAndTheDrivenRun) {
    std::string error;
    auto cl = CommandLine::parse({"--driven", "--snapshot-at", "300,60,120", "out/steps"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->driven);
    EXPECT_FALSE(cl->headless);
    // The frames keep the order typed, 300 before 60, so code that uses the list cannot assume it
    // is sorted.
    EXPECT_EQ(cl->snapshotAt, (std::vector<std::int64_t>{300, 60, 120}));
    EXPECT_EQ(cl->snapshotAtDir, "out/steps");
    auto plain = CommandLine::parse({}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->driven);
    EXPECT_TRUE(plain->snapshotAt.empty());

    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // One bad entry refuses the whole list, and the message quotes the list as typed: "0,60" fails
    // for its 0 but appears in full. Empty entries count as bad, including the one after a
    // trailing comma. "-60" is taken as the option's value, not as an unknown option.
    const Case refused[] = {
        {{"--snapshot-at", "60"}, "--snapshot-at needs a folder"},
        {{"--snapshot-at", "", "dir"}, "--snapshot-at expects frames like 60,120,300, not "},
        {{"--snapshot-at", "60,,120", "dir"}, "--snapshot-at expects frames like 60,120,300, not 60,,120"},
        {{"--snapshot-at", "60,", "dir"}, "--snapshot-at expects frames like 60,120,300, not 60,"},
        {{"--snapshot-at", "0,60", "dir"}, "--snapshot-at expects frames like 60,120,300, not 0,60"},
        {{"--snapshot-at", "-60", "dir"}, "--snapshot-at expects frames like 60,120,300, not -60"},
        {{"--snapshot-at", "sixty", "dir"}, "--snapshot-at expects frames like 60,120,300, not sixty"},
        {{"--null-video", "--snapshot-at", "60", "dir"}, "--null-video draws no frames to snapshot"},
    };
    // The error string is shared by all cases here, so a refusal must replace the old text, not
    // append to it.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.error);
        EXPECT_FALSE(CommandLine::parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}
