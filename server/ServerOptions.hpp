#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/ServerConfig.hpp"

namespace server {

/// The command line of dinoserver.
struct ServerOptions {
    ServerConfig config;
    bool help = false;
    /// No request log.
    bool quiet = false;
    /// No --db: the database is the one in the user's data folder, which is made when missing.
    bool defaultDb = false;

    /// Parses the arguments (without the program name); none with a message on error.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};

}  // namespace server
