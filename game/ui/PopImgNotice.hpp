#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/net/PictureLoader.hpp"
#include "platform/textures/Texture.hpp"

class Game;

/// The image notice popup: built once by the root with its close-button picture and its
/// opening and closing sounds (empty for none), hidden. `initData` queues a notice (picture
/// file name, link); `init` shows the next queued one unless one is on screen: a dimmed stage,
/// the picture in the middle (from the device's cache, else downloaded and then cached) and the
/// close button on its corner. A touch on the picture opens the link. Each close shows the next
/// notice; the last close frees the picture, the button and the dim layer. A picture that
/// arrives after its notice was closed is dropped.
class PopImgNotice : public platform::Sprite {
  public:
    static constexpr const char* CACHE_PREFIX = "com.ixa.notice.";
    static constexpr double DIM_SIZE = 1600;
    static constexpr double DIM_ALPHA = 0.7;

    PopImgNotice(Game& game, platform::TexturePtr closeButton, std::string openSound, std::string closeSound);
    ~PopImgNotice() override;

    void initData(const std::string& file, const std::string& link);
    void init();
    void hide();

    /// A server's file name may name a cache file only when it is one plain path component:
    /// not empty, no slash or backslash, no "..", no NUL or other control character.
    static bool isCacheableName(std::string_view file);
    /// The cache file of a file name in the app storage folder; none when the name may not be cached.
    static std::optional<std::filesystem::path> cacheFile(std::string_view file);
    /// The download address of a file name: the notice path with the name percent-encoded.
    static std::string downloadUrl(std::string_view file);

    /// The notice on show: (file name, link).
    std::pair<std::string, std::string> current() const { return {mFname, mActStr}; }
    std::size_t pending() const { return mQueue ? mQueue->size() : 0; }
    const std::string& closeSound() const { return mCloseSound; }
    const platform::ImagePtr& img() const { return mImg; }
    const std::shared_ptr<platform::Button>& xBtn() const { return mXBtn; }
    const platform::QuadPtr& qd() const { return mQd; }
    bool loading() const { return mLoader && mLoader->loading(); }

  private:
    void buildParts();
    void onLoaded(const platform::PictureLoader::Result& result);
    void onClose(platform::Event& event);
    void onImgTouch(platform::Event& event);
    void freeParts();

    [[maybe_unused]] Game& mGame;
    platform::TexturePtr mCloseButton;
    std::string mOpenSound;
    std::string mCloseSound;
    /// Made by the first `initData`: until then `init` has nothing to show.
    std::optional<std::deque<std::pair<std::string, std::string>>> mQueue;
    std::string mFname;
    std::string mActStr;
    platform::QuadPtr mQd;
    std::shared_ptr<platform::Button> mXBtn;
    platform::ImagePtr mImg;
    std::unique_ptr<platform::PictureLoader> mLoader;
    bool mArmed = false;
};
