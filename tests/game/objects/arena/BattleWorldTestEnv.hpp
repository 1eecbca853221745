#pragma once

#include <memory>

#include "game/UiTestEnv.hpp"
#include "objects/arena/AllSp.hpp"
#include "objects/arena/BgObj.hpp"
#include "objects/arena/GroundSp.hpp"
#include "objects/arena/ShakeAllSp.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/random/Random.hpp"
#include "util/StageMetrics.hpp"

/// The battle world as the battle screen lays it out: the camera resting on the ground point
/// under the screen centre, the world inside it, and in the world the background (its origin
/// on the screen's top-left corner) with the ground marks above it.
class BattleWorldTestEnv : public UiTestEnv {
  protected:
    static constexpr double CENTER_PY = 370;

    void SetUp() override {
        UiTestEnv::SetUp();
        buildWorld();
    }

    void TearDown() override {
        if (mBg) mBg->destroy();
        if (mGround) mGround->destroy();
        platform::Tween::killAll();
        UiTestEnv::TearDown();
    }

    void buildWorld(bool wide = false) {
        StageMetrics::setStageWidth(wide ? 852 : 800);
        const double centerX = 400 + StageMetrics::WIDTH_FIX();
        // The screen stands for the stage: the top of a tree is the space positions are read in.
        mScreen = std::make_shared<platform::Sprite>();
        mCamera = std::make_shared<ShakeAllSp>(centerX, CENTER_PY);
        mScreen->addChild(mCamera);
        mWorld = std::make_shared<AllSp>();
        mCamera->addChild(mWorld);
        mBg = std::make_shared<BgObj>();
        mBg->setPivotY(CENTER_PY);
        mBg->setX(-centerX);
        mWorld->addChild(mBg);
        mGround = std::make_shared<GroundSp>();
        mGround->setTouchable(false);
        mWorld->addChild(mGround);
    }

    /// The camera follow: the world moves by dx and the background scrolls after it.
    void follow(double dx) {
        mWorld->setX(mWorld->x() + dx);
        mBg->moveBattleBg(dx);
    }

    static void frames(int n) { platform::Juggler::defaultJuggler().advanceFrames(n); }

    std::shared_ptr<platform::Sprite> mScreen;
    std::shared_ptr<ShakeAllSp> mCamera;
    std::shared_ptr<AllSp> mWorld;
    std::shared_ptr<BgObj> mBg;
    std::shared_ptr<GroundSp> mGround;
};
