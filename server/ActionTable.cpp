#include "server/ActionTable.hpp"

#include <array>

#include "server/actions/Actions.hpp"

namespace server {

namespace {

using E = Endpoint;
namespace a = actions;

// flag                          endpoint      account  unknown account            handler
constexpr std::array ACTIONS = {
    ActionSpec{"verchk",                    E::VERSION,   false, "",                          &a::verChk},
    ActionSpec{"chk_user_db",               E::ACTION,    false, "",                          &a::chkUserDb},
    ActionSpec{"new_user_db",               E::UPLOAD,    false, "",                          &a::newUserDb},
    ActionSpec{"gameinfo",                  E::ACTION,    true,  codes::NO_ACCOUNT_GAMEINFO,  &a::gameInfo},
    ActionSpec{"continue_user_db_gameinfo", E::ACTION,    true,  codes::NO_ACCOUNT_GAMEINFO,  &a::continueUserDbGameInfo},
    ActionSpec{"newgame",                   E::GAME_LIST, true,  codes::NO_ACCOUNT,           &a::newGame},
};

}  // namespace

std::span<const ActionSpec> ActionTable::all() { return ACTIONS; }

const ActionSpec* ActionTable::find(Endpoint endpoint, std::string_view flag) {
    for (const auto& spec : ACTIONS)
        if (spec.endpoint == endpoint && spec.flag == flag) return &spec;
    return nullptr;
}

}  // namespace server
