// "buy_duzi": unlocks a locked dinobot for the crystals of the server's price list.
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Roster.hpp"
#include "server/actions/Actions.hpp"
#include "server/shop/ShopReply.hpp"
#include "server/shop/ShopTable.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/ShopStore.hpp"

namespace server::actions {

Reply buyDuzi(ActionContext& ctx) {
    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    const std::string dcode = ctx.fields.oneOf("dcode", Roster::CODES);
    // The price the client shows is only checked for its form; the list decides.
    ctx.fields.integer("price", 0, INT32_MAX);
    if (!ctx.fields.ok()) return ShopReply::invalid(ctx, *account);

    const std::int64_t price = ShopTable::UNLOCK_PRICE[*Roster::indexOf(dcode)];
    bool locked = false;
    for (const auto& row : accounts.dinobots(ctx.custno))
        if (row.dcode == dcode) locked = row.lockf == "Y";
    const nlohmann::json echo = {{"dcode", dcode}};
    if (price == 0 || !locked)
        return ShopReply::refuse(ctx, codes::NOT_FOR_SALE, *account, "not for sale", echo);
    if (account->jewel < price)
        return ShopReply::refuse(ctx, codes::SHORT_OF_JEWEL, *account, "crystals short", echo);

    account->jewel -= price;
    accounts.updateBalances(*account);
    ShopStore(ctx.db).unlockDinobot(ctx.custno, dcode);
    return ctx.ok(ShopReply::with(*account, echo));
}

}  // namespace server::actions
