/*
 * Turns a native status notice into a typed AdEvent by searching a table that pairs each accepted
 * code with whether its level is kept. AdIXAANE calls it for each notice and dispatches the
 * result, if there is one.
 */
#include "adixa/AdEvent.hpp"

#include <array>
#include <utility>

namespace {

// Every code the native half sends, and whether its level travels as the event's data.
constexpr std::array<std::pair<const char*, bool>, 30> CODES{{
    {AdEvent::INIT_OK, false},
    {AdEvent::INIT_FAIL, true},
    {AdEvent::BANNER_SHOW_OK, false},
    {AdEvent::BANNER_SHOW_FAIL, true},
    {AdEvent::BANNER_LEFT_APP, false},
    {AdEvent::BANNER_OPENED, true},
    {AdEvent::BANNER_CLOSED, false},
    {AdEvent::MEDIUM_SHOW_OK, false},
    {AdEvent::MEDIUM_SHOW_FAIL, true},
    {AdEvent::MEDIUM_LEFT_APP, false},
    {AdEvent::MEDIUM_OPENED, true},
    {AdEvent::MEDIUM_CLOSED, false},
    {AdEvent::INTERSTITIAL_SHOW_OK, false},
    {AdEvent::INTERSTITIAL_SHOW_FAIL, true},
    {AdEvent::INTERSTITIAL_LEFT_APP, false},
    {AdEvent::INTERSTITIAL_CACHE_OK, false},
    {AdEvent::INTERSTITIAL_CACHE_FAIL, true},
    {AdEvent::INTERSTITIAL_OPENED, false},
    {AdEvent::INTERSTITIAL_CLOSED, false},
    {AdEvent::VIDEO_INIT_FAIL, false},
    {AdEvent::VIDEO_LOAD_FAIL, false},
    {AdEvent::VIDEO_SHOW_FAIL, false},
    {AdEvent::VIDEO_ISLOAD_FAIL, false},
    {AdEvent::VIDEO_ON_REWARDED, false},
    {AdEvent::VIDEO_AD_CLOSED, false},
    {AdEvent::VIDEO_AD_FAILED_TO_LOAD, false},
    {AdEvent::VIDEO_AD_LEFT_APP, false},
    {AdEvent::VIDEO_AD_LOADED, false},
    {AdEvent::VIDEO_AD_OPENED, false},
    {AdEvent::VIDEO_STARTED, false},
}};

}  // namespace

// Codes are compared by content. BANNER_OPENED with level "x" gives mData "x", while BANNER_CLOSED
// drops the level. A new code needs a constant, a row and a matching array size, because a spare
// row would hold a null pointer.
std::optional<AdEvent> AdEvent::fromStatus(const std::string& code, const std::string& level) {
    for (const auto& [known, withLevel] : CODES)
        if (code == known) return withLevel ? AdEvent(code, level) : AdEvent(code);
    // An unknown code yields no event, so the caller has nothing to dispatch.
    return std::nullopt;
}
