/*
 * Turns a script's events into real pointer and key actions on the window and checks that the game
 * reports them back. `play` picks the frames to hold at; at each one `runTo` brings the game
 * there, a shot is taken if asked for, `send` acts out the next frame's events while noting the
 * expected reports, and `await` reads until they have come. The game's output is one stream shared
 * by `runTo` and `await`, so their order must stay as it is.
 */
#include "window/ScriptedWindow.hpp"

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>

#include "platform/events/KeyboardEvent.hpp"

namespace windowtest {

namespace {
// A frame waits at most for a reply's time-out; a held game reports its input at once.
constexpr double ANSWER_SECONDS = 40;
constexpr double INPUT_SECONDS = 10;

// The X key of a script's key code: the text fields' Backspace and Enter, the back key, or a
// printable character.
unsigned long keysymOfCode(int code) {
    // Returns 0 for a code without a key, which `send` turns into a failure. Codes 33 to 126 pass
    // unchanged, since X keysyms equal ASCII there; 65 is the key A.
    switch (code) {
        case 8:
            return XK_BackSpace;
        case 13:
            return XK_Return;
        case 27:
        case platform::KeyboardEvent::BACK:
            return XK_Escape;
        default:
            return code > 32 && code < 127 ? static_cast<unsigned long>(code) : 0;
    }
}
}  // namespace

ScriptedWindow::ScriptedWindow(GameProcess& game, WindowDriver& window, double stageWidth, double stageHeight)
    : mGame(game), mWindow(window) {
    // The smaller ratio makes the whole stage fit, and the spare room is split evenly. An 800 x
    // 480 stage in a 1000 x 480 window gets scale 1, left 100 and top 0, so stage point (400, 240)
    // is window pixel (500, 240).
    mScale = std::min(window.width() / stageWidth, window.height() / stageHeight);
    mLeft = std::floor((window.width() - stageWidth * mScale) / 2);
    mTop = std::floor((window.height() - stageHeight * mScale) / 2);
}

bool ScriptedWindow::play(const platform::InputScript& script, const std::set<std::int64_t>& shots,
                          std::string& why) {
    // The set is sorted, so its last entry is the latest shot.
    const std::int64_t last = shots.empty() ? script.lastFrame() : *shots.rbegin();
    // The frames to hold at: before each frame with events, and at each shot.
    std::set<std::int64_t> holds(shots.begin(), shots.end());
    // Events of frame f are sent while the game holds at f - 1, so events of frame 1 need a hold
    // at 0. The set merges a hold that is also a shot.
    for (std::int64_t f = 1; f <= std::min(last, script.lastFrame()); ++f)
        if (!script.eventsAt(f).empty()) holds.insert(f - 1);
    for (std::int64_t hold : holds) {
        if (hold > last) break;
        if (!runTo(hold, why)) return false;
        // The picture is taken before the next frame's input is sent, so it shows the held frame
        // untouched by it.
        if (shots.count(hold)) {
            mPictures[hold] = mWindow.capture();
            if (mPictures[hold].pixels.empty()) {
                why = "cannot read the window at frame " + std::to_string(hold);
                return false;
            }
        }
        Expected expected;
        bool quit = false;
        for (const auto& e : script.eventsAt(hold + 1)) {
            // A quit is not passed to the window. The frame's other events are still sent and
            // awaited, then the play ends as a success.
            if (e.kind == platform::InputEvent::Kind::Quit) {
                quit = true;
                continue;
            }
            if (!send(e, expected, why)) return false;
        }
        mWindow.sync();
        if (!await(expected, why)) return false;
        if (quit) break;
    }
    return true;
}

bool ScriptedWindow::runTo(std::int64_t frame, std::string& why) {
    // Holding at frame 0 sends no command, as `mFrame` starts there; the game has to print "held
    // 0" unasked. Later holds rise strictly, so each sends a run.
    if (frame > mFrame) mGame.send("run " + std::to_string(frame));
    const std::string held = "held " + std::to_string(frame);
    for (;;) {
        auto line = mGame.readLine(ANSWER_SECONDS);
        if (!line) {
            why = "the game did not hold at frame " + std::to_string(frame) + lastWords();
            return false;
        }
        // The whole line is compared, so "held 10" does not pass for "held 1". Unrelated lines are
        // skipped, and the time-out starts afresh with each line.
        if (*line == held) break;
        if (line->rfind("ended", 0) == 0 || line->rfind("refused", 0) == 0) {
            why = "the game " + *line + " before frame " + std::to_string(frame) + lastWords();
            return false;
        }
    }
    mFrame = frame;
    return true;
}

bool ScriptedWindow::send(const platform::InputEvent& e, Expected& expected, std::string& why) {
    using Kind = platform::InputEvent::Kind;
    auto at = [&](const char* what, int x, int y) {
        expected.pointer.push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y));
    };
    switch (e.kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp: {
            const int x = int(std::lround(mLeft + e.x * mScale)), y = int(std::lround(mTop + e.y * mScale));
            // The window hears a move only while the button is held; a move with it up just
            // places the pointer.
            if (x != mX || y != mY) {
                // The pointer moves before the button changes. A release at a new place with the
                // button held thus expects "move" and then "up", while a press at a new place
                // expects just "down". An unchanged position sends nothing and expects nothing.
                mWindow.moveTo(x, y);
                if (mButtonDown) at("move", x, y);
                mX = x;
                mY = y;
            }
            // A second down while the button is held, or an up without one, presses nothing and
            // adds no expected report beyond a move.
            if (e.kind == Kind::PointerDown && !mButtonDown) {
                mWindow.press();
                mButtonDown = true;
                at("down", x, y);
            } else if (e.kind == Kind::PointerUp && mButtonDown) {
                mWindow.release();
                mButtonDown = false;
                at("up", x, y);
            }
            return true;
        }
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const unsigned long sym = keysymOfCode(e.keyCode);
            if (!sym) {
                why = "no key on the test keyboard for the code " + std::to_string(e.keyCode);
                return false;
            }
            mWindow.key(sym, e.kind == Kind::KeyDown);
            ++(e.kind == Kind::KeyDown ? expected.keyDowns : expected.keyUps);
            return true;
        }
        case Kind::TextInput:
            // Text is typed one byte at a time, so a character outside ASCII fails here, after the
            // ones before it were already typed.
            for (char c : e.text) {
                bool shift = false;
                const unsigned long sym = mWindow.keysymOf(c, shift);
                if (!sym) {
                    why = "the test keyboard types ASCII only, not \"" + e.text + "\"";
                    return false;
                }
                typeKey(sym, shift, expected);
            }
            expected.text += e.text;
            return true;
        default:
            why = "a script event the window cannot be given";
            return false;
    }
}

