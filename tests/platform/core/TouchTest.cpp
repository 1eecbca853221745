// Touches through the framework: phases, positions, movement, the target and bubbling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/TouchEvent.hpp"
#include "support/HeadlessStage.hpp"

using namespace platform;
using testsupport::HeadlessStage;

namespace {

// What the pad's listener saw in one event, copied out during the call so that later frames cannot
// change it. The target is a bare pointer kept for comparison only and does not keep the object
// alive.
struct Report {
    std::string phase;
    Point global;
    Point local;
    Point movement;
    DisplayObject* target;
    int touchCount;
    bool cancelled;
};

// A 100x100 quad at (200,100) inside a sprite at scale 2 (so local units are half the stage's).
struct TouchScene {
    HeadlessStage h;
    SpritePtr holder = std::make_shared<Sprite>();
    QuadPtr pad = std::make_shared<Quad>(50, 50);
    std::vector<Report> reports;

    // The listener captures this, so a scene has to stay where it was built and must not be copied
    // or moved.
    TouchScene() {
        holder->setPosition(200, 100);
        holder->setScale(2);
        holder->addChild(pad);
        h.stage().addChild(holder);
        pad->addEventListener(TouchEvent::TOUCH, this, [this](Event& e) {
            auto& te = static_cast<TouchEvent&>(e);
            const Touch* t = te.getTouch(pad.get());
            // A failed ASSERT leaves only this lambda, not the test; the missing report then shows
            // up in the test's own size check.
            ASSERT_NE(t, nullptr);
            reports.push_back({t->phase,
                               {t->globalX, t->globalY},
                               t->getLocation(pad.get()),
                               t->getMovement(pad.get()),
                               t->targetObject(),
                               int(te.touches().size()),
                               t->cancelled});
        });
    }
};

}  // namespace

// Each input gets a frame of its own, so the four inputs give four reports. Movement is measured
// from the report before, not from the start of the touch, and in the pad's units.
TEST(Touch, PhasesPositionsAndMovement) {
    TouchScene s;
    s.h.down(220, 140);
    s.h.frame();
    s.h.move(230, 150);
    s.h.frame();
    s.h.move(250, 150);
    s.h.frame();
    s.h.up(250, 160);
    s.h.frame();
    ASSERT_EQ(s.reports.size(), 4u);
    const char* phases[] = {TouchPhase::BEGAN, TouchPhase::MOVED, TouchPhase::MOVED, TouchPhase::ENDED};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.reports[i].phase, phases[i]);
        EXPECT_EQ(s.reports[i].target, s.pad.get());
    }
    EXPECT_EQ(s.reports[0].global, (Point{220, 140}));
    // The pad starts at (200, 100) at scale 2: (220 - 200) / 2 = 10 and (140 - 100) / 2 = 20.
    EXPECT_EQ(s.reports[0].local, (Point{10, 20}));
    EXPECT_EQ(s.reports[0].movement, (Point{0, 0}));
    EXPECT_EQ(s.reports[1].movement, (Point{5, 5}));  // 10 stage units are 5 in the pad's space
    // From x 230 to 250 is 20 stage units, 10 in the pad's space.
    EXPECT_EQ(s.reports[2].movement, (Point{10, 0}));
    EXPECT_EQ(s.reports[3].global, (Point{250, 160}));
    // The finger is lifted 10 stage units below its last place, so even the ENDED report carries a
    // movement.
    EXPECT_EQ(s.reports[3].movement, (Point{0, 5}));
    EXPECT_FALSE(s.reports[3].cancelled);
    EXPECT_TRUE(s.h.framework().touches().activeTouches().empty());
}

TEST(Touch, TargetKeepsTheTouchWhereverTheFingerGoes) {
    TouchScene s;
    s.h.down(210, 110);
    s.h.frame();
    // Far outside the pad, which covers 200 to 300 by 100 to 200 on the stage; the touch still
    // belongs to the object it began on.
    s.h.move(700, 400);
    s.h.frame();
    s.h.up(750, 450);
    s.h.frame();
    ASSERT_EQ(s.reports.size(), 3u);
    EXPECT_EQ(s.reports[2].phase, TouchPhase::ENDED);
    EXPECT_EQ(s.reports[2].global, (Point{750, 450}));
}

