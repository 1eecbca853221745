// "new_user_db": a new account for the nickname the player typed.
#include "server/AccountNumber.hpp"
#include "server/ActionContext.hpp"
#include "server/NewAccount.hpp"
#include "server/Utf8.hpp"
#include "server/actions/Actions.hpp"

namespace server::actions {

/// The nickname field of the title screen takes at most this many characters.
constexpr std::size_t NICK_MAX_LENGTH = 12;

Reply newUserDb(ActionContext& ctx) {
    const std::string adid = ctx.fields.text("adid", 0, 128);
    const std::string deviceId = ctx.fields.text("device_id", 0, 128);
    // Kept exactly as typed: it only ever reaches SQL as a bound value and the client
    // only as a JSON string.
    const std::string nick = ctx.fields.text("t_nick", 1, NICK_MAX_LENGTH);
    // Refused like an empty one: it would show as something else in other players' lists.
    if (ctx.fields.ok() && utf8::hasLayoutControl(nick))
        ctx.fields.fail("t_nick", "layout control characters");
    if (!ctx.fields.ok()) return ctx.invalid();

    const std::int64_t custno = NewAccount::create(ctx.db, ctx.clock, adid, deviceId, nick);
    return ctx.ok({{"custno", AccountNumber::format(custno)}});
}

}  // namespace server::actions
