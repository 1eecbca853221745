/*
 * Tweens different kinds of values: display object properties by name, values reached through a
 * getter and setter, colours and curves. A custom property lets a tween drive a target that is no
 * display object, and its name decides which other tweens on that target it takes over. Most
 * checks fall on the frame where a tween ends and expect the goal value exactly, not a close one.
 */
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "ClockFixture.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/textures/Texture.hpp"

namespace platform::testing {

using TweenProperties = ClockTest;

TEST_F(TweenProperties, DisplayObjectPropertiesByName) {
    auto q = std::make_shared<Quad>(20, 10);
    Tween::to(q, 0.5,
              {{"x", 10.0},
               {"y", 20.0},
               {"alpha", 0.5},
               {"rotation", std::numbers::pi / 2},
               {"pivotX", 10.0},
               {"skewY", 0.1}},
              {.ease = Ease::linear});
    auto parent = std::make_shared<Sprite>();
    auto r = std::make_shared<Quad>(20, 10);
    parent->addChild(r);  // width and height are measured in the parent's space
    Tween::to(r, 0.5, {{"width", 60.0}, {"height", 5.0}}, {.ease = Ease::linear});
    step(30);
    EXPECT_EQ(q->x(), 10);
    EXPECT_EQ(q->y(), 20);
    EXPECT_EQ(q->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(q->rotation(), std::numbers::pi / 2);
    EXPECT_EQ(q->pivotX(), 10);
    EXPECT_EQ(q->skewY(), 0.1);
    EXPECT_DOUBLE_EQ(r->width(), 60);
    EXPECT_DOUBLE_EQ(r->height(), 5);
}

TEST_F(TweenProperties, AnUnknownNameIsLeftAloneWithAWarning) {
    std::vector<std::string> warnings;
    Log::resetOnce();
    Log::setSink([&](const std::string& level, const std::string& message) {
        if (level == "warn") warnings.push_back(message);
    });
    auto q = std::make_shared<Quad>(1, 1);
    // The unknown name is dropped and the rest of the tween still runs, so x arrives. One warning
    // is expected for the whole tween, not one for each of its 6 frames.
    Tween::to(q, 0.1, {{"wobble", 3.0}, {"x", 5.0}});
    step(6);
    EXPECT_EQ(q->x(), 5);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("wobble"), std::string::npos);
}

TEST_F(TweenProperties, ADigitDisplayShowsWholeNumbersWhileItsValueCounts) {
    // A counter whose setter cuts to a whole number, counting from 0 to 1234 in 0.5 s.
    struct Digits {
        int num = 0;
    };
    auto digits = std::make_shared<Digits>();
    // The closures use a raw pointer: a captured shared pointer would make the tween's own
    // functions keep its target alive.
    Digits* d = digits.get();
    std::vector<int> shown;
    Tween::to(digits, 0.5,
              {TweenProperty::custom(
                  "num", [d] { return double(d->num); }, [d](double v) { d->num = int(v); }, 1234)},
              {.ease = Ease::circOut, .onUpdate = [&] { shown.push_back(d->num); }});
    step(30);
    EXPECT_EQ(digits->num, 1234);
    // One update for each of the 30 frames, the last included.
    ASSERT_EQ(shown.size(), 30u);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
}

TEST_F(TweenProperties, AClipRectangleWidthThroughASetter) {
    auto fill = std::make_shared<Sprite>();
    // Must be set before the tween is made, because the getter below dereferences clipRect().
    fill->setClipRect(Rectangle{60, 0, 0, 20});
    Sprite* f = fill.get();
    Tween::to(fill, 0.1,
              {TweenProperty::custom(
                  "clipWidth", [f] { return f->clipRect()->width; },
                  [f](double w) {
                      // The setter replaces the whole rectangle, so the other three numbers have
                      // to repeat those above or the clip would shift.
                      f->setClipRect(Rectangle{60, 0, w, 20});
                  },
                  70 * 0.5)});
    step(6);
    EXPECT_EQ(fill->clipRect()->width, 35);
}

TEST_F(TweenProperties, AColourTintAboveOneForASkeletonLikeTarget) {
    // A hit flash: the tint jumps to 10 and comes back to 1 in 0.15 s; channels may exceed 1.
    struct Tint {
        double r = 10, g = 10, b = 10;
    };
    auto tint = std::make_shared<Tint>();
    Tint* t = tint.get();
    Tween::to(tint, 0.15,
              {TweenProperty::custom(
                   "r", [t] { return t->r; }, [t](double v) { t->r = v; }, 1),
               TweenProperty::custom(
                   "g", [t] { return t->g; }, [t](double v) { t->g = v; }, 1),
               TweenProperty::custom(
                   "b", [t] { return t->b; }, [t](double v) { t->b = v; }, 1)});
    // 0.15 s is 9 frames: after 4 the value lies strictly between 10 and 1, and 5 more finish it.
    step(4);
    EXPECT_GT(tint->r, 1);
    EXPECT_LT(tint->r, 10);
    step(5);
    EXPECT_EQ(tint->r, 1);
    EXPECT_EQ(tint->g, 1);
    EXPECT_EQ(tint->b, 1);
    // The custom names take each other over on the same target.
    tint->g = 20;
    Tween::to(tint, 1.0,
              {TweenProperty::custom(
                  "g", [t] { return t->g; }, [t](double v) { t->g = v; }, 5)});
    // Starts after 30 frames, while the first g tween still has 30 to go, and takes it over by
    // name. It ends at frame 90, within the 120 steps.
    Tween::to(tint, 1.0,
              {TweenProperty::custom(
                  "g", [t] { return t->g; }, [t](double v) { t->g = v; }, 50)},
              {.delay = 0.5});
    step(120);
    EXPECT_EQ(tint->g, 50);
}

TEST_F(TweenProperties, TheTintPluginMovesEachChannel) {
    auto glow = std::make_shared<Quad>(10, 10, 0x000000);
    Tween::to(glow, 0.5, {TweenProperty::tint(0x00FF00)}, {.ease = Ease::linear});
    step(15);
    // Green is halfway from 0 to 255: 127.5 rounds up to 0x80. Red and blue stay at 0.
    EXPECT_EQ(glow->color(), 0x008000u);
    step(15);
    EXPECT_EQ(glow->color(), 0x00FF00u);

    // A colour reached through functions: a logo washing to white.
    std::uint32_t wash = 0x203040;
    // The int is never read; it only gives the tween a target whose lifetime it can follow, while
    // the colour itself lives in wash.
    auto logo = std::make_shared<int>(0);
    Tween::to(
        logo, 0.3,
        {TweenProperty::tint(
            "wash", [&] { return double(wash); }, [&](double v) { wash = std::uint32_t(v); }, 0xFFFFFF)});
    step(18);
    EXPECT_EQ(wash, 0xFFFFFFu);

    // An image's colour by name.
    auto image = std::make_shared<Image>(Texture::sizeOnly(4, 4));
    // Named properties take their goal as a double, which holds a 24-bit colour exactly.
    Tween::to(image, 0.1, {{"color", double(0x2C1374)}});
    step(6);
    EXPECT_EQ(image->color(), 0x2C1374u);
}

TEST_F(TweenProperties, TheCurvePluginPassesThroughItsPoints) {
    auto q = std::make_shared<Quad>(1, 1);
    // Three equal legs: each point is reached at a third of the time.
    Tween::to(q, 1.5, {TweenProperty::curveThrough({{100, 0}, {100, 100}, {0, 100}})},
              {.ease = Ease::linear});
    double farthestX = 0;
    for (int f = 1; f <= 90; ++f) {
        step();
        farthestX = std::max(farthestX, q->x());
        // The curve starts where q stands, at (0, 0), and that point is not listed. With three
        // legs of length 100, 90 frames give each leg 30.
        if (f == 30) {
            EXPECT_NEAR(q->x(), 100, 1e-9);
            EXPECT_NEAR(q->y(), 0, 1e-9);
        }
        if (f == 60) {
            EXPECT_NEAR(q->x(), 100, 1e-9);
            EXPECT_NEAR(q->y(), 100, 1e-9);
        }
    }
    EXPECT_EQ(q->x(), 0);
    EXPECT_EQ(q->y(), 100);
    // Passing smoothly through the corners carries x beyond the largest listed value.
    EXPECT_GT(farthestX, 100);  // a curve rounds the corners

    // Control points: a quadratic Bezier from (0,0) bending toward (50,100), ending at (100,0).
    auto b = std::make_shared<Quad>(1, 1);
    // The last point is the end and the one before it only bends the path. Halfway, x is 0.5 * 50
    // + 0.25 * 100 = 50 and y is 0.5 * 100 = 50, so the curve does not touch (50, 100).
    Tween::to(b, 1.0, {TweenProperty::curve({{50, 100}, {100, 0}})}, {.ease = Ease::linear});
    step(30);
    EXPECT_NEAR(b->x(), 50, 1e-9);
    EXPECT_NEAR(b->y(), 50, 1e-9);
    step(30);
    EXPECT_EQ(b->x(), 100);
    EXPECT_EQ(b->y(), 0);
}

TEST_F(TweenProperties, ACurveTakesOverXAndY) {
    auto q = std::make_shared<Quad>(1, 1);
    Tween::to(q, 1.0, {{"x", 500.0}, {"alpha", 0.0}});
    step(10);
    // A curve counts as both x and y, so the first tween loses x and keeps alpha. Had it kept x,
    // it would have set 500 at its end, which these steps run past.
    Tween::to(q, 0.5, {TweenProperty::curveThrough({{0, 0}})});
    step(60);
    EXPECT_EQ(q->x(), 0);
    EXPECT_EQ(q->alpha(), 0);
}

}  // namespace platform::testing
