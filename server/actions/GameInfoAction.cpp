// "gameinfo": the whole account, for a device that holds its account number.
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/GameInfo.hpp"
#include "server/actions/Actions.hpp"

namespace server::actions {

Reply gameInfo(ActionContext& ctx) {
    ctx.fields.text("platform", 1, 16);
    if (!ctx.fields.ok()) return ctx.invalid();

    auto reply = GameInfo::reply(ctx.db, ctx.clock, ctx.custno, ctx.flag);
    if (!reply) return ctx.error(codes::NO_ACCOUNT_GAMEINFO);
    return std::move(*reply);
}

}  // namespace server::actions
