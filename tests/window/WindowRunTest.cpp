#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/InputScript.hpp"
#include "support/HeadlessStage.hpp"
#include "window/GameProcess.hpp"
#include "window/PictureDiff.hpp"
#include "window/PictureFile.hpp"
#include "window/ScriptedWindow.hpp"
#include "window/WindowDriver.hpp"
#include "window/XvfbDisplay.hpp"

namespace fs = std::filesystem;
using namespace windowtest;

namespace {

const fs::path GAME = fs::path(DINO_BUILD_DIR) / "game" / "dinobots";
constexpr int WINDOW_WIDTH = 852;
constexpr int WINDOW_HEIGHT = 480;
const std::string WINDOW_SIZE = std::to_string(WINDOW_WIDTH) + "x" + std::to_string(WINDOW_HEIGHT);
// Both runs play without interstitials, as the other scripted runs of the game do.
const std::vector<std::string> SETTINGS = {"--set", "ads.sim.fill=0"};

// How far the window may be from the headless frame where their renderers differ: the
// window's GL renderer filters and blends the rotated and scaled pictures, the glows and the
// small text a little otherwise than the software one, along their edges. Measured over the
// journey: at most 5.5% of the pixels more than 8 levels apart (mid-fight), a mean of at most
// 3.0 levels, and blurred over 5x5 pixels at most 104 levels anywhere (the arena fight's
// effects); a step against the step before it is 185 levels apart blurred at the least.
constexpr int PIXEL_THRESHOLD = 8;
constexpr double MOST_PIXELS_OVER = 0.08;
constexpr double LARGEST_MEAN = 4.0;
constexpr double LARGEST_BLURRED = 140;

struct Shot {
    std::int64_t frame;
    std::string name;
};

const fs::path JOURNEY_DIR = fs::path(DINO_SOURCE_DIR) / "tests" / "fixtures" / "journey";
// A fight between two steps of the journey longer than this gets a look in its middle too.
constexpr std::int64_t LONG_FIGHT_FRAMES = 600;

/// The journey's main steps ("frame name screen" a line), with the logo before them and a
/// look into the middle of each long fight.
std::vector<Shot> journeySteps() {
    std::vector<Shot> shots = {{60, "logo"}};
    std::ifstream in(JOURNEY_DIR / "steps.txt");
    std::string line, screen, lastScreen;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Shot shot;
        if (line.empty() || line[0] == '#' || !(words >> shot.frame >> shot.name >> screen)) continue;
        const Shot& last = shots.back();
        if (screen == "Arena" && lastScreen == "Arena" && shot.frame - last.frame > LONG_FIGHT_FRAMES)
            shots.push_back({(last.frame + shot.frame) / 2, last.name + "_mid"});
        shots.push_back(shot);
        lastScreen = screen;
    }
    return shots;
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string frameName(std::int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
    return name;
}

/// Runs the game's executable headless and in a window on a virtual X server of its own, each
/// time as a new player in folders of its own.
class WindowRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mFolder = fs::temp_directory_path() / ("dino-window-" + std::to_string(::getpid()));
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        std::string why;
        if (!mDisplay.start(1280, 720, 20, why)) GTEST_SKIP() << "no X server for the window run: " << why;
    }
    void TearDown() override { fs::remove_all(mFolder); }

    /// A fresh player: every folder the game and its libraries write to is the run's own.
    std::vector<std::string> freshStorage(const std::string& run) const {
        const fs::path home = mFolder / run;
        for (const char* sub : {"home", "data", "state", "config", "cache", "runtime"})
            fs::create_directories(home / sub);
        fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        return {"HOME=" + (home / "home").string(),
                "XDG_DATA_HOME=" + (home / "data").string(),
                "XDG_STATE_HOME=" + (home / "state").string(),
                "XDG_CONFIG_HOME=" + (home / "config").string(),
                "XDG_CACHE_HOME=" + (home / "cache").string(),
                "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
                "SDL_AUDIODRIVER=dummy"};
    }

    /// The script headless, with a snapshot of each shot's frame.
    std::vector<Picture> headless(const fs::path& script, const std::vector<Shot>& shots) {
        const fs::path out = mFolder / "headless-frames";
        const auto parsed = platform::InputScript::load(script);
        std::string list;
        for (const Shot& s : shots) list += (list.empty() ? "" : ",") + std::to_string(s.frame);
        const std::int64_t tail =
            std::max<std::int64_t>(1, shots.back().frame - (parsed ? parsed->lastFrame() : 0));
        std::vector<std::string> args = {
            "--headless", "--input",   script.string(), "--frames", std::to_string(tail),
            "--window",   WINDOW_SIZE, "--snapshot-at", list,       out.string()};
        args.insert(args.end(), SETTINGS.begin(), SETTINGS.end());
        GameProcess game;
        EXPECT_TRUE(
            game.start(GAME, args, freshStorage("headless"), mFolder, mFolder / "headless-errors.txt"));
        EXPECT_EQ(game.wait(600), 0) << fileText(mFolder / "headless-errors.txt");
        std::vector<Picture> pictures;
        for (const Shot& s : shots) {
            auto picture = PictureFile::read(out / frameName(s.frame));
            EXPECT_TRUE(picture) << "no headless frame " << s.frame;
            pictures.push_back(picture.value_or(Picture{}));
        }
        return pictures;
    }

    /// The script played in the game's window with the X server's pointer and keyboard; the
    /// window's pixels at each shot. `environment` is added to the game's. The embedded
    /// server's request log of the run is kept in `mWindowServerLog`.
    std::vector<Picture> windowed(const fs::path& script, const std::vector<Shot>& shots,
                                  std::vector<std::string> environment = {}) {
        const auto storage = freshStorage("window");
        environment.insert(environment.end(), storage.begin(), storage.end());
        environment.push_back("DISPLAY=" + mDisplay.name());
        environment.push_back("SDL_VIDEODRIVER=x11");
        // A sanitizer build checks the game's own leaks in the headless runs; in a window the
        // desktop's libraries (D-Bus, the GL driver unloaded before the report) leak on their own.
        const char* asan = std::getenv("ASAN_OPTIONS");
        environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                              "detect_leaks=0");
        std::vector<std::string> args = {"--driven", "--window", WINDOW_SIZE};
        args.insert(args.end(), SETTINGS.begin(), SETTINGS.end());
        const fs::path errors = mFolder / "window-errors.txt";
        GameProcess game;
        std::vector<Picture> pictures;
        if (!game.start(GAME, args, environment, mFolder, errors)) {
            ADD_FAILURE() << "cannot start " << GAME;
            return pictures;
        }
        if (game.readLine(60) != std::optional<std::string>("held 0")) {
            ADD_FAILURE() << "the game did not come up in the window: " << fileText(errors);
            return pictures;
        }
        WindowDriver window;
        std::string why;
        if (!window.connect(mDisplay.name(), why) || !window.attach(game.pid(), why)) {
            ADD_FAILURE() << why << "\n" << fileText(errors);
            return pictures;
        }
        EXPECT_EQ(window.width(), WINDOW_WIDTH);
        EXPECT_EQ(window.height(), WINDOW_HEIGHT);
        ScriptedWindow player(game, window, WINDOW_WIDTH, WINDOW_HEIGHT);
        std::set<std::int64_t> frames;
        for (const Shot& s : shots) frames.insert(s.frame);
        const auto parsed = platform::InputScript::load(script);
        if (!parsed || !player.play(*parsed, frames, why)) {
            ADD_FAILURE() << why << "\n" << fileText(errors);
            return pictures;
        }
        game.send("quit");
        EXPECT_EQ(game.wait(60), 0) << fileText(errors);
        mWindowServerLog = fileText(mFolder / "window" / "state" / "dinobots" / "server.log");
        for (const Shot& s : shots) pictures.push_back(player.pictures().at(s.frame));
        return pictures;
    }

    /// Writes window | headless | difference of each shot for looking at, and prints how far
    /// apart they are, and how far each window shot is from the headless step before it.
    static void keep(const std::string& run, const std::vector<Shot>& shots, const std::vector<Picture>& seen,
                     const std::vector<Picture>& expected) {
        const fs::path out = testsupport::outputDir() / "window-run";
        fs::create_directories(out);
        for (std::size_t i = 0; i < shots.size() && i < seen.size(); ++i) {
            PictureFile::write(PictureDiff::sideBySide(seen[i], expected[i]),
                               out / (run + "-" + shots[i].name + ".png"));
            std::printf("%s %-14s frame %5lld: %s\n", run.c_str(), shots[i].name.c_str(),
                        static_cast<long long>(shots[i].frame),
                        PictureDiff::of(seen[i], expected[i], PIXEL_THRESHOLD).describe().c_str());
            if (i > 0)
                std::printf("%s %-14s against the step before: %s\n", run.c_str(), shots[i].name.c_str(),
                            PictureDiff::of(seen[i], expected[i - 1], PIXEL_THRESHOLD).describe().c_str());
        }
    }

    fs::path mFolder;
    XvfbDisplay mDisplay;
    std::string mWindowServerLog;
};

