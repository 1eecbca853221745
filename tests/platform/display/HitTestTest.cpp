// Which object a touch lands on: alpha 0 still takes touches, hidden and untouchable objects
// (with their children) do not, and the topmost object wins.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

using namespace platform;

namespace {

// stage > panel (100,100) > [back 100x100 at (0,0), front 50x50 at (25,25)]
struct Scene {
    StagePtr stage = std::make_shared<Stage>(800, 480);
    SpritePtr panel = std::make_shared<Sprite>();
    QuadPtr back = std::make_shared<Quad>(100, 100);
    QuadPtr front = std::make_shared<Quad>(50, 50);
    Scene() {
        panel->setPosition(100, 100);
        front->setPosition(25, 25);
        panel->addChild(back);
        panel->addChild(front);
        stage->addChild(panel);
    }
    // Takes stage coordinates. The pointer returned is owned by the scene and must not outlive it.
    DisplayObject* at(double x, double y) { return stage->hitTest({x, y}); }
};

}  // namespace

TEST(HitTest, RulesForTouch) {
    // One row of the table: change alters a fresh scene, and expected picks the winner out of that
    // same scene, since no object exists yet when the table is built.
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        double x, y;
        DisplayObject* (*expected)(Scene&);
    };
    // These lambdas capture nothing, which lets them convert to the plain function pointer in
    // Case.
    auto front = [](Scene& s) -> DisplayObject* { return s.front.get(); };
    auto back = [](Scene& s) -> DisplayObject* { return s.back.get(); };
    auto stage = [](Scene& s) -> DisplayObject* { return s.stage.get(); };
    // Stage point (150, 150) is (50, 50) in the panel, where front (25 to 75) overlaps back. Point
    // (110, 110) is (10, 10) there, which only back covers.
    const Case cases[] = {
        {"topmost wins", [](Scene&) {}, 150, 150, front},
        {"below the top one where it is alone", [](Scene&) {}, 110, 110, back},
        {"empty stage space hits the stage", [](Scene&) {}, 500, 400, stage},
        {"alpha 0 still takes touches", [](Scene& s) { s.front->setAlpha(0); }, 150, 150, front},
        {"hidden objects take none", [](Scene& s) { s.front->setVisible(false); }, 150, 150, back},
        {"untouchable objects take none", [](Scene& s) { s.front->setTouchable(false); }, 150, 150, back},
        {"a hidden container hides its children", [](Scene& s) { s.panel->setVisible(false); }, 150, 150,
         stage},
        {"an untouchable container shields its children", [](Scene& s) { s.panel->setTouchable(false); }, 150,
         150, stage},
        {"reordering changes the winner", [](Scene& s) { s.panel->setChildIndex(s.front.get(), 0); }, 150,
         150, back},
        {"a transparent container still passes touches to its children",
         [](Scene& s) { s.panel->setAlpha(0); }, 150, 150, front},
        {"a zero-scaled object takes none",
         [](Scene& s) {
             // Front collapses to a line at panel x = 0. The point tested is panel (1, 1), so back
             // takes the touch.
             s.front->setScaleX(0);
             s.front->setPosition(0, 0);
         },
         101, 101, back},
        {"a zero-scaled container takes none",
         [](Scene& s) {
             // The whole panel shrinks to the single point (0, 0), exactly where the touch lands,
             // and still the stage wins.
             s.panel->setScale(0);
             s.panel->setPosition(0, 0);
         },
         0, 0, stage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own scene, so no change leaks into the next row.
        Scene s;
        c.change(s);
        EXPECT_EQ(s.at(c.x, c.y), c.expected(s));
    }
}

TEST(HitTest, OutsideTheStageHitsNothing) {
    Scene s;
    EXPECT_EQ(s.at(-1, 10), nullptr);
    // The far edges are outside: an 800 x 480 stage ends just before x = 800 and y = 480.
    EXPECT_EQ(s.at(800, 10), nullptr);
    EXPECT_EQ(s.at(10, 480), nullptr);
}

TEST(HitTest, WithoutTouchRulesHiddenObjectsAreFound) {
    Scene s;
    s.front->setVisible(false);
    s.front->setTouchable(false);
    // Passing false drops the visible and touchable checks, so geometry and stacking alone decide.
    EXPECT_EQ(s.stage->hitTest({150, 150}, false), s.front.get());
}

TEST(HitTest, RotatedObjectIsHitOnlyInsideItsShape) {
    Scene s;
    auto diamond = std::make_shared<Quad>(100, 100);
    // With the pivot in the middle, the position is the centre of the square and the rotation
    // turns about it.
    diamond->setPivotX(50);
    diamond->setPivotY(50);
    diamond->setPosition(400, 240);
    diamond->setRotation(std::numbers::pi / 4);
    s.stage->addChild(diamond);
    EXPECT_EQ(s.at(400, 240), diamond.get());
    EXPECT_EQ(s.at(400, 240 - 65), diamond.get());       // a tip of the diamond reaches 70.7 up
    // An offset of (45, 45) fits the bounds, which reach 70.7 each way, but the diamond ends where
    // |x| + |y| passes 70.7, and here the sum is 90.
    EXPECT_EQ(s.at(400 - 45, 240 - 45), s.stage.get());  // inside the bounds, outside the shape
}

TEST(HitTest, MirroredAndScaledObjects) {
    Scene s;
    auto flipped = std::make_shared<Quad>(60, 20);
    flipped->setPosition(700, 400);
    // The mirrored width runs left from the position and the height doubles, so the quad covers x
    // 640 to 700 and y 400 to 440.
    flipped->setScaleX(-1);
    flipped->setScaleY(2);
    s.stage->addChild(flipped);
    EXPECT_EQ(s.at(645, 435), flipped.get());
    EXPECT_EQ(s.at(705, 410), s.stage.get());
    EXPECT_EQ(s.at(650, 441), s.stage.get());
}

TEST(HitTest, ClipRectLimitsTouches) {
    Scene s;
    // The clip covers stage 100 to 140 on both axes, so (130, 130), panel (30, 30), still reaches
    // front.
    s.panel->setClipRect(Rectangle{0, 0, 40, 40});
    EXPECT_EQ(s.at(110, 110), s.back.get());
    EXPECT_EQ(s.at(130, 130), s.front.get());
    EXPECT_EQ(s.at(150, 150), s.stage.get());  // the front quad is there, but clipped away
    // The clip is in the sprite's own space: it moves and scales with it.
    s.panel->setScale(2);
    // At scale 2 the clip ends at stage 180: 170 maps to 35 in the panel, inside the clip, and 181
    // maps to 40.5, outside it.
    EXPECT_EQ(s.at(170, 170), s.front.get());
    EXPECT_EQ(s.at(181, 181), s.stage.get());
}
