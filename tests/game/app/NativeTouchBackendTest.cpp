/*
 * Checks that the backend wrapper passes pointer releases on to the native layer and still returns
 * every queued event to the caller. One red square sits on the native root, and a single poll
 * carries a press and two releases through. The layer is a shared singleton, so the test resets it
 * at both ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/NativeTouchBackend.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/runtime/NativeShape.hpp"

namespace {

TEST(NativeTouchBackendTest, PointerReleasesInOutputPixelsReachTheNativeLayer) {
    platform::NativeLayer::resetForTests();
    auto target = platform::NativeShape::create();
    target->fillRect({100, 100, 50, 50}, 0xFF0000);
    int ended = 0;
    target->addTouchEndListener([&](platform::NativeNode&) { ++ended; });
    platform::NativeLayer::instance().root().addChild(target);

    auto headless = std::make_unique<platform::HeadlessBackend>(400, 300);
    // Taken before the move: the wrapper owns the backend afterwards, but input still has to be
    // queued on it.
    auto* inner = headless.get();
    NativeTouchBackend backend(std::move(headless));
    platform::InputEvent down;
    down.kind = platform::InputEvent::Kind::PointerDown;
    down.x = down.y = 120;
    platform::InputEvent up = down;
    up.kind = platform::InputEvent::Kind::PointerUp;
    platform::InputEvent miss = up;
    // This release lands at (10, 120), left of the square that begins at x 100, so the count stays
    // at 1.
    miss.x = 10;
    inner->queue(down);
    inner->queue(up);
    inner->queue(miss);
    std::vector<platform::InputEvent> out;
    backend.pollInput(out);
    EXPECT_EQ(out.size(), 3u);  // the stage hears them all as well
    EXPECT_EQ(ended, 1);
    platform::NativeLayer::resetForTests();
}

}  // namespace
