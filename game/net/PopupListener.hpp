#pragma once

#include <vector>

#include <nlohmann/json.hpp>

/// What a check-in gave: the day reached, the crystals of each day, today's and the event's.
struct CheckIn {
    /// Days in one row of the check-in, and the highest day count taken from a reply.
    static constexpr int ROW_DAYS = 5;
    static constexpr int MAX_DAYS = 99999;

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
    /// A cleared quest's reward was paid and the quest marked done.
    virtual void updateQuestResult(int /*qtype*/, int /*qidx*/) {}
    /// The daily check-in counted a day.
    virtual void showAttend(const CheckIn& /*checkIn*/) {}
    /// A store purchase raised the VIP level.
    virtual void showVipLevelUp() {}
    /// The ranked player's main and partner dinobots, already checked as team save objects.
    virtual void makeRankDuzi(const nlohmann::json& /*duzi0*/, const nlohmann::json& /*duzi1*/) {}
};
