#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/ActionDispatcher.hpp"
#include "server/ActionTable.hpp"
#include "server/ServerClock.hpp"
#include "server/ServerConfig.hpp"

struct MHD_Connection;
struct MHD_Daemon;

namespace server {

class Checkpointer;
class ConnectionWatch;
class Database;
class Random;
class StaticFiles;

/// The local stand-in game server: the client's endpoints over HTTP, state in SQLite.
/// It answers the action, upload, version-check and other-games endpoints, the exit-icon
/// click log, the pictures and the more-games page; every request body is size-limited.
/// Connections are served by a few event-driven threads, so idle or slow clients hold no
/// worker; each request has a whole deadline however slowly it arrives, and near the
/// connection limit the connections that waited longest for a request of theirs are closed
/// first (ConnectionWatch). A request that writes waits for the writer's thread with its
/// connection suspended, so it holds up no other connection.
class GameServer {
  public:
    static constexpr const char* ACTION_PATH = "/game/kz/action_kz_v1.0.4.php";
    static constexpr const char* UPLOAD_PATH = "/game/kz/user_upload.php";
    static constexpr const char* VERSION_PATH = "/manager/game_action_v1.1.php";
    static constexpr const char* GAME_LIST_PATH = "/android/hv/game_list.php";
    static constexpr const char* ICON_LOG_PATH = "/minigame/house_icon_log.php";
    static constexpr const char* MORE_GAMES_PATH = "/more";

    /// Opens (or creates) the database; throws DatabaseError when it cannot.
    explicit GameServer(ServerConfig config, ServerClock clock = {});
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// Binds the listening socket and gives the port (the system's choice for port 0),
    /// or -1 when the address cannot be bound.
    int bind();
    /// Serves until `stop`; call after a successful `bind`.
    void listen();
    /// Binds and serves on a thread of its own; gives the port or -1.
    int start();
    void stop();
    /// Whether `stop` is waiting for the writes under way to finish (a test holds one there).
    bool closing() const { return mClosing.load(); }

    int port() const { return mConfig.port; }
    const ServerConfig& config() const { return mConfig; }
    Database& database() { return *mDb; }
    ActionDispatcher& dispatcher() { return *mDispatcher; }
    /// The log copier of a server on a file; null on an in-memory database.
    Checkpointer* checkpointer() { return mCheckpointer.get(); }
    /// The deadlines and room of the connections while serving; null otherwise.
    const ConnectionWatch* connections() const { return mWatch.get(); }

  private:
    friend struct GameServerCallbacks;
    /// One request being received.
    struct Exchange;
    /// What one request is answered.
    struct Answer;

    bool handle(MHD_Connection* connection, const char* url, const char* method, const char* data,
                std::size_t* size, void** slot);
    /// The answer, or none while the connection waits for its write.
    std::optional<Answer> route(MHD_Connection* connection, Exchange& exchange, std::string_view path,
                                std::string_view method);
    std::optional<Answer> formAction(MHD_Connection* connection, Exchange& exchange, Endpoint endpoint,
                                     const char* path);
    /// Hands a write to the writer and suspends the connection until it is through; false
    /// (the write left with the caller) while the daemon is stopping.
    bool suspendFor(MHD_Connection* connection, Exchange& exchange, const char* path,
                    std::unique_ptr<ActionDispatcher::WriteJob>& write);
    Answer writeAnswer(Exchange& exchange);
    /// The database file went: stop answering, say why once, and end `listen`.
    void lose(const std::string& why);
    static Answer jsonAnswer(const Reply& reply);
    Answer uploadAction(MHD_Connection* connection, const std::string& body);
    Answer iconLog(MHD_Connection* connection);
    bool startDaemon();
    void stopDaemon();
    void log(const std::string& line) const;
    /// The line of an answered request: method, path, flag, code and why it was refused.
    void logAnswer(std::string_view method, std::string_view path, const Reply& reply) const;

    ServerConfig mConfig;
    ServerClock mClock;
    std::unique_ptr<Database> mDb;
    std::unique_ptr<Random> mRandom;
    std::unique_ptr<ActionDispatcher> mDispatcher;
    std::unique_ptr<Checkpointer> mCheckpointer;
    std::unique_ptr<StaticFiles> mFiles;
    std::unique_ptr<ConnectionWatch> mWatch;
    MHD_Daemon* mDaemon = nullptr;
    /// The listening socket from `bind` until the daemon takes it over; -1 otherwise.
    int mListenSocket = -1;
    bool mIpv6 = false;
    /// Set by `stop` (also from a signal handler) while `listen` waits.
    std::atomic<bool> mStopRequested{false};
    /// Set once the database file is gone: every request is refused from then on.
    std::atomic<bool> mLost{false};
    std::atomic<bool> mListening{false};
    /// Connections suspended for their write, and whether the daemon is stopping.
    std::atomic<int> mSuspended{0};
    std::atomic<bool> mClosing{false};
};

}  // namespace server
