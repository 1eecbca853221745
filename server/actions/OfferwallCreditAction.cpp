// "offerwall_credit": an offerwall service credits crystals to an account, as the provider's
// server does after a completed offer. Repeating a transaction id credits nothing more. Only
// the provider can credit: the request carries its HMAC-SHA256 of the credit under the secret
// it shares with this server, and a credit without it, or with another, is refused.
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/OfferwallSignature.hpp"
#include "server/ServerClock.hpp"
#include "server/ServerConfig.hpp"
#include "server/actions/Actions.hpp"
#include "server/store/OfferwallStore.hpp"

namespace server::actions {

namespace {
// Ours: the most one offer may credit.
constexpr std::int64_t MAX_CREDIT = 1000;
/// The account number as the request writes it, the text the provider signed.
constexpr std::size_t CUSTNO_TEXT_MAX = 64;
constexpr std::size_t SIGNATURE_LENGTH = 64;
}  // namespace

Reply offerwallCredit(ActionContext& ctx) {
    const std::string provider = ctx.fields.oneOf("provider", {"tnk", "nas", "tapjoy"});
    const std::string txid = ctx.fields.text("txid", 1, 64);
    const std::int64_t jewel = ctx.fields.integer("jewel", 1, MAX_CREDIT);
    const std::string custnoText = ctx.fields.text("custno", 1, CUSTNO_TEXT_MAX);
    const std::string signature = ctx.fields.text("sig", SIGNATURE_LENGTH, SIGNATURE_LENGTH);
    if (!ctx.fields.ok()) {
        Reply reply = ctx.invalid();
        reply.result = {{"credited", 0}};
        return reply;
    }
    if (!OfferwallSignature::verify(ctx.config.offerwallSecret, {provider, txid, custnoText, jewel},
                                    signature)) {
        Reply reply = ctx.error(codes::OFFERWALL_BAD_SIGNATURE, {{"credited", 0}});
        reply.logNote = "not signed by the provider";
        return reply;
    }
    const bool fresh = OfferwallStore(ctx.db).credit(provider, txid, ctx.custno, jewel, ctx.clock.now());
    return ctx.ok({{"credited", fresh ? jewel : 0}});
}

}  // namespace server::actions
