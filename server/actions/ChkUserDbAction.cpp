// "chk_user_db": is there an account for this device's advertising id?
#include "server/AccountNumber.hpp"
#include "server/ActionContext.hpp"
#include "server/actions/Actions.hpp"
#include "server/store/AccountStore.hpp"

namespace server::actions {

Reply chkUserDb(ActionContext& ctx) {
    const std::string adid = ctx.fields.text("adid", 0, 128);
    ctx.fields.text("device_id", 0, 128);
    if (!ctx.fields.ok()) return ctx.invalid();

    // "none" tells the title screen to offer a new game; a device without an advertising
    // id always gets it, since an empty id would otherwise join every such device into one.
    auto found = AccountStore(ctx.db).findByAdid(adid);
    if (!found) return ctx.ok({{"custno", "none"}, {"nick", ""}});
    return ctx.ok({{"custno", AccountNumber::format(found->custno)}, {"nick", found->nick}});
}

}  // namespace server::actions
