// "save_arena_battle": an arena battle's outcome. The rewards come from the client and are
// refused above what the battle can pay; the tier, score, rating, wins and losses are the
// server's own, and the battle enters this week's ranking. A won battle clears the daily arena
// quest, whose claim needs such a save.
//
// Each search lets one save through: the pair saved is the pair searched for, the save comes
// no sooner than an arena battle after the search and no sooner than a battle after the last
// save, and both dinobots are open. A refused save changes nothing.
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Roster.hpp"
#include "server/ServerClock.hpp"
#include "server/actions/Actions.hpp"
#include "server/arena/ArenaRules.hpp"
#include "server/arena/ArenaWeek.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/ArenaStore.hpp"
#include "server/store/BattlePaceStore.hpp"
#include "server/store/BattleStore.hpp"
#include "server/store/QuestStore.hpp"
#include "server/store/RecordStore.hpp"

namespace server::actions {

namespace {
constexpr std::string_view DAY_ARENA_KEY = "dayArena";
}  // namespace

Reply saveArenaBattle(ActionContext& ctx) {
    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    const nlohmann::json balances{{"gold", account->gold}, {"energy", account->energy}};
    auto refuse = [&](std::string_view code, std::string note) {
        Reply reply = ctx.error(code, balances);
        reply.logNote = std::move(note);
        return reply;
    };

    const std::string mainCode = ctx.fields.oneOf("dcode0", Roster::CODES);
    const std::string partnerCode = ctx.fields.oneOf("dcode1", Roster::CODES);
    const std::int64_t gold = ctx.fields.integer("gold", 0, INT32_MAX);
    const std::int64_t energy = ctx.fields.integer("energy", 0, INT32_MAX);
    const std::int64_t exp = ctx.fields.integer("exp", 0, INT32_MAX);
    ctx.fields.integer("diff", -ArenaRules::TOP_TIER, ArenaRules::TOP_TIER);
    const bool won = ctx.fields.oneOf("winF", {"true", "false"}) == "true";
    if (!ctx.fields.ok()) return refuse(ctx.invalidCode, ctx.fields.firstError());

    BattleStore battles(ctx.db);
    const auto main = battles.dinobot(ctx.custno, mainCode);
    const auto partner = battles.dinobot(ctx.custno, partnerCode);
    if (!main || !partner || mainCode == partnerCode) return refuse(ctx.invalidCode, "dcode1: not the pair");
    if (main->lockf == "Y" || partner->lockf == "Y")
        return refuse(ctx.invalidCode, "dcode0: a locked dinobot");

    BattlePaceStore paces(ctx.db);
    const std::int64_t now = ctx.clock.now();
    const BattlePaceStore::Pace pace = paces.load(ctx.custno);
    if (!pace.searchedAt || pace.searchedMain != mainCode || pace.searchedPartner != partnerCode)
        return refuse(codes::BATTLE_NOT_FOUGHT, "no unused search of the pair");
    if (ArenaRules::tooSoon(*pace.searchedAt, now, ArenaRules::SHORTEST_ARENA_BATTLE) ||
        (pace.savedAt && ArenaRules::tooSoon(*pace.savedAt, now, ArenaRules::SHORTEST_BATTLE)))
        return refuse(codes::BATTLE_TOO_SOON, "sooner than a battle after the search or the last save");

    // The tier difference is the one the server saw at the search.
    ArenaStore arena(ctx.db);
    const ArenaStore::Player player = arena.player(ctx.custno, ctx.random);
    const int tier = static_cast<int>(main->tier);
    const int diff = player.enTier < 0 ? 0 : static_cast<int>(player.enTier) - tier;
    const ArenaRules::Reward most = ArenaRules::arenaCeiling(tier, diff, won);
    if (gold > most.gold || energy > most.energy || exp > most.exp)
        return refuse(codes::REWARD_TOO_HIGH, "rewards above the arena battle's ceiling");

    account->gold += gold;
    account->energy += energy;
    accounts.updateBalances(*account);
    const std::int64_t exp0 = battles.addExp(ctx.custno, mainCode, exp);
    const std::int64_t exp1 = battles.addExp(ctx.custno, partnerCode, exp);

    ArenaRules::Standing before;
    before.tier = tier;
    before.score = static_cast<int>(main->score);
    before.mmr = static_cast<int>(main->mmr);
    before.win = static_cast<int>(main->win);
    before.lose = static_cast<int>(main->lose);
    before.streak = static_cast<int>(player.streak);
    const ArenaRules::Standing after = ArenaRules::afterBattle(before, diff, won);
    battles.setStanding(ctx.custno, mainCode, after);
    arena.setStreak(ctx.custno, after.streak);
    arena.setEnTier(ctx.custno, -1);
    // What the quests of tier, wins and streaks are judged by on the server.
    RecordStore records(ctx.db);
    if (won)
        records.battleWon(ctx.custno, mainCode);
    else
        records.battleLost(ctx.custno, mainCode);
    records.tierReached(ctx.custno, mainCode, after.tier);
    if (won) QuestStore(ctx.db).clearOn(*account, DAY_ARENA_KEY, ctx.clock.today());

    paces.saved(ctx.custno, now, true);

    const std::int64_t week = ArenaWeek::of(ctx.clock, now);
    arena.storeWeekRow(week, ctx.custno, mainCode, after.tier, after.score, after.win);
    const auto rank = arena.weekRank(week, ctx.custno, mainCode);

    return ctx.ok({{"gold", account->gold},
                   {"energy", account->energy},
                   {"exp0", exp0},
                   {"exp1", exp1},
                   {"tier", after.tier},
                   {"score", after.score},
                   {"mmr", after.mmr},
                   {"win", after.win},
                   {"lose", after.lose},
                   {"streak", after.streak},
                   {"rewardYN", "N"},
                   {"rank", rank ? rank->first : 0}});
}

}  // namespace server::actions
