#include "fuzz/entries/FuzzEntries.hpp"

#include <array>
#include <utility>

namespace fuzz {

namespace {
constexpr std::array<std::pair<std::string_view, Entry>, 11> ENTRIES = {{
    {"connect_reply", fuzzConnectReply},
    {"gameinfo_load", fuzzGameInfo},
    {"device_file", fuzzDeviceFile},
    {"settings", fuzzSettings},
    {"skeleton", fuzzSkeleton},
    {"texture_atlas", fuzzTextureAtlas},
    {"particles", fuzzParticles},
    {"html_text", fuzzHtmlText},
    {"cipher", fuzzCipher},
    {"server_action", fuzzServerAction},
    {"server_pictures", fuzzServerPictures},
}};
}  // namespace

Entry entryNamed(std::string_view name) {
    for (const auto& [n, entry] : ENTRIES)
        if (n == name) return entry;
    return nullptr;
}

}  // namespace fuzz
