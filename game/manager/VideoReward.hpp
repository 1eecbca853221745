#pragma once

#include <string>
#include <utility>

/// What a rewarded video pays once it is watched to its end: a free battle buff, a chest's
/// second opening, crystals, or the end of a partner's rest for the dinobot it names.
struct VideoReward {
    enum class Kind { BUFF, BOX, CASH, UNLOCK };

    Kind kind = Kind::CASH;
    /// The resting partner of an unlock; empty for the other kinds.
    std::string duziCode;

    static VideoReward buff() { return {Kind::BUFF, {}}; }
    static VideoReward box() { return {Kind::BOX, {}}; }
    static VideoReward cash() { return {Kind::CASH, {}}; }
    static VideoReward unlock(std::string duziCode) { return {Kind::UNLOCK, std::move(duziCode)}; }

    bool operator==(const VideoReward&) const = default;
};
