// "update_day_quest": the client's report of a daily quest cleared today. The client never reads the answer,
// but it gets one like every other action. The daily quests are cleared by the server's own sight of a draw
// ("buy_eqp") or a won battle ("save_stage_battle", "save_arena_battle"), so the report changes nothing and
// is answered with the state the server holds for the server day.
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/ServerClock.hpp"
#include "server/actions/Actions.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/QuestStore.hpp"

namespace server::actions {

Reply updateDayQuest(ActionContext& ctx) {
    const std::string key = ctx.fields.oneOf("qtype", {"dayStage", "dayArena", "dayDraw"});
    // Only "cleared" can be sent: ready would reopen a quest, rewarded would skip the claim.
    ctx.fields.integer("qdata", 1, 1);
    if (!ctx.fields.ok()) return ctx.invalid();

    const auto account = AccountStore(ctx.db).load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    return ctx.ok({{"qtype", key}, {"qdata", QuestStore::stateOn(*account, key, ctx.clock.today())}});
}

}  // namespace server::actions
