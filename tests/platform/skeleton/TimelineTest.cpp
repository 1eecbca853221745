/*
 * Checks skeletal animation by numbers, from easing curves on their own up to whole animations
 * applied to a skeleton. The fixture builds a new skeleton from the hero data for each of its
 * tests, which then apply an animation at a chosen time and read the result back from bones, slots
 * or the draw order. Applying writes onto whatever state the skeleton already has, so a test that
 * needs known values returns to the setup pose first. The curve test and the offset test need no
 * skeleton.
 */
#include <gtest/gtest.h>

#include "SkeletonFixture.hpp"
#include "platform/skeleton/Curve.hpp"
#include "platform/skeleton/DrawOrderTimeline.hpp"
#include "platform/skeleton/Skeleton.hpp"

using namespace platform;

namespace {

TEST(Curve, LinearSteppedAndBezier) {
    EXPECT_DOUBLE_EQ(Curve::linear().apply(0.3), 0.3);
    EXPECT_DOUBLE_EQ(Curve::stepped().apply(0.99), 0.0);
    EXPECT_DOUBLE_EQ(Curve::stepped().apply(1.0), 1.0);
    Curve ease = Curve::bezier(0.25, 0, 0.75, 1);
    // The handles (0.25, 0) and (0.75, 1) mirror each other around the middle, so half time must
    // give exactly half the value.
    EXPECT_NEAR(ease.apply(0.5), 0.5, 1e-9);
    // About 0.182. The same 16.412 out of 90 degrees appears in the head rotation row below, which
    // ties the bare curve to the rotation timeline.
    EXPECT_NEAR(ease.apply(0.25), 16.41205231517567 / 90, 1e-9);
    EXPECT_NEAR(ease.apply(0.0), 0.0, 1e-12);
    EXPECT_NEAR(ease.apply(1.0), 1.0, 1e-12);
    // Time handles outside 0..1 are pulled in so the curve stays a function of time.
    Curve wild = Curve::bezier(-2, 0.5, 3, 0.5);
    EXPECT_EQ(wild.cx1(), 0);
    EXPECT_EQ(wild.cx2(), 1);
    // Both value handles are 0.5, so the result is a weighted mean of 0, 0.5, 0.5 and 1 and cannot
    // leave 0..1.
    for (int i = 0; i <= 20; ++i) {
        double v = wild.apply(i / 20.0);
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }
    // Overshooting value handles are kept (a back-out ease goes past the target).
    EXPECT_GT(Curve::bezier(0.2, 1.6, 0.5, 1.2).apply(0.6), 1.0);
}

class HeroTimelines : public ::testing::Test {
  protected:
    void SetUp() override {
        skeletontest::MuteLog mute;
        data = skeletontest::heroData(skeletontest::heroAtlas(false));
        // A fatal failure in SetUp keeps the test body from running, so the tests use data and
        // skeleton without checking them.
        ASSERT_NE(data, nullptr);
        skeleton = std::make_unique<Skeleton>(data);
    }
    // Resets first so that nothing from an earlier call leaks into this pose. A missing animation
    // ends only this helper, not the test that called it.
    void pose(const char* animation, double time) {
        skeleton->setToSetupPose();
        const Animation* a = data->findAnimation(animation);
        ASSERT_NE(a, nullptr);
        a->apply(*skeleton, time);
    }
    SkeletonDataPtr data;
    std::unique_ptr<Skeleton> skeleton;
};

TEST_F(HeroTimelines, BoneValuesAtGivenTimes) {
    // Used as an index into the values array below, so both must keep the same order.
    enum Field { ROTATION, X, Y, SCALE_X, SCALE_Y, SHEAR_X, SHEAR_Y };
    struct Case {
        const char* animation;
        double time;
        const char* bone;
        Field field;
        double expected;
    };
    // In the spin rows the step from 0 to 350 counts as -10, so 0.9 of the way gives -9 and not
    // 315.
    const Case cases[] = {
        // Linear rotation, added to the setup rotation (body stands at 90).
        {"walk", 0.25, "body", ROTATION, 100},
        {"walk", 0.5, "body", ROTATION, 110},
        {"walk", 0.75, "body", ROTATION, 100},
        {"walk", 1.0, "body", ROTATION, 90},
        // Stepped: no movement until the next key, then linear.
        {"walk", 0.25, "hip", X, 0},
        {"walk", 0.49, "hip", Y, 100},
        {"walk", 0.5, "hip", X, 4},
        {"walk", 0.5, "hip", Y, 110},
        {"walk", 0.75, "hip", X, 2},
        {"walk", 0.75, "hip", Y, 105},
        // Bezier in the array layout.
        {"attack", 0.25, "head", ROTATION, -90 + 16.41205231517567},
        {"attack", 0.5, "head", ROTATION, -45},
        {"attack", 1.0, "head", ROTATION, 0},
        // Bezier in the curve/c2/c3/c4 layout; before the first key the setup value holds.
        {"attack", 0.1, "hip", X, 0},
        {"attack", 0.4, "hip", X, 16.002668973183916},
        {"attack", 0.5, "hip", X, 50},
        {"attack", 0.9, "hip", X, 100},
        // Scale multiplies the setup scale; shear adds to it.
        {"attack", 0.2, "arm", SCALE_X, 1.5},
        {"attack", 0.2, "arm", SCALE_Y, 0.75},
        {"attack", 0.8, "arm", SCALE_X, 2},
        {"attack", 0.1, "arm", SHEAR_X, 0},
        {"attack", 0.4, "arm", SHEAR_X, 20},
        {"attack", 0.4, "arm", SHEAR_Y, 10},
        // Rotation keys 0 and 350 turn the short way, through -5 at half time.
        {"spin", 0.5, "root", ROTATION, -5},
        {"spin", 0.9, "root", ROTATION, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time) + " " + c.bone);
        pose(c.animation, c.time);
        Bone* bone = skeleton->findBone(c.bone);
        ASSERT_NE(bone, nullptr);
        // Read after posing, since these are copies. ROTATION picks index 0 and SHEAR_Y index 6.
        double values[] = {bone->rotation, bone->x,      bone->y,     bone->scaleX,
                           bone->scaleY,   bone->shearX, bone->shearY};
        EXPECT_NEAR(values[c.field], c.expected, 1e-6);
    }
}

