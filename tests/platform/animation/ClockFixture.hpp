#pragma once

#include <gtest/gtest.h>

#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/core/Log.hpp"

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

}  // namespace platform::testing
