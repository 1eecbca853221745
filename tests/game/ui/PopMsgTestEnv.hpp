#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/UiTestEnv.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/sound/RecordingSoundBackend.hpp"
#include "platform/sound/Sound.hpp"
#include "support/HeadlessStage.hpp"
#include "ui/PopMsg.hpp"

/// The UI environment plus a recorded sound output, a fresh sound manager and a fresh message
/// box placed at the centre of an 800x480 headless stage, as the root places it.
class PopMsgTestEnv : public UiTestEnv {
  protected:
    static constexpr double BOX_X = 400;
    static constexpr double BOX_Y = 240;

    void SetUp() override {
        UiTestEnv::SetUp();
        mSound = &platform::Sound::useRecording();
        SoundMgr::getInstance().init();
        mStage = std::make_unique<testsupport::HeadlessStage>();
        auto box = PopMsg::instancePtr();
        box->setPosition(BOX_X, BOX_Y);
        mStage->stage().addChild(box);
        mSound->clearLog();
    }

    void TearDown() override {
        // The box is the run's: it leaves the stage before the stage goes; the reset frees it.
        box().removeFromParent();
        mStage.reset();
        UiTestEnv::TearDown();
    }

    static PopMsg& box() { return PopMsg::getInstance(); }
    testsupport::HeadlessStage& stage() { return *mStage; }
    platform::RecordingSoundBackend& sound() { return *mSound; }

    /// Lets the opening animation end (0.2 s).
    void settle() { mStage->frame(13); }

    /// Taps the centre of a button of the box, in stage units.
    void tapOn(platform::DisplayObject& button) {
        auto bounds = button.getBounds(&mStage->stage());
        mStage->tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    void pressOk() { tapOn(box().okBtn()); }
    void pressCancel() { tapOn(box().cancelBtn()); }
    void pressClose() { tapOn(box().xBtn()); }

    int plays(const std::string& id) const {
        int count = 0;
        for (const auto& e : mSound->log())
            count += e.kind == platform::RecordingSoundBackend::Entry::Kind::PLAY && e.soundId == id;
        return count;
    }

  private:
    platform::RecordingSoundBackend* mSound = nullptr;
    std::unique_ptr<testsupport::HeadlessStage> mStage;
};
