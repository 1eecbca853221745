// "attend": the daily check-in. The first check-in of a server day counts one more day
// (from 1) and pays the crystals of the day's place in its five-day row with the gold or energy
// of that place, plus the extra of any check-in event running; a second one on the same server
// day pays nothing.
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/ServerClock.hpp"
#include "server/actions/Actions.hpp"
#include "server/reward/RewardTables.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/RewardStore.hpp"

namespace server::actions {

namespace {
nlohmann::json balancesOf(const AccountRow& account) {
    return {{"jewel", account.jewel}, {"gold", account.gold}, {"energy", account.energy}};
}
}  // namespace

Reply attend(ActionContext& ctx) {
    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);

    const std::int64_t today = ctx.clock.today();
    if (account->attendCnt > 0 && account->attendDay == today) {
        Reply reply = ctx.error(codes::ATTENDED_TODAY, balancesOf(*account));
        reply.logNote = "checked in today";
        return reply;
    }
    RewardStore rewards(ctx.db);
    const std::int64_t days = account->attendCnt + 1;
    const auto& row = reward_tables::ATTEND_ROW;
    const auto place = static_cast<std::size_t>((days - 1) % std::ssize(row));
    const std::int64_t todayJewel = row[place];
    const std::int64_t eventJewel = rewards.attendEventExtra(ctx.clock.now());
    account->jewel += todayJewel + eventJewel;
    account->gold += reward_tables::ATTEND_EXTRA[place].gold;
    account->energy += reward_tables::ATTEND_EXTRA[place].energy;
    accounts.updateBalances(*account);
    rewards.setAttend(ctx.custno, days, today);

    nlohmann::json result = balancesOf(*account);
    result["attend_cnt"] = days;
    result["show_jewel"] = nlohmann::json(row);
    result["attend_jewel"] = todayJewel;
    result["evt_jewel"] = eventJewel;
    return ctx.ok(std::move(result));
}

}  // namespace server::actions
