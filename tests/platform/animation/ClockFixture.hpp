#pragma once

#include <gtest/gtest.h>

#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/base/Log.hpp"
#include "platform/core/Framework.hpp"

namespace platform::testing {

// Every test starts on an empty process clock at frame 0 with no tween pending.
class ClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Juggler::resetDefault();
        Tween::killAll();
    }
    void TearDown() override {
        Juggler::resetDefault();
        Tween::killAll();
        Log::setSink(nullptr);
    }

    static Juggler& clock() { return Juggler::defaultJuggler(); }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) clock().advanceTime(1.0 / 60);
    }
};

// A clock test that also draws: a 400x240 headless stage on black, read back pixel by pixel.
class DrawingClockTest : public ClockTest {
  protected:
    void SetUp() override {
        ClockTest::SetUp();
        fw = std::make_unique<Framework>(std::make_unique<HeadlessBackend>(400, 240), 400, 240);
        fw->stage().setColor(0x000000);
    }
    void TearDown() override {
        fw.reset();
        ClockTest::TearDown();
    }
    /// The stage pixel as 0xRRGGBB after drawing the stage now.
    unsigned stagePixel(int x, int y) {
        fw->render();
        return static_cast<HeadlessBackend&>(fw->backend()).pixelAt(x, y) & 0xFFFFFF;
    }
    std::unique_ptr<Framework> fw;
};

}  // namespace platform::testing
