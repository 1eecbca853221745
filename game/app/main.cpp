// The game executable: a window, or headless for scripted runs and snapshots.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AssetEmbeds_1x.hpp"
#include "Assets.hpp"
#include "Main.hpp"
#include "app/CommandLine.hpp"
#include "app/DeviceIdExtension.hpp"
#include "app/NativeTouchBackend.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/backend/sdl/SdlWindowBackend.hpp"
#include "platform/base/Log.hpp"
#include "platform/core/Framework.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/random/Random.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/settings/Settings.hpp"
#include "platform/sound/MixerSoundBackend.hpp"
#include "platform/sound/RecordingSoundBackend.hpp"
#include "platform/sound/Sound.hpp"
#include "ui/PopExit.hpp"
#include "ui/PopMsg.hpp"

namespace fs = std::filesystem;

namespace {

// The development settings of the source tree, or a copy shipped beside the executable.
fs::path developmentSettings(const char* argv0) {
    std::vector<fs::path> candidates = {fs::path(DINO_SOURCE_DIR) / "settings" / "development.json"};
    std::error_code ec;
    // The error code keeps canonical() from throwing when argv[0] does not resolve, as with a bare
    // name found through PATH; then only the source tree is tried.
    fs::path exe = fs::canonical(fs::path(argv0), ec);
    if (!ec) {
        candidates.push_back(exe.parent_path() / "settings" / "development.json");
        candidates.push_back(exe.parent_path().parent_path() / "settings" / "development.json");
    }
    for (const auto& candidate : candidates)
        if (fs::exists(candidate, ec)) return candidate;
    // With no file found, the first candidate is still returned, so the caller's warning has a
    // path to name.
    return candidates.front();
}

void loadSettings(const CommandLine& cl, const char* argv0) {
    auto& settings = platform::Settings::instance();
    fs::path defaults = developmentSettings(argv0);
    if (!settings.loadDefaults(defaults))
        platform::Log::warn("no development settings at " + defaults.string());
    settings.loadUser(platform::Settings::defaultUserFile());
    settings.applyOverrides(cl.settings);
    // Applied after the general overrides, so a locale from its own option is the last one set; an
    // empty one leaves the setting alone.
    if (!cl.locale.empty()) settings.set("device.locale", cl.locale);
}

// Scripted touches come in stage units; the native layer wants output pixels.
platform::Point stageToPixels(platform::Framework& framework, double x, double y) {
    auto& backend = framework.backend();
    auto& stage = framework.stage();
    // The smaller ratio fits the whole stage into the output, and the rest becomes equal borders.
    // For a 400 x 400 stage on a 1000 x 800 output, s is min(2.5, 2) = 2, ox is 100 and oy is 0,
    // so stage point (10, 20) lands on pixel (120, 40).
    double s = std::min(double(backend.outputWidth()) / stage.stageWidth(),
                        double(backend.outputHeight()) / stage.stageHeight());
    double ox = std::floor((backend.outputWidth() - stage.stageWidth() * s) / 2);
    double oy = std::floor((backend.outputHeight() - stage.stageHeight() * s) / 2);
    return {ox + x * s, oy + y * s};
}

int run(const CommandLine& cl) {
    // Loaded before any window or device exists, so a script that cannot be read ends the run with
    // status 2 and nothing to take down.
    std::optional<platform::InputScript> script;
    if (!cl.inputScript.empty()) {
        std::string error;
        script = platform::InputScript::load(cl.inputScript, &error);
        if (!script) {
            std::fprintf(stderr, "dinobots: %s\n", error.c_str());
            return 2;
        }
    }
    platform::Random::seedFromEntropy();

    fs::path assets = AssetEmbeds_1x::folderFromSettings(fs::path(DINO_BUILD_DIR) / "assets" / "generated");
    if (!AssetEmbeds_1x::load(assets))
        platform::Log::warn("no asset index in " + assets.string() + "; pictures show as placeholders");

    std::unique_ptr<platform::Backend> device;
    if (cl.headless)
        device = std::make_unique<platform::HeadlessBackend>(cl.windowWidth, cl.windowHeight);
    else
        device = std::make_unique<platform::SdlWindowBackend>("Dinobots", cl.windowWidth, cl.windowHeight);
    auto backend = std::make_unique<NativeTouchBackend>(std::move(device));
    // The output size has to be read here: the next line moves the backend into the framework and
    // leaves this pointer empty.
    const auto stage = Main::chooseStage(backend->outputWidth(), backend->outputHeight());
    auto framework = std::make_unique<platform::Framework>(std::move(backend), stage.width, stage.height);
    platform::AppRuntime& runtime = platform::AppRuntime::instance();
    runtime.attach(*framework);

    if (!cl.headless) {
        auto mixer = std::make_unique<platform::MixerSoundBackend>(
            [](const std::string& id) { return AssetEmbeds_1x::soundFile(id); });
        // A mixer that did not open is dropped at the end of this block and the current sound
        // backend stays in place.
        if (mixer->isOpen())
            platform::Sound::setBackend(std::move(mixer));
        else
            platform::Log::warn("no audio device; the game plays silently");
    }
    DeviceIdExtension::install();

    auto entry = std::make_unique<Main>(*framework);
    entry->start();

    if (!cl.snapshotDir.empty()) fs::create_directories(cl.snapshotDir);
    // Either the framework or the runtime can end the run, so both loops below test the two
    // together.
    auto quitting = [&] { return framework->quitRequested() || runtime.quitRequested(); };
    auto step = [&] {
        // Scripts number frames by the count they will have once finished: at count 0 the first
        // step fetches the events of frame 1. They are injected before the pump and the advance,
        // so that same frame sees them.
        std::int64_t next = framework->frameCount() + 1;
        if (script) {
            for (const auto& e : script->eventsAt(next)) {
                framework->inject(e);
                if (e.kind == platform::InputEvent::Kind::PointerUp) {
                    // The framework gets each event as scripted, but the native layer is told only
                    // of releases, and in pixels. Events not in stage units are passed on
                    // unchanged.
                    auto p = e.inStageUnits ? stageToPixels(*framework, e.x, e.y) : platform::Point{e.x, e.y};
                    platform::NativeLayer::instance().pointerUp(p.x, p.y);
                }
            }
        }
        runtime.pump();
        framework->advanceFrame();
        // The test for a positive interval comes first because a remainder by zero is undefined.
        if (cl.snapshotEvery > 0 && framework->frameCount() % cl.snapshotEvery == 0) {
            char name[64];
            // Six padded digits keep the files in frame order when sorted by name, such as
            // frame-000030.png for frame 30.
            std::snprintf(name, sizeof name, "frame-%06lld.png",
                          static_cast<long long>(framework->frameCount()));
            framework->snapshot(fs::path(cl.snapshotDir) / name);
        }
    };
    // A run with a frame limit is not paced, even in a window: it steps as fast as it can. A
    // negative limit means none, so a headless run then goes on until something asks to quit.
    if (cl.headless || cl.frames >= 0) {
        while (!quitting() && (cl.frames < 0 || framework->frameCount() < cl.frames)) step();
    } else {
        // Real time at 60 frames a second; after a stall a few frames catch up, then it goes on from now.
        using clock = std::chrono::steady_clock;
        // A sixtieth of a second is no whole number of clock ticks, so the cast cuts it down:
        // 16,666,666 ns on a nanosecond clock.
        const auto frameTime =
            std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / 60));
        auto due = clock::now();
        while (!quitting()) {
            int steps = 0;
            // Starting 40 ms late with quick steps, this runs three frames, due at 0, 16.7 and
            // 33.3 ms, and leaves the next one for the sleep below.
            while (clock::now() >= due && steps < 5 && !quitting()) {
                step();
                due += frameTime;
                ++steps;
            }
            // Five steps in a row count as a stall: the remaining backlog is dropped, otherwise a
            // long pause would be followed by a burst of fast frames.
            if (steps == 5) due = clock::now() + frameTime;
            std::this_thread::sleep_until(due);
        }
    }
    int status = 0;
    // Taken while the framework still exists; a failed write sets the exit status but does not
    // skip the teardown.
    if (!cl.snapshot.empty() && !framework->snapshot(cl.snapshot)) {
        std::fprintf(stderr, "dinobots: cannot write %s\n", cl.snapshot.c_str());
        status = 1;
    }

    // Take the game down while its renderer and audio device still exist.
    entry.reset();
    PopMsg::resetInstance();
    PopExit::resetInstance();
    platform::NativeLayer::resetForTests();
    // The runtime was attached to this framework by reference, so it lets go before the framework
    // is destroyed.
    runtime.detach();
    framework.reset();
    Assets::reset();
    platform::Sound::setBackend(std::make_unique<platform::RecordingSoundBackend>());
    return status;
}

}  // namespace

// The exit status is 0 for a normal run or help, 1 for an exception or a final snapshot that could
// not be written, and 2 for bad arguments or an unreadable script.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "dinobots: %s\n%s", error.c_str(), CommandLine::usage().c_str());
        return 2;
    }
    if (cl->help) {
        std::printf("%s", CommandLine::usage().c_str());
        return 0;
    }
    // With no frame limit and no script, a headless run has no planned end, so it is refused
    // before any set-up.
    if (cl->headless && cl->frames < 0 && cl->inputScript.empty()) {
        std::fprintf(stderr, "dinobots: --headless runs need --frames N or an --input script that quits\n");
        return 2;
    }
    try {
        // Settings come first because run() looks up the asset folder in them.
        loadSettings(*cl, argv[0]);
        return run(*cl);
    } catch (const std::exception& e) {
        // Only set-up failures (no window, no renderer) end up here.
        std::fprintf(stderr, "dinobots: %s\n", e.what());
        return 1;
    }
}
