// "get_video_cash": crystals for a rewarded video watched to the end. The amount is drawn
// from the server's own table; a claim before the wait after the last one is over pays
// nothing, whatever the client thinks of the time.
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Random.hpp"
#include "server/ServerClock.hpp"
#include "server/actions/Actions.hpp"
#include "server/reward/RewardTables.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/RewardStore.hpp"

namespace server::actions {

namespace {
constexpr std::string_view VIDEO_TYPES[] = {"unity", "admob"};
}  // namespace

Reply getVideoCash(ActionContext& ctx) {
    ctx.fields.oneOf("video_type", VIDEO_TYPES);
    ctx.fields.oneOf("call_type", {"rand_cash"});
    if (!ctx.fields.ok()) return ctx.invalid();

    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);

    const std::int64_t now = ctx.clock.now();
    if (account->videoCash > 0 && now - account->videoCash < reward_tables::VIDEO_CASH_COOLTIME) {
        Reply reply =
            ctx.error(codes::VIDEO_CASH_WAIT,
                      {{"jewel", account->jewel}, {"reward", 0}, {"videoCashT", account->videoCash}});
        reply.logNote = "video reward waiting";
        return reply;
    }
    std::vector<double> weights;
    for (const auto& entry : reward_tables::VIDEO_CASH) weights.push_back(entry.weight);
    const int pick = ctx.random.weighted(weights);
    const std::int64_t reward =
        reward_tables::VIDEO_CASH[static_cast<std::size_t>(pick < 0 ? 0 : pick)].jewel;
    account->jewel += reward;
    accounts.updateBalances(*account);
    RewardStore(ctx.db).setVideoCashTime(ctx.custno, now);
    return ctx.ok({{"jewel", account->jewel}, {"reward", reward}, {"videoCashT", now}});
}

}  // namespace server::actions
