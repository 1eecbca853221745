// "save_char": the account's main dinobot, by its roster position.
#include "server/ActionContext.hpp"
#include "server/Roster.hpp"
#include "server/actions/Actions.hpp"
#include "server/store/BattleStore.hpp"

namespace server::actions {

Reply saveChar(ActionContext& ctx) {
    const std::int64_t position = ctx.fields.integer("char", 0, static_cast<std::int64_t>(Roster::SIZE) - 1);
    // Only the main dinobot is chosen this way.
    const std::int64_t type = ctx.fields.integer("type", 0, 0);
    if (!ctx.fields.ok()) return ctx.invalid();
    BattleStore battles(ctx.db);
    const auto chosen = battles.dinobot(ctx.custno, Roster::CODES[static_cast<std::size_t>(position)]);
    if (!chosen || chosen->lockf == "Y") {
        Reply reply = ctx.invalid();
        reply.logNote = "char: a locked dinobot";
        return reply;
    }
    battles.setUserDuzi(ctx.custno, position);
    return ctx.ok({{"type", type}, {"char", position}});
}

}  // namespace server::actions
