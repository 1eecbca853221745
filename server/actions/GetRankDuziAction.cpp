// "get_rank_duzi": the pair of dinobots a ranked player fought with. The ranked player is named
// by the public id the ranking showed; the caller by its own account number.
#include "server/AccountNumber.hpp"
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Roster.hpp"
#include "server/actions/Actions.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/ArenaStore.hpp"

namespace server::actions {

Reply getRankDuzi(ActionContext& ctx) {
    const std::string ranked = ctx.fields.text("custno", 1, 32);
    const std::string dcode = ctx.fields.oneOf("dcode", Roster::CODES);
    const std::string caller = ctx.fields.text("my_custno", 1, AccountNumber::MAX_DIGITS);
    if (!ctx.fields.ok()) return ctx.invalid();

    const auto callerNumber = AccountNumber::parse(caller);
    if (!callerNumber || !AccountStore(ctx.db).exists(*callerNumber)) return ctx.error(codes::NO_ACCOUNT);
    // A ranking never hands out account numbers, so none is taken here either.
    if (!ArenaStore::isPublicId(ranked)) return ctx.error(codes::NOT_PUBLIC_ID);

    ArenaStore arena(ctx.db);
    const auto owner = arena.findByPublicId(ranked);
    const auto team = owner ? arena.team(*owner, dcode) : std::nullopt;
    if (!team) return ctx.error(codes::NO_RANKED_TEAM);
    return ctx.ok(
        {{"duzi0", nlohmann::json::parse(team->team0)}, {"duzi1", nlohmann::json::parse(team->team1)}});
}

}  // namespace server::actions