TEST_F(HeroTimelines, SlotAttachmentAndColourKeys) {
    Slot* eye = skeleton->findSlot("closed_eye");
    Slot* head = skeleton->findSlot("head");
    const Animation* attack = data->findAnimation("attack");
    Attachment* closed = skeleton->getAttachmentForSlotName("closed_eye", "eye_closed");

    // Before the slot's first key the animation leaves what the game set.
    skeleton->setToSetupPose();
    eye->setAttachment(nullptr);
    eye->setAlpha(0.3);
    attack->apply(*skeleton, 0.05);
    EXPECT_EQ(eye->attachment(), nullptr);
    EXPECT_DOUBLE_EQ(eye->alpha(), 0.3);

    // There is no reset between these calls, so the keys themselves must replace the null
    // attachment and the 0.3 alpha set above.
    attack->apply(*skeleton, 0.3);
    EXPECT_EQ(eye->attachment(), closed);
    EXPECT_DOUBLE_EQ(eye->alpha(), 1.0);  // stepped colour
    attack->apply(*skeleton, 0.6);
    EXPECT_EQ(eye->attachment(), nullptr);  // a key without a name empties the slot
    attack->apply(*skeleton, 0.7);
    EXPECT_DOUBLE_EQ(eye->alpha(), 0.0);

    // Time goes back from 0.7 to 0.5 here: apply takes an absolute time, not a step.
    attack->apply(*skeleton, 0.5);
    EXPECT_DOUBLE_EQ(head->color.r, 1.0);
    EXPECT_DOUBLE_EQ(head->color.g, 0.5);
    EXPECT_DOUBLE_EQ(head->color.b, 0.5);
    // Halfway between full alpha and 128/255, about 0.751.
    EXPECT_NEAR(head->color.a, (1 + 128 / 255.0) / 2, 1e-12);
}

TEST_F(HeroTimelines, DrawOrderKeys) {
    const Animation* attack = data->findAnimation("attack");
    // Puts a space after each name, the last one too, which is why the expected strings end in a
    // space.
    auto names = [&] {
        std::string out;
        for (Slot* s : skeleton->drawOrder()) out += s->data().name + " ";
        return out;
    };
    const std::string setup = "shadow tail cape body head armor_head_0 closed_eye arm glow badge ";
    skeleton->setToSetupPose();
    attack->apply(*skeleton, 0.4);
    EXPECT_EQ(names(), setup);
    attack->apply(*skeleton, 0.5);
    // The head moves from place 4 to place 1, and tail, cape and body each shift back by one.
    EXPECT_EQ(names(), "shadow head tail cape body armor_head_0 closed_eye arm glow badge ");
    attack->apply(*skeleton, 0.95);
    EXPECT_EQ(names(), setup);
}

TEST(DrawOrderTimeline, OffsetsMoveListedSlotsAndTheRestFillIn) {
    EXPECT_EQ(DrawOrderTimeline::orderFromOffsets(4, {{3, -3}}), (std::vector<int>{3, 0, 1, 2}));
    // Slot 0 goes to place 2 and slot 1 to place 3; the unlisted slots 2 and 3 then take the free
    // places 0 and 1 in their old order.
    EXPECT_EQ(DrawOrderTimeline::orderFromOffsets(4, {{0, 2}, {1, 2}}), (std::vector<int>{2, 3, 0, 1}));
    EXPECT_EQ(DrawOrderTimeline::orderFromOffsets(3, {}), (std::vector<int>{0, 1, 2}));
    // Place 0 + 5 lies past the last place, 2, and an empty result reports that.
    EXPECT_TRUE(DrawOrderTimeline::orderFromOffsets(3, {{0, 5}}).empty());
    // Slots 0 and 2 both claim place 1, which is refused in the same way.
    EXPECT_TRUE(DrawOrderTimeline::orderFromOffsets(3, {{0, 1}, {2, -1}}).empty());
}

}  // namespace
