/*
 * Feeds touches into a headless stage and checks what a button makes of them: its pressed state,
 * its size, its picture and its triggered events. Each test builds fresh scenes, so no press or
 * count carries over. Tests that look at a state during a press call frame() after the input and
 * before the check, and pixels are read only after draw().
 */
#include <gtest/gtest.h>

#include "platform/display/Button.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "support/HeadlessStage.hpp"

using namespace platform;
using testsupport::HeadlessStage;

namespace {

// A 100x40 button at (200,200) on a headless stage, counting its "triggered" events.
struct ButtonScene {
    HeadlessStage h;
    TexturePtr up = Texture::solid(100, 40, 0xFF00FF00);
    TexturePtr down = Texture::solid(100, 40, 0xFFFF0000);
    ButtonPtr button;
    int triggered = 0;

    explicit ButtonScene(bool withDownState = false) {
        button = std::make_shared<Button>(up, "", withDownState ? down : nullptr);
        button->setPosition(200, 200);
        h.stage().addChild(button);
        // The lambda keeps this scene's address, so a scene has to stay where it was built:
        // presses on a copy's button would still be counted in the first one.
        button->addEventListener(Event::TRIGGERED, this, [this](Event&) { ++triggered; });
    }
};

}  // namespace

TEST(Button, TriggersWhenATouchEndsOverIt) {
    ButtonScene s;
    s.h.tap(250, 220);
    EXPECT_EQ(s.triggered, 1);
    EXPECT_FALSE(s.button->isDown());
}

TEST(Button, ShrinksAboutItsCentreWhilePressed) {
    ButtonScene s;
    s.h.down(250, 220);
    s.h.frame();
    ASSERT_TRUE(s.button->isDown());
    Rectangle pressed = s.button->getBounds(&s.h.stage());
    // The scale while down is 0.9 here: 100 becomes 90 and 40 becomes 36. The lost 10 and 4 are
    // split evenly, which moves the corner by 5 and 2.
    EXPECT_NEAR(pressed.x, 205, 1e-9);
    EXPECT_NEAR(pressed.y, 202, 1e-9);
    EXPECT_NEAR(pressed.width, 90, 1e-9);
    EXPECT_NEAR(pressed.height, 36, 1e-9);
    // Drawn shrunk: the corner is stage colour, the centre the button's.
    s.h.draw();
    EXPECT_EQ(s.h.pixel(202, 201), 0xFF000000u);
    EXPECT_EQ(s.h.pixel(250, 220), 0xFF00FF00u);
    s.h.up(250, 220);
    s.h.frame();
    EXPECT_EQ(s.button->getBounds(&s.h.stage()), (Rectangle{200, 200, 100, 40}));
}

TEST(Button, ShrinkCanBeSwitchedOff) {
    ButtonScene s;
    s.button->setScaleWhenDown(1);
    s.h.down(250, 220);
    s.h.frame();
    EXPECT_TRUE(s.button->isDown());
    EXPECT_EQ(s.button->getBounds(&s.h.stage()), (Rectangle{200, 200, 100, 40}));
}

TEST(Button, ShowsTheDownPictureWhenItHasOne) {
    ButtonScene s(true);
    s.h.down(250, 220);
    s.h.frame();
    s.h.draw();
    // Shrunk to 0.9 the button would start at (205,202) and this pixel would show the stage.
    EXPECT_EQ(s.h.pixel(201, 201), 0xFFFF0000u);  // not shrunk, red
    s.h.up(250, 220);
    s.h.frame();
    s.h.draw();
    EXPECT_EQ(s.h.pixel(201, 201), 0xFF00FF00u);
    EXPECT_EQ(s.triggered, 1);
}

TEST(Button, DraggingFarAwayCancelsThePress) {
    ButtonScene s;
    s.h.down(250, 220);
    s.h.frame();
    s.h.move(250, 300);  // 60 below the bottom edge
    s.h.frame();
    EXPECT_FALSE(s.button->isDown());
    // Coming back over the button before letting go does not revive a cancelled press.
    s.h.up(250, 220);
    s.h.frame();
    EXPECT_EQ(s.triggered, 0);
}

