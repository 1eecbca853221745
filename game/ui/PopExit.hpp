#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/PictureLoader.hpp"
#include "platform/runtime/NativeBitmap.hpp"
#include "platform/runtime/NativeClip.hpp"
#include "platform/runtime/NativeShape.hpp"
#include "util/SharedSingleton.hpp"

namespace platform {
class Random;
}
class Main;

/// The exit dialog on the runtime's own display layer, above every screen and popup of the
/// game: the back key opens it and closes it again. It shows the medium ad above it, OK (quit)
/// and Cancel, and a row of four icons of our other games picked at random from those the
/// version check named; touching one logs the click on the icon host and opens its link.
/// While it is open the game's display tree takes no touches.
class PopExit : public platform::NativeNode, public SharedSingleton<PopExit> {
  public:
    /// Icons loaded at most, and shown in a row at most.
    static constexpr int MAX_ICONS = 8;
    static constexpr int ROW_ICONS = 4;
    /// Reloads of an icon picture that failed, so far apart.
    static constexpr int MAX_RELOADS = 5;
    static constexpr double RELOAD_SECONDS = 3;
    static constexpr double ICON_SCALE = 0.9;
    /// The click log's path on the icon host.
    static constexpr const char* CLICK_LOG_PATH = "/minigame/house_icon_log.php";
    /// The background's frames of the two layouts, and the buttons' label frames.
    static constexpr int FRAME_PORTRAIT = 5;
    static constexpr int FRAME_LANDSCAPE = 6;
    static constexpr int FRAME_KOREAN = 1;
    static constexpr int FRAME_OTHER = 2;

    /// One icon: its picture on the native layer and where it came from.
    struct IconSlot {
        std::shared_ptr<platform::NativeBitmap> view;
        std::unique_ptr<platform::PictureLoader> loader;
        std::string thumbnail;
        std::string code;
        std::string link;
        int cnt = 0;
        bool loaded = false;
    };

    PopExit();
    ~PopExit() override;

    /// The entry object, which lets the game take touches or not.
    void setMain(Main* main);
    /// The version check's icons, a list of {`thumbnail`, `code`, `url`}; the first eight
    /// are loaded from the icon host. Nothing happens without a list.
    void loadIcon(const nlohmann::json& list);
    /// Opens the popup, or closes it when it is open.
    void init();
    /// Quits the app at once.
    void exitFunc();
    /// Logs the click on the icon in that place of the row and opens its link; the popup
    /// stays open.
    void linkHouseIcon(int index);

    bool isOpen() const { return visible; }

    // ---- what tests read ----
    const std::vector<std::shared_ptr<IconSlot>>& icons() const { return mVIcon; }
    double scale() const { return dScale; }
    const std::shared_ptr<platform::NativeClip>& exitBg() const { return mExitBg; }
    const std::shared_ptr<platform::NativeClip>& exitOk() const { return mExitOk; }
    const std::shared_ptr<platform::NativeClip>& exitCancel() const { return mExitCancel; }
    /// Uses this source for the icon shuffle and the click log's number.
    void setRandom(platform::Random* random) { mRandom = random; }

  private:
    void open();
    void close();
    void loadSlot(const std::shared_ptr<IconSlot>& slot);
    void iconFailed(const std::shared_ptr<IconSlot>& slot);
    void onIconTouch(const platform::NativeNode& target);
    platform::Random& random();

    Main* mMain = nullptr;
    std::shared_ptr<platform::NativeShape> mDim;
    std::shared_ptr<platform::NativeClip> mExitBg;
    std::shared_ptr<platform::NativeClip> mExitOk;
    std::shared_ptr<platform::NativeClip> mExitCancel;
    std::vector<std::shared_ptr<IconSlot>> mVIcon;
    double dScale = 1;
    int mOkListener = 0;
    int mCancelListener = 0;
    platform::Random* mRandom = nullptr;
};
