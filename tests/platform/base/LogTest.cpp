/*
 * Checks which log lines reach the sink, how warnOnce limits repeats, and how level names are
 * parsed. The sink, the level and the remembered keys belong to Log itself and carry over from
 * test to test, so the tests set them before logging and put them back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.hpp"

using platform::Log;

TEST(Log, SinkHearsEveryLevelAndOnceOnlyWarningsOncePerKey) {
    std::vector<std::string> lines;
    // Forgets keys used earlier, which would otherwise silence the first warnOnce.
    Log::resetOnce();
    Log::setSink([&](const std::string& level, const std::string& message) {
        lines.push_back(level + ":" + message);
    });
    Log::info("started");
    Log::warn("slow frame");
    Log::error("no renderer");
    // The key decides what counts as a repeat: three calls give one line, while another key gives
    // its own.
    for (int i = 0; i < 3; ++i) Log::warnOnce("font:godo", "no font file for family 'godo'");
    Log::warnOnce("font:Verdana", "no font file for family 'Verdana'");
    Log::resetOnce();
    Log::warnOnce("font:godo", "again");
    // The sink holds a reference to lines, so it is taken out before lines goes out of scope.
    Log::setSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"info:started", "warn:slow frame", "error:no renderer",
                                               "warn:no font file for family 'godo'",
                                               "warn:no font file for family 'Verdana'", "warn:again"}));
}

TEST(Log, LinesBelowTheLevelAreDropped) {
    struct Case {
        Log::Level level;
        std::vector<std::string> heard;
    } cases[] = {
        {Log::Level::INFO, {"info:status", "warn:slow", "warn:once", "error:broken"}},
        {Log::Level::WARN, {"warn:slow", "warn:once", "error:broken"}},
        {Log::Level::ERROR, {"error:broken"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        // All cases share one key; without this the WARN case would miss "warn:once".
        Log::resetOnce();
        Log::setLevel(c.level);
        Log::setSink([&](const std::string& level, const std::string& message) {
            lines.push_back(level + ":" + message);
        });
        Log::info("status");
        Log::warn("slow");
        Log::warnOnce("key", "once");
        Log::error("broken");
        Log::setSink(nullptr);
        EXPECT_EQ(lines, c.heard);
    }
    // The last case leaves the level at ERROR, which would drop the info and warning lines of
    // later tests.
    Log::setLevel(Log::Level::INFO);
    Log::resetOnce();
}

TEST(Log, LevelsByName) {
    EXPECT_EQ(Log::levelNamed("info"), Log::Level::INFO);
    EXPECT_EQ(Log::levelNamed("warn"), Log::Level::WARN);
    EXPECT_EQ(Log::levelNamed("error"), Log::Level::ERROR);
    EXPECT_EQ(Log::levelNamed("loud"), std::nullopt);
    EXPECT_EQ(Log::levelNamed(""), std::nullopt);
}
