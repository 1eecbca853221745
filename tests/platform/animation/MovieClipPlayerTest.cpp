/*
 * Plays MovieClips on a clock that ticks 60 times a second and checks which frame shows after each
 * tick. The tests cover clip rates that divide 60 evenly and one that does not, completion with
 * and without looping, pausing, rate changes and stepping by hand. A clip only moves when
 * something advances it: the fixture's clock, a direct call, or in the last test a Framework's own
 * juggler. That last test also reads rendered pixels to check additive blending.
 */
#include <memory>
#include <vector>

#include "ClockFixture.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/events/Event.hpp"
#include "platform/textures/Texture.hpp"

namespace platform::testing {

namespace {
std::vector<TexturePtr> frames(int n) {
    std::vector<TexturePtr> out;
    // Each texture gets its own width, so no two frames are alike.
    for (int i = 0; i < n; ++i) out.push_back(Texture::sizeOnly(8 + i, 8));
    return out;
}

class ClipPlayer : public ClockTest {
  protected:
    // Frames shown over `count` display frames.
    std::vector<int> play(MovieClip& clip, int count) {
        std::vector<int> shown;
        for (int i = 0; i < count; ++i) {
            // The clock steps before the frame is read, so entry i holds what shows after i + 1
            // display frames.
            step();
            shown.push_back(clip.currentFrame());
        }
        return shown;
    }
};
}  // namespace

TEST_F(ClipPlayer, PlaysAtItsRateOnTheClock) {
    auto clip = std::make_shared<MovieClip>(frames(4), 30);
    clock().add(clip);
    // At 30 fps a clip frame lasts two display frames: frame 1 appears on the second, frame 3 on
    // the sixth, and the eighth wraps to 0.
    EXPECT_EQ(play(*clip, 8), (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0}));
    EXPECT_EQ(clip->texture(), clip->frames()[0]);
}

TEST_F(ClipPlayer, TwentyFiveFramesASecondStayOnTheirGrid) {
    auto clip = std::make_shared<MovieClip>(frames(25), 25);
    clip->setLoop(false);
    clock().add(clip);
    auto shown = play(*clip, 60);
    // Frame k shows from display frame ceil(k * 60 / 25) on.
    for (int k = 1; k < 25; ++k) {
        // Adding 24 before the integer division rounds up: k = 1 gives 84 / 25 = 3, as 2.4 rounds
        // up to 3. For k = 5 the result is exactly 12, where a small rounding error in the clip's
        // time would show the frame one step late.
        int first = (k * 60 + 24) / 25;
        EXPECT_EQ(shown[first - 1], k) << k;
        EXPECT_EQ(shown[first - 2], k - 1) << k;
    }
}

TEST_F(ClipPlayer, CompleteAtTheEndOfTheLastFrameThenLoopOrHold) {
    auto looping = std::make_shared<MovieClip>(frames(3), 30);
    auto once = std::make_shared<MovieClip>(frames(3), 30);
    once->setLoop(false);
    int loopCompletes = 0, onceCompletes = 0;
    looping->addEventListener(Event::COMPLETE, looping.get(), [&](Event&) { ++loopCompletes; });
    once->addEventListener(Event::COMPLETE, once.get(), [&](Event&) { ++onceCompletes; });
    clock().add(looping);
    clock().add(once);
    step(5);
    EXPECT_EQ(onceCompletes, 0);
    step();  // 3 frames at 30 fps end after 6 display frames
    EXPECT_EQ(onceCompletes, 1);
    EXPECT_EQ(loopCompletes, 1);
    EXPECT_TRUE(once->isComplete());
    EXPECT_EQ(once->currentFrame(), 2);
    step(30);
    EXPECT_EQ(onceCompletes, 1);
    EXPECT_EQ(once->currentFrame(), 2);
    // The 30 further display frames hold five more loops of 6, on top of the first.
    EXPECT_EQ(loopCompletes, 6);
    // Played again, a finished clip starts over.
    once->play();
    EXPECT_EQ(once->currentFrame(), 0);
    step(6);
    EXPECT_EQ(onceCompletes, 2);
}

