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
        sound_ = &platform::Sound::useRecording();
        SoundMgr::resetInstance();
        SoundMgr::getInstance().init();
        PopMsg::resetInstance();
        stage_ = std::make_unique<testsupport::HeadlessStage>();
        auto box = PopMsg::instancePtr();
        box->setPosition(BOX_X, BOX_Y);
        stage_->stage().addChild(box);
        sound_->clearLog();
    }

    void TearDown() override {
        PopMsg::resetInstance();
        stage_.reset();
        SoundMgr::resetInstance();
        platform::Sound::resetForTests();
        UiTestEnv::TearDown();
    }

    static PopMsg& box() { return PopMsg::getInstance(); }
    testsupport::HeadlessStage& stage() { return *stage_; }
    platform::RecordingSoundBackend& sound() { return *sound_; }

    /// Lets the opening animation end (0.2 s).
    void settle() { stage_->frame(13); }

    /// Taps the centre of a button of the box, in stage units.
    void tapOn(platform::DisplayObject& button) {
        auto bounds = button.getBounds(&stage_->stage());
        stage_->tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    void pressOk() { tapOn(box().okBtn()); }
    void pressCancel() { tapOn(box().cancelBtn()); }
    void pressClose() { tapOn(box().xBtn()); }

    int plays(const std::string& id) const {
        int count = 0;
        for (const auto& e : sound_->log())
            count += e.kind == platform::RecordingSoundBackend::Entry::Kind::PLAY && e.soundId == id;
        return count;
    }

private:
    platform::RecordingSoundBackend* sound_ = nullptr;
    std::unique_ptr<testsupport::HeadlessStage> stage_;
};
