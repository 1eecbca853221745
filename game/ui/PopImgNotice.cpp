/*
 * Shows queued picture notices one after another over a dimmed stage. `initData` fills the queue;
 * `init` takes the front entry, starts its load and shows the popup at once, so the picture joins
 * later through `onLoaded`. A touch on the picture or a press on the close button leads to `hide`,
 * which calls `init` again while notices wait and otherwise frees the display parts and the
 * loader. `init` builds those parts anew when a later burst begins.
 */
#include "ui/PopImgNotice.hpp"

#include "manager/SoundMgr.hpp"
#include "platform/base/Log.hpp"
#include "platform/events/TouchEvent.hpp"
#include "platform/net/HttpRequest.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/settings/Settings.hpp"

namespace {

// Before any picture has come the button waits up and right of the centre.
constexpr double NOTICE_X_BTN_X = 120;
constexpr double NOTICE_X_BTN_Y = -170;

}  // namespace

PopImgNotice::PopImgNotice(Game& game, platform::TexturePtr closeButton, std::string openSound,
                           std::string closeSound)
    : mGame(game),
      mCloseButton(std::move(closeButton)),
      mOpenSound(std::move(openSound)),
      mCloseSound(std::move(closeSound)) {
    buildParts();
    setVisible(false);
}

PopImgNotice::~PopImgNotice() {
    // A load still under way must not reach a popup that is gone.
    mLoader.reset();
}

void PopImgNotice::buildParts() {
    mQd = std::make_shared<platform::Quad>(DIM_SIZE, DIM_SIZE, 0x000000);
    mQd->setPosition(-DIM_SIZE / 2, -DIM_SIZE / 2);
    mQd->setAlpha(DIM_ALPHA);
    addChild(mQd);
    mXBtn = std::make_shared<platform::Button>(mCloseButton);
    mXBtn->setPosition(NOTICE_X_BTN_X, NOTICE_X_BTN_Y);
    addChild(mXBtn);
}

// The test runs byte by byte, so names with bytes above 0x7F pass. "a/b.png" and "a..b.png" are
// both refused: the second holds no separator, but two dots in a row are enough.
bool PopImgNotice::isCacheableName(std::string_view file) {
    if (file.empty() || file.find("..") != std::string_view::npos) return false;
    for (unsigned char c : file)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    return true;
}

std::optional<std::filesystem::path> PopImgNotice::cacheFile(std::string_view file) {
    // A refused name gives no path, which makes `init` download the picture and `onLoaded` skip
    // the saving.
    if (!isCacheableName(file)) return std::nullopt;
    std::filesystem::path path = platform::AppStorage::file(std::string(CACHE_PREFIX) + std::string(file));
    if (path.empty()) return std::nullopt;
    return path;
}

std::string PopImgNotice::downloadUrl(std::string_view file) {
    return platform::Settings::instance().text("server.notice_image_url") + platform::urlEncode(file);
}

void PopImgNotice::initData(const std::string& file, const std::string& link) {
    if (!mQueue) mQueue.emplace();
    mQueue->emplace_back(file, link);
}

void PopImgNotice::init() {
    if (!mQueue || visible() || mQueue->empty()) return;
    if (!mQd) buildParts();
    if (!mLoader) mLoader = std::make_unique<platform::PictureLoader>();
    // `onLoaded` builds the cache path from mFname again, so it must stay the name of the notice
    // being loaded.
    std::tie(mFname, mActStr) = std::move(mQueue->front());
    mQueue->pop_front();

    // Loading again on the same loader abandons the picture of a notice already closed.
    auto done = [this](const platform::PictureLoader::Result& result) { onLoaded(result); };
    const auto cache = cacheFile(mFname);
    // With an error code `exists` reports a failure as false instead of throwing, so an unreadable
    // cache path ends in a download.
    std::error_code ec;
    if (cache && std::filesystem::exists(*cache, ec))
        mLoader->loadFile(*cache, done);
    else
        mLoader->loadUrl(downloadUrl(mFname), done);

    setVisible(true);
    if (!mArmed) {
        mArmed = true;
        mXBtn->addEventListener(platform::Event::TRIGGERED, this, &PopImgNotice::onClose);
    }
    if (!mOpenSound.empty()) SoundMgr::getInstance().playSound(mOpenSound);
}

void PopImgNotice::onLoaded(const platform::PictureLoader::Result& result) {
    // A failed load leaves the dim layer and the close button; the loader serves the next one.
    if (result.ioError || result.picture.empty()) return;
    // Copied first, because the next line destroys the loader that delivered `result`.
    const platform::Picture picture = result.picture;
    mLoader.reset();

    if (const auto cache = cacheFile(mFname)) {
        std::error_code ec;
        if (!std::filesystem::exists(*cache, ec)) {
            const std::string png = picture.encodePng();
            if (png.empty() || !platform::AppStorage::writeAtomically(*cache, png, &ec))
                platform::Log::warn("image notice: cannot cache \"" + cache->filename().string() + "\"");
        }
    }

    if (mImg) {
        mImg->removeEventListener(platform::TouchEvent::TOUCH, this, &PopImgNotice::onImgTouch);
        mImg->removeFromParent(true);
    }
    mImg = std::make_shared<platform::Image>(picture.toTexture());
    mImg->setPosition(-mImg->width() / 2, -mImg->height() / 2);
    // Inserted at the button's index, the picture lies above the dim layer and below the button,
    // which stays touchable.
    addChildAt(mImg, getChildIndex(mXBtn.get()));
    if (visible()) mImg->addEventListener(platform::TouchEvent::TOUCH, this, &PopImgNotice::onImgTouch);
    // The button goes inside the top right corner: a picture 400 by 300 lies at -200, -150, and a
    // button 40 wide then gets x = -200 + 400 - 40 = 160 and y = -150.
    mXBtn->setPosition(mImg->x() + mImg->width() - mXBtn->width(), mImg->y());
}

void PopImgNotice::onImgTouch(platform::Event& event) {
    auto& touch = static_cast<platform::TouchEvent&>(event);
    if (!touch.getTouch(mImg.get(), platform::TouchPhase::BEGAN)) return;
    if (!mActStr.empty()) platform::AppRuntime::instance().navigateToURL(mActStr);
    hide();
}

void PopImgNotice::onClose(platform::Event&) {
    hide();
}

void PopImgNotice::hide() {
    // Hidden first, since `init` returns at once while the popup is visible.
    setVisible(false);
    if (mArmed) {
        mArmed = false;
        mXBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopImgNotice::onClose);
    }
    if (mImg) mImg->removeEventListener(platform::TouchEvent::TOUCH, this, &PopImgNotice::onImgTouch);
    if (!mCloseSound.empty()) SoundMgr::getInstance().playSound(mCloseSound);
    if (mQueue && !mQueue->empty()) {
        init();
        return;
    }
    freeParts();
}

// Called once `hide` has taken the listeners off. Clearing the pointers matters as much as leaving
// the stage: a null mQd is what makes the next `init` build again.
void PopImgNotice::freeParts() {
    // The burst is over: a picture still on its way is dropped with its loader.
    mLoader.reset();
    if (mImg) mImg->removeFromParent(true);
    mImg.reset();
    if (mXBtn) mXBtn->removeFromParent(true);
    mXBtn.reset();
    if (mQd) mQd->removeFromParent(true);
    mQd.reset();
}
