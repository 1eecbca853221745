#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.hpp"

using platform::Log;

TEST(Log, SinkHearsEveryLevelAndOnceOnlyWarningsOncePerKey) {
    std::vector<std::string> lines;
    Log::resetOnce();
    Log::setSink([&](const std::string& level, const std::string& message) {
        lines.push_back(level + ":" + message);
    });
    Log::info("started");
    Log::warn("slow frame");
    Log::error("no renderer");
    for (int i = 0; i < 3; ++i) Log::warnOnce("font:godo", "no font file for family 'godo'");
    Log::warnOnce("font:Verdana", "no font file for family 'Verdana'");
    Log::resetOnce();
    Log::warnOnce("font:godo", "again");
    Log::setSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"info:started", "warn:slow frame", "error:no renderer",
                                               "warn:no font file for family 'godo'",
                                               "warn:no font file for family 'Verdana'", "warn:again"}));
}
