/*
 * Turns the command line into a ServerConfig plus a few flags of its own. The arguments are walked
 * once from left to right: each option that needs a value takes the argument after it, and a
 * repeated option overwrites its earlier value. The first bad argument ends the parse with a
 * message in `error` and no options. The database path is settled last, because its default
 * applies only when no path was given and needs a data folder.
 */
#include "server/ServerOptions.hpp"

#include <charconv>
#include <fstream>

#include "server/DataHome.hpp"
#include "server/VersionNumber.hpp"

namespace server {

namespace {
// Takes the text only if the whole of it is a number in T's range: "80x" stops before the end, and
// " 80" or "+80" does not start a number for from_chars. An unsigned T refuses a minus sign as
// well.
template <typename T>
bool toNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}
}  // namespace

const char* ServerOptions::usage() {
    // The defaults named here are plain text, so a change to ServerConfig's defaults or to the
    // database location must be repeated here.
    return "usage: dinoserver [options]\n"
           "  --port N             port to listen on (default 8780; 0 picks a free one and prints it)\n"
           "  --host ADDRESS       address to bind (default 127.0.0.1, this machine only)\n"
           "  --db PATH            SQLite database file, created when missing (default\n"
           "                       $XDG_DATA_HOME/dinobots-server/dinoserver.sqlite3, or under\n"
           "                       ~/.local/share); one server at a time may hold it\n"
           "  --seed N             fixes every random outcome (default: seeded from the system)\n"
           "  --files DIR          folder of pictures served under /housead/, /notice/, /minigame/icon/\n"
           "  --current-version V  app version reported as current, major.minor.patch (default 1.0.0)\n"
           "  --billing-key KEY    the store's billing public key (Base64) purchases are checked against\n"
           "                       (default: none, every purchase is refused)\n"
           "  --offerwall-secret-file FILE\n"
           "                       file holding the secret offerwall credits are signed with\n"
           "                       (default: none, every credit is refused)\n"
           "  --quiet              no request log\n"
           "  --help               this text\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
    // ServerConfig starts with an in-memory database; clearing that lets the end of the parse tell
    // whether --db gave a path.
    options.config.dbPath.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Hands out the argument after the option and moves `i` onto it, so the loop does not read
        // the value as an option next. On null the message is already set, and the caller only has
        // to return.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a later bad argument still fails the whole parse.
            options.help = true;
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "--port") {
            const std::string* v = value();
            int port = 0;
            if (!v) return std::nullopt;
            // The number is read as an int and then held to 0..65535, so 70000 gets this message
            // instead of being cut down to 16 bits.
            if (!toNumber(*v, port) || port < 0 || port > 65535) {
                error = "--port: not a port number: " + *v;
                return std::nullopt;
            }
            options.config.port = port;
        } else if (a == "--host") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            options.config.host = *v;
        } else if (a == "--db") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            options.config.dbPath = *v;
        } else if (a == "--seed") {
            const std::string* v = value();
            // Unsigned 64-bit, so "-1" is refused; a seed of 0 counts as given, since the config
            // field is an optional.
            std::uint64_t seed = 0;
            if (!v) return std::nullopt;
            if (!toNumber(*v, seed)) {
                error = "--seed: not a number: " + *v;
                return std::nullopt;
            }
            options.config.seed = seed;
        } else if (a == "--files") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            options.config.filesDir = *v;
        } else if (a == "--current-version") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // Parsed only to check its form; the config keeps the text as it was typed.
            if (!VersionNumber::parse(*v)) {
                error = "--current-version: not major.minor.patch: " + *v;
                return std::nullopt;
            }
            options.config.currentVersion = *v;
        } else if (a == "--billing-key") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            options.config.billingPublicKey = *v;
        } else if (a == "--offerwall-secret-file") {
            // A file, not the secret itself: a command line is readable by every user.
            const std::string* v = value();
            if (!v) return std::nullopt;
            std::ifstream file(*v);
            std::string secret;
            // Only the first line of the file is used. An unreadable file, an empty file and an
            // empty first line all end in the same message, which names the path but not the
            // content.
            if (!file || !std::getline(file, secret) || secret.empty()) {
                error = "--offerwall-secret-file: no secret in " + *v;
                return std::nullopt;
            }
            while (!secret.empty() && (secret.back() == '\r' || secret.back() == ' ')) secret.pop_back();
            options.config.offerwallSecret = secret;
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    // An empty --db value counts as not given. Help skips this step, so the usage text can be had
    // even where no data folder can be found.
    if (options.config.dbPath.empty() && !options.help) {
        // Never a file of whatever folder the server was started in.
        const auto folder = DataHome::serverFolder();
        if (!folder) {
            error = "no data folder ($XDG_DATA_HOME and $HOME are unset): give --db PATH";
            return std::nullopt;
        }
        options.config.dbPath = (*folder / DataHome::DATABASE_NAME).string();
        // Set only when the path was chosen here, so the caller can tell the default location from
        // a path the user gave.
        options.defaultDb = true;
    }
    return options;
}

}  // namespace server
