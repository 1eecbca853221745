/*
 * Plays the same two key presses twice, once from a script file the run reads itself and once
 * queued by hand before each step, and expects the same keys on the same frames. keysSeen() makes
 * one whole run and notes each key-down at the stage with its frame number. Between the two runs
 * the shared state is reset and the settings are loaded again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApp.hpp"
#include "game/MainTestEnv.hpp"
#include "platform/core/Framework.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/KeyboardEvent.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/net/Http.hpp"
#include "platform/settings/Settings.hpp"

namespace fs = std::filesystem;

namespace {

// Events handed to the run frame by frame reach the game on the frame a script would give them.
class GameAppInputTest : public MainTestEnv {
  protected:
    void SetUp() override {
        MainTestEnv::SetUp();
        prepare();
    }
    // The start-up talks to the embedded server over the loopback interface.
    static void prepare() {
        platform::Http::resetForTests();
        platform::Settings::instance().loadDefaults(fs::path(DINO_SOURCE_DIR) / "settings" /
                                                    "development.json");
    }
    void TearDown() override {
        platform::Http::resetForTests();
        MainTestEnv::TearDown();
    }

    /// The frames on which keys reached the stage, with their codes, over 30 frames.
    std::vector<std::pair<std::int64_t, int>> keysSeen(bool queued) {
        const fs::path storage = platform::AppStorage::directory();
        CommandLine cl;
        cl.headless = true;
        cl.frames = 30;
        const std::string script = "5 key 65\n12 key 66\n";
        if (!queued) {
            std::ofstream(storage / "keys.txt") << script;
            cl.inputScript = (storage / "keys.txt").string();
            // With a script, frames counts on from its last command: 12 + 18 = 30, the same length
            // as the queued run.
            cl.frames = 30 - 12;
        }
        GameApp app(cl, {storage / "server", storage / "state", {}});
        std::string error;
        EXPECT_TRUE(app.open(error)) << error;
        std::vector<std::pair<std::int64_t, int>> seen;
        app.framework().stage().addEventListener(
            platform::KeyboardEvent::KEY_DOWN, this, [&](platform::Event& event) {
                seen.emplace_back(app.framework().frameCount(),
                                  static_cast<platform::KeyboardEvent&>(event).keyCode());
            });
        const auto parsed = platform::InputScript::parse(script);
        while (!app.finished()) {
            // step() plays the frame after the current count, so the events for frameCount() + 1
            // have to be queued before it.
            if (queued) app.queueInput(parsed->eventsAt(app.framework().frameCount() + 1));
            app.step();
        }
        // The listener refers to app and seen, both local to this call, so it is removed before
        // they go.
        app.framework().stage().removeEventListeners(platform::KeyboardEvent::KEY_DOWN);
        app.close();
        return seen;
    }
};

TEST_F(GameAppInputTest, QueuedEventsArriveOnTheFramesTheScriptGivesThem) {
    const auto scripted = keysSeen(false);
    resetAll();
    prepare();
    const auto queued = keysSeen(true);
    // Stops here on any other count, since the checks below index both entries.
    ASSERT_EQ(scripted.size(), 2u);
    EXPECT_EQ(scripted[0].second, 65);
    EXPECT_EQ(scripted[1].second, 66);
    EXPECT_EQ(queued, scripted);
}

}  // namespace
