/*
 * Checks the framework's frame loop on a stage without a window: the order of work within a frame,
 * stopping and starting, animators, system events, overlays and snapshots. A test typically hands
 * in input or registers callbacks, runs frames or a draw through HeadlessStage, then looks at the
 * recorded calls or reads pixels back. Pixels are read as 0xAARRGGBB, while colours are set as
 * 0xRRGGBB.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Quad.hpp"
#include "platform/events/KeyboardEvent.hpp"
#include "platform/events/TouchEvent.hpp"
#include "platform/render/Painter.hpp"
#include "support/HeadlessStage.hpp"

using namespace platform;
using testsupport::HeadlessStage;

TEST(Framework, OneFrameIsInputThenEnterFrameThenAnimators) {
    HeadlessStage h;
    std::vector<std::string> order;
    auto pad = std::make_shared<Quad>(800, 480);
    h.stage().addChild(pad);
    pad->addEventListener(TouchEvent::TOUCH, &order, [&](Event&) { order.push_back("touch"); });
    pad->addEventListener(Event::ENTER_FRAME, &order, [&](Event&) { order.push_back("enterFrame"); });
    h.framework().addAnimator([&](double dt) {
        // Animators are given the fixed frame time, not a measured one.
        EXPECT_DOUBLE_EQ(dt, Framework::FRAME_TIME);
        order.push_back("animator");
    });
    h.down(10, 10);
    h.frame();
    EXPECT_EQ(order, (std::vector<std::string>{"touch", "enterFrame", "animator"}));
    EXPECT_EQ(h.framework().frameCount(), 1);
}

TEST(Framework, StoppedFrameworkTakesInputButDoesNotAdvance) {
    HeadlessStage h;
    int enterFrames = 0, animated = 0, touches = 0;
    auto pad = std::make_shared<Quad>(800, 480);
    h.stage().addChild(pad);
    pad->addEventListener(Event::ENTER_FRAME, &enterFrames, [&](Event&) { ++enterFrames; });
    pad->addEventListener(TouchEvent::TOUCH, &touches, [&](Event&) { ++touches; });
    h.framework().addAnimator([&](double) { ++animated; });
    h.framework().stop();
    h.down(10, 10);
    // Three frames while stopped still deliver the press once, but send no ENTER_FRAME and run no
    // animator. The two frames after start count as two, so the stopped ones are not caught up.
    h.frame(3);
    EXPECT_EQ(enterFrames, 0);
    EXPECT_EQ(animated, 0);
    EXPECT_EQ(touches, 1);
    h.framework().start();
    h.frame(2);
    EXPECT_EQ(enterFrames, 2);
    EXPECT_EQ(animated, 2);
}

TEST(Framework, AnimatorsMayRemoveThemselvesAndOthers) {
    HeadlessStage h;
    std::vector<int> ran;
    int second = 0;
    // The ids are captured by reference because they are known only once addAnimator has returned.
    // In frame one, animator 1 removes itself and 2, so 2 is skipped at once while 3 still runs;
    // frame two runs only 3, giving 1, 3, 3.
    int first = h.framework().addAnimator([&](double) {
        ran.push_back(1);
        h.framework().removeAnimator(first);
        h.framework().removeAnimator(second);
    });
    second = h.framework().addAnimator([&](double) { ran.push_back(2); });
    h.framework().addAnimator([&](double) { ran.push_back(3); });
    h.frame(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 3}));
}

TEST(Framework, UnhandledBackKeyAsksToQuitAndAHandlerCanPreventIt) {
    HeadlessStage h;
    InputEvent back;
    back.kind = InputEvent::Kind::KeyDown;
    back.keyCode = KeyboardEvent::BACK;
    int owner = 0;
    h.stage().addEventListener(KeyboardEvent::KEY_DOWN, &owner,
                               [](Event& e) { static_cast<KeyboardEvent&>(e).preventDefault(); });
    h.framework().inject(back);
    h.frame();
    EXPECT_FALSE(h.framework().quitRequested());
    // With the handler gone nothing prevents the default, so the same key press now asks to quit.
    h.stage().removeEventListeners(KeyboardEvent::KEY_DOWN);
    h.framework().inject(back);
    h.frame();
    EXPECT_TRUE(h.framework().quitRequested());
}

TEST(Framework, SystemEventsReachTheHandler) {
    HeadlessStage h;
    std::vector<InputEvent::Kind> heard;
    // All three events are handled within one frame in the order they were injected. Quit is
    // passed to the handler and also sets quitRequested.
    h.framework().setSystemEventHandler([&](const InputEvent& e) { heard.push_back(e.kind); });
    for (auto kind : {InputEvent::Kind::Deactivate, InputEvent::Kind::Activate, InputEvent::Kind::Quit}) {
        InputEvent e;
        e.kind = kind;
        h.framework().inject(e);
    }
    h.frame();
    EXPECT_EQ(heard, (std::vector<InputEvent::Kind>{InputEvent::Kind::Deactivate, InputEvent::Kind::Activate,
                                                    InputEvent::Kind::Quit}));
    EXPECT_TRUE(h.framework().quitRequested());
}

TEST(Framework, OverlaysDrawAboveTheStage) {
    HeadlessStage h;
    auto quad = std::make_shared<Quad>(800, 480, 0x0000FF);
    h.stage().addChild(quad);
    int id = h.framework().addOverlay([](Painter& p) {
        // The overlay sets its own matrix, so its rectangle is given in stage units: (5, 5) falls
        // inside it and (20, 20) outside.
        p.setMatrix(p.stageToPixels());
        p.fillRect({0, 0, 10, 10}, 0xFF0000, 1);
    });
    h.draw();
    EXPECT_EQ(h.pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(h.pixel(20, 20), 0xFF0000FFu);
    h.framework().removeOverlay(id);
    h.draw();
    EXPECT_EQ(h.pixel(5, 5), 0xFF0000FFu);
}

TEST(Framework, CurrentIsTheLiveFramework) {
    {
        // The inner scope destroys the stage before the last check, so current must go back to
        // null and not keep a dangling pointer.
        HeadlessStage h;
        EXPECT_EQ(Framework::current(), &h.framework());
    }
    EXPECT_EQ(Framework::current(), nullptr);
}

TEST(Framework, HeadlessFramesDrawOnlyWhenAsked) {
    HeadlessStage h;
    h.stage().setColor(0x00FF00);
    h.frame();
    EXPECT_EQ(h.pixel(10, 10), 0u);  // the surface is still blank
    h.framework().setDrawEveryFrame(true);
    h.frame();
    EXPECT_EQ(h.pixel(10, 10), 0xFF00FF00u);
}

TEST(Framework, SnapshotDrawsTheCurrentStage) {
    HeadlessStage h;
    h.stage().setColor(0xFF0000);
    auto png = testsupport::outputDir() / "framework-snapshot.png";
    // A file left by an earlier run would make the exists check pass without anything being
    // written.
    std::filesystem::remove(png);
    // No frame or draw comes before this, so the red pixel below shows that snapshot draws the
    // stage itself.
    EXPECT_TRUE(h.framework().snapshot(png));
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_EQ(h.pixel(400, 240), 0xFFFF0000u);
    EXPECT_FALSE(h.framework().snapshot("/no/such/folder/x.png"));
}
