/*
 * Puts the game together, runs its frames and takes it apart again. Settings are loaded first,
 * then open builds the server, the drawing surface, sound, extensions and entry object in an order
 * where each finds what it needs, and run picks one of three loops that all go through step. A
 * repeatable run swaps entropy and wall time for fixed seeds and a frame count, and waits for
 * network replies between frames. Several parts live in process-wide singletons, so close has to
 * unhook them before the objects they point to are gone.
 */
#include "app/GameApp.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "AssetEmbeds_1x.hpp"
#include "Assets.hpp"
#include "Main.hpp"
#include "app/DeviceIdExtension.hpp"
#include "app/DrivenRun.hpp"
#include "app/NativeTouchBackend.hpp"
#include "app/SimAdExtension.hpp"
#include "app/SimContactExtension.hpp"
#include "app/SimOfferwallExtension.hpp"
#include "app/SimulatedBillingExtension.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/backend/sdl/SdlWindowBackend.hpp"
#include "platform/base/Log.hpp"
#include "platform/core/Framework.hpp"
#include "platform/net/Http.hpp"
#include "platform/random/Random.hpp"
#include "platform/runtime/AppClock.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/runtime/RuntimeFolder.hpp"
#include "platform/settings/Settings.hpp"
#include "platform/sound/MixerSoundBackend.hpp"
#include "platform/sound/SilentSoundBackend.hpp"
#include "platform/sound/Sound.hpp"
#include "ui/PopExit.hpp"
#include "ui/PopMsg.hpp"

namespace fs = std::filesystem;

namespace {

// The development settings of the source tree, or a copy shipped beside the executable.
fs::path developmentSettings(const char* argv0) {
    // Tried in order: the source tree, the executable's own folder, then the folder above it,
    // which suits an executable kept in a subfolder such as bin.
    std::vector<fs::path> candidates = {fs::path(DINO_SOURCE_DIR) / "settings" / "development.json"};
    std::error_code ec;
    fs::path exe = fs::canonical(fs::path(argv0), ec);
    if (!ec) {
        candidates.push_back(exe.parent_path() / "settings" / "development.json");
        candidates.push_back(exe.parent_path().parent_path() / "settings" / "development.json");
    }
    for (const auto& candidate : candidates)
        if (fs::exists(candidate, ec)) return candidate;
    // With no file found the source tree's path is returned all the same, so that the caller's
    // warning can name a place.
    return candidates.front();
}

// Scripted touches come in stage units; the native layer wants output pixels.
platform::Point stageToPixels(platform::Framework& framework, double x, double y) {
    auto& backend = framework.backend();
    auto& stage = framework.stage();
    // The stage is fitted whole and centred, with bars on the two spare sides. An 800x480 stage on
    // a 1000x480 output gives a scale of min(1.25, 1) = 1 and a left bar of 100 pixels, so stage x
    // 10 lands on pixel 110.
    double s = std::min(double(backend.outputWidth()) / stage.stageWidth(),
                        double(backend.outputHeight()) / stage.stageHeight());
    double ox = std::floor((backend.outputWidth() - stage.stageWidth() * s) / 2);
    double oy = std::floor((backend.outputHeight() - stage.stageHeight() * s) / 2);
    return {ox + x * s, oy + y * s};
}

}  // namespace

GameApp::GameApp(CommandLine commandLine, EmbeddedServer::Folders serverFolders)
    : mCommandLine(std::move(commandLine)), mServerFolders(std::move(serverFolders)) {}

GameApp::~GameApp() {
    close();
}

