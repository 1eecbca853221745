// "ex_slot": five more armour slots for crystals, up to the limit.
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/actions/Actions.hpp"
#include "server/shop/ShopReply.hpp"
#include "server/shop/ShopTable.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/ShopStore.hpp"

namespace server::actions {

Reply exSlot(ActionContext& ctx) {
    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    const std::string type = ctx.fields.oneOf("slot_type", {"eqp"});
    if (!ctx.fields.ok()) return ShopReply::invalid(ctx, *account);

    const nlohmann::json echo = {{"slot_type", type}};
    // The full step must fit: with a limit of 50 and a step of 5, 45 slots grow to 50 but 46 are
    // refused. This comes before the price test, so a player at the limit gets that answer even
    // when short of crystals.
    if (account->slotEqp + ShopTable::SLOT_EX_STEP > ShopTable::SLOT_MAX)
        return ShopReply::refuse(ctx, codes::NO_SLOT_ROOM, *account, "slots at the limit", echo);
    if (account->jewel < ShopTable::SLOT_EX_PRICE)
        return ShopReply::refuse(ctx, codes::SHORT_OF_JEWEL, *account, "crystals short", echo);
    account->jewel -= ShopTable::SLOT_EX_PRICE;
    accounts.updateBalances(*account);
    // The loaded account keeps the old slot count, so the store and the reply each add the step;
    // raising it in the account first would count the step twice.
    ShopStore(ctx.db).setSlotEqp(ctx.custno, account->slotEqp + ShopTable::SLOT_EX_STEP);
    return ctx.ok(ShopReply::with(
        *account, {{"slot_type", type}, {"slot_eqp", account->slotEqp + ShopTable::SLOT_EX_STEP}}));
}

}  // namespace server::actions
