/*
 * Works out per-user folders from environment variables, read anew on each call, with HOME as the
 * fallback; it neither creates the folders nor looks for them on disk.
 */
#include "server/DataHome.hpp"

#include <cstdlib>

namespace server {

namespace {

std::optional<std::filesystem::path> xdgFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    // An empty or relative value counts as unset: with HOME=/home/u, `data()` then gives
    // /home/u/.local/share.
    if (value && *value && std::filesystem::path(value).is_absolute()) return std::filesystem::path(value);
    const char* home = std::getenv("HOME");
    if (home && *home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / underHome;
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> DataHome::data() {
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> DataHome::state() {
    return xdgFolder("XDG_STATE_HOME", ".local/state");
}

std::optional<std::filesystem::path> DataHome::serverFolder() {
    auto folder = data();
    if (folder) *folder /= "dinobots-server";
    return folder;
}

}  // namespace server
