// "charge_gold": gold for crystals at the shop's prices; "gold0" is the lucky chest, whose
// amount the server draws.
#include <vector>

#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Random.hpp"
#include "server/actions/Actions.hpp"
#include "server/shop/ShopReply.hpp"
#include "server/shop/ShopTable.hpp"
#include "server/store/AccountStore.hpp"

namespace server::actions {

Reply chargeGold(ActionContext& ctx) {
    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    const std::string type = ctx.fields.oneOf("charge_type", {"gold0", "gold1", "gold2"});
    if (!ctx.fields.ok()) return ShopReply::invalid(ctx, *account);

    // Set for every type accepted above as long as GOLD_CHARGES has a row for each; the price test
    // below dereferences it unchecked.
    const ShopTable::GoldCharge* charge = nullptr;
    for (const auto& row : ShopTable::GOLD_CHARGES)
        if (row.type == type) charge = &row;
    // Tested before the lucky draw, so a refused request draws no random number and changes no
    // balance.
    if (account->jewel < charge->crystals)
        return ShopReply::refuse(ctx, codes::SHORT_OF_JEWEL, *account, "crystals short");

    // A gold amount of 0 in the price row marks a drawn amount. The picked weight's index selects
    // the gold, so LUCKY_WEIGHTS and LUCKY_GOLD must keep the same length and order.
    std::int64_t amount = charge->gold;
    if (amount == 0) {
        const std::vector<double> weights(ShopTable::LUCKY_WEIGHTS.begin(), ShopTable::LUCKY_WEIGHTS.end());
        amount = ShopTable::LUCKY_GOLD[static_cast<std::size_t>(ctx.random.weighted(weights))];
    }
    account->jewel -= charge->crystals;
    account->gold += amount;
    accounts.updateBalances(*account);
    return ctx.ok(ShopReply::with(*account, {{"charge_type", type}, {"charge_amount", amount}}));
}

}  // namespace server::actions