void ScriptedWindow::typeKey(unsigned long keysym, bool shift, Expected& expected) {
    // Shift is a key of its own in the reports: a shifted letter counts two downs and two ups but
    // adds one character of text.
    const int keys = shift ? 2 : 1;
    if (shift) mWindow.key(XK_Shift_L, true);
    mWindow.key(keysym, true);
    mWindow.key(keysym, false);
    if (shift) mWindow.key(XK_Shift_L, false);
    expected.keyDowns += keys;
    expected.keyUps += keys;
}

// Reads reports until there are at least as many as expected, then compares. With nothing expected
// it returns at once without reading a line. Keys are checked by count alone, pointer reports by
// content and order.
bool ScriptedWindow::await(const Expected& expected, std::string& why) {
    std::vector<std::string> pointer;
    int keyDowns = 0, keyUps = 0;
    std::string text;
    auto complete = [&] {
        return pointer.size() >= expected.pointer.size() && keyDowns >= expected.keyDowns &&
               keyUps >= expected.keyUps && text.size() >= expected.text.size();
    };
    while (!complete()) {
        auto line = mGame.readLine(INPUT_SECONDS);
        if (!line) {
            why = "the window did not report the input for frame " + std::to_string(mFrame + 1) + lastWords();
            return false;
        }
        if (line->rfind("input ", 0) != 0) continue;
        // Cuts off "input ", six characters: "input text ab" becomes "text ab" and adds "ab".
        // Pieces are joined, so text may be reported in one line or several.
        const std::string what = line->substr(6);
        if (what.rfind("down ", 0) == 0 || what.rfind("move ", 0) == 0 || what.rfind("up ", 0) == 0)
            pointer.push_back(what);
        else if (what.rfind("key-down ", 0) == 0)
            ++keyDowns;
        else if (what.rfind("key-up ", 0) == 0)
            ++keyUps;
        else if (what.rfind("text ", 0) == 0)
            text += what.substr(5);
    }
    if (pointer != expected.pointer || text != expected.text) {
        why =
            "the window reported other input than sent for frame " + std::to_string(mFrame + 1) + lastWords();
        return false;
    }
    return true;
}

std::string ScriptedWindow::lastWords() const {
    const auto& lines = mGame.transcript();
    std::string words = "; the game's last lines:";
    // Starts twelve lines from the end: with 30 lines at index 18. The size test comes first
    // because the unsigned subtraction would wrap round for a shorter list.
    for (std::size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i)
        words += "\n  " + lines[i];
    return words;
}

}  // namespace windowtest
