/*
 * Turns one stored armour row into a JSON object of ten fields, renaming only `duziCode`, to
 * `duzi_code`.
 */
#include "server/ArmourEntry.hpp"

namespace server {

nlohmann::json ArmourEntry::of(const ArmourRow& item) {
    return {
        {"idx", item.idx}, {"code", item.code}, {"duzi_code", item.duziCode},
        {"att", item.att}, {"def", item.def},   {"sta", item.sta},
        {"spd", item.spd}, {"ctd", item.ctd},   {"ctp", item.ctp},
        {"exp", item.exp},
    };
}

}  // namespace server
