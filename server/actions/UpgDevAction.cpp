// "upg_duzi", "upg_skill" and "upg_power": one lab level up at the price of the level the
// account holds. Gold prices are paid in gold; energy prices in energy or, with pay type
// "j", in crystals at 40 energy a crystal.
#include <span>

#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Roster.hpp"
#include "server/actions/Actions.hpp"
#include "server/shop/ShopReply.hpp"
#include "server/shop/ShopTable.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/ShopStore.hpp"

namespace server::actions {

namespace {

// What one upgrade from a given level costs; stepOf fills it and upgDev charges it.
struct Step {
    std::int64_t level = 0;
    std::int64_t price = 0;  // negative: gold
    // Set when no price is left for the level; the price is then 0 and must not be charged as a
    // free step.
    bool atTop = false;
};

// The table is indexed by the level held, so entry 0 pays for going from level 0 to 1. With three
// prices, level 2 pays the last one and level 3 is the top.
Step stepOf(std::span<const ShopTable::Int> prices, std::int64_t level) {
    if (level >= static_cast<std::int64_t>(prices.size())) return {level, 0, true};
    return {level, prices[static_cast<std::size_t>(level)], false};
}

}  // namespace

// One handler for three commands: the flag picks where the level is stored and which price table
// applies, and a flag other than the first two is treated as power. Each refusal returns before
// the first write, so balance and level change together or not at all.
Reply upgDev(ActionContext& ctx) {
    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    const bool duzi = ctx.flag == "upg_duzi";
    const bool skill = ctx.flag == "upg_skill";
    // The upper bound depends on the command: skill and power have only slots 0 and 1. The slot
    // indexes the level arrays below, so it is used only after the ok() check.
    const auto slot =
        static_cast<int>(ctx.fields.integer("d_idx", 0, duzi ? ShopTable::DUZI_UPG_SLOTS - 1 : 1));
    const std::int64_t level = ctx.fields.integer("d_lv", 0, INT32_MAX);
    const std::string payType = ctx.fields.oneOf("p_type", {"g", "e", "j"});
    // Checked for range and then dropped; the charge comes from the server's table.
    ctx.fields.integer("price", 0, INT32_MAX);
    const std::string dcode = ctx.fields.oneOf("dcode", Roster::CODES);
    if (!ctx.fields.ok()) return ShopReply::invalid(ctx, *account);

    std::int64_t stored = 0;
    std::span<const ShopTable::Int> prices;
    if (duzi) {
        for (const auto& row : accounts.dinobots(ctx.custno)) {
            if (row.dcode != dcode) continue;
            // The order gives the slot its meaning: 0 attack, 1 defence, 2 hp, 3 skill.
            // setLabLevel receives the same number, so both must agree.
            const std::array<std::int64_t, 4> levels = {row.attackLv, row.defenceLv, row.hpLv, row.skillLv};
            stored = levels[static_cast<std::size_t>(slot)];
        }
        prices = ShopTable::DUZI_UPG_PRICE;
    } else if (skill) {
        stored = account->skillLv[static_cast<std::size_t>(slot)];
        prices = slot == 0 ? std::span<const ShopTable::Int>(ShopTable::SKILL_POWER_PRICE)
                           : std::span<const ShopTable::Int>(ShopTable::SKILL_NUM_PRICE);
    } else {
        stored = account->powerLv[static_cast<std::size_t>(slot)];
        prices = ShopTable::POWER_PRICE;
    }
    // Refusals past this point carry the stored level, not the one the client sent.
    const nlohmann::json echo = {{"d_idx", slot}, {"d_lv", stored}};
    const Step step = stepOf(prices, stored);
    // The match also stops a repeated request from paying twice: after a step from 3 to 4, a
    // second one with d_lv 3 is refused.
    if (level != stored || step.atTop)
        return ShopReply::refuse(ctx, codes::UPGRADE_DATA, *account, "not the stored level", echo);

    // A price of -500 needs 500 gold, and adding it takes them away. The pay type is not looked at
    // for gold prices.
    if (step.price < 0) {
        if (account->gold < -step.price)
            return ShopReply::refuse(ctx, codes::LAB_SHORT_OF_GOLD, *account, "gold short", echo);
        account->gold += step.price;
    } else if (payType == "j") {
        const std::int64_t crystals = ShopTable::energyInJewel(step.price);
        if (account->jewel < crystals)
            return ShopReply::refuse(ctx, codes::LAB_SHORT_OF_JEWEL, *account, "crystals short", echo);
        account->jewel -= crystals;
    } else {
        // Pay type "g" on an energy price ends up here too and is paid in energy.
        if (account->energy < step.price)
            return ShopReply::refuse(ctx, codes::LAB_SHORT_OF_ENERGY, *account, "energy short", echo);
        account->energy -= step.price;
    }
    accounts.updateBalances(*account);
    ShopStore shop(ctx.db);
    if (duzi)
        shop.setLabLevel(ctx.custno, dcode, slot, stored + 1);
    else if (skill)
        shop.setSkillLv(ctx.custno, slot, stored + 1);
    else
        shop.setPowerLv(ctx.custno, slot, stored + 1);
    return ctx.ok(ShopReply::with(*account, {{"d_idx", slot}, {"d_lv", stored + 1}}));
}

}  // namespace server::actions
