// "get_rank": this week's ranking of a tier, and the caller's own rank.
#include "server/ActionContext.hpp"
#include "server/Roster.hpp"
#include "server/ServerClock.hpp"
#include "server/actions/Actions.hpp"
#include "server/arena/ArenaWeek.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/ArenaStore.hpp"

namespace server::actions {

Reply getRank(ActionContext& ctx) {
    const std::int64_t tier = ctx.fields.integer("rank_tier", 0, ArenaRules::TOP_TIER);
    // What the client believes of itself; the server answers from its own records.
    ctx.fields.integer("my_tier", -1, ArenaRules::TOP_TIER);
    ctx.fields.integer("my_score", INT32_MIN, INT32_MAX);
    if (!ctx.fields.ok()) return ctx.invalid();

    ArenaStore arena(ctx.db);
    const std::int64_t week = ArenaWeek::of(ctx.clock, ctx.clock.now());
    nlohmann::json rows = nlohmann::json::array();
    for (const ArenaStore::RankRow& row : arena.weekRanking(week, tier, ArenaRules::RANK_ROWS)) {
        // Rankings name players by their public id, never by the account number.
        rows.push_back({{"nick", row.nick},
                        {"dcode", row.dcode},
                        {"score", row.score},
                        {"custno", row.publicId},
                        {"win", row.win},
                        {"tier", row.tier}});
    }
    std::int64_t myTier = -1;
    std::int64_t myRank = 0;
    if (const auto account = AccountStore(ctx.db).load(ctx.custno)) {
        const auto index = static_cast<std::size_t>(account->userDuzi);
        if (index < Roster::SIZE) {
            if (const auto mine = arena.weekRank(week, ctx.custno, Roster::CODES[index])) {
                myRank = mine->first;
                myTier = mine->second;
            }
        }
    }
    return ctx.ok(
        {{"rank_tier", tier}, {"total_rank", std::move(rows)}, {"my_tier", myTier}, {"my_rank", myRank}});
}

}  // namespace server::actions
