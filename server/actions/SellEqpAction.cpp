// "sell_eqp": one of the account's armour items for the gold of its grade and level; the
// item goes in the same transaction as the gold comes.
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/actions/Actions.hpp"
#include "server/shop/ShopReply.hpp"
#include "server/shop/ShopTable.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/ShopStore.hpp"

namespace server::actions {

Reply sellEqp(ActionContext& ctx) {
    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    const std::int64_t idx = ctx.fields.integer("sell_idx", 1, INT64_MAX);
    ctx.fields.integer("sell_price", 0, INT32_MAX);
    if (!ctx.fields.ok()) return ShopReply::invalid(ctx, *account);

    ShopStore shop(ctx.db);
    const auto item = shop.armour(ctx.custno, idx);
    const int grade = item && item->code.size() > 1 ? ShopTable::gradeOf(item->code[1]) : -1;
    if (grade < 0) return ShopReply::refuse(ctx, codes::NO_SUCH_ITEM, *account, "no such item");

    const auto g = static_cast<std::size_t>(grade);
    const std::int64_t price =
        ShopTable::SELL_PRICE[g] + ShopTable::SELL_PRICE_PLUS[g] * (ShopTable::levelOf(grade, item->exp) - 1);
    shop.removeArmour(ctx.custno, idx);
    account->gold += price;
    accounts.updateBalances(*account);
    return ctx.ok(ShopReply::with(*account, {{"sell_idx", idx}, {"sell_price", price}}));
}

}  // namespace server::actions
