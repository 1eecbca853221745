// "update_day_quest": a daily quest cleared today. The client never reads the answer, but
// it gets one like every other action. The draw quest is cleared by the server's own draws
// ("buy_eqp"), so its report changes nothing and is answered with the state the server holds.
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
    const std::int64_t today = ctx.clock.today();
    QuestStore::Daily daily = QuestStore::dailyOf(*account, key);
    // A quest already rewarded today stays rewarded; one from an earlier day starts afresh.
    const bool rewardedToday = daily.day == today && daily.state == QuestStore::Daily::DONE;
    if (key == "dayDraw") {
        const std::int64_t held = daily.day == today ? daily.state : QuestStore::Daily::READY;
        return ctx.ok({{"qtype", key}, {"qdata", held}});
    }
    if (!rewardedToday) {
        daily = {QuestStore::Daily::CLEAR, today};
        QuestStore(ctx.db).setDaily(ctx.custno, key, daily);
    }
    return ctx.ok({{"qtype", key}, {"qdata", daily.state}});
}

}  // namespace server::actions
