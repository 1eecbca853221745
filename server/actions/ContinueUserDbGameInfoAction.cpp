// "continue_user_db_gameinfo": the device adopts the account "chk_user_db" found, and
// gets the same reply as "gameinfo".
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/GameInfo.hpp"
#include "server/Roster.hpp"
#include "server/actions/Actions.hpp"

namespace server::actions {

Reply continueUserDbGameInfo(ActionContext& ctx) {
    ctx.fields.text("platform", 1, 16);
    // The client sends the first two roster codes; anything else is not this client.
    ctx.fields.oneOf("dcode0", {Roster::CODES[0]});
    ctx.fields.oneOf("dcode1", {Roster::CODES[1]});
    if (!ctx.fields.ok()) return ctx.invalid();

    auto reply = GameInfo::reply(ctx.db, ctx.clock, ctx.custno, ctx.flag);
    if (!reply) return ctx.error(codes::NO_ACCOUNT_GAMEINFO);
    return std::move(*reply);
}

}  // namespace server::actions
