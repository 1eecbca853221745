#pragma once

#include <nlohmann/json.hpp>

#include "server/store/ArmourStore.hpp"

namespace server {

/// One armour item as the client's armour lists take it (`eqp_list` of the game-info
/// reply, the items of draws and of the start-quest reward).
struct ArmourEntry {
    static nlohmann::json of(const ArmourRow& item);
};

}  // namespace server
