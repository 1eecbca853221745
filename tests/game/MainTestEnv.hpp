#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Game.hpp"
#include "Main.hpp"
#include "game/UiTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "manager/AdMgr.hpp"
#include "manager/OfferwallMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/net/FakeTransport.hpp"
#include "platform/net/Http.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/runtime/TaskQueue.hpp"
#include "platform/sound/RecordingSoundBackend.hpp"
#include "platform/sound/Sound.hpp"
#include "support/HeadlessStage.hpp"
#include "ui/PopExit.hpp"
#include "ui/PopMsg.hpp"
#include "util/StageMetrics.hpp"

/// Fresh process-wide state (runtime, native layer, extensions, managers), a headless framework of a
/// chosen screen size attached to the runtime, and the entry object on it. Frames pump the
/// runtime as the executable does.
class MainTestEnv : public UiTestEnv {
  protected:
    void SetUp() override {
        UiTestEnv::SetUp();
        mSound = &platform::Sound::useRecording();
        // The version check at the end of start-up goes to a server that never answers.
        mFake = &platform::Http::useFake();
    }

    void TearDown() override {
        mMain.reset();
        PopMsg::resetInstance();
        PopExit::resetInstance();
        mStage.reset();
        UiTestEnv::TearDown();
    }

    /// A screen of this size in device pixels, with the stage the executable starts with.
    void makeScreen(int width, int height) {
        auto choice = Main::chooseStage(width, height);
        mStage = std::make_unique<testsupport::HeadlessStage>(width, height, choice.width, choice.height);
        platform::AppRuntime::instance().attach(mStage->framework());
    }

    /// The entry object, started as the runtime starts it.
    Main& startMain(int width = 1280, int height = 720) {
        if (!mStage) makeScreen(width, height);
        mMain = std::make_unique<Main>(mStage->framework());
        mMain->start();
        return *mMain;
    }

    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            platform::AppRuntime::instance().pump();
            mStage->frame();
        }
    }
    std::int64_t frameNo() { return mStage->framework().frameCount(); }

    Main& main() { return *mMain; }
    testsupport::HeadlessStage& screen() { return *mStage; }
    platform::Framework& framework() { return mStage->framework(); }
    platform::RecordingSoundBackend& sound() { return *mSound; }

    /// Version checks that went out to the server (each after its wait for the advertising id).
    int versionChecksSent() const {
        int count = 0;
        for (const auto& s : mFake->requests()) {
            const auto object = nlohmann::json::parse(s.request.field("myObject"), nullptr, false);
            count += object.is_object() && object["info"].value("flag", "") == "verchk";
        }
        return count;
    }

  private:
    platform::FakeTransport* mFake = nullptr;
    platform::RecordingSoundBackend* mSound = nullptr;
    std::unique_ptr<testsupport::HeadlessStage> mStage;
    std::unique_ptr<Main> mMain;
};
