#pragma once

#include <optional>
#include <string>

#include "platform/events/Event.hpp"

/// An event of the TNK offerwall extension; its type is the status code, its data the level.
class TNKANEEvent : public platform::Event {
  public:
    static constexpr const char* TNK_FAIL_NO_AD = "tnkFailNoAd";
    static constexpr const char* TNK_FAIL_NO_IMAGE = "tnkFailNoImage";
    static constexpr const char* TNK_FAIL_TIMEOUT = "tnkFailTimeout";
    static constexpr const char* TNK_FAIL_CANCELED = "tnkFailCanceled";
    static constexpr const char* TNK_FAIL_SYSTEM = "tnkFailSystem";
    static constexpr const char* TNK_FULL_ONCLOSE = "tnkOnClose";
    static constexpr const char* TNK_FULL_ONLOAD = "tnkFullOnLoad";
    static constexpr const char* TNK_VIDEO_ONLOAD = "tnkVideoOnLoad";
    static constexpr const char* TNK_VIDEO_COMPLETED = "tnkVideoCompleted";
    static constexpr const char* TNK_VIDEO_ONCLOSE = "tnkVideoOnClose";
    // Declared by the native half's interface; never turned into events.
    static constexpr const char* QUERY_POINT = "queryPoint";
    static constexpr const char* WITHDRAW_POINT = "withdrawPoint";

    explicit TNKANEEvent(const std::string& type, std::optional<std::string> data = std::nullopt,
                         bool bubbles = false, bool cancelable = false)
        : platform::Event(type, bubbles), data(std::move(data)), mCancelable(cancelable) {}

    /// The event a status notice becomes, or none for a code outside the ten.
    static std::optional<TNKANEEvent> fromStatus(const std::string& code, const std::string& level);

    bool cancelable() const { return mCancelable; }

    std::optional<std::string> data;

  private:
    bool mCancelable;
};
