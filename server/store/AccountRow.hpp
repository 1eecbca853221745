#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace server {

/// One account as stored: identity, currencies, VIP points, lab levels, coupons, timers,
/// daily quest states with the server day they were set on, and the check-in count.
struct AccountRow {
    std::int64_t custno = 0;
    std::string adid;
    std::string deviceId;
    std::string nick;
    std::int64_t created = 0;

    std::string tuto = "N";
    std::int64_t userDuzi = 0;
    std::int64_t jewel = 0;
    std::int64_t gold = 0;
    std::int64_t energy = 0;
    std::int64_t slotEqp = 20;
    std::int64_t maxUpg = 0;
    std::int64_t vip = 0;
    std::int64_t dvip = 0;
    std::int64_t boxA = 0;
    std::int64_t boxB = 0;
    std::int64_t videoCash = 0;
    std::int64_t packA = 0;
    std::int64_t packB = 0;
    std::int64_t freeGe = 0;
    std::int64_t freeEe = 0;
    std::int64_t freeJe = 0;
    std::array<std::int64_t, 2> skillLv{};
    std::array<std::int64_t, 2> powerLv{};
    std::string resetFlag = "N";
    std::int64_t remad = 0;

    std::int64_t dayStage = 0;
    std::int64_t dayStageDay = 0;
    std::int64_t dayArena = 0;
    std::int64_t dayArenaDay = 0;
    std::int64_t dayDraw = 0;
    std::int64_t dayDrawDay = 0;

    std::int64_t attendCnt = 0;
    std::int64_t attendDay = 0;
};

/// One dinobot of an account: its roster entry and its tier record.
struct DinobotRow {
    std::string dcode;
    std::int64_t exp = 0;
    std::int64_t attackLv = 0;
    std::int64_t defenceLv = 0;
    std::int64_t hpLv = 0;
    std::int64_t skillLv = 0;
    std::string lockf = "N";
    std::int64_t supT = 0;
    std::string stage = "0000000000000000";
    std::int64_t tier = 0;
    std::int64_t score = 0;
    std::int64_t mmr = 1000;
    std::int64_t win = 0;
    std::int64_t lose = 0;
    std::string arenaYN = "N";
};

}  // namespace server
