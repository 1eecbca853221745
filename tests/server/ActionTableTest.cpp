/*
 * Walks the whole action table and checks that its entries are complete, unique per endpoint and
 * flag, and found again by lookup.
 */
#include "server/ActionTable.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace server {
namespace {

TEST(ActionTableTest, EveryEntryIsComplete) {
    std::set<std::pair<int, std::string>> seen;
    for (const auto& entry : ActionTable::all()) {
        const std::string flag(entry.flag);
        EXPECT_NE(entry.handler, nullptr) << flag;
        EXPECT_TRUE(seen.insert({static_cast<int>(entry.endpoint), flag}).second) << flag << " twice";
        EXPECT_EQ(entry.unknownAccountCode.size(), entry.needsAccount ? 5u : 0u) << flag;
        EXPECT_EQ(entry.invalidCode.size(), 5u) << flag;
        // Comparing addresses proves that find() returns this very entry, not another with equal
        // contents.
        EXPECT_EQ(ActionTable::find(entry.endpoint, entry.flag), &entry) << flag;
    }
    // A flag known to one endpoint must not be found through another.
    EXPECT_EQ(ActionTable::find(Endpoint::ACTION, "verchk"), nullptr);
    EXPECT_EQ(ActionTable::find(Endpoint::UPLOAD, "gameinfo"), nullptr);
}

}  // namespace
}  // namespace server
