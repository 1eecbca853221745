#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AssetEmbeds_1x.hpp"
#include "Assets.hpp"
#include "Game.hpp"
#include "events/NavigationEvent.hpp"
#include "game/UiTestEnv.hpp"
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

/// The root environment: the UI environment plus a recording sound backend, a fresh sound
/// manager and the real root on a headless framework over the generated assets, with the run's
/// one message box in it. Frames are stepped by hand; `makeGame` builds the root (and `init`s
/// it as the start-up does); the one reset of the base environment clears the rest.
class RootTestEnv : public UiTestEnv {
  protected:
    void SetUp() override {
        UiTestEnv::SetUp();
        mSound = &platform::Sound::useRecording();
        SoundMgr::getInstance().init();
    }

    void TearDown() override {
        // The root leaves the stage disposed (its box stays the run's) before the stage goes.
        dropGame();
        mStage.reset();
        UiTestEnv::TearDown();
    }

    /// The root goes as the end of a run takes it: off the stage, disposed and freed.
    void dropGame() {
        if (!mGame) return;
        mGame->removeFromParent(true);
        mGame.reset();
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
    /// Writes what the stage shows now to the tests' output folder as NAME.png, for looking at.
    void shot(const std::string& name) {
        ASSERT_TRUE(mStage->framework().snapshot(testsupport::outputDir() / (name + ".png")));
    }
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

    // ---- the message box, as the player meets it ----
    static PopMsg& box() { return PopMsg::getInstance(); }
    /// Lets the box's opening animation end (0.2 s).
    void settle() { mStage->frame(13); }
    /// Taps the centre of a display object, in stage units.
    void tapOn(platform::DisplayObject& button) {
        auto bounds = button.getBounds(&mStage->stage());
        mStage->tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    void pressOk() { tapOn(box().okBtn()); }
    void pressCancel() { tapOn(box().cancelBtn()); }
    void pressClose() { tapOn(box().xBtn()); }

    platform::RecordingSoundBackend& sound() { return *mSound; }
    int playsOf(const std::string& id) const {
        int n = 0;
        for (const auto& played : mSound->played())
            if (played == id) ++n;
        return n;
    }
    int plays(const std::string& id) const { return playsOf(id); }
    int stopAlls() const {
        int n = 0;
        for (const auto& e : mSound->log())
            if (e.kind == platform::RecordingSoundBackend::Entry::Kind::STOP_ALL) ++n;
        return n;
    }

  private:
    std::unique_ptr<testsupport::HeadlessStage> mStage;
    std::shared_ptr<Game> mGame;
    platform::RecordingSoundBackend* mSound = nullptr;
};
