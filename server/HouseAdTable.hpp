#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace server {

/// Our cross-promotion data, handed out by the version check: the house-ad banners and the
/// exit popup's icons. Their pictures are served from the "housead" and "icon" folders; pages
/// on this server are written from its own address (`base`, "http://host:port").
class HouseAdTable {
  public:
    /// The icons' pictures lie under this path of the icon host.
    static constexpr const char* ICON_PATH = "/minigame/icon/";

    /// {`code`, `url`, `img`, `title`, `title_e`, `score`} rows, the game's own row included
    /// (the client drops it).
    static nlohmann::json houseAds(const std::string& base);
    /// {`thumbnail`, `code`, `url`} rows; `thumbnail` is a path on the icon host.
    static nlohmann::json exitIcons(const std::string& base);
};

}  // namespace server
