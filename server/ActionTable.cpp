/*
 * Holds the fixed table that ties an action's flag and endpoint to its handler, and the lookup
 * over it. A caller passes the endpoint a request came in on and its flag to `find`, then goes by
 * the row it gets back: whether an account number is needed, which codes answer bad input, whether
 * the action only reads, and which function to run. The table is constant, so lookups from several
 * threads need no lock.
 */
#include "server/ActionTable.hpp"

#include <array>

#include "server/actions/Actions.hpp"

namespace server {

namespace {

using E = Endpoint;
namespace a = actions;

// Columns: flag, endpoint, carries an account number, the code for an unknown one, handler,
// and for the actions that only read, the code for bad fields and READS.
// clang-format off
constexpr auto BAD = codes::INVALID_FIELD;
// Fields are filled by position, so a row must state BAD to reach this last column. Rows that stop
// at the handler take the header's defaults: INVALID_FIELD, and not reading only. Set READS only
// for a handler that stores nothing, since a reading connection runs with `query_only` on and
// refuses changes.
constexpr bool READS = true;

// The array's length is deduced from the rows, so a new row needs no count changed. Keep each pair
// of endpoint and flag unique: a second row with the same pair would never be found. Several flags
// may share a handler, as `upg_duzi`, `upg_skill` and `upg_power` do with `upgDev`.
constexpr std::array ACTIONS = {
    ActionEntry{"verchk",                    E::VERSION,   false, "",                          &a::verChk, BAD, READS},
    ActionEntry{"chk_user_db",               E::ACTION,    false, "",                          &a::chkUserDb, BAD, READS},
    ActionEntry{"new_user_db",               E::UPLOAD,    false, "",                          &a::newUserDb},
    ActionEntry{"gameinfo",                  E::ACTION,    true,  codes::NO_ACCOUNT_GAMEINFO,  &a::gameInfo, BAD, READS},
    ActionEntry{"continue_user_db_gameinfo", E::ACTION,    true,  codes::NO_ACCOUNT_GAMEINFO,  &a::continueUserDbGameInfo, BAD, READS},
    ActionEntry{"newgame",                   E::GAME_LIST, true,  codes::NO_ACCOUNT,           &a::newGame, BAD, READS},
    ActionEntry{"update_quest",              E::ACTION,    true,  codes::NO_ACCOUNT,           &a::updateQuest},
    ActionEntry{"update_day_quest",          E::ACTION,    true,  codes::NO_ACCOUNT,           &a::updateDayQuest},
    ActionEntry{"quest_reward",              E::ACTION,    true,  codes::NO_ACCOUNT,           &a::questReward},
    ActionEntry{"receive_mail",              E::ACTION,    true,  codes::NO_ACCOUNT,           &a::receiveMail},
    ActionEntry{"attend",                    E::ACTION,    true,  codes::NO_ACCOUNT,           &a::attend},
    ActionEntry{"get_video_cash",            E::ACTION,    true,  codes::NO_ACCOUNT,           &a::getVideoCash},
    ActionEntry{"unlock_support",            E::ACTION,    true,  codes::NO_ACCOUNT,           &a::unlockSupport},
    ActionEntry{"video_log",                 E::ACTION,    true,  codes::NO_ACCOUNT,           &a::videoLog},
    ActionEntry{"save_char",                 E::ACTION,    true,  codes::NO_ACCOUNT,           &a::saveChar},
    ActionEntry{"get_rank",                  E::ACTION,    true,  codes::NO_ACCOUNT,           &a::getRank},
    // The `custno` here is the ranked player's public id; the handler checks the caller's own.
    ActionEntry{"get_rank_duzi",             E::ACTION,    false, "",                          &a::getRankDuzi},
    ActionEntry{"search_arena",              E::ACTION,    true,  codes::NO_ACCOUNT,           &a::searchArena},
    ActionEntry{"buy_stage_buff",            E::ACTION,    true,  codes::NO_ACCOUNT,           &a::buyStageBuff},
    ActionEntry{"save_stage_battle",         E::ACTION,    true,  codes::NO_ACCOUNT,           &a::saveStageBattle},
    ActionEntry{"save_arena_battle",         E::ACTION,    true,  codes::NO_ACCOUNT,           &a::saveArenaBattle},
    ActionEntry{"reset_user",                E::ACTION,    true,  codes::NO_ACCOUNT,           &a::resetUser},
    ActionEntry{"upjewel",                   E::ACTION,    true,  codes::NO_ACCOUNT,           &a::upJewel},
    ActionEntry{"offerwall_credit",          E::ACTION,    true,  codes::NO_ACCOUNT,           &a::offerwallCredit},
    ActionEntry{"charge_gold",               E::ACTION,    true,  codes::NO_ACCOUNT,           &a::chargeGold},
    ActionEntry{"buy_duzi",                  E::ACTION,    true,  codes::NO_ACCOUNT,           &a::buyDuzi},
    ActionEntry{"buy_eqp",                   E::ACTION,    true,  codes::NO_ACCOUNT,           &a::buyEqp},
    ActionEntry{"sell_eqp",                  E::ACTION,    true,  codes::NO_ACCOUNT,           &a::sellEqp},
    ActionEntry{"upg_eqp",                   E::ACTION,    true,  codes::NO_ACCOUNT,           &a::upgEqp},
    ActionEntry{"ex_slot",                   E::ACTION,    true,  codes::NO_ACCOUNT,           &a::exSlot},
    ActionEntry{"open_box",                  E::ACTION,    true,  codes::NO_ACCOUNT,           &a::openBox},
    ActionEntry{"open_box_re",               E::ACTION,    true,  codes::NO_ACCOUNT,           &a::openBox},
    ActionEntry{"upg_duzi",                  E::ACTION,    true,  codes::NO_ACCOUNT,           &a::upgDev},
    ActionEntry{"upg_skill",                 E::ACTION,    true,  codes::NO_ACCOUNT,           &a::upgDev},
    ActionEntry{"upg_power",                 E::ACTION,    true,  codes::NO_ACCOUNT,           &a::upgDev},
    ActionEntry{"inapp",                     E::ACTION,    true,  codes::NO_ACCOUNT,           &a::inapp},
    ActionEntry{"house_icon_log",            E::ICON_LOG,  false, "",                          &a::houseIconLog},
};
// clang-format on

}  // namespace

// A view of the table itself in row order, not a copy; it stays valid for as long as the program
// runs.
std::span<const ActionEntry> ActionTable::all() {
    return ACTIONS;
}

const ActionEntry* ActionTable::find(Endpoint endpoint, std::string_view flag) {
    // Both must match, and the flag in full and by case: `open_box` does not find `open_box_re`,
    // and `newgame` is found on GAME_LIST but not on ACTION. The pointer returned leads into the
    // table, so it needs no freeing and outlives the request.
    for (const auto& entry : ACTIONS)
        if (entry.endpoint == endpoint && entry.flag == flag) return &entry;
    // An unknown flag and a known flag on the wrong endpoint both end here, so callers must test
    // for null before using the row.
    return nullptr;
}

}  // namespace server
