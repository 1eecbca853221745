// "reset_user": deletes the account and all it holds; the device then finds no account.
#include "server/ActionContext.hpp"
#include "server/actions/Actions.hpp"
#include "server/store/ArenaStore.hpp"
#include "server/store/BattleStore.hpp"

namespace server::actions {

Reply resetUser(ActionContext& ctx) {
    ArenaStore(ctx.db).deleteAccount(ctx.custno);
    BattleStore(ctx.db).deleteAccount(ctx.custno);
    return ctx.ok();
}

}  // namespace server::actions
