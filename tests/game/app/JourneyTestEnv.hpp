#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Game.hpp"
#include "app/GameApp.hpp"
#include "game/app/AppTestEnv.hpp"
#include "platform/net/Http.hpp"
#include "platform/settings/Settings.hpp"
#include "ui/InterLoading.hpp"

/// Where the journey of a new player is kept: the input script the recorder wrote and the
/// frames of its main steps, with the settings its runs add to the development ones (no
/// interstitials between screens).
namespace journey {
namespace fs = std::filesystem;
inline const fs::path DIR = fs::path(DINO_SOURCE_DIR) / "tests" / "fixtures" / "journey";
inline const fs::path SCRIPT_FILE = DIR / "journey.txt";
inline const fs::path STEPS_FILE = DIR / "steps.txt";
inline const std::vector<std::string> SETTINGS = {"ads.sim.fill=0"};
}  // namespace journey

/// The executable's wiring, headless, with the development settings, the journey's own and
/// the embedded server's folders inside the test's storage folder.
class JourneyTestEnv : public AppTestEnv {
  protected:
    void SetUp() override {
        AppTestEnv::SetUp();
        platform::Settings::instance().applyOverrides(journey::SETTINGS);
    }
    Game* game() { return mApp->entry().game(); }
    /// On this screen, with the change over and the overlay gone.
    bool settled(const char* screen) {
        Game* g = game();
        return g && g->getNowScreen() == screen && !g->isChanging() && !g->interLoading()->visible();
    }
};
