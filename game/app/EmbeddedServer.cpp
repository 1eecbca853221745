/*
 * Runs the local game server inside the game's process and steers the client to it through the
 * settings. Starting goes in steps that each can fail with a reason: the folders, the database,
 * then the listening port. Only after the last one are the client's address settings rewritten, so
 * a failed start leaves them as they were. The server's threads share the log file with this
 * object, guarded by a mutex.
 */
#include "app/EmbeddedServer.hpp"

#include <cstdio>
#include <system_error>

#include "platform/settings/Settings.hpp"
#include "server/DataHome.hpp"
#include "server/DatabaseError.hpp"
#include "server/GameServer.hpp"

namespace fs = std::filesystem;

EmbeddedServer::Folders EmbeddedServer::defaultFolders() {
    // Empty without a home folder: `start` then says so rather than using the working folder.
    const auto data = server::DataHome::serverFolder();
    const auto state = server::DataHome::state();
    // The pictures folder stays empty here; GameApp::open fills it in once it knows the asset
    // folder.
    return {data.value_or(fs::path()), state ? *state / "dinobots" : fs::path(), {}};
}

bool EmbeddedServer::wanted() {
    return platform::Settings::instance().flag(EMBEDDED_SETTING, true);
}

EmbeddedServer::EmbeddedServer() = default;

// Members are destroyed in reverse order of declaration, which would take the log and its mutex
// before the server. Stopping here ends the server while its log callback still has something to
// write to.
EmbeddedServer::~EmbeddedServer() {
    stop();
}

bool EmbeddedServer::start(const Folders& folders, std::optional<std::uint64_t> seed, std::string& error,
                           FrameCount frames) {
    std::error_code ec;
    if (folders.data.empty() || folders.log.empty()) {
        error = "no data folder for the local server ($XDG_DATA_HOME and $HOME are unset)";
        return false;
    }
    for (const auto& folder : {folders.data, folders.log}) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot make the folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    mLog.open(folders.log / "server.log", std::ios::app);
    server::ServerConfig config;
    config.host = "127.0.0.1";
    // Port 0 lets the system pick a free one; the number picked is what the server's start returns
    // below.
    config.port = 0;
    config.dbPath = (folders.data / "dinoserver.sqlite3").string();
    config.seed = seed;
    config.filesDir = folders.files.string();
    config.billingPublicKey = platform::Settings::instance().text("billing.public_key");
    config.offerwallSecret = platform::Settings::instance().text(OFFERWALL_SECRET_SETTING);
    // A log file that does not open is no reason to fail: the server then runs without a request
    // log.
    if (mLog) config.log = [this](const std::string& line) { log(line); };
    // Said on standard error too: the game only shows its network message from here on.
    config.stopped = [](const std::string& why) {
        std::fprintf(stderr, "dinobots: the local server stopped: %s; nothing more of this run is kept\n",
                     why.c_str());
    };
    try {
        server::ServerClock clock;
        // The present time is read once as the starting point, and the frame count carries the
        // clock on from there.
        if (frames) clock = server::ServerClock::countingFrames(clock.now(), std::move(frames));
        mServer = std::make_unique<server::GameServer>(std::move(config), std::move(clock));
    } catch (const server::DatabaseError& e) {
        error = std::string("the local server's database: ") + e.what();
        return false;
    }
    const int port = mServer->start();
    if (port <= 0) {
        mServer.reset();
        error = "the local server cannot listen on 127.0.0.1";
        return false;
    }
    mPort = port;
    auto& settings = platform::Settings::instance();
    for (const auto& [key, path] : URL_SETTINGS) settings.set(key, address() + path);
    return true;
}

void EmbeddedServer::stop() {
    // May be called again or without a start: the null check and the resets then leave things as
    // they are.
    if (mServer) mServer->stop();
    mServer.reset();
    mPort = 0;
}

std::string EmbeddedServer::address() const {
    return "http://127.0.0.1:" + std::to_string(mPort);
}

void EmbeddedServer::log(const std::string& line) {
    // Requests are answered on the server's threads; one line at a time.
    std::lock_guard lock(mLogMutex);
    mLog << line << '\n' << std::flush;
}
