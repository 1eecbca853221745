// The local server's inputs: request objects into the action dispatcher, picture requests.
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz/entries/FuzzEntries.hpp"
#include "fuzz/entries/Loopback.hpp"
#include "fuzz/entries/Scratch.hpp"
#include "server/ActionDispatcher.hpp"
#include "server/ActionTable.hpp"
#include "server/Database.hpp"
#include "server/GameServer.hpp"
#include "server/Random.hpp"
#include "server/Schema.hpp"
#include "server/ServerClock.hpp"
#include "server/ServerConfig.hpp"
#include "server/ServerOptions.hpp"
#include "server/StaticFiles.hpp"

namespace fuzz {

namespace {

// One server for the whole run, over a database in memory, as a long-running server is: a
// request must not break the state the next one finds.
struct Server {
    server::Database db{":memory:"};
    server::Random random{7};
    server::ServerClock clock{[] { return std::int64_t{1718150400}; }};
    server::ServerConfig config;
    std::unique_ptr<server::ActionDispatcher> dispatcher;
    Server() {
        server::Schema::create(db);
        dispatcher = std::make_unique<server::ActionDispatcher>(db, random, clock, config);
    }
};

constexpr std::array<server::Endpoint, 5> ENDPOINTS = {server::Endpoint::ACTION, server::Endpoint::UPLOAD,
                                                       server::Endpoint::VERSION, server::Endpoint::GAME_LIST,
                                                       server::Endpoint::ICON_LOG};

// A folder of pictures beside the scratch folder (the game entries empty that one).
std::filesystem::path pictureRoot() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path dir = scratchFolder().string() + "-pictures";
        for (const char* folder : {"housead", "notice", "icon"}) {
            std::filesystem::create_directories(dir / folder);
            std::ofstream(dir / folder / "a.png", std::ios::binary) << "\x89PNG\r\n\x1a\n";
        }
        std::ofstream(dir / "secret.txt") << "not a picture";
        return dir;
    }();
    return root;
}

// The whole server on a loopback port, started once: every input is one connection.
int httpPort() {
    static const int port = [] {
        server::ServerConfig config;
        config.port = 0;
        config.dbPath = ":memory:";
        config.seed = 7;
        config.filesDir = pictureRoot().string();
        // Small enough that an input can cross it.
        config.maxBodyBytes = 2048;
        static server::GameServer http(std::move(config),
                                       server::ServerClock{[] { return std::int64_t{1718150400}; }});
        return http.start();
    }();
    return port;
}

}  // namespace

int fuzzServerHttp(const std::uint8_t* data, std::size_t size) {
    const int port = httpPort();
    if (port <= 0) __builtin_trap();
    loopbackExchange(port, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

int fuzzServerOptions(const std::uint8_t* data, std::size_t size) {
    // One argument a line.
    std::vector<std::string> args;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        args.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    std::string error;
    auto options = server::ServerOptions::parse(args, error);
    if (!options && error.empty()) __builtin_trap();
    return 0;
}

int fuzzServerAction(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static Server s;
    const std::string object(reinterpret_cast<const char*>(data + 1), size - 1);
    const server::Reply reply = s.dispatcher->dispatchText(ENDPOINTS[data[0] % ENDPOINTS.size()], object);
    (void)reply.body();
    return 0;
}

int fuzzServerPictures(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const server::StaticFiles files(pictureRoot().string());
    constexpr std::array<const char*, 4> FOLDERS = {"housead", "notice", "icon", ".."};
    const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
    server::StaticFiles::acceptableName(name);
    // Nothing outside the picture folders is ever served.
    if (auto file = files.read(FOLDERS[data[0] % FOLDERS.size()], name)) {
        if (file->content.find("not a picture") != std::string::npos) __builtin_trap();
    }
    return 0;
}

}  // namespace fuzz
