// dinoserver: the local stand-in game server the client plays against offline.
#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "server/DatabaseError.hpp"
#include "server/GameServer.hpp"
#include "server/ServerOptions.hpp"

namespace {
server::GameServer* running = nullptr;

void onSignal(int) {
    if (running) running->stop();
}
}  // namespace

int main(int argc, char** argv) {
    // Freed memory stays with the process instead of going back to the system after every
    // request: giving it back (and taking it again) flushes every core's address cache, which
    // costs more than the request itself under load.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = server::ServerOptions::parse(args, error);
    if (!options) {
        std::cerr << "dinoserver: " << error << "\n" << server::ServerOptions::usage();
        return 2;
    }
    if (options->help) {
        std::cout << server::ServerOptions::usage();
        return 0;
    }
    if (options->defaultDb) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(options->config.dbPath).parent_path(), ec);
    }
    options->config.stopped = [](const std::string& why) {
        std::cerr << ("dinoserver: stopped: " + why + "; nothing more is answered\n") << std::flush;
    };
    if (!options->quiet)
        options->config.log = [](const std::string& line) {
            // One write per line, so that lines from parallel requests do not interleave.
            std::cerr << (line + '\n') << std::flush;
        };
    if (options->config.host != "127.0.0.1" && options->config.host != "localhost" &&
        options->config.host != "::1") {
        std::cerr << "dinoserver: warning: listening on " << options->config.host
                  << ", reachable from other machines; the server has no log-in\n";
    }

    try {
        server::GameServer game(options->config);
        const int port = game.bind();
        if (port < 0) {
            std::cerr << "dinoserver: cannot listen on " << options->config.host << ":"
                      << options->config.port << " (in use by another server?)\n";
            return 1;
        }
        std::cout << "dinoserver listening on http://" << options->config.host << ":" << port << std::endl;
        running = &game;
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        game.listen();
        running = nullptr;
    } catch (const server::DatabaseError& e) {
        std::cerr << "dinoserver: database: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
