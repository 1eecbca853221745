#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/EmbeddedServer.hpp"
#include "platform/input/InputScript.hpp"

class Main;
class NativeTouchBackend;
namespace platform {
class Backend;
class Framework;
}  // namespace platform

/// The game executable's wiring: settings, the window or headless surface, sound, the
/// embedded server, the entry object and the frame loop, in the order the executable runs
/// them. A headless run is repeatable: unless it runs in real time, a frame does not begin
/// while a request is in flight, the app clock counts frames and the random draws start
/// from fixed seeds, so one command and script give the same frames every time.
class GameApp {
  public:
    /// Frames a script's run goes on after its last command when --frames does not say.
    static constexpr std::int64_t SCRIPT_TAIL_FRAMES = 180;
    /// The seed of headless runs (client and embedded server).
    static constexpr std::uint64_t HEADLESS_SEED = 20240612;
    /// "info", "warn" (the default) or "error": the least a line must be to be printed.
    static constexpr const char* LOG_LEVEL_SETTING = "log.level";

    explicit GameApp(CommandLine commandLine,
                     EmbeddedServer::Folders serverFolders = EmbeddedServer::defaultFolders());
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// The development settings found from the executable, the user's file, the command line.
    static void loadSettings(const CommandLine& commandLine, const char* argv0);

    /// Builds everything up to the started entry object; false with the reason in `error`
    /// when the run cannot start (a bad script, no display, no local server).
    bool open(std::string& error);
    /// Runs frames until the end, writes the final snapshot and takes the game down; the
    /// exit status.
    int run();
    /// One frame as the run does it: in-flight requests first (a repeatable run), the
    /// script's events, the runtime's pump, the frame and its periodic snapshot.
    void step();
    /// Hands events to the next `step` as if the input script held them for its frame, for a
    /// driver that decides each command by what is on screen (it writes the script it played).
    void queueInput(std::vector<platform::InputEvent> events);
    /// True once the game quit, the frame count was reached, or a script's tail ran out.
    bool finished() const;
    /// Why the run ended, when it was the script's tail ("" otherwise).
    const std::string& endNote() const { return mEndNote; }
    /// Takes the game down while its renderer and audio device still exist.
    void close();

    platform::Framework& framework() { return *mFramework; }
    Main& entry() { return *mEntry; }
    /// The embedded server, none when the settings name another.
    EmbeddedServer* server() { return mServer.get(); }
    bool repeatable() const {
        return (mCommandLine.headless && !mCommandLine.realtime) || mCommandLine.driven;
    }

    /// The window or headless surface itself, whose input no frame has taken yet (a driven
    /// run takes it while it holds and hands it to the next frame with `queueInput`).
    platform::Backend& device();

  private:
    void waitForReplies();
    void runRealTime();
    void injectScripted(const platform::InputEvent& e);

    CommandLine mCommandLine;
    EmbeddedServer::Folders mServerFolders;
    std::optional<platform::InputScript> mScript;
    std::vector<platform::InputEvent> mQueued;
    std::unique_ptr<EmbeddedServer> mServer;
    std::unique_ptr<platform::Framework> mFramework;
    std::unique_ptr<Main> mEntry;
    std::string mEndNote;
    /// The last frame to run: --frames, or a script's last command plus its tail; -1 none.
    std::int64_t mLastFrame = -1;
    /// The frames played before the one under way, as a repeatable run's server counts its
    /// time: it moves only while no request is in flight, so every request sees the same count
    /// on every run.
    std::atomic<std::int64_t> mServerFrames{0};

    NativeTouchBackend* mTouchBackend = nullptr;
    std::set<std::int64_t> mSnapshotAt;
};