void GameApp::loadSettings(const CommandLine& cl, const char* argv0) {
    auto& settings = platform::Settings::instance();
    fs::path defaults = developmentSettings(argv0);
    if (!settings.loadDefaults(defaults))
        platform::Log::warn("no development settings at " + defaults.string());
    // From general to specific: the defaults, the user's file, then the command line. The locale
    // option is set last and so has the final word over a "device.locale" given among the
    // overrides.
    settings.loadUser(platform::Settings::defaultUserFile());
    settings.applyOverrides(cl.settings);
    if (!cl.locale.empty()) settings.set("device.locale", cl.locale);
    const std::string levelName = settings.text(LOG_LEVEL_SETTING, "warn");
    const auto level = platform::Log::levelNamed(levelName);
    if (!level)
        platform::Log::warn(std::string("settings: ") + LOG_LEVEL_SETTING +
                            " should be info, warn or error, not \"" + levelName + "\"; warn is kept");
    // The verbose option wins over the setting; a level name that is not known falls back to
    // warnings.
    platform::Log::setLevel(cl.verbose ? platform::Log::Level::INFO
                                       : level.value_or(platform::Log::Level::WARN));
}

bool GameApp::open(std::string& error) {
    const CommandLine& cl = mCommandLine;
    if (!cl.inputScript.empty()) {
        mScript = platform::InputScript::load(cl.inputScript, &error);
        if (!mScript) return false;
        // Here --frames is a tail counted from the script's last command, not a total. With that
        // command at frame 600 the run ends at 780 by default, and at 600 with --frames 0.
        mLastFrame = mScript->lastFrame() + (cl.frames >= 0 ? cl.frames : SCRIPT_TAIL_FRAMES);
    } else {
        mLastFrame = cl.frames;
    }
    if (repeatable()) {
        platform::Random::gameplay().seed(HEADLESS_SEED);
        // A different seed keeps the cosmetic draws from running through the same sequence as the
        // gameplay ones.
        platform::Random::cosmetic().seed(HEADLESS_SEED + 1);
    } else {
        platform::Random::seedFromEntropy();
    }

    fs::path assets = AssetEmbeds_1x::folderFromSettings(fs::path(DINO_BUILD_DIR) / "assets" / "generated");
    // The server comes before the entry object, because starting it rewrites the address settings
    // the client is to use.
    if (EmbeddedServer::wanted()) {
        // The asset generator makes the pictures the local server hands out.
        if (mServerFolders.files.empty()) mServerFolders.files = assets / "served";
        mServer = std::make_unique<EmbeddedServer>();
        std::optional<std::uint64_t> seed;
        EmbeddedServer::FrameCount frames;
        if (repeatable()) {
            seed = HEADLESS_SEED;
            // The server calls this from its own threads, hence the atomic copy instead of a call
            // into the framework, which does not exist yet at this point.
            frames = [this] { return mServerFrames.load(); };
        }
        if (!mServer->start(mServerFolders, seed, error, std::move(frames))) {
            mServer.reset();
            return false;
        }
    }

    if (!AssetEmbeds_1x::load(assets))
        platform::Log::warn("no asset index in " + assets.string() + "; pictures show as placeholders");

    std::unique_ptr<platform::Backend> device;
    // The desktop libraries under the window complain on their own without a runtime folder.
    if (!cl.headless) platform::RuntimeFolder::provide();
    // A failure here leaves the embedded server running; close, which the destructor also calls,
    // takes it down.
    try {
        if (cl.nullVideo)
            device = std::make_unique<platform::NullBackend>(cl.windowWidth, cl.windowHeight);
        else if (cl.headless)
            device = std::make_unique<platform::HeadlessBackend>(cl.windowWidth, cl.windowHeight);
        else
            device =
                std::make_unique<platform::SdlWindowBackend>("Dinobots", cl.windowWidth, cl.windowHeight);
    } catch (const std::exception& e) {
        // Only set-up failures (no display, no renderer) end up here.
        error = e.what();
        return false;
    }
    auto backend = std::make_unique<NativeTouchBackend>(std::move(device));
    // The framework is about to take ownership, so this plain pointer is kept for device() and is
    // valid only as long as the framework lives.
    mTouchBackend = backend.get();
    // The stage size depends on the real output size, so the surface has to exist before the stage
    // is chosen.
    const auto stage = Main::chooseStage(backend->outputWidth(), backend->outputHeight());
    mFramework = std::make_unique<platform::Framework>(std::move(backend), stage.width, stage.height);
    // Without video every frame still walks the tree, so a run measures all but the pixels.
    if (cl.nullVideo) mFramework->setDrawEveryFrame(true);
    platform::AppRuntime::instance().attach(*mFramework);
    // A repeatable run's clock counts its frames, not the wall clock's milliseconds.
    if (repeatable()) {
        platform::Framework* framework = mFramework.get();
        // Milliseconds in whole numbers: frame 1 reads 16, frame 90 reads 1500. The source keeps a
        // plain pointer to the framework, so close resets the clock before destroying it.
        platform::AppClock::setSourceForTests([framework] { return framework->frameCount() * 1000 / 60; });
    }

    std::unique_ptr<platform::SoundBackend> sound;
    if (!cl.headless) {
        auto mixer = std::make_unique<platform::MixerSoundBackend>(
            [](const std::string& id) { return AssetEmbeds_1x::soundFile(id); });
        // A mixer that found no audio device is dropped and the silent backend takes its place, so
        // the game runs without sound instead of failing.
        if (mixer->isOpen()) sound = std::move(mixer);
    }
    platform::Sound::setBackend(sound ? std::move(sound) : std::make_unique<platform::SilentSoundBackend>());
    // Registered before the entry object starts, so that the extensions can be found from its
    // first request on.
    DeviceIdExtension::install();
    SimAdExtension::install();
    SimOfferwallExtension::install();
    SimContactExtension::install();
    SimulatedBillingExtension::install();

    mEntry = std::make_unique<Main>(*mFramework);
    mEntry->start();
    SimulatedBillingExtension::openPreview();
    if (!cl.snapshotDir.empty()) fs::create_directories(cl.snapshotDir);
    // The set sorts the frames and drops repeats, so a frame listed twice is written once.
    mSnapshotAt = {cl.snapshotAt.begin(), cl.snapshotAt.end()};
    if (!mSnapshotAt.empty()) fs::create_directories(cl.snapshotAtDir);
    return true;
}

