/*
 * Turns the server's list into weighted rows, draws one and shows its picture for a set time.
 * Control runs from `init` through `show` into a picture load, whose callback `onPicture` builds
 * the banner and starts the timer that ends in `hide`. `mIdx` ties the steps together: `show` sets
 * it, and the touch handler reads it to find the link to open. Loaded pictures are written to the
 * cache folder, which `show` checks before it goes to the server.
 */
#include "manager/HouseAdMgr.hpp"

#include <system_error>

#include "Main.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/base/Log.hpp"
#include "platform/events/TouchEvent.hpp"
#include "platform/json/Lenient.hpp"
#include "platform/random/Random.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "util/IxaUtil.hpp"
#include "util/Lang.hpp"

namespace lenient = platform::lenient;

HouseAdMgr::HouseAdMgr() {
    // Nothing shows until a picture is in.
    setVisible(false);
}

HouseAdMgr::~HouseAdMgr() {
    // The pending delayed call captures this object, so it has to go before the members do.
    platform::Tween::killOwnedBy(this);
    if (mBanner) mBanner->removeEventListener(platform::TouchEvent::TOUCH, this, &HouseAdMgr::onBannerTouch);
}

platform::Random& HouseAdMgr::random() {
    return mRandom ? *mRandom : platform::Random::cosmetic();
}

std::filesystem::path HouseAdMgr::cachePath(const std::string& img) {
    // The name comes from the server: only a plain relative file name may become a path here.
    if (img.empty() || img.front() == '/' || img.front() == '\\' || img.back() == '/' || img.back() == '\\')
        return {};
    // Walks the name part by part: "a/../b" gives "a", then "..", and is refused, while "a..b"
    // passes because a part is compared whole. A colon is refused in every part, since it could
    // name a drive.
    std::size_t start = 0;
    while (start <= img.size()) {
        const std::size_t end = img.find_first_of("/\\", start);
        const std::string part =
            img.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == ".." || part.find(':') != std::string::npos) return {};
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return platform::AppStorage::file(std::string(CACHE_FOLDER) + img);
}

void HouseAdMgr::init(const nlohmann::json& list, const std::string& path, int time, double /*alertProb*/) {
    data_list.clear();
    double total = 0;
    if (list.is_array()) {
        for (const auto& entry : list) {
            if (!entry.is_object()) continue;
            const std::string code = lenient::textAt(entry, "code");
            if (code == Main::GAME_ID) continue;
            const double score = lenient::numberAt(entry, "score");
            // Only rows that are kept count towards the total, so the weights add up to 1 over the
            // list: scores 3 and 1 become 0.75 and 0.25.
            total += score;
            data_list.push_back({code, lenient::textAt(entry, "url"), lenient::textAt(entry, "img"),
                                 lenient::textAt(entry, Lang::isKorean() ? "title" : "title_e"), score});
        }
    }
    // All scores 0 leave every weight 0; the pick then falls back to the first row.
    if (total != 0)
        for (Row& row : data_list) row.weight /= total;
    // These must be set before `show`, which builds the picture address from `mPath`; `mTime` is
    // read once the picture is in.
    mTime = time;
    mPath = path;
    mIdx = 0;
    IxaUtil::shuffle(data_list, random());
    IxaUtil::shuffle(data_list, random());
    show();
}

void HouseAdMgr::show() {
    if (data_list.empty()) return;
    // Adds up the weights until the sum reaches the draw. With weights 0.75 and 0.25, a draw of
    // 0.8 passes over row 0 (0.75) and stops at row 1 (1.0). If rounding leaves the full sum just
    // below the draw, `mIdx` stays 0.
    const double r = random().next();
    double sum = 0;
    mIdx = 0;
    for (std::size_t i = 0; i < data_list.size(); ++i) {
        sum += data_list[i].weight;
        if (sum >= r) {
            mIdx = static_cast<int>(i);
            break;
        }
    }
    const Row& row = data_list[static_cast<std::size_t>(mIdx)];
    const std::filesystem::path cache = cachePath(row.img);
    if (cache.empty() && !row.img.empty())
        platform::Log::warn("a house-ad picture name that leaves the cache folder is not cached: " + row.img);
    // With an error code the check does not throw; a file system error counts as not cached, and
    // the picture is loaded from its address.
    std::error_code ec;
    const bool cached = !cache.empty() && std::filesystem::is_regular_file(cache, ec);
    if (!mLoader) mLoader = std::make_unique<platform::PictureLoader>();
    auto done = [this, cache = cached ? std::filesystem::path() : cache](
                    const platform::PictureLoader::Result& loaded) { onPicture(loaded, cache); };
    if (cached)
        mLoader->loadFile(cache, done);
    else
        mLoader->loadUrl(mPath + row.img, done);
    setVisible(true);
}

