/*
 * Tests the easing curves in two ways. The plain tests call the functions directly and check their
 * end points, known values, overshoot and lookup by name. The EasedTween tests run the curves
 * through tweens on the process clock, which the fixture resets around each test and steps by a
 * sixtieth of a second, so expected positions can be worked out from frame counts.
 */
#include <cmath>
#include <memory>
#include <string>

#include "ClockFixture.hpp"
#include "platform/display/Quad.hpp"

namespace platform::testing {

namespace {
struct NamedEase {
    const char* name;
    EaseFunction ease;
};
// An ease gets the end point check only if it is listed here. slowMo takes parameters, so the
// function built from one pair of them stands in the table.
const NamedEase kAllEases[] = {
    {"linear", Ease::linear},           {"quadIn", Ease::quadIn},
    {"quadOut", Ease::quadOut},         {"quadInOut", Ease::quadInOut},
    {"cubicIn", Ease::cubicIn},         {"cubicOut", Ease::cubicOut},
    {"cubicInOut", Ease::cubicInOut},   {"quartIn", Ease::quartIn},
    {"quartOut", Ease::quartOut},       {"quartInOut", Ease::quartInOut},
    {"strongIn", Ease::strongIn},       {"strongOut", Ease::strongOut},
    {"strongInOut", Ease::strongInOut}, {"sineIn", Ease::sineIn},
    {"sineOut", Ease::sineOut},         {"sineInOut", Ease::sineInOut},
    {"expoIn", Ease::expoIn},           {"expoOut", Ease::expoOut},
    {"expoInOut", Ease::expoInOut},     {"circIn", Ease::circIn},
    {"circOut", Ease::circOut},         {"circInOut", Ease::circInOut},
    {"backIn", Ease::backIn},           {"backOut", Ease::backOut},
    {"backInOut", Ease::backInOut},     {"elasticIn", Ease::elasticIn},
    {"elasticOut", Ease::elasticOut},   {"elasticInOut", Ease::elasticInOut},
    {"bounceIn", Ease::bounceIn},       {"bounceOut", Ease::bounceOut},
    {"bounceInOut", Ease::bounceInOut}, {"slowMo", Ease::slowMo(0.8, 0.9)},
};

struct EaseValue {
    const char* name;
    EaseFunction ease;
    double t;
    double expected;
};
const EaseValue kValues[] = {
    {"quadIn", Ease::quadIn, 0.5, 0.25},
    {"quadOut", Ease::quadOut, 0.5, 0.75},
    {"quadInOut", Ease::quadInOut, 0.25, 0.125},
    {"cubicOut", Ease::cubicOut, 0.5, 0.875},
    {"strongOut", Ease::strongOut, 0.5, 0.96875},
    {"sineOut", Ease::sineOut, 0.5, std::sqrt(0.5)},
    {"expoOut", Ease::expoOut, 0.5, 0.96875},
    {"circOut", Ease::circOut, 0.5, std::sqrt(0.75)},
    {"circIn", Ease::circIn, 0.5, 1 - std::sqrt(0.75)},
    {"bounceOut", Ease::bounceOut, 1 / 2.75, 1.0},
    {"bounceOut", Ease::bounceOut, 0.5, 0.765625},
    // The slow-middle ease of the crossing banner: 46 % of the way in the first tenth of the
    // time, the centre at half time, 54 % when the last tenth begins.
    {"slowMo", Ease::slowMo(0.8, 0.9), 0.1, 0.46},
    {"slowMo", Ease::slowMo(0.8, 0.9), 0.05, 0.4265625},
    {"slowMo", Ease::slowMo(0.8, 0.9), 0.5, 0.5},
    {"slowMo", Ease::slowMo(0.8, 0.9), 0.9, 0.54},
};
}  // namespace

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (const NamedEase& e : kAllEases) {
        SCOPED_TRACE(e.name);
        // The start may miss zero by up to a thousandth, while the end must hit one almost
        // exactly.
        EXPECT_NEAR(e.ease(0), 0, 1e-3);
        EXPECT_NEAR(e.ease(1), 1, 1e-9);
    }
}

TEST(Ease, ValuesAlongTheCurves) {
    for (const EaseValue& v : kValues) {
        SCOPED_TRACE(std::string(v.name) + " at " + std::to_string(v.t));
        EXPECT_NEAR(v.ease(v.t), v.expected, 1e-9);
    }
}

TEST(Ease, BackAndElasticOvershootBounceDoesNot) {
    double backMax = 0, backInMin = 1, elasticMax = 0, bounceMax = 0;
    // Samples the whole curve in steps of a thousandth, since an overshoot lies somewhere between
    // the end points.
    for (int i = 0; i <= 1000; ++i) {
        double t = i / 1000.0;
        backMax = std::max(backMax, Ease::backOut(t));
        backInMin = std::min(backInMin, Ease::backIn(t));
        elasticMax = std::max(elasticMax, Ease::elasticOut(t));
        bounceMax = std::max(bounceMax, Ease::bounceOut(t));
    }
    // backOut passes its target by about a tenth of the way, and backIn first dips below its start
    // by as much.
    EXPECT_NEAR(backMax, 1.1, 0.01);
    EXPECT_NEAR(backInMin, -0.1, 0.01);
    EXPECT_NEAR(elasticMax, 1.373, 0.01);
    EXPECT_LE(bounceMax, 1.0 + 1e-12);
}

