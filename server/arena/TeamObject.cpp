/*
 * Produces the JSON object that describes one arena fighter, either read from a request within
 * fixed limits or derived from an existing object for a synthetic opponent. Both ways write the
 * same keys in the same order, which ordered_json keeps, so a key added to one belongs in the
 * other as well.
 */
#include "server/arena/TeamObject.hpp"

#include <cmath>

#include "server/Roster.hpp"

namespace server {

// Does not report bad input itself: the caller must check the reader before using the object.
nlohmann::ordered_json TeamObject::read(FieldReader& fields, std::string_view key) {
    FieldReader team = fields.object(key);
    nlohmann::ordered_json object;
    object["dcode"] = team.oneOf("dcode", Roster::CODES);
    object["lv"] = team.integer("lv", 1, MAX_LEVEL);
    for (const char* stat : {"att", "def", "sta"}) object[stat] = team.integer(stat, 0, MAX_STAT);
    for (const char* rate : {"spd", "ctd", "ctp"}) object[rate] = team.number(rate, 0, MAX_RATE);
    for (const char* part : {"eqpH", "eqpB", "eqpL"}) object[part] = team.text(part, 0, MAX_ARMOUR_CODE);
    object["skill"] = team.integer("skill", 0, MAX_LAB_LEVEL);
    return object;
}

nlohmann::ordered_json TeamObject::scaled(const nlohmann::json& object, std::string_view dcode, int percent) {
    nlohmann::ordered_json copy;
    copy["dcode"] = std::string(dcode);
    copy["lv"] = object.value("lv", 1);
    for (const char* stat : {"att", "def", "sta"}) {
        // The 64-bit default makes the product 64-bit too. Multiplying before dividing keeps
        // precision, and the division truncates: 333 at 90 percent gives 299.
        const auto base = object.value(stat, std::int64_t{0});
        copy[stat] = base * percent / 100;
    }
    // Rates are copied unscaled; a missing one counts as 100.
    for (const char* rate : {"spd", "ctd", "ctp"}) copy[rate] = object.value(rate, 100.0);
    // A synthetic opponent wears no armour.
    for (const char* part : {"eqpH", "eqpB", "eqpL"}) copy[part] = "";
    copy["skill"] = object.value("skill", 0);
    return copy;
}

}  // namespace server
