/*
 * Finds or makes a private runtime folder by trying candidates in order, each judged by the same
 * ownership and mode test. The environment variable changes only once a folder has passed.
 */
#include "platform/runtime/RuntimeFolder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform {

bool RuntimeFolder::usable(const std::filesystem::path& folder) {
    if (folder.empty() || !folder.is_absolute()) return false;
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    // The mode must match exactly, so 0750 fails, and so does 0500.
    return info.st_uid == ::getuid() && (info.st_mode & 0777) == 0700;
}

std::filesystem::path RuntimeFolder::provide() {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set && usable(set)) return set;
    const std::string uid = std::to_string(::getuid());
    std::filesystem::path folder = "/run/user/" + uid;
    if (!usable(folder)) {
        const char* tmp = std::getenv("TMPDIR");
        const std::filesystem::path base =
            tmp && *tmp && std::filesystem::path(tmp).is_absolute() ? tmp : "/tmp";
        folder = base / ("dinobots-runtime-" + uid);
        // An existing folder is taken only when it is ours and private: never one another user made.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
        // Checked even after a successful mkdir, since EEXIST says nothing about owner or mode and
        // the umask can take bits away from 0700.
        if (!usable(folder)) return {};
    }
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    return folder;
}

}  // namespace platform