void GameApp::waitForReplies() {
    // Bounded by the requests' own time-out: a silent server ends them as I/O errors.
    const double timeout = platform::Settings::instance().number("http.timeout_seconds", 30);
    // The setting counts as at least one second, and five more leave room for the time-out itself
    // to be handled: the default of 30 waits up to 35 seconds, a setting of 0 up to 6.
    platform::Http::finishInFlight(std::max(1.0, timeout) + 5);
}

void GameApp::step() {
    platform::Framework& framework = *mFramework;
    // The wait comes before the count moves on; the other way round, a request still being
    // answered could see either of two server times.
    if (repeatable()) {
        waitForReplies();
        mServerFrames = framework.frameCount();
    }
    // Script events are filed under the number of the frame they belong to, and the counter still
    // shows the one before: the first step plays frame 1.
    std::int64_t next = framework.frameCount() + 1;
    if (mScript)
        for (const auto& e : mScript->eventsAt(next)) injectScripted(e);
    // Queued events follow the script's own for the same frame, and the list is emptied so that
    // they are not played again in the next one.
    for (const auto& e : mQueued) injectScripted(e);
    mQueued.clear();
    // The runtime is pumped after the input is in place and before the frame advances, so what it
    // delivers is there for this frame.
    platform::AppRuntime::instance().pump();
    framework.advanceFrame();
    // The frame's picture file in a folder, named only when a snapshot is due.
    const auto shotPath = [&framework](const std::string& dir) {
        char name[64];
        std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(framework.frameCount()));
        return fs::path(dir) / name;
    };
    // The counter has moved on by now, so names carry the frame just played: an interval of 60
    // writes frame-000060.png, then frame-000120.png.
    if (mCommandLine.snapshotEvery > 0 && framework.frameCount() % mCommandLine.snapshotEvery == 0)
        framework.snapshot(shotPath(mCommandLine.snapshotDir));
    if (mSnapshotAt.count(framework.frameCount())) {
        const fs::path path = shotPath(mCommandLine.snapshotAtDir);
        if (!framework.snapshot(path)) platform::Log::warn("cannot write " + path.string());
    }
    // Equality makes the note once, at the frame where finished() turns true. A game that quits
    // earlier leaves it empty, and run then prints nothing.
    if (mScript && mLastFrame >= 0 && framework.frameCount() == mLastFrame) {
        mEndNote = "the input script's last command ran at frame " + std::to_string(mScript->lastFrame()) +
                   "; the run ended " + std::to_string(mLastFrame - mScript->lastFrame()) +
                   " frames later, at frame " + std::to_string(mLastFrame);
    }
}

