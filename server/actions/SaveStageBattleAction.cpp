// "save_stage_battle": a stage battle's outcome. The client computes the rewards; the server
// refuses any that exceed what a stage battle can pay, and keeps the VIP points and the stage
// clears only where they move forward.
//
// The save does not say which stage was fought, only every clear so far, this battle's first
// clear included. One battle clears one stage and difficulty at most, and only one that was
// open to fight before it; so the ceiling is that of the furthest stage the stored clears
// open, at its hardest difficulty.
//
// Nor does it say whether the battle was won. A won stage battle always earns VIP points and
// a lost one none, so a save whose VIP points move past the stored ones is a win, and a win
// clears the daily stage quest (the client's own report of it comes before the save). A new
// clear without a win was never fought.
//
// Saves come no faster than the shortest battle; a refused save changes nothing.
#include <algorithm>

#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Roster.hpp"
#include "server/ServerClock.hpp"
#include "server/actions/Actions.hpp"
#include "server/arena/ArenaRules.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/BattlePaceStore.hpp"
#include "server/store/BattleStore.hpp"
#include "server/store/QuestStore.hpp"

namespace server::actions {

namespace {
constexpr std::size_t STAGE_LENGTH = 16;
constexpr std::int64_t DVIP_MAX = 2'000'000'000;
constexpr std::string_view DAY_STAGE_KEY = "dayStage";

bool isStageText(const std::string& text) {
    return text.size() == STAGE_LENGTH &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '1'; });
}
}  // namespace

Reply saveStageBattle(ActionContext& ctx) {
    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    const nlohmann::json balances{{"gold", account->gold}, {"energy", account->energy}};

    const std::int64_t gold = ctx.fields.integer("gold", 0, INT32_MAX);
    const std::int64_t energy = ctx.fields.integer("energy", 0, INT32_MAX);
    const std::int64_t exp = ctx.fields.integer("exp", 0, INT32_MAX);
    const std::int64_t dvip = ctx.fields.integer("dvip", 0, DVIP_MAX);
    const std::string dcode = ctx.fields.oneOf("dcode", Roster::CODES);
    const std::string stage = ctx.fields.text("stage", STAGE_LENGTH, STAGE_LENGTH);
    if (ctx.fields.ok() && !isStageText(stage)) ctx.fields.fail("stage", "not a stage-clear text");
    if (!ctx.fields.ok()) {
        Reply reply = ctx.error(ctx.invalidCode, balances);
        reply.logNote = ctx.fields.firstError();
        return reply;
    }
    auto refuse = [&](std::string_view code, const char* note) {
        Reply reply = ctx.error(code, balances);
        reply.logNote = note;
        return reply;
    };
    BattleStore battles(ctx.db);
    const auto dinobot = battles.dinobot(ctx.custno, dcode);
    if (!dinobot || dinobot->lockf == "Y") return refuse(ctx.invalidCode, "dcode: not an open dinobot");

    BattlePaceStore paces(ctx.db);
    const std::int64_t now = ctx.clock.now();
    const BattlePaceStore::Pace pace = paces.load(ctx.custno);
    if (pace.savedAt && ArenaRules::tooSoon(*pace.savedAt, now, ArenaRules::SHORTEST_BATTLE))
        return refuse(codes::BATTLE_TOO_SOON, "sooner than a battle after the last save");

    const std::string stored =
        dinobot->stage.size() == STAGE_LENGTH ? dinobot->stage : std::string(STAGE_LENGTH, '0');
    const bool won = dvip > account->dvip;
    // A clear once marked stays marked; this battle may add one.
    std::string merged = stored;
    int added = 0;
    std::size_t clearedAt = 0;
    for (std::size_t i = 0; i < STAGE_LENGTH; ++i) {
        if (stage[i] != '1' || stored[i] == '1') continue;
        merged[i] = '1';
        ++added;
        clearedAt = i;
    }
    if (added > 1) return refuse(codes::BATTLE_NOT_FOUGHT, "more than one new clear");
    if (added == 1 && !won) return refuse(codes::BATTLE_NOT_FOUGHT, "a clear without a win");
    if (added == 1 && !ArenaRules::isOpenToFight(stored, clearedAt))
        return refuse(codes::BATTLE_NOT_FOUGHT, "a clear of a stage that was not open");

    const ArenaRules::Reward most =
        ArenaRules::stageCeiling(dcode, ArenaRules::furthestOpenStage(stored), won);
    if (gold > most.gold || energy > most.energy || exp > most.exp)
        return refuse(codes::REWARD_TOO_HIGH, "rewards above the stage battle's ceiling");

    account->gold += gold;
    account->energy += energy;
    accounts.updateBalances(*account);
    const std::int64_t total = battles.addExp(ctx.custno, dcode, exp);
    if (merged != dinobot->stage) battles.setStage(ctx.custno, dcode, merged);
    paces.saved(ctx.custno, now, false);
    if (won) {
        battles.setDvip(ctx.custno, dvip);
        QuestStore(ctx.db).clearOn(*account, DAY_STAGE_KEY, ctx.clock.today());
    }

    return ctx.ok({{"gold", account->gold}, {"energy", account->energy}, {"exp", total}});
}

}  // namespace server::actions
