// "unlock_support": ends a partner's rest at once. It costs the table's crystals, or nothing
// when the account logged a video watched for it since its last unlock; a free claim without
// such a video is charged like any other.
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Roster.hpp"
#include "server/actions/Actions.hpp"
#include "server/reward/RewardTables.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/RewardStore.hpp"

namespace server::actions {

Reply unlockSupport(ActionContext& ctx) {
    const std::string dcode = ctx.fields.oneOf("dcode", Roster::CODES);
    const std::int64_t asked = ctx.fields.integer("price", 0, reward_tables::SUPPORT_UNLOCK_PRICE);
    if (ctx.fields.ok() && asked != 0 && asked != reward_tables::SUPPORT_UNLOCK_PRICE)
        ctx.fields.fail("price", "neither the price nor 0");
    if (!ctx.fields.ok()) return ctx.invalid();

    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    RewardStore rewards(ctx.db);
    const std::int64_t price =
        asked == 0 && rewards.unlockVideoWaiting(ctx.custno) ? 0 : reward_tables::SUPPORT_UNLOCK_PRICE;
    auto answer = [&](std::int64_t charged) {
        return nlohmann::json{{"dcode", dcode}, {"price", charged}, {"jewel", account->jewel}};
    };

    bool resting = false;
    for (const auto& dinobot : accounts.dinobots(ctx.custno))
        if (dinobot.dcode == dcode) resting = dinobot.supT > 0;
    if (!resting) {
        Reply reply = ctx.error(codes::NOT_RESTING, answer(0));
        reply.logNote = "not resting";
        return reply;
    }
    if (account->jewel < price) {
        Reply reply = ctx.error(codes::NOT_ENOUGH_JEWEL, answer(price));
        reply.logNote = "too few crystals";
        return reply;
    }
    account->jewel -= price;
    accounts.updateBalances(*account);
    rewards.clearRest(ctx.custno, dcode);
    rewards.useUnlockVideos(ctx.custno);
    return ctx.ok(answer(price));
}

}  // namespace server::actions
