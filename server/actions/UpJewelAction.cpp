// "upjewel": the balances that change outside the game's own actions, with the crystals the
// offerwalls credited since the last refresh (then none until the next credit).
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/actions/Actions.hpp"
#include "server/store/AccountRow.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/OfferwallStore.hpp"

namespace server::actions {

Reply upJewel(ActionContext& ctx) {
    auto account = AccountStore(ctx.db).load(ctx.custno);
    // Every key the client reads, also on a refusal: zero changes nothing there.
    if (!account) return ctx.error(codes::NO_ACCOUNT, {{"upjewel", 0}, {"remad", 0}});
    const std::int64_t credited = OfferwallStore(ctx.db).collect(ctx.custno);
    if (credited > 0) {
        account->jewel += credited;
        AccountStore(ctx.db).updateBalances(*account);
    }
    return ctx.ok({
        {"upjewel", credited},
        {"remad", account->remad},
        {"gold", account->gold},
        {"jewel", account->jewel},
        {"free_draw_je", account->freeJe},
        {"pack_a", account->packA},
        {"pack_b", account->packB},
    });
}

}  // namespace server::actions
