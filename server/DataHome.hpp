#pragma once

#include <filesystem>
#include <optional>

namespace server {

/// The user's data and state folders by the XDG rules: $XDG_DATA_HOME and $XDG_STATE_HOME when
/// they name absolute folders, else ~/.local/share and ~/.local/state. Never the working folder:
/// without a usable variable and without $HOME there is none.
class DataHome {
  public:
    static std::optional<std::filesystem::path> data();
    static std::optional<std::filesystem::path> state();
    /// data()/dinobots-server, shared by the standalone and the embedded server.
    static std::optional<std::filesystem::path> serverFolder();
    static constexpr const char* DATABASE_NAME = "dinoserver.sqlite3";
};

}  // namespace server
