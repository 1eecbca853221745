// "house_icon_log": a touch on an icon of the exit popup, logged. The client reads no answer.
#include "server/ActionContext.hpp"
#include "server/ServerClock.hpp"
#include "server/actions/Actions.hpp"
#include "server/store/IconClickStore.hpp"

namespace server::actions {

Reply houseIconLog(ActionContext& ctx) {
    const std::string gid = ctx.fields.text("gid", 1, 32);
    const std::string cType = ctx.fields.text("c_type", 1, 16);
    if (!ctx.fields.ok()) return ctx.invalid();
    IconClickStore(ctx.db).log(gid, cType, ctx.clock.now());
    return ctx.ok();
}

}  // namespace server::actions