TEST(Touch, AMoveToTheSamePlaceIsNotReported) {
    TouchScene s;
    s.h.down(210, 110);
    // Nothing has changed since the press, so the only report is the one for BEGAN.
    s.h.move(210, 110);
    s.h.frame();
    EXPECT_EQ(s.reports.size(), 1u);
}

TEST(Touch, BubblesToTheParents) {
    TouchScene s;
    std::vector<std::string> heard;
    // The event's target remains the pad while the event bubbles, and getTouch on the holder also
    // finds a touch that began on its child. The holder hears it before the stage.
    s.holder->addEventListener(TouchEvent::TOUCH, &heard, [&](Event& e) {
        auto& te = static_cast<TouchEvent&>(e);
        EXPECT_EQ(e.target(), s.pad.get());
        if (const Touch* t = te.getTouch(s.holder.get(), TouchPhase::BEGAN)) heard.push_back(t->phase);
    });
    s.h.stage().addEventListener(TouchEvent::TOUCH, &heard, [&](Event&) { heard.push_back("stage"); });
    s.h.down(210, 110);
    s.h.frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"began", "stage"}));
}

TEST(Touch, HiddenOrUntouchableObjectsLeaveTheTouchToTheStage) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "untouchable");
        TouchScene s;
        // The two cases act at different levels: the pad itself is hidden, but it is the holder
        // that is made untouchable, which must cover its child as well.
        if (hide)
            s.pad->setVisible(false);
        else
            s.holder->setTouchable(false);
        const Touch* seen = nullptr;
        DisplayObject* target = nullptr;
        s.h.stage().addEventListener(TouchEvent::TOUCH, &s, [&](Event& e) {
            seen = static_cast<TouchEvent&>(e).getTouch(&s.h.stage());
            // The target stays null if no touch is found, which fails the comparison below.
            target = seen ? seen->targetObject() : nullptr;
        });
        s.h.down(210, 110);
        s.h.frame();
        EXPECT_TRUE(s.reports.empty());
        EXPECT_EQ(target, &s.h.stage());
    }
}

TEST(Touch, TwoFingersReportTheOtherAsStationary) {
    TouchScene s;
    // The last argument tells the fingers apart. While finger 1 rests, the event still lists both,
    // and the pad's getTouch is expected to give the finger that moved.
    s.h.down(210, 110, 1);
    s.h.frame();
    s.h.down(260, 160, 2);
    s.h.frame();
    s.h.move(270, 170, 2);
    s.h.frame();
    ASSERT_EQ(s.reports.size(), 3u);
    EXPECT_EQ(s.reports[1].touchCount, 2);
    EXPECT_EQ(s.reports[2].phase, TouchPhase::MOVED);
    EXPECT_EQ(s.reports[2].global, (Point{270, 170}));
}

TEST(Touch, LosingFocusEndsTheTouches) {
    TouchScene s;
    s.h.down(210, 110);
    s.h.frame();
    // Losing focus ends the touch without a finger being lifted; the cancelled flag is what sets
    // this ENDED apart from a normal one.
    InputEvent off;
    off.kind = InputEvent::Kind::Deactivate;
    s.h.framework().inject(off);
    s.h.frame();
    ASSERT_EQ(s.reports.size(), 2u);
    EXPECT_EQ(s.reports[1].phase, TouchPhase::ENDED);
    EXPECT_TRUE(s.reports[1].cancelled);
    EXPECT_FALSE(s.reports[0].cancelled);
    EXPECT_TRUE(s.h.framework().touches().activeTouches().empty());
}

TEST(Touch, TargetRemovedAndDroppedDuringTheTouchIsForgotten) {
    TouchScene s;
    s.h.down(210, 110);
    s.h.frame();
    s.pad->removeFromParent(true);
    // Gives up the scene's own reference to the pad after its parent has let go of it. The move
    // and release that follow must neither reach the pad nor leave the touch active.
    s.pad.reset();
    s.h.move(220, 120);
    s.h.up(220, 120);
    s.h.frame();
    EXPECT_EQ(s.reports.size(), 1u);
    EXPECT_TRUE(s.h.framework().touches().activeTouches().empty());
}
