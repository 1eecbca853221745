#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/RootTestEnv.hpp"
#include "objects/DrawBgLight.hpp"

namespace {

class DrawBgLightTest : public RootTestEnv {
  protected:
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame(false, false);
        mLight = std::make_shared<DrawBgLight>();
        stage().stage().addChild(mLight);
    }
    void TearDown() override {
        mLight->removeFromParent();
        mLight.reset();
        RootTestEnv::TearDown();
    }
    std::shared_ptr<DrawBgLight> mLight;
};

// Hidden at 2.24 when made; shown, it pulses 3 + 0.2 sin(angle) a frame, the angle growing by
// 0.06 from 0 at every `init`; hidden, it stands still.
TEST_F(DrawBgLightTest, ItPulsesFromAngleZeroWhileShown) {
    EXPECT_FALSE(mLight->visible());
    EXPECT_DOUBLE_EQ(mLight->lightScale(), DrawBgLight::SCALE);
    frame(5);
    EXPECT_DOUBLE_EQ(mLight->angle(), 0) << "no pulse before init";

    mLight->init(2);
    EXPECT_TRUE(mLight->visible());
    EXPECT_EQ(mLight->frame(), 2);
    for (int n = 1; n <= 60; ++n) {
        frame();
        ASSERT_NEAR(mLight->angle(), 0.06 * n, 1e-9) << n;
        ASSERT_NEAR(mLight->lightScale(), 3 + 0.2 * std::sin(0.06 * n), 1e-9) << n;
    }
    // About 105 frames a pulse: at the quarter it is at its largest.
    frame(131 - 60);
    EXPECT_NEAR(mLight->lightScale(), 3.2, 0.001);

    mLight->hide();
    EXPECT_FALSE(mLight->visible());
    EXPECT_FALSE(mLight->pulsing());
    const double held = mLight->angle();
    frame(10);
    EXPECT_DOUBLE_EQ(mLight->angle(), held);

    mLight->init(7);  // past the last frame: the brightest
    EXPECT_EQ(mLight->frame(), 2);
    EXPECT_DOUBLE_EQ(mLight->angle(), 0);
    mLight->init(-1);
    EXPECT_EQ(mLight->frame(), 0);
    frame();
    EXPECT_NEAR(mLight->angle(), 0.06, 1e-9) << "a second init arms no second handler";
}

}  // namespace
