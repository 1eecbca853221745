#pragma once

#include <string>

/// One hit as it travels from the roll to the defender: its kind ("N" reduced by the defence,
/// "CR" not reduced, "" no damage), its amount before defence and the dinopower charge it gives
/// the attacker's side when it lands.
struct AttackValue {
    static constexpr const char* KIND_NORMAL = "N";
    static constexpr const char* KIND_CRITICAL = "CR";
    static constexpr const char* KIND_NONE = "";

    std::string kind;
    int amount = 0;
    double charge = 0;
};
