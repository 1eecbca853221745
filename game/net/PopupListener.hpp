#pragma once

#include <vector>

#include <nlohmann/json.hpp>

/// What a check-in gave: the day reached, the crystals of each day, today's and the event's.
struct CheckIn {
    int days = 1;
    std::vector<int> amounts;
    int today = 0;
    int event = 0;
};

/// What the replies hand to the popups (and to the root that opens them). Each member does
/// nothing unless overridden.
class PopupListener {
  public:
    virtual ~PopupListener() = default;

    /// A mail's attachment was received, by the mail's `idx`.
    virtual void updateMailResult(int /*idx*/) {}
    /// The daily check-in counted a day.
    virtual void showAttend(const CheckIn& /*checkIn*/) {}
    /// A store purchase raised the VIP level.
    virtual void showVipLevelUp() {}
    /// The ranked player's main and partner dinobots, already checked as team save objects.
    virtual void makeRankDuzi(const nlohmann::json& /*duzi0*/, const nlohmann::json& /*duzi1*/) {}
};
