#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace server {

class Random;

/// Settings of one server run. The defaults are the development server of
/// settings/development.json: loopback only, port 8780.
struct ServerConfig {
    /// Loopback by default: the server is for the player's own machine.
    std::string host = "127.0.0.1";
    /// 0 lets the system choose a free port.
    int port = 8780;
    /// The database file; ServerOptions fills in the user's data folder for the command line.
    std::string dbPath = ":memory:";
    /// Fixes every random outcome for reproducible runs; none seeds from entropy.
    std::optional<std::uint64_t> seed;
    /// A random source the actions use in place of the seeded one, so a test can script
    /// the outcomes; none uses the seed.
    std::shared_ptr<Random> random;
    /// Folder of the pictures served to the client (subfolders "housead", "notice",
    /// "icon"); "" serves none.
    std::string filesDir;
    /// Largest request body taken; a larger one is answered 413 unread.
    std::size_t maxBodyBytes = 64 * 1024;
    /// Open connections at most; 0: as many as the process's file descriptors allow.
    std::size_t connectionLimit = 0;
    /// Milliseconds a connection has for each whole request (headers and body), from its
    /// opening or its last answer, however slowly it sends; then it is closed.
    int requestDeadlineMs = 5000;

    /// The app version the version check reports as current. The client's own version by
    /// default, so it is never sent to the store for an update.
    std::string currentVersion = "1.0.0";

    /// The store's billing public key (Base64 of its public-key-info encoding) that purchase
    /// signatures are checked against; empty refuses every purchase.
    std::string billingPublicKey;
    /// The secret the offerwall services sign their credits with (HMAC-SHA256); empty
    /// refuses every credit. Never logged.
    std::string offerwallSecret;

    // Ad settings handed out by the version check.
    double fullBannerProb = 0.3;
    double fullBannerProb2 = 0.3;
    int videoUnity = 1;
    int videoAdmob = 1;
    int houseAdTime = 10;
    double houseAlertProb = 0;
    /// House-ad rows ({`code`, `url`, `img`, `title`, `title_e`, `score`}) in place of the
    /// server's own (HouseAdTable); null: the server's own; an empty list: none.
    nlohmann::json houseAdList = nullptr;
    /// Exit-popup icons ({`thumbnail`, `code`, `url`}) in place of the server's own; null: the
    /// server's own; an empty list: none.
    nlohmann::json exitHouse = nullptr;

    /// One line per request (no account numbers, nicknames or ids in it); none is silent.
    std::function<void(const std::string&)> log;
    /// Told once, with the reason, when the server stops answering because its database file
    /// was deleted or replaced under it; every request is refused from then on.
    std::function<void(const std::string& why)> stopped;
};

}  // namespace server