TEST(Ease, SlowMiddleIsMonotonicAndNearlyLinearInTheMiddle) {
    auto e = Ease::slowMo(0.8, 0.9);
    // Starting from zero makes the first comparison also reject a negative value.
    double last = 0;
    for (int i = 1; i <= 1000; ++i) {
        double v = e(i / 1000.0);
        EXPECT_GE(v, last);
        last = v;
    }
    // In the middle 80 % the speed is a tenth of the linear speed.
    EXPECT_NEAR((e(0.7) - e(0.3)) / 0.4, 0.1, 1e-9);
}

TEST(Ease, NamesOfTheGamesDesign) {
    // Names are accepted both as class and method and in the short form. An unknown name yields an
    // empty optional instead of DEFAULT, so a caller can tell the two apart.
    EXPECT_EQ(Ease::fromName("Back.easeOut"), Ease::backOut);
    EXPECT_EQ(Ease::fromName("circIn"), Ease::circIn);
    EXPECT_EQ(Ease::fromName("Strong.easeInOut"), Ease::quintInOut);
    EXPECT_EQ(Ease::fromName("Linear.easeNone"), Ease::linear);
    EXPECT_EQ(Ease::fromName("Quad.easeOut"), Ease::DEFAULT);
    EXPECT_FALSE(Ease::fromName("wobble").has_value());
}

using EasedTween = ClockTest;

// Each expected x is 100 times the ease at frame / 60: bounceOut at frame 30 is 100 * 0.765625 =
// 76.5625.
TEST_F(EasedTween, ValuesAtGivenFrames) {
    struct Case {
        const char* name;
        EaseFunction ease;
        int frame;
        double x;
    };
    // x from 0 to 100 in one second (60 frames).
    const Case cases[] = {
        {"linear", Ease::linear, 30, 50},
        {"linear", Ease::linear, 15, 25},
        {"default", Ease::DEFAULT, 30, 75},
        {"circIn", Ease::circIn, 30, 100 * (1 - std::sqrt(0.75))},
        {"bounceOut", Ease::bounceOut, 30, 76.5625},
        {"backOut", Ease::backOut, 60, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " frame " + std::to_string(c.frame));
        // Cases that stop at frame 15 or 30 leave their tween unfinished, so each case begins on a
        // fresh clock.
        Juggler::resetDefault();
        auto quad = std::make_shared<Quad>(1, 1);
        Tween::to(quad, 1.0, {{"x", 100.0}}, {.ease = c.ease});
        step(c.frame);
        EXPECT_NEAR(quad->x(), c.x, 1e-9);
    }
}

TEST_F(EasedTween, NoEaseNamedMeansQuadraticEaseOut) {
    auto a = std::make_shared<Quad>(1, 1), b = std::make_shared<Quad>(1, 1);
    Tween::to(a, 0.5, {{"y", 80.0}});
    Tween::to(b, 0.5, {{"y", 80.0}}, {.ease = Ease::quadOut});
    for (int f = 0; f < 30; ++f) {
        step();
        // Compared exactly, frame by frame over the full 30 frames, since both tweens should run
        // the same function.
        EXPECT_EQ(a->y(), b->y());
    }
}

TEST_F(EasedTween, BackAndElasticOvershootTheirTarget) {
    auto back = std::make_shared<Quad>(1, 1), elastic = std::make_shared<Quad>(1, 1);
    Tween::to(back, 0.3, {{"y", -60.0}}, {.ease = Ease::backOut});
    Tween::to(elastic, 0.7, {{"scale", 1.0}}, {.ease = Ease::elasticOut});
    // Set after the tween is made but before the first step: the tween has to start from the 0.2
    // it finds then, not from the scale at its creation.
    elastic->setScale(0.2);
    double highest = 0, largest = 0;
    // 42 frames cover the longer tween of 0.7 s. The other one ends at frame 18 and has to stay on
    // its target for the rest.
    for (int f = 0; f < 42; ++f) {
        step();
        highest = std::min(highest, back->y());
        largest = std::max(largest, elastic->scale());
    }
    // y grows downwards, so the highest point is the smallest y. The limits here and for the scale
    // sit below the true peaks, because whole frames may step over them; the scale peaks near 0.2
    // + 0.8 * 1.373 = 1.3.
    EXPECT_LT(highest, -62.0);
    EXPECT_EQ(back->y(), -60.0);
    EXPECT_GT(largest, 1.2);
    EXPECT_EQ(elastic->scale(), 1.0);
}

TEST_F(EasedTween, TheCrossingBannerLingersInTheCentre) {
    // The word crosses from x 700 to x -600 in 1.5 s with the slow-middle ease (0.8, 0.9).
    auto word = std::make_shared<Quad>(1, 1);
    word->setX(700);
    Tween::to(word, 1.5, {{"x", -600.0}}, {.ease = Ease::slowMo(0.8, 0.9)});
    // The tween lasts 90 frames, so the stops at 9, 45, 81 and 90 are a tenth, half, nine tenths
    // and all of its time. The word stands at 102, 50, -2 and -600 there: the 72 middle frames
    // move it only 104 of the 1300 units.
    step(9);
    EXPECT_NEAR(word->x(), 700 - 1300 * 0.46, 1e-9);
    step(36);
    EXPECT_NEAR(word->x(), 50, 1e-9);
    step(36);
    EXPECT_NEAR(word->x(), 700 - 1300 * 0.54, 1e-9);
    step(9);
    EXPECT_EQ(word->x(), -600);
}

}  // namespace platform::testing
