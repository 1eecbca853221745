/*
 * Looks up a fuzz target's function by name in a fixed table.
 */
#include "fuzz/entries/FuzzEntries.hpp"

#include <array>
#include <utility>

namespace fuzz {

namespace {
// The size must grow with the list: too small fails to compile, too large leaves entries with an
// empty name and a null function.
constexpr std::array<std::pair<std::string_view, Entry>, 18> ENTRIES = {{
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
    {"connect_actions", fuzzConnectActions},
    {"server_http", fuzzServerHttp},
    {"server_options", fuzzServerOptions},
    {"picture_decode", fuzzPictureDecode},
    {"input_script", fuzzInputScript},
    {"command_line", fuzzCommandLine},
    {"ad_overlay", fuzzAdOverlay},
}};
}  // namespace

// Names must match exactly, so "Particles" yields null; check the result before calling it.
Entry entryNamed(std::string_view name) {
    for (const auto& [n, entry] : ENTRIES)
        if (n == name) return entry;
    return nullptr;
}

}  // namespace fuzz
