#include "server/ActionTable.hpp"

#include <array>

#include "server/actions/Actions.hpp"

namespace server {

namespace {

using E = Endpoint;
namespace a = actions;

// Columns: flag, endpoint, carries an account number, the code for an unknown one, handler.
// clang-format off
constexpr std::array ACTIONS = {
    ActionEntry{"verchk",                    E::VERSION,   false, "",                          &a::verChk},
    ActionEntry{"chk_user_db",               E::ACTION,    false, "",                          &a::chkUserDb},
    ActionEntry{"new_user_db",               E::UPLOAD,    false, "",                          &a::newUserDb},
    ActionEntry{"gameinfo",                  E::ACTION,    true,  codes::NO_ACCOUNT_GAMEINFO,  &a::gameInfo},
    ActionEntry{"continue_user_db_gameinfo", E::ACTION,    true,  codes::NO_ACCOUNT_GAMEINFO,  &a::continueUserDbGameInfo},
    ActionEntry{"newgame",                   E::GAME_LIST, true,  codes::NO_ACCOUNT,           &a::newGame},
    ActionEntry{"update_quest",              E::ACTION,    true,  codes::NO_ACCOUNT,           &a::updateQuest},
    ActionEntry{"update_day_quest",          E::ACTION,    true,  codes::NO_ACCOUNT,           &a::updateDayQuest},
    ActionEntry{"quest_reward",              E::ACTION,    true,  codes::NO_ACCOUNT,           &a::questReward},
    ActionEntry{"inapp",                     E::ACTION,    true,  codes::NO_ACCOUNT,           &a::inapp},
};
// clang-format on

}  // namespace

std::span<const ActionEntry> ActionTable::all() {
    return ACTIONS;
}

const ActionEntry* ActionTable::find(Endpoint endpoint, std::string_view flag) {
    for (const auto& entry : ACTIONS)
        if (entry.endpoint == endpoint && entry.flag == flag) return &entry;
    return nullptr;
}

}  // namespace server