TEST_F(ClipPlayer, StoppingInItsOwnCompleteHandlerRewinds) {
    auto clip = std::make_shared<MovieClip>(frames(3), 30);
    // The handler runs inside the clip's own advance, which must not go on to the next loop once
    // stop() has rewound it.
    clip->addEventListener(Event::COMPLETE, clip.get(), [&](Event&) { clip->stop(); });
    clock().add(clip);
    step(20);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->currentFrame(), 0);
}

TEST_F(ClipPlayer, PauseStopAndPlay) {
    auto clip = std::make_shared<MovieClip>(frames(6), 60);
    clock().add(clip);
    step(3);
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->pause();
    step(10);
    // pause() keeps the position, so play() goes on to frame 4; stop() below goes back to 0. The
    // clip stays on the clock in both states.
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->play();
    step();
    EXPECT_EQ(clip->currentFrame(), 4);
    clip->stop();
    EXPECT_EQ(clip->currentFrame(), 0);
    step(5);
    EXPECT_EQ(clip->currentFrame(), 0);
}

TEST_F(ClipPlayer, ChangingTheRateWhilePlaying) {
    auto clip = std::make_shared<MovieClip>(frames(10), 10);
    clock().add(clip);
    step(12);  // 0.2 s at 10 fps: frame 2
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->setFps(60);
    // The shown frame is kept, not the elapsed time: 0.2 s at 60 fps would be frame 12, past the
    // end of ten frames.
    EXPECT_EQ(clip->currentFrame(), 2);
    step();
    EXPECT_EQ(clip->currentFrame(), 3);
    step(3);
    EXPECT_EQ(clip->currentFrame(), 6);
}

TEST_F(ClipPlayer, SteppedByHandOffTheClock) {
    // A glow stepped by the gauge's frame handler: one frame per call, wrapping at the end.
    MovieClip glow(frames(3), 30);
    glow.nextFrame();
    glow.nextFrame();
    EXPECT_EQ(glow.currentFrame(), 2);
    glow.nextFrame();
    EXPECT_EQ(glow.currentFrame(), 0);
    glow.setCurrentFrame(7);
    // An index past the end is held to the last frame, whereas nextFrame() wraps.
    EXPECT_EQ(glow.currentFrame(), 2);
    glow.advanceTime(1.0 / 30);
    EXPECT_EQ(glow.currentFrame(), 0);
}

TEST_F(ClipPlayer, AnAdditiveGlowClipLightensWhatLiesBelow) {
    Framework fw(std::make_unique<HeadlessBackend>(100, 60), 100, 60);
    fw.stage().setColor(0x404040);
    auto glow = std::make_shared<MovieClip>(
        std::vector<TexturePtr>{Texture::solid(20, 20, 0xFF203040), Texture::solid(20, 20, 0xFF402010)}, 30);
    glow->setBlendMode(BlendMode::ADD);
    glow->setPosition(40, 20);
    fw.stage().addChild(glow);
    // The clip goes on this framework's juggler because fw.advanceFrame() drives it, not step().
    fw.juggler().add(glow);
    auto& backend = static_cast<HeadlessBackend&>(fw.backend());
    fw.render();
    // Each channel is a sum: 0x404040 + 0x203040 = 0x607080. The mask drops the top byte.
    EXPECT_EQ(backend.pixelAt(50, 30) & 0xFFFFFF, 0x607080u);
    fw.advanceFrame();
    fw.advanceFrame();
    fw.render();
    EXPECT_EQ(glow->currentFrame(), 1);
    // Two display frames make one clip frame, so the second texture is added now: 0x404040 +
    // 0x402010 = 0x806050.
    EXPECT_EQ(backend.pixelAt(50, 30) & 0xFFFFFF, 0x806050u);
    // The clip covers x from 40 to 60, so this pixel keeps the plain stage colour.
    EXPECT_EQ(backend.pixelAt(10, 30) & 0xFFFFFF, 0x404040u);
}

}  // namespace platform::testing
