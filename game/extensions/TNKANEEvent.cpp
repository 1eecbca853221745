/*
 * Turns a status code into an event only when its text equals one of ten known codes, case
 * included; the level is carried along unchecked.
 */
#include "extensions/TNKANEEvent.hpp"

#include <array>

std::optional<TNKANEEvent> TNKANEEvent::fromStatus(const std::string& code, const std::string& level) {
    constexpr std::array CODES{TNK_FAIL_NO_AD,      TNK_FAIL_NO_IMAGE, TNK_FAIL_TIMEOUT, TNK_FAIL_CANCELED,
                               TNK_FAIL_SYSTEM,     TNK_FULL_ONCLOSE,  TNK_FULL_ONLOAD,  TNK_VIDEO_ONLOAD,
                               TNK_VIDEO_COMPLETED, TNK_VIDEO_ONCLOSE};
    for (const char* known : CODES)
        if (code == known) return TNKANEEvent(code, level);
    return std::nullopt;
}
