#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/core/InputEvent.hpp"

class GameApp;

/// A run whose frames another program drives, a line at a time, so that it can act on the
/// window between two frames and know which frame its input lands in. The game starts held
/// at frame 0 and says "held N" each time it holds. Commands:
///   run N   play frames at 60 a second up to frame N, then hold again
///   quit    end the run (so does the end of the input)
/// While it holds, every input the window reports is printed ("input down 400 240", "input
/// key-down 27", "input text R" ...) and handed to the next frame, as a script's events are.
class DrivenRun {
  public:
    /// Commands come from `commands` (a file descriptor), answers go to `answers`.
    explicit DrivenRun(GameApp& app, int commands = 0, std::FILE* answers = stdout);

    /// Holds and runs as told until quit, the end of the commands, or the game's own end.
    void run();

    /// How a held input is printed, after "input ".
    static std::string describe(const platform::InputEvent& event);

  private:
    /// Holds at the current frame; the frame to run to, or none to end the run.
    std::optional<std::int64_t> hold();
    /// The next command line, waiting at most `timeoutMs`; "" when none came (or a blank
    /// one), none at the end.
    std::optional<std::string> nextLine(int timeoutMs);
    void say(const std::string& line);

    GameApp& mApp;
    int mCommands;
    std::FILE* mAnswers;
    std::string mBuffer;
    bool mEnded = false;
};
