#include "platform/sound/SilentSoundBackend.hpp"

#include <limits>

namespace platform {

int SilentSoundBackend::play(const std::string&, int, double, double) {
    // Channels are positive; after the largest the numbers start again at one.
    mNextChannel = mNextChannel == std::numeric_limits<int>::max() ? 1 : mNextChannel + 1;
    return mNextChannel;
}

}  // namespace platform
