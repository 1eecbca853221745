#pragma once

#include <filesystem>

namespace platform {

/// The user's runtime folder ($XDG_RUNTIME_DIR), which the desktop's window and sound libraries
/// look for and complain about, each in its own words, when it is missing. `provide` leaves a
/// usable one alone and otherwise points the variable at a private folder of this user.
class RuntimeFolder {
  public:
    /// True for a folder of this user that only this user may enter (mode 0700).
    static bool usable(const std::filesystem::path& folder);
    /// Keeps a usable $XDG_RUNTIME_DIR; else takes /run/user/UID when usable, else makes
    /// $TMPDIR (or /tmp)/dinobots-runtime-UID with mode 0700. The folder set, or an empty path
    /// when none could be made (the variable is then left as it was).
    static std::filesystem::path provide();
};

}  // namespace platform
