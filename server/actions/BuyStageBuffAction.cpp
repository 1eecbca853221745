// "buy_stage_buff": the crystal charge of the shop buffs chosen before a stage battle.
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/actions/Actions.hpp"
#include "server/arena/ArenaRules.hpp"
#include "server/store/AccountStore.hpp"

namespace server::actions {

Reply buyStageBuff(ActionContext& ctx) {
    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    const nlohmann::json balances{{"user_jewel", account->jewel}};
    const std::int64_t buffC = ctx.fields.integer("buffC", 1, ArenaRules::BUFF_PRICE * ArenaRules::BUFF_MAX);
    if (!ctx.fields.ok()) {
        Reply reply = ctx.error(ctx.invalidCode, balances);
        reply.logNote = ctx.fields.firstError();
        return reply;
    }
    if (buffC % ArenaRules::BUFF_PRICE != 0) return ctx.error(codes::BAD_BUFF_CHARGE, balances);
    // The price is the server's: the request only says how many buffs were chosen.
    const std::int64_t price = (buffC / ArenaRules::BUFF_PRICE) * ArenaRules::BUFF_PRICE;
    if (account->jewel < price) return ctx.error("E1001", balances);
    account->jewel -= price;
    accounts.updateBalances(*account);
    return ctx.ok({{"user_jewel", account->jewel}});
}

}  // namespace server::actions
