#pragma once

#include <memory>
#include <string>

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

/// A fresh runtime, native layer, extension registry and managers, a headless framework of a
/// chosen screen size attached to the runtime, and the entry object on it. Frames pump the
/// runtime as the executable does.
class MainTestEnv : public UiTestEnv {
protected:
    void SetUp() override {
        UiTestEnv::SetUp();
        sound_ = &platform::Sound::useRecording();
        // The version check at the end of start-up goes to a server that never answers.
        platform::Http::useFake();
        resetAll();
    }

    void TearDown() override {
        main_.reset();
        PopMsg::resetInstance();
        PopExit::resetInstance();
        stage_.reset();
        resetAll();
        platform::Http::resetForTests();
        platform::Sound::resetForTests();
        UiTestEnv::TearDown();
    }

    static void resetAll() {
        platform::AppRuntime::resetForTests();
        platform::NativeLayer::resetForTests();
        platform::ExtensionRegistry::resetForTests();
        platform::TaskQueue::resetForTests();
        PopMsg::resetInstance();
        PopExit::resetInstance();
        for (auto reset : {&AdMgr::resetInstance, &ConnectMgr::resetInstance, &OfferwallMgr::resetInstance,
                           &SoundMgr::resetInstance, &AniMgr::resetInstance, &ArenaMgr::resetInstance,
                           &DuziMgr::resetInstance, &EqpMgr::resetInstance, &QuestMgr::resetInstance})
            reset();
        StageMetrics::reset();
        Main::resetStatics();
        Lang::reset();
    }

    /// A screen of this size in device pixels, with the stage the executable starts with.
    void makeScreen(int width, int height) {
        auto choice = Main::chooseStage(width, height);
        stage_ = std::make_unique<testsupport::HeadlessStage>(width, height, choice.width, choice.height);
        platform::AppRuntime::instance().attach(stage_->framework());
    }

    /// The entry object, started as the runtime starts it.
    Main& startMain(int width = 1280, int height = 720) {
        if (!stage_) makeScreen(width, height);
        main_ = std::make_unique<Main>(stage_->framework());
        main_->start();
        return *main_;
    }

    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            platform::AppRuntime::instance().pump();
            stage_->frame();
        }
    }
    std::int64_t frameNo() { return stage_->framework().frameCount(); }

    Main& main() { return *main_; }
    testsupport::HeadlessStage& screen() { return *stage_; }
    platform::Framework& framework() { return stage_->framework(); }
    platform::RecordingSoundBackend& sound() { return *sound_; }

private:
    platform::RecordingSoundBackend* sound_ = nullptr;
    std::unique_ptr<testsupport::HeadlessStage> stage_;
    std::unique_ptr<Main> main_;
};
