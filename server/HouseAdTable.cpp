/*
 * Turns two compile-time tables, one of banners and one of exit icons, into JSON arrays with one
 * object per row, in table order. Both builders keep no state and pass each url through the same
 * helper, so their results depend only on the base given.
 */
#include "server/HouseAdTable.hpp"

#include <string_view>

namespace server {

namespace {

// The numbers and names here are ours: made-up games of the same maker, their store ids,
// picture names and scores. A page path starting with '/' is on this server.
struct HouseAdRow {
    // A code that also stands in EXIT_ICONS ("hc", "pg") has the same url there; nothing ties the
    // two tables, so change both together.
    std::string_view code;
    std::string_view url;
    std::string_view img;
    std::string_view title;
    std::string_view titleE;
    int score;
};
// clang-format off
constexpr HouseAdRow HOUSE_ADS[] = {
    {"kz", "market://details?id=com.example.dinobots.dev",  "kz_banner.png", "다이노봇",   "Dinobots",      5},
    {"hc", "market://details?id=com.example.hovercats",     "hc_banner.png", "호버 캣츠",  "Hover Cats",    3},
    {"pg", "/more",                                          "pg_banner.png", "퍼즐 가든",  "Puzzle Garden", 1},
};

struct ExitIconRow {
    std::string_view code;
    std::string_view url;
    // Bare file name: "hc_icon.png" goes out as "/minigame/icon/hc_icon.png".
    std::string_view picture;
};
constexpr ExitIconRow EXIT_ICONS[] = {
    {"hc", "market://details?id=com.example.hovercats",   "hc_icon.png"},
    {"pg", "/more",                                        "pg_icon.png"},
    {"sr", "market://details?id=com.example.skyracer",    "sr_icon.png"},
    {"mk", "market://details?id=com.example.monsterkart", "mk_icon.png"},
    {"ff", "market://details?id=com.example.fishfarm",    "ff_icon.png"},
};
// clang-format on

std::string pageOf(std::string_view url, const std::string& base) {
    return url.starts_with('/') ? base + std::string(url) : std::string(url);
}

}  // namespace

nlohmann::json HouseAdTable::houseAds(const std::string& base) {
    nlohmann::json rows = nlohmann::json::array();
    // The library builds an object because each inner pair starts with a string; one entry of
    // another shape would make the row an array.
    for (const HouseAdRow& row : HOUSE_ADS)
        rows.push_back({{"code", row.code},
                        {"url", pageOf(row.url, base)},
                        {"img", row.img},
                        {"title", row.title},
                        {"title_e", row.titleE},
                        {"score", row.score}});
    return rows;
}

nlohmann::json HouseAdTable::exitIcons(const std::string& base) {
    nlohmann::json rows = nlohmann::json::array();
    for (const ExitIconRow& row : EXIT_ICONS)
        rows.push_back({{"thumbnail", std::string(ICON_PATH) + std::string(row.picture)},
                        {"code", row.code},
                        {"url", pageOf(row.url, base)}});
    return rows;
}

}  // namespace server
