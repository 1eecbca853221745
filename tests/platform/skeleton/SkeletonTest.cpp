/*
 * Tests how a Skeleton answers lookups and changes its pose, using the hero data. Unknown names
 * and indexes have to give null, -1 or false and leave the state alone. Attachment lookups go
 * through the current skin and then the default skin, and the same path decides what a slot shows
 * after a skin switch or a return to the setup pose. The tests change bones, slots, draw order and
 * tint directly, with no animation involved.
 */
#include <gtest/gtest.h>

#include "SkeletonFixture.hpp"
#include "platform/skeleton/RegionAttachment.hpp"
#include "platform/skeleton/Skeleton.hpp"

using namespace platform;

namespace {

// Holds the hero data and one skeleton in its setup pose, both rebuilt for each test.
class HeroSkeleton : public ::testing::Test {
  protected:
    void SetUp() override {
        skeletontest::MuteLog mute;
        data = skeletontest::heroData(skeletontest::heroAtlas(false));
        ASSERT_NE(data, nullptr);
        skeleton = std::make_unique<Skeleton>(data);
    }
    // The cast is unchecked, so the caller has to pass a region attachment that is not null. The
    // path tells skins apart, since their attachments share the same name.
    const std::string& pathOf(Attachment* a) { return static_cast<RegionAttachment*>(a)->path(); }

