#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/net/PictureLoader.hpp"
#include "util/SharedSingleton.hpp"

namespace platform {
class Event;
class Random;
}  // namespace platform

/// One cross-promotion banner for another of our games, over the title screen. The version
/// check hands over the server's candidates; the game's own row is dropped, one row is picked
/// at random by the server's scores, and its picture shows at the top-left corner for a set
/// time after it has loaded. Touching the banner opens the promoted game's page. Pictures are
/// kept as PNG in the app storage, so a banner shown once loads from the device next time.
///
/// The root holds it as its topmost child; one banner a run (`show` runs only from `init`).
class HouseAdMgr : public platform::Sprite, public SharedSingleton<HouseAdMgr> {
  public:
    /// The cache folder inside the app storage.
    static constexpr const char* CACHE_FOLDER = "com.kuv.housead/.img/";
    static constexpr int DEFAULT_TIME = 10;

    /// One candidate: the promoted game, the page a touch opens, the picture's file name, the
    /// title in the player's language (kept, not shown) and the share of the scores.
    struct Row {
        std::string code;
        std::string url;
        std::string img;
        std::string title;
        double weight = 0;
    };

    HouseAdMgr();
    ~HouseAdMgr() override;

    /// The server's rows (a list of {`code`, `url`, `img`, `title`, `title_e`, `score`}), the
    /// folder address of their pictures and the seconds a banner stays up; the fourth value
    /// is taken and not used. Builds the list and shows a banner.
    void init(const nlohmann::json& list, const std::string& path, int time = DEFAULT_TIME,
              double alertProb = 0);
    /// Picks a row by the weights and starts loading its picture; nothing without rows.
    void show();
    /// Takes the banner down and frees it; the timer stops.
    void hide();

    /// The cache file of a picture name, or an empty path for a name that would leave the
    /// cache folder (absolute, or with a ".." part) or is no file name at all.
    static std::filesystem::path cachePath(const std::string& img);

    // ---- what tests read ----
    const std::vector<Row>& dataList() const { return data_list; }
    int shownIndex() const { return mIdx; }
    /// The banner image once its picture is in, or none.
    const platform::ImagePtr& banner() const { return mBanner; }
    bool hideTimerRunning() const { return mTimerRunning; }
    /// Uses this source for the shuffles and the pick (the cosmetic stream by default).
    void setRandom(platform::Random* random) { mRandom = random; }

  private:
    void onPicture(const platform::PictureLoader::Result& result, const std::filesystem::path& cache);
    void onBannerTouch(platform::Event& event);
    void startTimer();
    void stopTimer();
    void freeBanner();
    platform::Random& random();

    std::vector<Row> data_list;
    int mIdx = 0;
    std::string mPath;
    int mTime = DEFAULT_TIME;

    std::unique_ptr<platform::PictureLoader> mLoader;
    platform::ImagePtr mBanner;
    bool mTimerRunning = false;
    platform::Random* mRandom = nullptr;
};
