#include "app/EmbeddedServer.hpp"

#include <cstdlib>
#include <system_error>

#include "platform/settings/Settings.hpp"
#include "server/DatabaseError.hpp"
#include "server/GameServer.hpp"

namespace fs = std::filesystem;

namespace {

// $VARIABLE when it names an absolute folder (as the XDG rules ask), else ~/fallback.
fs::path xdgFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && *value && fs::path(value).is_absolute()) return value;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / fallback;
}

}  // namespace

EmbeddedServer::Folders EmbeddedServer::defaultFolders() {
    return {xdgFolder("XDG_DATA_HOME", ".local/share") / "dinobots-server",
            xdgFolder("XDG_STATE_HOME", ".local/state") / "dinobots",
            {}};
}

bool EmbeddedServer::wanted() {
    return platform::Settings::instance().flag(EMBEDDED_SETTING, true);
}

EmbeddedServer::EmbeddedServer() = default;

EmbeddedServer::~EmbeddedServer() {
    stop();
}

bool EmbeddedServer::start(const Folders& folders, std::optional<std::uint64_t> seed, std::string& error,
                           FrameCount frames) {
    std::error_code ec;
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
    config.port = 0;
    config.dbPath = (folders.data / "dinoserver.sqlite3").string();
    config.seed = seed;
    config.filesDir = folders.files.string();
    config.billingPublicKey = platform::Settings::instance().text("billing.public_key");
    config.offerwallSecret = platform::Settings::instance().text(OFFERWALL_SECRET_SETTING);
    if (mLog) config.log = [this](const std::string& line) { log(line); };
    try {
        server::ServerClock clock;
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
