// "buy_eqp": one or five armour items for the main dinobot, paid in gold, energy or
// crystals (a single draw takes a free coupon of its kind first). The server draws each
// item's grade, part, colour and stat.
#include <algorithm>
#include <string>
#include <vector>

#include "server/ActionContext.hpp"
#include "server/ArmourEntry.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Random.hpp"
#include "server/Roster.hpp"
#include "server/ServerClock.hpp"
#include "server/actions/Actions.hpp"
#include "server/shop/ShopReply.hpp"
#include "server/shop/ShopTable.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/ArmourStore.hpp"
#include "server/store/NoticeStore.hpp"
#include "server/store/QuestStore.hpp"
#include "server/store/ShopStore.hpp"

namespace server::actions {

namespace {

// Each type here needs a row in ShopTable::DRAWS, because buyEqp dereferences the row it looks up
// without testing for the end.
constexpr std::array<std::string_view, 6> BUY_TYPES = {"eqp_g",  "eqp_g5", "eqp_e",
                                                       "eqp_e5", "eqp_j",  "eqp_j5"};

constexpr std::string_view DAY_DRAW_KEY = "dayDraw";

// One matching notice is enough. Its start is tested here as well, so a listed notice with a later
// sdate does not count.
bool sGradeUp(Database& db, std::int64_t now) {
    for (const auto& notice : NoticeStore(db).running(now))
        if (notice.type == "grade_s_up" && notice.sdate <= now) return true;
    return false;
}

// Builds the item in memory only; buyEqp stores it and fills in idx. The grade indexes the letter
// and stat tables directly, so it must lie within them.
ArmourRow drawItem(Random& random, const std::string& dcode, int grade) {
    const auto g = static_cast<std::size_t>(grade);
    const auto part = static_cast<std::size_t>(random.range(0, 2));
    ArmourRow item;
    item.duziCode = dcode;
    // Four characters: part, grade, a fixed '1' and the colour. The colour stays a single digit
    // only while COLOURS is at most 9.
    item.code = std::string{ShopTable::PARTS[part], ShopTable::GRADE_LETTERS[g], '1',
                            static_cast<char>('0' + random.range(1, ShopTable::COLOURS))};
    // In the order of the part index: 0 is head with attack, 1 body with defence, 2 legs with
    // stamina. The choice of stat field below relies on the same order.
    const std::array<std::int64_t, 3> bases = {ShopTable::HEAD_ATT[g], ShopTable::BODY_DEF[g],
                                               ShopTable::LEG_STA[g]};
    const std::int64_t base = bases[part];
    // The bonus is a whole number from 0 to the truncated share of the base: with a spread of 0.1,
    // a base of 57 would give 57 to 62.
    const std::int64_t stat =
        base + random.range(0, static_cast<std::int64_t>(static_cast<double>(base) * ShopTable::STAT_SPREAD));
    (part == 0 ? item.att : part == 1 ? item.def : item.sta) = stat;
    return item;
}

}  // namespace

Reply buyEqp(ActionContext& ctx) {
    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    const std::string type = ctx.fields.oneOf("buy_type", BUY_TYPES);
    const std::string dcode = ctx.fields.oneOf("duzi_code", Roster::CODES);
    if (!ctx.fields.ok()) return ShopReply::invalid(ctx, *account);

    const auto draw = *std::find_if(ShopTable::DRAWS.begin(), ShopTable::DRAWS.end(),
                                    [&type](const ShopTable::Draw& row) { return row.type == type; });
    const nlohmann::json echo = {{"buy_type", type}, {"item_list", nlohmann::json::array()}};
    // The whole draw must fit, counted for this dinobot alone: with room for 20 and 16 held, a
    // single draw passes and a draw of five is refused.
    const std::int64_t room = std::min(account->slotEqp, ShopTable::SLOT_MAX);
    if (ArmourStore(ctx.db).count(ctx.custno, dcode) + draw.count > room)
        return ShopReply::refuse(ctx, codes::NO_SLOT_ROOM, *account, "no armour room", echo);

    // Points into the loaded account, so the decrement below changes the same row that is saved
    // and sent back.
    std::int64_t* coupon = draw.currency == 'g'   ? &account->freeGe
                           : draw.currency == 'e' ? &account->freeEe
                                                  : &account->freeJe;
    // A coupon replaces the price entirely, so the balance is not tested. A draw of five pays in
    // full and leaves the coupons alone.
    if (draw.count == 1 && *coupon > 0) {
        --*coupon;
    } else if (draw.currency == 'g') {
        if (account->gold < draw.price)
            return ShopReply::refuse(ctx, codes::DRAW_SHORT_OF_GOLD, *account, "gold short", echo);
        account->gold -= draw.price;
    } else if (draw.currency == 'e') {
        if (account->energy < draw.price)
            return ShopReply::refuse(ctx, codes::DRAW_SHORT_OF_ENERGY, *account, "energy short", echo);
        account->energy -= draw.price;
    } else {
        if (account->jewel < draw.price)
            return ShopReply::refuse(ctx, codes::SHORT_OF_JEWEL, *account, "crystals short", echo);
        account->jewel -= draw.price;
    }
    // Every refusal has returned by now, so a refused draw has changed nothing in the store.
    accounts.updateBalances(*account);

    const auto& table = draw.currency == 'g'   ? ShopTable::GOLD_DRAW_GRADES
                        : draw.currency == 'e' ? ShopTable::ENERGY_DRAW_GRADES
                                               : ShopTable::CRYSTAL_DRAW_GRADES;
    // Copied so that the event raises the last grade's weight for this request only.
    std::vector<double> weights(table.begin(), table.end());
    if (sGradeUp(ctx.db, ctx.clock.now())) weights.back() *= ShopTable::S_UP_FACTOR;

    ArmourStore armour(ctx.db);
    ShopStore shop(ctx.db);
    ShopStore::Record record = shop.record(ctx.custno);
    nlohmann::json items = nlohmann::json::array();
    for (std::int64_t i = 0; i < draw.count; ++i) {
        const int grade = ctx.random.weighted(weights);
        ArmourRow item = drawItem(ctx.random, dcode, grade);
        // The store assigns the idx, which has to be set before the entry for the reply is built.
        item.idx = armour.insert(ctx.custno, item);
        // Grades compare by table index, and the maximum keeps a poor draw from lowering the
        // record.
        record.bestGrade = std::max(record.bestGrade, grade);
        items.push_back(ArmourEntry::of(item));
    }
    shop.saveRecord(ctx.custno, record);
    // The daily draw quest is cleared by the server's own sight of a draw, so its claim needs one.
    QuestStore(ctx.db).clearOn(*account, DAY_DRAW_KEY, ctx.clock.today());
    return ctx.ok(ShopReply::with(*account, {{"buy_type", type}, {"item_list", std::move(items)}}));
}

}  // namespace server::actions
