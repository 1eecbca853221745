#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform {

/// The app's private storage folder on this machine and atomic writes into it.
/// Default: $XDG_DATA_HOME/dinobots, else ~/.local/share/dinobots; tests point it at
/// a temporary folder with setDirectory.
class AppStorage {
  public:
    static std::filesystem::path directory();
    /// Overrides the folder; an empty path returns to the default.
    static void setDirectory(std::filesystem::path folder);

    /// directory()/name for a relative name that stays inside the folder; an empty
    /// path for an absolute name or one with a ".." part, so a name from outside
    /// (a server's file name) can never reach another folder.
    static std::filesystem::path file(std::string_view name);

    /// Writes the bytes to a temporary file beside the target, flushes it to disk and
    /// renames it over the target, so a crash leaves the old file or the new one,
    /// never half of one. Creates missing parent folders. False on any failure, and
    /// then the old file is untouched and `why`, when given, holds the system's reason.
    static bool writeAtomically(const std::filesystem::path& target, std::string_view bytes,
                                std::error_code* why = nullptr);

    /// The whole file, or false when it cannot be read.
    static bool readAll(const std::filesystem::path& source, std::string& bytes);
};

}  // namespace platform
