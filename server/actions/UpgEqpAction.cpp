// "upg_eqp": enhances one armour item with others of its part. The server prices the
// materials, draws the result (NORMAL, GOOD, GREAT) that scales the experience they give,
// and deletes them in the same transaction as it takes the gold.
#include <algorithm>
#include <set>
#include <vector>

#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Random.hpp"
#include "server/actions/Actions.hpp"
#include "server/shop/ShopReply.hpp"
#include "server/shop/ShopTable.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/RecordStore.hpp"
#include "server/store/ShopStore.hpp"

namespace server::actions {

// All checks on the target, the materials and the gold come before the draw and the first write,
// so a refused request consumes no item and no random number.
Reply upgEqp(ActionContext& ctx) {
    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    const std::int64_t idx = ctx.fields.integer("upg_idx", 1, INT64_MAX);
    // The client's price and experience are only range-checked; both are worked out again below.
    ctx.fields.integer("upg_price", 0, INT32_MAX);
    ctx.fields.integer("upg_exp", 0, INT32_MAX);
    const std::vector<std::int64_t> materials =
        ctx.fields.integers("mat_idx_list", ShopTable::UPG_MAT_MAX, 1, INT64_MAX);
    if (ctx.fields.ok() && materials.empty()) ctx.fields.fail("mat_idx_list", "empty");
    if (!ctx.fields.ok()) return ShopReply::invalid(ctx, *account);

    // These refusals share one code, a lack of gold included; only the note tells them apart.
    auto refuse = [&](const char* why) { return ShopReply::refuse(ctx, codes::UPGRADE_DATA, *account, why); };
    ShopStore shop(ctx.db);
    const auto target = shop.armour(ctx.custno, idx);
    // The length is tested first because the code is indexed: character 0 is compared as the part,
    // character 1 gives the grade, negative when unknown.
    if (!target || target->code.size() != 4 || ShopTable::gradeOf(target->code[1]) < 0)
        return refuse("no such item");
    const int grade = ShopTable::gradeOf(target->code[1]);
    // The level is derived from grade and experience, so setArmourExp alone is enough to raise it.
    if (ShopTable::levelOf(grade, target->exp) >= ShopTable::MAX_LV) return refuse("top level");

    std::int64_t price = 0;
    std::int64_t exp = 0;
    // Catches an index listed twice, which would otherwise be paid for and counted twice but
    // removed as one item.
    std::set<std::int64_t> seen;
    for (std::int64_t material : materials) {
        const auto item = shop.armour(ctx.custno, material);
        // The null test on the item has to stand before the reads of its code. The target itself
        // is excluded, since it would be deleted as its own material.
        if (material == idx || !seen.insert(material).second || !item || item->code.size() != 4 ||
            item->code[0] != target->code[0] || item->duziCode != target->duziCode ||
            ShopTable::gradeOf(item->code[1]) < 0)
            return refuse("not a material of the item");
        const int g = ShopTable::gradeOf(item->code[1]);
        const auto gi = static_cast<std::size_t>(g);
        price += ShopTable::UPG_MAT_PRICE[gi];
        // A level 1 material gives the base amount alone, each further level adds the plus amount:
        // with 100 and 20, level 3 would give 140.
        exp += ShopTable::UPG_MAT_EXP[gi] +
               ShopTable::UPG_MAT_EXP_PLUS[gi] * (ShopTable::levelOf(g, item->exp) - 1);
    }
    if (account->gold < price) return refuse("gold short");

    const std::vector<double> weights(ShopTable::UPG_RESULT_WEIGHTS.begin(),
                                      ShopTable::UPG_RESULT_WEIGHTS.end());
    // The drawn index also selects the factor and the name in the answer, so the weights, factors
    // and results must keep the same order.
    const auto result = static_cast<std::size_t>(ctx.random.weighted(weights));
    // The cast drops the fraction: 25 experience at a factor of 1.5 would give 37.
    const auto gained =
        static_cast<std::int64_t>(static_cast<double>(exp) * ShopTable::UPG_RESULT_FACTOR[result]);
    const std::int64_t newExp = target->exp + gained;
    for (std::int64_t material : materials) shop.removeArmour(ctx.custno, material);
    shop.setArmourExp(ctx.custno, idx, newExp);
    account->gold -= price;
    accounts.updateBalances(*account);
    // The record never falls: with 7 on the account, an item reaching 5 leaves it at 7.
    const std::int64_t maxUpg = std::max<std::int64_t>(account->maxUpg, ShopTable::levelOf(grade, newExp));
    shop.setMaxUpg(ctx.custno, maxUpg);
    // The enhancement quests of each grade are judged by the level the server saw.
    RecordStore(ctx.db).armourLevelReached(ctx.custno, target->duziCode, static_cast<ArmourGrade>(grade),
                                           ShopTable::levelOf(grade, newExp));

    nlohmann::json used = nlohmann::json::array();
    for (std::int64_t material : materials) used.push_back(material);
    // "upg_exp" is the experience gained by this enhancement, not the item's new total.
    return ctx.ok(ShopReply::with(*account, {{"succ_mode", ShopTable::UPG_RESULTS[result]},
                                             {"upg_idx", idx},
                                             {"upg_exp", gained},
                                             {"upg_price", price},
                                             {"mat_idx_list", std::move(used)},
                                             {"maxUpg", maxUpg}}));
}

}  // namespace server::actions
