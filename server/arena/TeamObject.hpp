#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "server/FieldReader.hpp"

namespace server {

/// One dinobot of an arena team as the client sends it and the server stores it for other
/// players' battles: {dcode, lv, att, def, sta, spd, ctd, ctp, eqpH, eqpB, eqpL, skill}.
struct TeamObject {
    static constexpr std::int64_t MAX_LEVEL = 60;
    static constexpr std::int64_t MAX_STAT = 10'000'000;
    static constexpr double MAX_RATE = 100'000;
    static constexpr std::int64_t MAX_LAB_LEVEL = 49;
    static constexpr std::size_t MAX_ARMOUR_CODE = 16;

    /// Reads and checks the object at `key`; a failure is kept by the reader. Gives the object
    /// rebuilt from the checked values only, keys in the order above.
    static nlohmann::ordered_json read(FieldReader& fields, std::string_view key);
    /// A copy with the stats times `percent` / 100 and another dinobot code.
    static nlohmann::ordered_json scaled(const nlohmann::json& object, std::string_view dcode, int percent);
};

}  // namespace server
