#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/input/InputScript.hpp"
#include "window/GameProcess.hpp"
#include "window/WindowDriver.hpp"

namespace windowtest {

/// Plays an input script on a driven game's window with real input: before each frame that
/// has events the game holds, the pointer and the keyboard do what the script says there,
/// and the game goes on only once its window reported all of it, so that every event lands in
/// the frame the script gives it. At the frames asked for, the window's pixels are taken.
class ScriptedWindow {
  public:
    /// Stage units to window pixels: the stage is letterboxed into the window, as drawn.
    ScriptedWindow(GameProcess& game, WindowDriver& window, double stageWidth, double stageHeight);

    /// Runs the script and takes the shots; false with the reason (and the game's last words)
    /// when the game stops answering or its window misses an event. Ends at the last shot.
    bool play(const platform::InputScript& script, const std::set<std::int64_t>& shots, std::string& why);
    const std::map<std::int64_t, Picture>& pictures() const { return mPictures; }

  private:
    /// What the window must report before the game may go on.
    struct Expected {
        std::vector<std::string> pointer;  // "down 400 240" ... in order
        int keyDowns = 0;
        int keyUps = 0;
        std::string text;
    };

    bool runTo(std::int64_t frame, std::string& why);
    bool send(const platform::InputEvent& event, Expected& expected, std::string& why);
    void typeKey(unsigned long keysym, bool shift, Expected& expected);
    bool await(const Expected& expected, std::string& why);
    std::string lastWords() const;

    GameProcess& mGame;
    WindowDriver& mWindow;
    double mScale = 1;
    double mLeft = 0;
    double mTop = 0;
    std::int64_t mFrame = 0;
    bool mButtonDown = false;
    int mX = -1;
    int mY = -1;
    std::map<std::int64_t, Picture> mPictures;
};

}  // namespace windowtest