TEST(Button, ASmallSlipOffTheEdgeStillTriggers) {
    ButtonScene s;
    s.h.down(250, 220);
    s.h.frame();
    // 20 below the bottom edge at 240: still a press, while the 60 of the test above is not.
    s.h.move(250, 260);
    s.h.frame();
    s.h.up(250, 260);
    s.h.frame();
    EXPECT_EQ(s.triggered, 1);
}

TEST(Button, HiddenOrDisabledButtonsDoNotTrigger) {
    {
        ButtonScene s;
        s.button->setVisible(false);
        s.h.tap(250, 220);
        EXPECT_EQ(s.triggered, 0);
    }
    {
        ButtonScene s;
        s.button->setEnabled(false);
        s.h.tap(250, 220);
        EXPECT_EQ(s.triggered, 0);
        // Drawn at half alpha: green over black.
        s.h.draw();
        unsigned p = s.h.pixel(250, 220);
        // Green 255 at alpha 0.5 over black gives 127.5, hence the tolerance.
        EXPECT_NEAR(int((p >> 8) & 0xFF), 128, 2);
    }
    {
        ButtonScene s;
        auto parent = std::make_shared<Sprite>();
        s.h.stage().addChild(parent);
        // Moves the button from the stage to the parent. The button itself stays visible, so the
        // hidden parent alone has to block the tap.
        parent->addChild(s.button);
        parent->setVisible(false);
        s.h.tap(250, 220);
        EXPECT_EQ(s.triggered, 0);
    }
}

TEST(Button, TriggeredBubblesAndAHandlerMayRemoveTheButton) {
    ButtonScene s;
    auto panel = std::make_shared<Sprite>();
    s.h.stage().addChild(panel);
    panel->addChild(s.button);
    int heardByPanel = 0;
    panel->addEventListener(Event::TRIGGERED, &heardByPanel, [&](Event& e) {
        ++heardByPanel;
        // Runs while the button's own event is still being dispatched and makes the panel let go
        // of it, so the dispatch has to keep the button alive until it is done.
        static_cast<DisplayObject*>(e.target())->removeFromParent(true);
    });
    s.button.reset();  // the panel holds the only reference
    s.h.tap(250, 220);
    EXPECT_EQ(heardByPanel, 1);
    EXPECT_EQ(panel->numChildren(), 0);
}

TEST(Button, LabelAndOverlayPressWithTheButton) {
    ButtonScene s;
    s.button->setText("OK");
    EXPECT_EQ(s.button->text(), "OK");
    EXPECT_FALSE(s.button->textField().touchable());
    auto mark = std::make_shared<Quad>(10, 10, 0xFFFFFF);
    mark->setPosition(90, 0);
    s.button->overlay().addChild(mark);
    // Touching the mark or the label is touching the button.
    s.h.tap(295, 205);
    s.h.tap(250, 220);
    EXPECT_EQ(s.triggered, 2);
    s.h.down(250, 220);
    s.h.frame();
    Rectangle markBounds = mark->getBounds(&s.h.stage());
    // The overlay shrinks with the button: 5 for the inset plus 90 * 0.9 = 81 puts the mark at
    // 286.
    EXPECT_NEAR(markBounds.x, 200 + 5 + 90 * 0.9, 1e-9);
    EXPECT_NEAR(markBounds.width, 9, 1e-9);
}

TEST(Button, LosingFocusMidPressLetsGoWithoutTriggering) {
    // A phone call arriving while a purchase button is held must not buy anything.
    ButtonScene s;
    s.h.down(250, 220);
    s.h.frame();
    ASSERT_TRUE(s.button->isDown());
    InputEvent off;
    off.kind = InputEvent::Kind::Deactivate;
    s.h.framework().inject(off);
    s.h.frame();
    EXPECT_FALSE(s.button->isDown());
    EXPECT_EQ(s.triggered, 0);
    s.h.tap(250, 220);  // the next press works as usual
    EXPECT_EQ(s.triggered, 1);
}
