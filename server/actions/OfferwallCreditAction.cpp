// "offerwall_credit": an offerwall service credits crystals to an account, as the provider's
// server does after a completed offer. Repeating a transaction id credits nothing more.
#include "server/ActionContext.hpp"
#include "server/ServerClock.hpp"
#include "server/actions/Actions.hpp"
#include "server/store/OfferwallStore.hpp"

namespace server::actions {

namespace {
// Ours: the most one offer may credit.
constexpr std::int64_t MAX_CREDIT = 1000;
}  // namespace

Reply offerwallCredit(ActionContext& ctx) {
    const std::string provider = ctx.fields.oneOf("provider", {"tnk", "nas", "tapjoy"});
    const std::string txid = ctx.fields.text("txid", 1, 64);
    const std::int64_t jewel = ctx.fields.integer("jewel", 1, MAX_CREDIT);
    if (!ctx.fields.ok()) return ctx.invalid();
    const bool fresh = OfferwallStore(ctx.db).credit(provider, txid, ctx.custno, jewel, ctx.clock.now());
    return ctx.ok({{"credited", fresh ? jewel : 0}});
}

}  // namespace server::actions
