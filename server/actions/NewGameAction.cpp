// "newgame": the maker's other games. This server promotes none.
#include "server/ActionContext.hpp"
#include "server/actions/Actions.hpp"

namespace server::actions {

Reply newGame(ActionContext& ctx) {
    ctx.fields.text("platform", 1, 16);
    if (!ctx.fields.ok()) return ctx.invalid();
    return ctx.ok({{"new_list", nlohmann::json::array()}});
}

}  // namespace server::actions
