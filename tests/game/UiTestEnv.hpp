#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetEmbeds_1x.hpp"
#include "Assets.hpp"
#include "GameTestEnv.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/base/Log.hpp"
#include "platform/text/FontRegistry.hpp"

/// Game-state test environment plus the generated asset table, an empty picture cache, a
/// fresh animation clock and a log that the test reads instead of standard error.
class UiTestEnv : public GameTestEnv {
  protected:
    static std::string generatedAssets() { return std::string(DINO_BUILD_DIR) + "/assets/generated"; }

    void SetUp() override {
        GameTestEnv::SetUp();
        platform::Log::setSink([this](const std::string& level, const std::string& message) {
            if (level == "warn") mWarnings.push_back(message);
        });
        ASSERT_TRUE(AssetEmbeds_1x::load(generatedAssets()));
    }

    const std::vector<std::string>& warnings() const { return mWarnings; }
    /// Warnings that mention a text.
    int warningsAbout(const std::string& text) const {
        int count = 0;
        for (const auto& w : mWarnings)
            if (w.find(text) != std::string::npos) ++count;
        return count;
    }

  private:
    std::vector<std::string> mWarnings;
};
