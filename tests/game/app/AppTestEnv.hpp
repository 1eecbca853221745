#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/EmbeddedServer.hpp"
#include "app/GameApp.hpp"
#include "game/MainTestEnv.hpp"
#include "platform/net/Http.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/settings/Settings.hpp"

/// The executable's own wiring, headless, with the development settings and the embedded
/// server's folders inside the test's storage folder.
class AppTestEnv : public MainTestEnv {
  protected:
    void SetUp() override {
        MainTestEnv::SetUp();
        // The start-up talks to a real server over the loopback interface.
        platform::Http::resetForTests();
        platform::Settings::instance().loadDefaults(std::filesystem::path(DINO_SOURCE_DIR) / "settings" /
                                                    "development.json");
        mFolders = {
            platform::AppStorage::directory() / "server", platform::AppStorage::directory() / "state", {}};
    }
    void TearDown() override {
        mApp.reset();
        platform::Http::resetForTests();
        MainTestEnv::TearDown();
    }

    GameApp& open(CommandLine cl) {
        cl.headless = true;
        mApp = std::make_unique<GameApp>(cl, mFolders);
        std::string error;
        EXPECT_TRUE(mApp->open(error)) << error;
        return *mApp;
    }

    EmbeddedServer::Folders mFolders;
    std::unique_ptr<GameApp> mApp;
};
