/*
 * Checks the tables that turn a refused action's error code into a message, balance writes and a
 * follow-up, without a client or a request. One test walks the rows for consistency, the other
 * looks up codes.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/ConnectRefusals.hpp"
#include "net/ReplyBalances.hpp"
#include "ui/PopMsgCatalog.hpp"

namespace {

// The tables are data: each row must name a message the box knows and balances it can write.
TEST(ConnectRefusalsTest, EveryRowOpensAKnownMessageAndWritesKnownBalances) {
    for (const connect_refusals::ActionRefusals& action : connect_refusals::ALL) {
        for (const Refusal& row : action.rows) {
            SCOPED_TRACE(std::string(action.flag) + " " + std::string(row.code));
            if (!row.message.empty()) {
                EXPECT_NE(PopMsgCatalog::find(row.message), nullptr);
            }
            for (std::string_view key : row.balances) {
                // An empty key is an unused slot, not a balance name.
                if (!key.empty()) {
                    EXPECT_TRUE(reply_balances::isBalance(key)) << key;
                }
            }
            // A handler that takes the refusal itself must have the catch-all as its single row,
            // so no code-specific row competes with it.
            if (row.then == Refusal::Then::HANDLER_TAKES_IT) {
                EXPECT_EQ(row.code, Refusal::ANY);
                EXPECT_EQ(action.rows.size(), 1u);
            }
        }
    }
}

TEST(ConnectRefusalsTest, ACodeFindsItsOwnRowBeforeTheCatchAll) {
    const auto lab = connect_refusals::of("upg_duzi");
    ASSERT_NE(connect_refusals::rowFor(lab, "E2002"), nullptr);
    EXPECT_EQ(connect_refusals::rowFor(lab, "E2002")->message, "not_enough_gold");
    EXPECT_EQ(connect_refusals::rowFor(lab, "E9999")->code, Refusal::ANY);
    // Without a catch-all row an unlisted code yields null, which callers have to expect.
    EXPECT_EQ(connect_refusals::rowFor(connect_refusals::of("sell_eqp"), "E1001"), nullptr);
    EXPECT_TRUE(connect_refusals::of("video_log").empty());
}

}  // namespace
