#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace server {
class GameServer;
}

/// The local game server run inside the game's own process: the server library on its own
/// thread, on a free loopback port, its database and log in the player's data folders. Once
/// started it points the client's server addresses at itself. The game runs one unless the
/// "server.embedded" setting is false, and then plays against the "server.*" addresses.
class EmbeddedServer {
  public:
    static constexpr const char* EMBEDDED_SETTING = "server.embedded";
    /// The secret offerwall credits are signed with, shared with the simulated offerwalls.
    static constexpr const char* OFFERWALL_SECRET_SETTING = "offerwall.credit_secret";
    /// The client's address settings it takes over, each followed by its path under the host.
    static constexpr const char* URL_SETTINGS[][2] = {
        {"server.version_url", ""},         {"server.action_url", ""},
        {"server.upload_url", ""},          {"server.game_list_url", ""},
        {"server.more_games_url", "/more"}, {"server.notice_image_url", "/notice/"},
        {"server.exit_icon_url", ""},
    };

    struct Folders {
        /// Holds "dinoserver.sqlite3".
        std::filesystem::path data;
        /// Holds "server.log", one line per request.
        std::filesystem::path log;
        /// The pictures it serves (house ads, notices, exit icons); empty serves none.
        std::filesystem::path files;
    };

    /// $XDG_DATA_HOME/dinobots-server (else ~/.local/share/dinobots-server), the folder
    /// scripts/server uses too, and $XDG_STATE_HOME/dinobots (else ~/.local/state/dinobots).
    static Folders defaultFolders();
    /// True unless the settings turn the embedded server off.
    static bool wanted();

    EmbeddedServer();
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    /// The frames a run has played so far.
    using FrameCount = std::function<std::int64_t()>;

    /// Opens the database and serves; on success the client's addresses point here. A fixed
    /// seed makes every server draw the same on each run. With `frames` the server's clock
    /// counts the run's frames (60 a second from the start) in place of the wall clock, so a
    /// run faster than real time is timed as if it played in real time. False with the reason
    /// in `error`.
    bool start(const Folders& folders, std::optional<std::uint64_t> seed, std::string& error,
               FrameCount frames = {});
    void stop();

    /// The port served on, 0 before start.
    int port() const { return mPort; }
    /// "http://127.0.0.1:PORT".
    std::string address() const;

  private:
    void log(const std::string& line);

    std::unique_ptr<server::GameServer> mServer;
    std::mutex mLogMutex;
    std::ofstream mLog;
    int mPort = 0;
};