// A new player's journey (title, nickname, the bought dinobot, the base screen, the shop's
// draw, dressing, quests, mail, the stage map and its difficulty, the stage battle won, its
// result and first-clear star, the partner selection, the arena battle and home), played in the window as a
// player plays it, looks as the same journey does headless, within what tells the two renderers apart; each
// step is much further from the step before it than from its own headless frame.
TEST_F(WindowRunTest, TheJourneyInTheWindowLooksAsItDoesHeadless) {
    const fs::path script = JOURNEY_DIR / "journey.txt";
    const auto steps = journeySteps();
    ASSERT_GT(steps.size(), 3u);
    const auto expected = headless(script, steps);
    const auto seen = windowed(script, steps);
    ASSERT_EQ(seen.size(), steps.size());
    keep("window", steps, seen, expected);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        const PictureDiff diff = PictureDiff::of(seen[i], expected[i], PIXEL_THRESHOLD);
        ASSERT_TRUE(diff.sameSize);
        EXPECT_LE(diff.overShare(), MOST_PIXELS_OVER) << diff.describe();
        EXPECT_LE(diff.mean, LARGEST_MEAN) << diff.describe();
        EXPECT_LE(diff.largestBlurred, LARGEST_BLURRED) << diff.describe();
        if (i == 0) continue;
        // The tolerance still tells one step from the next.
        const PictureDiff before = PictureDiff::of(seen[i], expected[i - 1], PIXEL_THRESHOLD);
        EXPECT_GT(before.largestBlurred, LARGEST_BLURRED) << before.describe();
    }
    // What the window showed went through the server: the account, the purchases, the
    // choice, the check-in, the quest's reward, the mail and both battles.
    for (const char* answered : {"new_user_db TRUE", "buy_duzi TRUE", "save_char TRUE", "attend TRUE",
                                 "buy_eqp TRUE", "quest_reward TRUE", "receive_mail TRUE",
                                 "save_stage_battle TRUE", "search_arena TRUE", "save_arena_battle TRUE"})
        EXPECT_NE(mWindowServerLog.find(answered), std::string::npos) << answered << "\n" << mWindowServerLog;
}

// Drawn by the same software renderer as the headless run, the window shows the headless
// frames pixel for pixel: the window's run went through the very same frames.
TEST_F(WindowRunTest, TheJourneyInASoftwareDrawnWindowIsTheHeadlessFrames) {
    const fs::path script = JOURNEY_DIR / "journey.txt";
    const auto steps = journeySteps();
    const auto expected = headless(script, steps);
    const auto seen = windowed(script, steps, {"SDL_RENDER_DRIVER=software"});
    ASSERT_EQ(seen.size(), steps.size());
    keep("software", steps, seen, expected);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        const PictureDiff diff = PictureDiff::of(seen[i], expected[i], 0);
        ASSERT_TRUE(diff.sameSize);
        EXPECT_EQ(diff.over, 0u) << diff.describe();
    }
}

}  // namespace