// A scripted event has to reach both the framework and the native layer, which is fed separately.
// Only releases are passed on as touches, converted to output pixels when the script gave stage
// units; the other kinds, presses and moves included, are handed to textInput.
void GameApp::injectScripted(const platform::InputEvent& e) {
    platform::Framework& framework = *mFramework;
    framework.inject(e);
    if (e.kind == platform::InputEvent::Kind::PointerUp) {
        auto p = e.inStageUnits ? stageToPixels(framework, e.x, e.y) : platform::Point{e.x, e.y};
        platform::NativeLayer::instance().pointerUp(p.x, p.y);
    } else {
        platform::NativeLayer::instance().textInput(e);
    }
}

// Adds to what is already waiting, so input gathered over several rounds of one hold keeps its
// order.
void GameApp::queueInput(std::vector<platform::InputEvent> events) {
    for (auto& e : events) mQueued.push_back(std::move(e));
}

platform::Backend& GameApp::device() {
    return mTouchBackend->inner();
}

// Either the framework or the runtime can ask to quit. A negative last frame means there is no
// limit, so it must not be compared with the count.
bool GameApp::finished() const {
    return mFramework->quitRequested() || platform::AppRuntime::instance().quitRequested() ||
           (mLastFrame >= 0 && mFramework->frameCount() >= mLastFrame);
}

void GameApp::runRealTime() {
    // 60 frames a second; after a stall a few frames catch up, then it goes on from now.
    using clock = std::chrono::steady_clock;
    const auto frameTime =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / 60));
    auto due = clock::now();
    while (!finished()) {
        int steps = 0;
        // Plays the frames that have come due, five at most before the loop sleeps again, so a
        // long stall does not freeze the window in a burst of catching up.
        while (clock::now() >= due && steps < 5 && !finished()) {
            step();
            due += frameTime;
            ++steps;
        }
        // After five steps the remaining debt is written off: a stall of one second owes about 60
        // frames, of which five are played and the rest skipped.
        if (steps == 5) due = clock::now() + frameTime;
        std::this_thread::sleep_until(due);
    }
}

int GameApp::run() {
    // A driven run is repeatable as well, so it has to be tested first or it would run straight
    // through without waiting for commands.
    if (mCommandLine.driven) {
        DrivenRun(*this).run();
    } else if (repeatable()) {
        while (!finished()) step();
    } else {
        runRealTime();
    }
    if (!mEndNote.empty()) std::printf("dinobots: %s\n", mEndNote.c_str());
    int status = 0;
    // The final picture needs the framework, so it is taken before close. A failed write changes
    // the exit status but does not keep the game from being taken down.
    if (!mCommandLine.snapshot.empty() && !mFramework->snapshot(mCommandLine.snapshot)) {
        std::fprintf(stderr, "dinobots: cannot write %s\n", mCommandLine.snapshot.c_str());
        status = 1;
    }
    close();
    return status;
}

// Runs at the end of run, again from the destructor, and after an open that stopped halfway, so
// each step has to cope with parts that are already gone or were not built. The entry object goes
// first because it was built on the framework; the singletons are cleared next, while the
// framework still exists.
void GameApp::close() {
    mEntry.reset();
    PopMsg::resetInstance();
    PopExit::resetInstance();
    platform::NativeLayer::resetForTests();
    platform::AppRuntime::instance().detach();
    // The clock was redirected only once a framework existed and only for a repeatable run, so the
    // same two conditions decide whether to restore it.
    if (mFramework && repeatable()) platform::AppClock::reset();
    mFramework.reset();
    // The backend went with the framework, so the pointer to it is cleared at once.
    mTouchBackend = nullptr;
    Assets::reset();
    platform::Sound::setBackend(std::make_unique<platform::SilentSoundBackend>());
    // The server goes last: nothing is left to ask it anything.
    mServer.reset();
}