void HouseAdMgr::onPicture(const platform::PictureLoader::Result& result,
                           const std::filesystem::path& cache) {
    // A picture that fails shows nothing, is not asked for again, and starts no timer.
    if (result.ioError || result.picture.empty()) {
        platform::Log::info("the house-ad picture did not load: " + result.errorText);
        return;
    }
    platform::TexturePtr texture = result.picture.toTexture();
    if (!mBanner) {
        mBanner = std::make_shared<platform::Image>(texture);
        addChild(mBanner);
    } else {
        // The image object is reused, so its old texture is released here before the new one
        // replaces it. The new picture may have other dimensions, hence the size adjustment.
        if (mBanner->texture()) mBanner->texture()->dispose();
        mBanner->setTexture(texture);
        mBanner->readjustSize();
    }
    mBanner->setPosition(0, 0);
    // Removing first keeps a reused image from holding an earlier registration beside the new one.
    mBanner->removeEventListener(platform::TouchEvent::TOUCH, this, &HouseAdMgr::onBannerTouch);
    mBanner->addEventListener(platform::TouchEvent::TOUCH, this, &HouseAdMgr::onBannerTouch);
    startTimer();
    // `cache` is empty when the picture came from the cache or may not be kept.
    if (!cache.empty() && !result.picture.savePng(cache))
        platform::Log::info("the house-ad picture could not be cached: " + cache.string());
}

void HouseAdMgr::onBannerTouch(platform::Event& event) {
    auto& touch = static_cast<platform::TouchEvent&>(event);
    if (!mBanner || !touch.getTouch(mBanner.get(), platform::TouchPhase::BEGAN)) return;
    // `init` empties the list and resets `mIdx` to 0, so with no new rows a banner still on screen
    // would point past the end.
    if (mIdx < 0 || static_cast<std::size_t>(mIdx) >= data_list.size()) return;
    const std::string& url = data_list[static_cast<std::size_t>(mIdx)].url;
    // A store link goes as it is; a web page learns the player's language. The runtime opens
    // only web and store links and refuses (and logs) any other scheme the server sent.
    const std::string link = url.find("market") != std::string::npos ? url : url + "?LANG=" + Lang::code();
    platform::AppRuntime::instance().navigateToURL(link);
}

// Stopping first leaves one pending `hide`, so a newly loaded picture gets its full time.
void HouseAdMgr::startTimer() {
    stopTimer();
    mTimerRunning = true;
    platform::Tween::delayedCall(
        static_cast<double>(mTime), [this] { hide(); }, this);
}

// Ends whatever tween has this object as its owner, not just the hide timer; another animation
// added under the same owner would stop here too.
void HouseAdMgr::stopTimer() {
    platform::Tween::killOwnedBy(this);
    mTimerRunning = false;
}

void HouseAdMgr::hide() {
    setVisible(false);
    stopTimer();
    freeBanner();
}

// The image leaves the display list before its texture is disposed, so it is not drawn with a
// released texture. The loader goes as well, and `show` makes a new one when needed.
void HouseAdMgr::freeBanner() {
    if (!mBanner) return;
    mBanner->removeEventListener(platform::TouchEvent::TOUCH, this, &HouseAdMgr::onBannerTouch);
    removeChild(mBanner.get());
    if (mBanner->texture()) mBanner->texture()->dispose();
    mBanner.reset();
    mLoader.reset();
}