    SkeletonDataPtr data;
    std::unique_ptr<Skeleton> skeleton;
};

TEST_F(HeroSkeleton, MissingSlotsAndAttachmentsAreNoneNeverAFault) {
    EXPECT_EQ(skeleton->findSlot("a_tail_1"), nullptr);
    EXPECT_EQ(skeleton->findBone("wing"), nullptr);
    EXPECT_EQ(skeleton->findSlotIndex("a_tail_1"), -1);
    EXPECT_EQ(skeleton->getAttachmentForSlotName("a_tail_1", "tail"), nullptr);
    EXPECT_EQ(skeleton->getAttachmentForSlotName("armor_head_0", "s12_head_0"), nullptr);
    EXPECT_EQ(skeleton->getAttachment(99, "head"), nullptr);
    EXPECT_EQ(skeleton->getAttachment(-1, "head"), nullptr);
    EXPECT_FALSE(skeleton->setAttachment("a_tail_1", "tail"));
    // Emptying fails too when the slot itself is unknown.
    EXPECT_FALSE(skeleton->setAttachment("a_tail_1", ""));

    // A missing attachment leaves the slot as it was.
    Slot* head = skeleton->findSlot("head");
    Attachment* before = head->attachment();
    EXPECT_FALSE(skeleton->setAttachment("head", "helmet"));
    EXPECT_EQ(head->attachment(), before);
}

TEST_F(HeroSkeleton, SetEmptyAndLookUpAttachments) {
    Slot* armour = skeleton->findSlot("armor_head_0");
    ASSERT_NE(armour, nullptr);
    EXPECT_EQ(armour->attachment(), nullptr);
    // Looking up does not set.
    Attachment* piece = skeleton->getAttachmentForSlotName("armor_head_0", "a12_head_0");
    // Kept for comparison: setting by name below has to yield this same object, not a copy.
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(armour->attachment(), nullptr);

    EXPECT_TRUE(skeleton->setAttachment("armor_head_0", "a12_head_0"));
    EXPECT_EQ(armour->attachment(), piece);
    EXPECT_TRUE(skeleton->setAttachment("armor_head_0", ""));
    EXPECT_EQ(armour->attachment(), nullptr);
    armour->setAttachment(piece);
    armour->setAttachment(nullptr);
    EXPECT_EQ(armour->attachment(), nullptr);
}

TEST_F(HeroSkeleton, LookupTakesTheCurrentSkinBeforeTheDefaultSkin) {
    // No skin set: the default skin answers.
    EXPECT_EQ(pathOf(skeleton->getAttachmentForSlotName("head", "head")), "head");
    ASSERT_TRUE(skeleton->setSkin("red"));
    EXPECT_EQ(pathOf(skeleton->getAttachmentForSlotName("head", "head")), "head_red");
    EXPECT_EQ(pathOf(skeleton->getAttachmentForSlotName("armor_head_0", "a12_head_0")), "a12_head_0_red");
    // What the red skin lacks comes from the default skin.
    EXPECT_EQ(pathOf(skeleton->getAttachmentForSlotName("armor_head_0", "a11_head_0")), "a11_head_0");
    EXPECT_EQ(pathOf(skeleton->getAttachmentForSlotName("body", "body")), "body");
    // A failed switch keeps the skin that was set before, as the next line shows.
    EXPECT_FALSE(skeleton->setSkin("blue"));
    EXPECT_EQ(skeleton->skin()->name(), "red");
}

TEST_F(HeroSkeleton, SwitchingSkinsSwapsWhatTheOldSkinShowed) {
    ASSERT_TRUE(skeleton->setSkin("red"));
    // The setup attachment of the head came from the default skin, not from a skin set before.
    EXPECT_EQ(pathOf(skeleton->findSlot("head")->attachment()), "head_red");
    // The setup pose stores an attachment name, not an object. It is looked up again through the
    // current skin, so the head stays red.
    skeleton->setToSetupPose();
    EXPECT_EQ(pathOf(skeleton->findSlot("head")->attachment()), "head_red");
    // The head shows a piece of the red skin, so the switch replaces it with the default skin's
    // piece of the same name.
    skeleton->setSkin(data->defaultSkin());
    EXPECT_EQ(pathOf(skeleton->findSlot("head")->attachment()), "head");
}

TEST_F(HeroSkeleton, SetupPoseForTheWholeSkeletonAndForOneSlot) {
    Bone* head = skeleton->findBone("head");
    Slot* eye = skeleton->findSlot("closed_eye");
    Slot* shadow = skeleton->findSlot("shadow");
    head->rotation = 45;
    head->x = 3;
    eye->setAlpha(1);
    eye->setAttachment(nullptr);
    shadow->setAlpha(0);
    // Disturbs the draw order as well, to see which of the resets below repairs it.
    std::swap(skeleton->drawOrder()[0], skeleton->drawOrder()[1]);

    // Resets one slot, both its colour and its attachment. The eye's setup alpha is 0, so it is
    // hidden again but not empty.
    eye->setToSetupPose();
    EXPECT_EQ(eye->alpha(), 0);
    ASSERT_NE(eye->attachment(), nullptr);
    EXPECT_EQ(eye->attachment()->name(), "eye_closed");
    EXPECT_EQ(shadow->alpha(), 0);  // other slots untouched
    EXPECT_EQ(head->rotation, 45);

    // Covers all slots and the draw order, but no bones.
    skeleton->setSlotsToSetupPose();
    EXPECT_DOUBLE_EQ(shadow->alpha(), 128 / 255.0);
    EXPECT_EQ(skeleton->drawOrder()[0], shadow);
    EXPECT_EQ(head->rotation, 45);  // bones untouched

    // The full reset also brings back the bones' local values.
    skeleton->setToSetupPose();
    EXPECT_EQ(head->rotation, -90);
    EXPECT_EQ(head->x, 80);
}

TEST_F(HeroSkeleton, TintMayGoAboveOne) {
    EXPECT_EQ(skeleton->color(), SkeletonColor{});
    // Values above 1 have to be kept as given and not clamped.
    skeleton->setColor(1, 20, 50);
    EXPECT_EQ(skeleton->r(), 1);
    EXPECT_EQ(skeleton->g(), 20);
    EXPECT_EQ(skeleton->b(), 50);
    skeleton->setR(10);
    skeleton->setA(0.5);
    EXPECT_EQ(skeleton->r(), 10);
    EXPECT_EQ(skeleton->a(), 0.5);
}

}  // namespace
