// "save_stage_battle": a stage battle's outcome. The client computes the rewards; the server
// refuses any that exceed what a stage battle can pay, and keeps the VIP points and the stage
// clears only where they move forward.
//
// The save does not say which stage was fought, only every clear so far, this battle's first
// clear included (and the clears of an earlier battle whose save was lost). So the ceiling is
// that of the furthest stage those clears open, at its hardest difficulty.
//
// Nor does it say whether the battle was won. A won stage battle always earns VIP points and
// a lost one none, so a save whose VIP points move past the stored ones is a win, and a win
// clears the daily stage quest (the client's own report of it comes before the save).
#include <algorithm>

#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Roster.hpp"
#include "server/ServerClock.hpp"
#include "server/actions/Actions.hpp"
#include "server/arena/ArenaRules.hpp"
#include "server/store/AccountStore.hpp"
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
    BattleStore battles(ctx.db);
    const auto dinobot = battles.dinobot(ctx.custno, dcode);
    if (!dinobot) return ctx.error(ctx.invalidCode, balances);

    // A clear once marked stays marked.
    std::string merged =
        dinobot->stage.size() == STAGE_LENGTH ? dinobot->stage : std::string(STAGE_LENGTH, '0');
    for (std::size_t i = 0; i < STAGE_LENGTH; ++i)
        if (stage[i] == '1') merged[i] = '1';

    // A win pays more than a loss, so the win's ceiling bounds every stage battle.
    const ArenaRules::Reward most =
        ArenaRules::stageCeiling(dcode, ArenaRules::furthestOpenStage(merged), true);
    if (gold > most.gold || energy > most.energy || exp > most.exp) {
        Reply reply = ctx.error(codes::REWARD_TOO_HIGH, balances);
        reply.logNote = "rewards above the stage battle's ceiling";
        return reply;
    }

    account->gold += gold;
    account->energy += energy;
    accounts.updateBalances(*account);
    const std::int64_t total = battles.addExp(ctx.custno, dcode, exp);
    if (merged != dinobot->stage) battles.setStage(ctx.custno, dcode, merged);
    if (dvip > account->dvip) {
        battles.setDvip(ctx.custno, dvip);
        QuestStore(ctx.db).clearOn(*account, DAY_STAGE_KEY, ctx.clock.today());
    }

    return ctx.ok({{"gold", account->gold}, {"energy", account->energy}, {"exp", total}});
}

}  // namespace server::actions
