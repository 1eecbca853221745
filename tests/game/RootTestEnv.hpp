#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AssetEmbeds_1x.hpp"
#include "Assets.hpp"
#include "Game.hpp"
#include "game/GameTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/base/Log.hpp"
#include "platform/random/Random.hpp"
#include "platform/sound/RecordingSoundBackend.hpp"
#include "platform/sound/Sound.hpp"
#include "platform/text/FontRegistry.hpp"
#include "support/HeadlessStage.hpp"
#include "ui/PopMsg.hpp"
#include "util/StageMetrics.hpp"

/// The real root on a headless framework over the generated assets, with fresh state, a
/// recording sound backend, scripted-by-default random streams and a log the test reads.
/// Frames are stepped by hand; `game()` is built and `init`ed as the start-up does.
class RootTestEnv : public GameTestEnv {
  protected:
    static std::string generatedAssets() { return std::string(DINO_BUILD_DIR) + "/assets/generated"; }

    void SetUp() override {
        GameTestEnv::SetUp();
        platform::Log::setSink([this](const std::string& level, const std::string& message) {
            if (level == "warn") mWarnings.push_back(message);
        });
        mSound = &platform::Sound::useRecording();
        ASSERT_TRUE(AssetEmbeds_1x::load(generatedAssets()));
        SoundMgr::getInstance().init();
    }

    void TearDown() override {
        // The box is a singleton in the root's tree: it leaves the tree before the tree goes.
        PopMsg::resetInstance();
        if (mGame) {
            mGame->removeFromParent(true);
            mGame.reset();
        }
        platform::Tween::killAll();
        mStage.reset();
        GameTestEnv::TearDown();
    }

    /// Builds the framework (800x480, or 852x480 when wide) and the root, and starts it.
    Game& makeGame(bool wide = false, bool start = true) {
        mStage = std::make_unique<testsupport::HeadlessStage>(wide ? 852 : 800, 480, wide ? 852 : 800, 480);
        mGame = std::make_shared<Game>();
        mStage->stage().addChild(mGame);
        if (start) mGame->init();
        return *mGame;
    }

    Game& game() { return *mGame; }
    testsupport::HeadlessStage& stage() { return *mStage; }
    void frame(int count = 1) { mStage->frame(count); }
    std::int64_t frameCount() { return mStage->framework().frameCount(); }

    /// Dispatches a change the way a screen does: bubbling, from a display object below the root.
    void navigate(const std::string& id, platform::DisplayObject* from = nullptr) {
        NavigationEvent event = NavigationEvent::changeScreen(id);
        (from ? *from : static_cast<platform::DisplayObject&>(*mGame)).dispatchEvent(event);
    }
    /// Runs a change to its end (the overlay gone); the selection screens draw in steps for
    /// 0.5 s after their initialize.
    void completeChange(const std::string& id) {
        navigate(id);
        frame(90);
        ASSERT_FALSE(mGame->isChanging()) << id;
    }

    platform::RecordingSoundBackend& sound() { return *mSound; }
    int playsOf(const std::string& id) const {
        int n = 0;
        for (const auto& played : mSound->played())
            if (played == id) ++n;
        return n;
    }
    int stopAlls() const {
        int n = 0;
        for (const auto& e : mSound->log())
            if (e.kind == platform::RecordingSoundBackend::Entry::Kind::STOP_ALL) ++n;
        return n;
    }

    const std::vector<std::string>& warnings() const { return mWarnings; }

  private:
    std::unique_ptr<testsupport::HeadlessStage> mStage;
    std::shared_ptr<Game> mGame;
    platform::RecordingSoundBackend* mSound = nullptr;
    std::vector<std::string> mWarnings;
};
