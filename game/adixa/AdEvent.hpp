/*
 * Declares the event that listeners of the ad extension receive, with its type strings and
 * optional payload. The constants serve both as the codes expected from the native half and as the
 * types to listen for, so changing a string breaks the match with native notices.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/events/Event.hpp"

/// An event of the ad-mediation extension; its type is the status code the native half sent.
/// Some codes carry the notice's level as `mData`, the others none.
class AdEvent : public platform::Event {
  public:
    static constexpr const char* INIT_OK = "INIT_OK";
    // Carries data. AdIXAANE::init() also raises it itself, with an explanatory text, when its own
    // call fails.
    static constexpr const char* INIT_FAIL = "INIT_FAIL";
    static constexpr const char* BANNER_SHOW_OK = "BANNER_SHOW_OK";
    static constexpr const char* BANNER_SHOW_FAIL = "BANNER_SHOW_FAIL";
    static constexpr const char* BANNER_LEFT_APP = "BANNER_LEFT_APP";
    // Carries the level, as MEDIUM_OPENED does, whereas INTERSTITIAL_OPENED does not.
    static constexpr const char* BANNER_OPENED = "BANNER_OPENED";
    static constexpr const char* BANNER_CLOSED = "BANNER_CLOSED";
    static constexpr const char* MEDIUM_SHOW_OK = "MEDIUM_SHOW_OK";
    static constexpr const char* MEDIUM_SHOW_FAIL = "MEDIUM_SHOW_FAIL";
    static constexpr const char* MEDIUM_LEFT_APP = "MEDIUM_LEFT_APP";
    static constexpr const char* MEDIUM_OPENED = "MEDIUM_OPENED";
    static constexpr const char* MEDIUM_CLOSED = "MEDIUM_CLOSED";
    static constexpr const char* INTERSTITIAL_SHOW_OK = "INTERSTITIAL_SHOW_OK";
    static constexpr const char* INTERSTITIAL_SHOW_FAIL = "INTERSTITIAL_SHOW_FAIL";
    static constexpr const char* INTERSTITIAL_LEFT_APP = "INTERSTITIAL_LEFT_APP";
    static constexpr const char* INTERSTITIAL_CACHE_OK = "INTERSTITIAL_CACHE_OK";
    // Carries data, like the other interstitial failure, INTERSTITIAL_SHOW_FAIL.
    static constexpr const char* INTERSTITIAL_CACHE_FAIL = "INTERSTITIAL_CACHE_FAIL";
    static constexpr const char* INTERSTITIAL_OPENED = "INTERSTITIAL_OPENED";
    static constexpr const char* INTERSTITIAL_CLOSED = "INTERSTITIAL_CLOSED";
    // None of the video codes carries data, not even the failures, so a listener learns only which
    // one occurred.
    static constexpr const char* VIDEO_INIT_FAIL = "VIDEO_INIT_FAIL";
    static constexpr const char* VIDEO_LOAD_FAIL = "VIDEO_LOAD_FAIL";
    static constexpr const char* VIDEO_SHOW_FAIL = "VIDEO_SHOW_FAIL";
    static constexpr const char* VIDEO_ISLOAD_FAIL = "VIDEO_ISLOAD_FAIL";
    static constexpr const char* VIDEO_ON_REWARDED = "VIDEO_ON_REWARDED";
    static constexpr const char* VIDEO_AD_CLOSED = "VIDEO_AD_CLOSED";
    static constexpr const char* VIDEO_AD_FAILED_TO_LOAD = "VIDEO_AD_FAILED_TO_LOAD";
    static constexpr const char* VIDEO_AD_LEFT_APP = "VIDEO_AD_LEFT_APP";
    static constexpr const char* VIDEO_AD_LOADED = "VIDEO_AD_LOADED";
    static constexpr const char* VIDEO_AD_OPENED = "VIDEO_AD_OPENED";
    static constexpr const char* VIDEO_STARTED = "VIDEO_STARTED";

    // Leaving out data marks the event as having no payload, which differs from passing an empty
    // string.
    explicit AdEvent(const std::string& type, std::optional<std::string> data = std::nullopt)
        : platform::Event(type), mData(std::move(data)) {}

    /// The event a status notice becomes, or none for a code the extension does not send.
    static std::optional<AdEvent> fromStatus(const std::string& code, const std::string& level);

    // Test it before reading: nullopt means the code carries no level, while an empty string means
    // it does and the level arrived empty.
    std::optional<std::string> mData;
};
