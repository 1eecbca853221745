// "open_box" and "open_box_re": the free chests. Chest A opens every 6 hours and chest B
// every 24; after an opening, the video of its reward popup buys one second opening of
// the same chest ("open_box_re") while that cool-down runs. Each opening gives one kind.
#include <array>
#include <vector>

#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Random.hpp"
#include "server/ServerClock.hpp"
#include "server/actions/Actions.hpp"
#include "server/shop/ShopReply.hpp"
#include "server/shop/ShopTable.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/ShopStore.hpp"

namespace server::actions {

// Serves both flags through one path. The gates run before anything is written; a first opening
// then stores its own time, a second one stores the time of the opening it belongs to. After that
// both draw one weighted reward, add it to the loaded account and return the new balances with the
// chest times.
Reply openBox(ActionContext& ctx) {
    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    const std::string box = ctx.fields.oneOf("box_type", {"A", "B"});
    if (!ctx.fields.ok()) return ShopReply::invalid(ctx, *account);

    const bool chestA = box == "A";
    const bool again = ctx.flag == "open_box_re";
    const std::int64_t now = ctx.clock.now();
    // A reference, so the assignment further down changes the account row that times() and
    // setBoxTimes read.
    std::int64_t& openedAt = chestA ? account->boxA : account->boxB;
    const std::int64_t cooltime = chestA ? ShopTable::BOX_A_COOLTIME : ShopTable::BOX_B_COOLTIME;
    // Zero means never opened, so the chest is ready at once; at exactly the full cool-down it is
    // ready again.
    const bool cooling = openedAt > 0 && now - openedAt < cooltime;
    auto times = [&] {
        return nlohmann::json{{"box_type", box}, {"boxA", account->boxA}, {"boxB", account->boxB}};
    };

    ShopStore shop(ctx.db);
    ShopStore::Record record = shop.record(ctx.custno);
    std::int64_t& reopened = chestA ? record.reopenedA : record.reopenedB;
    if (!again && cooling)
        return ShopReply::refuse(ctx, codes::CHEST_NOT_READY, *account, "cooling down", times());
    // The second opening is spent once its stored time equals openedAt. With openedAt 5000,
    // reopened becomes 5000 and blocks another; the next first opening changes openedAt, which
    // allows one again without a reset.
    if (again && (!cooling || reopened == openedAt))
        return ShopReply::refuse(ctx, codes::CHEST_NOT_READY, *account, "no second opening", times());
    if (again) {
        // openedAt stays as it was, so a second opening does not prolong the cool-down.
        reopened = openedAt;
        shop.saveRecord(ctx.custno, record);
    } else {
        openedAt = now;
        shop.setBoxTimes(ctx.custno, account->boxA, account->boxB);
    }

    const auto& kinds = chestA ? ShopTable::CHEST_A : ShopTable::CHEST_B;
    std::vector<double> weights;
    for (const auto& kind : kinds) weights.push_back(kind.weight);
    const auto picked = static_cast<std::size_t>(ctx.random.weighted(weights));
    // The kinds in both chest tables must keep the order gold, energy, jewel, freeGe, freeEe,
    // since the picked index selects the balance; the other entries stay zero.
    std::array<std::int64_t, ShopTable::CHEST_KINDS> up{};
    up[picked] = ctx.random.range(kinds[picked].low, kinds[picked].high);
    account->gold += up[0];
    account->energy += up[1];
    account->jewel += up[2];
    account->freeGe += up[3];
    account->freeEe += up[4];
    accounts.updateBalances(*account);

    nlohmann::json values = times();
    values.update(
        {{"up_gold", up[0]}, {"up_energy", up[1]}, {"up_jewel", up[2]}, {"up_ge", up[3]}, {"up_ee", up[4]}});
    return ctx.ok(ShopReply::with(*account, values));
}

}  // namespace server::actions
