// "search_arena": an arena opponent for the searcher's pair. The opponent is one of the teams
// other accounts stored with their own searches, near by the matchmaking value; with none near,
// a synthetic pair of the searcher's own strength, so an empty server still gives battles. The
// search charges the chosen shop buffs, stores the searcher's pair and lab levels for others to
// meet, starts the partner's rest and lets one arena save of the pair through.
#include <algorithm>
#include <cmath>

#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Random.hpp"
#include "server/Roster.hpp"
#include "server/ServerClock.hpp"
#include "server/actions/Actions.hpp"
#include "server/arena/ArenaRules.hpp"
#include "server/arena/TeamObject.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/ArenaStore.hpp"
#include "server/store/BattlePaceStore.hpp"
#include "server/store/BattleStore.hpp"

namespace server::actions {

namespace {

constexpr std::int64_t MMR_MAX = 2'000'000'000;
constexpr std::int64_t LAB_MAX = 49;

nlohmann::json labRecord(std::int64_t s0, std::int64_t s1, std::int64_t p0, std::int64_t p1) {
    return {{"skillUp0", s0}, {"skillUp1", s1}, {"powerUp0", p0}, {"powerUp1", p1}};
}

}  // namespace

Reply searchArena(ActionContext& ctx) {
    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    const nlohmann::json balances{{"user_jewel", account->jewel}};
    auto refuse = [&](std::string_view code) {
        Reply reply = ctx.error(code, balances);
        reply.logNote = ctx.fields.firstError();
        return reply;
    };

    const std::int64_t bmmr = ctx.fields.integer("bmmr", 0, MMR_MAX);
    const std::int64_t smmr = ctx.fields.integer("smmr", 0, MMR_MAX);
    ctx.fields.text("nick", 0, 64);
    const nlohmann::ordered_json team0 = TeamObject::read(ctx.fields, "duzi0");
    const nlohmann::ordered_json team1 = TeamObject::read(ctx.fields, "duzi1");
    std::array<std::int64_t, 4> lab{};
    const std::array<const char*, 4> labKeys = {"skillUp0", "skillUp1", "powerUp0", "powerUp1"};
    for (std::size_t i = 0; i < lab.size(); ++i) lab[i] = ctx.fields.integer(labKeys[i], 0, LAB_MAX);
    const std::int64_t buffC = ctx.fields.integer("buffC", 0, ArenaRules::BUFF_PRICE * ArenaRules::BUFF_MAX);
    const std::int64_t supT = ctx.fields.integer("sup_t", 0, 1);
    if (ctx.fields.ok() && team0["dcode"] == team1["dcode"])
        ctx.fields.fail("duzi1", "the main dinobot again");
    if (!ctx.fields.ok()) return refuse(ctx.invalidCode);
    if (buffC % ArenaRules::BUFF_PRICE != 0) return refuse(codes::BAD_BUFF_CHARGE);

    const std::string mainCode = team0["dcode"];
    const std::string partnerCode = team1["dcode"];
    BattleStore battles(ctx.db);
    const auto main = battles.dinobot(ctx.custno, mainCode);
    const auto partner = battles.dinobot(ctx.custno, partnerCode);
    if (!main || !partner || main->lockf == "Y" || partner->lockf == "Y") {
        ctx.fields.fail("duzi0", "not an unlocked dinobot of the account");
        return refuse(ctx.invalidCode);
    }

    // The price is the server's: the request only says how many buffs were chosen.
    const std::int64_t price = (buffC / ArenaRules::BUFF_PRICE) * ArenaRules::BUFF_PRICE;
    if (account->jewel < price) return refuse("E1001");
    account->jewel -= price;
    accounts.updateBalances(*account);

    const std::int64_t now = ctx.clock.now();
    ArenaStore arena(ctx.db);
    arena.player(ctx.custno, ctx.random);
    arena.storeTeam(
        {ctx.custno, mainCode, team0.dump(), team1.dump(), bmmr, smmr, lab[0], lab[1], lab[2], lab[3], now});

    // The nearest teams of others; one of the closest few at random.
    const auto window = std::max<std::int64_t>(
        ArenaRules::MATCH_FLOOR, static_cast<std::int64_t>(std::llround(bmmr * ArenaRules::MATCH_SHARE)));
    const auto near =
        arena.nearestTeams(ctx.custno, bmmr, window, now - ArenaRules::MATCH_MAX_AGE, ArenaRules::MATCH_POOL);
    nlohmann::json result;
    if (!near.empty()) {
        const ArenaStore::Team& picked =
            near[static_cast<std::size_t>(ctx.random.range(0, static_cast<std::int64_t>(near.size()) - 1))];
        const auto opponent = accounts.load(picked.custno);
        const auto record = battles.dinobot(picked.custno, picked.dcode);
        result = {{"tier", record ? record->tier : 0},
                  {"win", record ? record->win : 0},
                  {"nick", opponent ? opponent->nick : std::string()},
                  {"dev", labRecord(picked.skillUp0, picked.skillUp1, picked.powerUp0, picked.powerUp1)},
                  {"duzi0", nlohmann::json::parse(picked.team0)},
                  {"duzi1", nlohmann::json::parse(picked.team1)}};
    } else {
        // A synthetic pair: two other dinobots with the searcher's stats, a little weaker or
        // stronger, and its own lab levels.
        // Two different dinobots: the second is one of the seven others.
        const auto size = static_cast<std::int64_t>(Roster::SIZE);
        const std::int64_t firstIndex = ctx.random.range(0, size - 1);
        const std::int64_t secondIndex = (firstIndex + 1 + ctx.random.range(0, size - 2)) % size;
        const std::string_view first = Roster::CODES[static_cast<std::size_t>(firstIndex)];
        const std::string_view second = Roster::CODES[static_cast<std::size_t>(secondIndex)];
        const int percent =
            static_cast<int>(ctx.random.range(ArenaRules::SYNTHETIC_LOW, ArenaRules::SYNTHETIC_HIGH));
        const nlohmann::json plain0 = nlohmann::json::parse(team0.dump());
        const nlohmann::json plain1 = nlohmann::json::parse(team1.dump());
        result = {{"tier", main->tier},
                  {"win", main->win},
                  {"nick", "Dinobot " + std::to_string(ctx.random.range(1000, 9999))},
                  {"dev", labRecord(lab[0], lab[1], lab[2], lab[3])},
                  {"duzi0", TeamObject::scaled(plain0, first, percent)},
                  {"duzi1", TeamObject::scaled(plain1, second, percent)}};
    }
    arena.setEnTier(ctx.custno, result["tier"].get<std::int64_t>());
    // The one save this search allows.
    BattlePaceStore(ctx.db).searched(ctx.custno, mainCode, partnerCode, now);

    // A rested partner starts its rest now; one still resting fights on without a new one.
    std::string rests = "0";
    if (supT == 1 && partner->supT + ArenaRules::PARTNER_REST <= now) {
        battles.setSupT(ctx.custno, partnerCode, now);
        rests = "1";
    }
    result["user_jewel"] = account->jewel;
    result["sup_t"] = rests;
    return ctx.ok(std::move(result));
}

}  // namespace server::actions
