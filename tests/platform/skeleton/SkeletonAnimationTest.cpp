/*
 * These tests draw an animated skeleton through the headless backend and compare single pixels
 * with the known colours of its parts. The fixture puts one hero on a 400x300 stage; a test
 * changes its pose, scale, tint or time and renders again. Others check the time scale, the
 * framework's clock, the bounds, and what disposing the skeleton or its atlas leaves behind. The
 * last test makes a skeleton without data and needs no stage.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SkeletonFixture.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/render/Painter.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

using namespace platform;

namespace {

using skeletontest::kFrame;

struct Rgb {
    int r, g, b;
};

// The alpha in the top byte is dropped. For example, 0xFFFF8040 becomes (255, 128, 64).
Rgb rgbOf(unsigned argb) {
    return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}

::testing::AssertionResult near(Rgb actual, Rgb expected, int tolerance = 3) {
    // The tolerance applies to each channel by itself and leaves room for rounding in blending and
    // tinting.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.r << "," << actual.g << "," << actual.b << ") expected (" << expected.r << ","
           << expected.g << "," << expected.b << ")";
}

Rgb rgbOf(const std::string& region) {
    // An unknown region name throws here instead of passing as black, which would match an empty
    // stage.
    return rgbOf(skeletontest::heroColours().at(region));
}

/// The hero drawn headless on a 400x300 stage, feet at (200, 280), so skeleton point (x, y)
/// shows at stage pixel (200 + x, 280 - y).
class HeroOnStage : public ::testing::Test {
  protected:
    void SetUp() override {
        skeletontest::MuteLog mute;
        auto backend = std::make_unique<HeadlessBackend>(400, 300);
        // The plain pointer is taken before the backend moves into the framework, which owns it
        // from then on. It stays good as long as the framework lives.
        headless = backend.get();
        framework = std::make_unique<Framework>(std::move(backend), 400, 300);
        atlas = skeletontest::heroAtlas(true);
        data = skeletontest::heroData(atlas);
        ASSERT_NE(data, nullptr);
        hero = std::make_shared<SkeletonAnimation>(data);
        // Skeleton coordinates grow upwards and stage coordinates downwards, so this point on the
        // stage is the skeleton's origin.
        hero->setPosition(200, 280);
        framework->stage().addChild(hero);
    }
    Rgb pixel(int x, int y) {
        // Rendering on every read means that a change made just before is already visible in the
        // pixel.
        framework->render();
        return rgbOf(headless->pixelAt(x, y));
    }

    HeadlessBackend* headless = nullptr;
    std::unique_ptr<Framework> framework;
    AtlasPtr atlas;
    SkeletonDataPtr data;
    SkeletonAnimationPtr hero;
};

TEST_F(HeroOnStage, DrawsEachPartWhereItsBonePutsIt) {
    const Rgb black{0, 0, 0};
    struct Case {
        const char* what;
        int x, y;
        Rgb expected;
    };
    // The points follow from the mapping above: the head at stage (200, 80) is skeleton point (0,
    // 200), and the tail at (70, 180) is (-130, 100).
    const Case cases[] = {
        {"head", 200, 80, rgbOf("head")},
        {"body", 212, 130, rgbOf("body")},
        {"arm, rotated in the page", 230, 140, rgbOf("arm")},
        {"cape mesh", 145, 120, rgbOf("cape")},
        {"tail, stretched twice", 70, 180, rgbOf("tail")},
        {"trimmed badge over the tail", 140, 176, rgbOf("badge")},
        {"half-transparent shadow", 250, 280, {0x10, 0x10, 0x10}},
        {"nothing right of the arm", 260, 140, black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(near(pixel(c.x, c.y), c.expected));
    }
}

TEST_F(HeroOnStage, NegativeScaleMirrors) {
    hero->setScaleX(-1);
    // Mirroring happens about the hero's own x of 200, so the tail moves from 70 to 330 and the
    // arm from 230 to 170.
    EXPECT_TRUE(near(pixel(330, 180), rgbOf("tail")));
    EXPECT_TRUE(near(pixel(70, 180), {0, 0, 0}));
    EXPECT_TRUE(near(pixel(170, 140), rgbOf("arm")));
}

TEST_F(HeroOnStage, MeshDrawingOff) {
    EXPECT_TRUE(near(pixel(145, 120), rgbOf("cape")));
    hero->setRenderMeshes(false);
    // The cape is a mesh, so the black stage shows in its place.
    EXPECT_TRUE(near(pixel(145, 120), {0, 0, 0}));
    EXPECT_TRUE(near(pixel(200, 80), rgbOf("head")));  // regions still draw
    auto regionsOnly = std::make_shared<SkeletonAnimation>(data, false);
    EXPECT_FALSE(regionsOnly->renderMeshes());
}

TEST_F(HeroOnStage, SlotAlphaAndVisibility) {
    hero->skeleton().findSlot("head")->setAlpha(0);
    EXPECT_TRUE(near(pixel(200, 80), rgbOf("body")));  // the body's top shows through
    hero->skeleton().findSlot("head")->setAlpha(1);
    hero->setVisible(false);
    EXPECT_TRUE(near(pixel(200, 80), {0, 0, 0}));
}

TEST_F(HeroOnStage, TintFlashesWhiteAndIcy) {
    Rgb orange = rgbOf("head"), blue = rgbOf("body");
    hero->skeleton().setColor(10, 10, 10);
    // Ten times the colour overflows each channel of these parts, and the result stops at 255
    // instead of wrapping round.
    EXPECT_TRUE(near(pixel(200, 80), {255, 255, 255}));
    EXPECT_TRUE(near(pixel(212, 130), {255, 255, 255}));
    // Ice: red kept, green and blue pushed up by 20 and 50 times.
    hero->skeleton().setColor(1, 20, 50);
    EXPECT_TRUE(near(pixel(200, 80), {orange.r, 255, 255}));
    EXPECT_TRUE(near(pixel(212, 130), {blue.r, 255, 255}));
    // Below 1 it darkens.
    hero->skeleton().setColor(0.5, 0.5, 0.5);
    EXPECT_TRUE(near(pixel(200, 80), {orange.r / 2, orange.g / 2, orange.b / 2}));
    // Brightened or not, one draw a batch: the painter multiplies the tint in as it fills.
    hero->skeleton().setColor(1, 1, 1);
    framework->render();
    // The count of the plain drawing is the measure: a version that drew extra passes to brighten
    // would give a higher number below.
    int plain = framework->painter().drawCount();
    hero->skeleton().setColor(10, 10, 10);
    framework->render();
    EXPECT_EQ(framework->painter().drawCount(), plain);
}

TEST_F(HeroOnStage, PoseFollowsTheAnimation) {
    hero->state().setAnimationByName(0, "attack", false);
    // The pose moves inside the skeleton while the hero's own position stays (200, 280), so the
    // body is now found around x 300.
    hero->advance(0.9);  // hip moved 100 to the right by now
    EXPECT_TRUE(near(pixel(300, 130), rgbOf("body")));
    EXPECT_TRUE(near(pixel(200, 130), {0, 0, 0}));
}

TEST_F(HeroOnStage, SnapshotOfAPosedSkeleton) {
    hero->skeleton().setAttachment("armor_head_0", "a12_head_0");
    hero->skeleton().setAttachment("glow", "glow");
    hero->state().setAnimationByName(0, "attack", false);
    hero->advance(0.5);
    auto foe = std::make_shared<SkeletonAnimation>(data);
    foe->setPosition(330, 280);
    // The common scale is set first and the mirroring after it; in the other order the common
    // scale would overwrite the negative x.
    foe->setScale(0.6);
    foe->setScaleX(-0.6);
    foe->skeleton().setSkin("red");
    // The slots are set up again after the change of skin so that they take their attachments from
    // the new one.
    foe->skeleton().setSlotsToSetupPose();
    foe->skeleton().setColor(1, 20, 50);
    framework->stage().addChild(foe);
    std::filesystem::path out = std::filesystem::path(DINO_BUILD_DIR) / "skeleton-snapshot.png";
    // The test makes no render call of its own before the pixel reads below; they look at the
    // frame that the snapshot drew.
    ASSERT_TRUE(framework->snapshot(out));
    EXPECT_TRUE(std::filesystem::exists(out));
    // The attack at 0.5 s: hip 50 to the right, head turned 45 degrees, drawn behind the body and
    // keyed to (1, 0.5, 0.5) at alpha 0.75; the a12 head armour above it; the white glow on the gun.
    Rgb head = rgbOf("head");
    // At this moment the alpha is halfway between 1 and 128/255, about 0.75. Over the black stage
    // that simply multiplies the colour, so a red of 200 would show as about 150.
    double headAlpha = (1 + 128 / 255.0) / 2;
    EXPECT_TRUE(
        near(rgbOf(headless->pixelAt(250, 60)),
             {int(head.r * headAlpha), int(head.g * 0.5 * headAlpha), int(head.b * 0.5 * headAlpha)}));
    EXPECT_TRUE(near(rgbOf(headless->pixelAt(250, 100)), rgbOf("body")));
    EXPECT_TRUE(near(rgbOf(headless->pixelAt(232, 63)), rgbOf("a12_head_0")));
    EXPECT_TRUE(near(rgbOf(headless->pixelAt(250, 140)), {255, 255, 255}));
    // The foe: mirrored, at 0.6, in its red skin, iced.
    Rgb foeBody = rgbOf("body");
    EXPECT_TRUE(near(rgbOf(headless->pixelAt(330, 180)), {foeBody.r, 255, 255}));
    // Below the badge's lower edge, which falls on pixel centres here.
    EXPECT_TRUE(near(rgbOf(headless->pixelAt(360, 223)), {rgbOf("tail").r, 255, 255}));
}

TEST_F(HeroOnStage, TimeScaleFreezesSlowsAndLeavesAdvanceAlone) {
    auto entry = hero->state().setAnimationByName(0, "walk", true);
    int events = 0;
    hero->state().onEvent.add([&](int, const SkeletonEvent&) { ++events; });
    // One frame at normal speed sends the event at 0, so the counts below start from 1.
    hero->advanceTime(kFrame);
    EXPECT_EQ(events, 1);  // step at 0

    hero->setTimeScale(0);
    for (int i = 0; i < 60; ++i) hero->advanceTime(kFrame);
    // With a scale of 0 a full second of frames adds nothing to the track time.
    EXPECT_NEAR(entry->trackTime(), kFrame, 1e-12);
    EXPECT_EQ(events, 1);

    hero->setTimeScale(0.2);
    for (int i = 0; i < 60; ++i) hero->advanceTime(kFrame);
    // Sixty frames are one second, which at a scale of 0.2 adds 0.2 s. The total of about 0.217 s
    // is still short of the event at 0.5.
    EXPECT_NEAR(entry->trackTime(), kFrame + 0.2, 1e-9);
    EXPECT_EQ(events, 1);

    // Advancing at once moves by animation time whatever the scale.
    hero->advance(0.3);
    // The scale is still 0.2, yet the whole 0.3 s was added, giving about 0.517 s. Scaled, it
    // would have been 0.06 s and the event would not have come.
    EXPECT_NEAR(entry->trackTime(), kFrame + 0.5, 1e-9);
    EXPECT_EQ(events, 2);  // step at 0.5
}

TEST_F(HeroOnStage, OnTheFrameworkClock) {
    hero->state().setAnimationByName(0, "walk", true);
    int id = framework->addAnimator([this](double dt) { hero->advanceTime(dt); });
    for (int i = 0; i < 30; ++i) framework->advanceFrame();
    // Thirty frames of the framework's clock make half a second of animation.
    EXPECT_NEAR(hero->state().getCurrent()->trackTime(), 0.5, 1e-9);
    // Once the animator is removed, the direct call below is the only thing that moves time.
    framework->removeAnimator(id);
    std::shared_ptr<IAnimatable> animatable = hero;  // what the clock holds
    animatable->advanceTime(0.25);
    EXPECT_NEAR(hero->state().getCurrent()->trackTime(), 0.75, 1e-9);
}

TEST_F(HeroOnStage, BoundsTouchAndDispose) {
    // The bounds are asked for in stage coordinates, so the skeleton's extents are shifted by
    // (200, 280) with y turned over: a height of 220 gives a top of 60.
    Rectangle bounds = hero->getBounds(&framework->stage());
    // Tail tip at x -160, arm edge at 40; head top at 220, shadow bottom at -10.
    EXPECT_NEAR(bounds.left(), 200 - 160, 1e-6);
    EXPECT_NEAR(bounds.right(), 200 + 60, 1e-6);  // the shadow reaches 60 right
    EXPECT_NEAR(bounds.top(), 280 - 220, 1e-6);
    EXPECT_NEAR(bounds.bottom(), 280 + 10, 1e-6);
    EXPECT_FALSE(hero->touchable());
    // The point lies on the head, but the hero does not take touches, so the hit goes to the stage
    // behind it.
    EXPECT_EQ(framework->stage().hitTest({200, 80}), &framework->stage());

    hero->state().setAnimationByName(0, "walk", true);
    int events = 0;
    hero->state().onEvent.add([&](int, const SkeletonEvent&) { ++events; });
    // Passing true disposes the hero as well as taking it off the stage. After that, advancing
    // sends no events and the track is empty.
    hero->removeFromParent(true);
    EXPECT_TRUE(hero->isDisposed());
    hero->advanceTime(kFrame);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(hero->state().getCurrent(), nullptr);
    // The atlas belongs to its owner: the skeleton's disposal leaves it, the atlas's own frees the page.
    EXPECT_FALSE(atlas->page()->disposed());
    atlas->dispose();
    EXPECT_TRUE(atlas->page()->disposed());
}

TEST_F(HeroOnStage, DisposedAtlasDrawsNothing) {
    // The hero itself is still alive and on the stage, so rendering has to cope with a page that
    // is gone.
    atlas->dispose();
    EXPECT_TRUE(near(pixel(200, 80), {0, 0, 0}));
}

}  // namespace

namespace {

TEST(SkeletonAnimation, WithoutDataItIsEmptyNotBroken) {
    skeletontest::MuteLog mute;
    // Null data must still give a skeleton and a state that can be called: lookups return null,
    // and advancing or resetting the pose does nothing harmful.
    auto nothing = std::make_shared<SkeletonAnimation>(nullptr);
    EXPECT_EQ(nothing->skeleton().findSlot("shadow"), nullptr);
    EXPECT_EQ(nothing->skeleton().rootBone(), nullptr);
    EXPECT_EQ(nothing->state().setAnimationByName(0, "duzi_idle_01", true), nullptr);
    nothing->advanceTime(kFrame);
    nothing->skeleton().setToSetupPose();
    Rectangle bounds = nothing->getBounds(nullptr);
    EXPECT_EQ(bounds.width, 0);
    // The problem is reported in the log, since none of the calls above fails outright.
    EXPECT_FALSE(mute.lines.empty());
}

}  // namespace
