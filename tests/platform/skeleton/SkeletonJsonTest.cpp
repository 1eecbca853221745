/*
 * Exercises SkeletonJson from JSON text to posed skeleton. The HeroData tests read the hero
 * fixture anew for each test through an atlas without pixels, then check the parsed data, the bone
 * transforms and the attachment geometry. World values come from a Skeleton built on that data,
 * and updateWorldTransform has to run before they are read. The remaining tests feed short inline
 * documents to a reader without an atlas: broken structure has to give null and an error, small
 * faults have to give data plus warnings, and scaling and the list form of skins have to reach the
 * posed slots.
 */
#include <gtest/gtest.h>

#include "SkeletonFixture.hpp"
#include "platform/skeleton/MeshAttachment.hpp"
#include "platform/skeleton/RegionAttachment.hpp"
#include "platform/skeleton/Skeleton.hpp"
#include "platform/skeleton/SkeletonJson.hpp"

using namespace platform;
using skeletontest::MuteLog;

namespace {

// Gives each test a freshly parsed hero, because gtest builds a new fixture object per test. A
// test may therefore change a pose or a skin without affecting the others.
class HeroData : public ::testing::Test {
  protected:
    void SetUp() override {
        MuteLog mute;  // the fixture has a deliberately unknown slot in a skin and an ik section
        // Texture coordinates need the page size of 256x128 but no pixels, so the picture is not
        // painted here.
        atlas = skeletontest::heroAtlas(false);
        SkeletonJson json(atlas);
        data = json.readSkeletonData(skeletontest::readFixture("hero.json"), "hero");
        // Copied out because the reader is a local and is gone when SetUp returns, while the first
        // test still examines the messages.
        warnings = json.warnings();
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests use data
        // without checking it for null again.
        ASSERT_NE(data, nullptr) << json.error();
    }
    AtlasPtr atlas;
    SkeletonDataPtr data;
    std::vector<std::string> warnings;
};

TEST_F(HeroData, ReadsHeaderBonesSlotsEventsAndAnimations) {
    EXPECT_EQ(data->name, "hero");
    EXPECT_EQ(data->hash, "hero-fixture");
    EXPECT_EQ(data->version, "3.8.99");
    EXPECT_EQ(data->width, 200);
    EXPECT_EQ(data->bones().size(), 8u);
    EXPECT_EQ(data->slots().size(), 10u);
    // Parents are held as indexes into the bone list, so the name has to be turned into an index
    // before comparing.
    EXPECT_EQ(data->findBone("head")->parent, data->findBoneIndex("body"));
    EXPECT_EQ(data->findBone("arm")->transformMode, TransformMode::ONLY_TRANSLATION);
    EXPECT_EQ(data->findBone("gun")->transformMode, TransformMode::NO_ROTATION_OR_REFLECTION);
    EXPECT_EQ(data->findBone("badge")->transformMode, TransformMode::NO_SCALE);
    // Alpha is a byte divided by 255, so the nearest value to one half is 128 / 255, about 0.502,
    // and not exactly 0.5.
    EXPECT_DOUBLE_EQ(data->findSlot("shadow")->color.a, 128 / 255.0);
    EXPECT_EQ(data->findSlot("glow")->blendMode, BlendMode::ADD);
    // An empty name means the slot starts with nothing attached.
    EXPECT_EQ(data->findSlot("armor_head_0")->attachmentName, "");
    EXPECT_EQ(data->findEvent("hit_1/1")->intValue, 1);
    EXPECT_EQ(data->findEvent("sound")->stringValue, "boom");
    EXPECT_DOUBLE_EQ(data->findEvent("sound")->floatValue, 0.5);
    EXPECT_DOUBLE_EQ(data->findAnimation("walk")->duration(), 1.0);
    EXPECT_DOUBLE_EQ(data->findAnimation("attack")->duration(), 1.0);
    EXPECT_DOUBLE_EQ(data->findAnimation("flash")->duration(), 0.25);
    EXPECT_EQ(data->findAnimation("nope"), nullptr);
    EXPECT_EQ(data->findSkin("red")->name(), "red");
    // The two deliberate faults of the fixture are reported and skipped.
    ASSERT_EQ(warnings.size(), 2u);
    // The order matters: the skin's unknown slot has to be reported before the ik section.
    EXPECT_NE(warnings[0].find("unknown slot 'nowhere'"), std::string::npos);
    EXPECT_NE(warnings[1].find("\"ik\""), std::string::npos);
}

TEST_F(HeroData, SetupPoseWorldTransforms) {
    Skeleton skeleton(data);
    // World positions, rotations and scales are derived from the local values here; the checks
    // below depend on this call.
    skeleton.updateWorldTransform();
    struct Case {
        const char* bone;
        double x, y, rotation, scaleX;
    };
    // Expected values follow the parent chain. The body stands at (0, 120) turned by 90, so its
    // local x axis points up. The head sits 80 along that axis with a local rotation of -90, which
    // puts it at (0, 120 + 80) = (0, 200) with a world rotation of 90 - 90 = 0.
    const Case cases[] = {
        {"root", 0, 0, 0, 1},   {"hip", 0, 100, 0, 1},       {"body", 0, 120, 90, 1},
        {"head", 0, 200, 0, 1}, {"arm", 30, 160, 0, 1},      {"tail", -40, 100, 180, 2},
        {"gun", 0, 140, 0, 1},  {"badge", -60, 100, 180, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bone);
        Bone* bone = skeleton.findBone(c.bone);
        ASSERT_NE(bone, nullptr);
        EXPECT_NEAR(bone->worldX(), c.x, 1e-9);
        EXPECT_NEAR(bone->worldY(), c.y, 1e-9);
        // A half turn can come out as 180 or -180, which are the same direction, so the sign is
        // dropped. This also means the table cannot tell a turn from its opposite.
        EXPECT_NEAR(std::abs(bone->worldRotationX()), c.rotation, 1e-9);
        EXPECT_NEAR(bone->worldScaleX(), c.scaleX, 1e-9);
    }
}

TEST_F(HeroData, InheritanceModesAfterTheParentsTurnAndStretch) {
    Skeleton skeleton(data);
    Bone* body = skeleton.findBone("body");
    // Writes the local pose directly: the setup angle of 90 plus a further 30. The head's local
    // -90 then gives 120 - 90 = 30. The stretch does not disturb that angle, because the head's x
    // axis lies along the body's y axis, which scaleX leaves alone.
    body->rotation = 90 + 30;
    body->scaleX = 2;
    // Has to follow the edits above, since changing a local value does not by itself give the
    // children new world values to check.
    skeleton.updateWorldTransform();
    // A normal child turns with its parent; the translate-only arm and the gun do not.
    EXPECT_NEAR(skeleton.findBone("head")->worldRotationX(), 30, 1e-9);
    EXPECT_NEAR(skeleton.findBone("arm")->worldRotationX(), 0, 1e-9);
    EXPECT_NEAR(skeleton.findBone("arm")->worldScaleX(), 1, 1e-9);
    EXPECT_NEAR(skeleton.findBone("gun")->worldRotationX(), 0, 1e-9);
    // The gun keeps the body's stretch along the world axes (2 along x after the turn is dropped).
    EXPECT_NEAR(skeleton.findBone("gun")->worldScaleX(), 2, 1e-9);
    // The no-scale badge turns with the stretched tail but stays at unit size.
    EXPECT_NEAR(skeleton.findBone("badge")->worldScaleX(), 1, 1e-9);
    EXPECT_NEAR(std::abs(skeleton.findBone("badge")->worldRotationX()), 180, 1e-9);
}

TEST_F(HeroData, RegionAttachmentsKnowTheirPictures) {
    Skeleton skeleton(data);
    // The lookup returns the base type. The cast gives null both when nothing is found and when
    // the attachment is of another kind, so the assertion below covers both.
    auto* body = dynamic_cast<RegionAttachment*>(skeleton.getAttachmentForSlotName("body", "body"));
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->region());
    EXPECT_EQ(body->region()->region.name, "body");
    // Not rotated: bottom-left corner at (u, v2).
    EXPECT_DOUBLE_EQ(body->uvs()[0], 0.0);
    // The v coordinate grows down the page, so the bottom edge, at row 100 of 128, has the larger
    // value.
    EXPECT_DOUBLE_EQ(body->uvs()[1], 100.0 / 128);
    auto* arm = dynamic_cast<RegionAttachment*>(skeleton.getAttachmentForSlotName("arm", "arm"));
    ASSERT_NE(arm, nullptr);
    // Rotated in the page: the picture's top-left corner lies at the footprint's bottom-left.
    EXPECT_DOUBLE_EQ(arm->uvs()[2], 184.0 / 256);
    EXPECT_DOUBLE_EQ(arm->uvs()[3], 44.0 / 128);
    EXPECT_DOUBLE_EQ(arm->uvs()[4], 184.0 / 256);
    EXPECT_DOUBLE_EQ(arm->uvs()[5], 24.0 / 128);

    // The trimmed badge covers only its packed part of the 40x40 frame.
    skeleton.updateWorldTransform();
    auto* badge = dynamic_cast<RegionAttachment*>(skeleton.getAttachmentForSlotName("badge", "badge"));
    ASSERT_NE(badge, nullptr);
    std::array<double, 8> corners{};
    // Fills four x, y pairs from the bone's world transform, so it depends on the update above.
    badge->computeWorldVertices(*skeleton.findBone("badge"), corners);
    // The badge's bone is turned by 180, so the first corner is no longer the lowest left one.
    // Taking the box around all four corners keeps the check free of corner order.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < 8; i += 2) {
        minX = std::min(minX, corners[i]);
        maxX = std::max(maxX, corners[i]);
        minY = std::min(minY, corners[i + 1]);
        maxY = std::max(maxY, corners[i + 1]);
    }
    // The box runs from -70 to -50 and from 98 to 114, so it is 20x16 and not the full 40x40. Its
    // centre (-60, 106) does not have to fall on the bone at (-60, 100).
    EXPECT_NEAR(minX, -70, 1e-9);
    EXPECT_NEAR(maxX, -50, 1e-9);
    EXPECT_NEAR(minY, 98, 1e-9);
    EXPECT_NEAR(maxY, 114, 1e-9);
}

TEST_F(HeroData, MeshesPlainWeightedAndLinked) {
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    auto* plain = dynamic_cast<MeshAttachment*>(skeleton.getAttachmentForSlotName("cape", "cape"));
    auto* weighted =
        dynamic_cast<MeshAttachment*>(skeleton.getAttachmentForSlotName("cape", "cape_weighted"));
    auto* linked = dynamic_cast<MeshAttachment*>(skeleton.getAttachmentForSlotName("cape", "cape_link"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(weighted, nullptr);
    ASSERT_NE(linked, nullptr);
    EXPECT_FALSE(plain->weighted());
    EXPECT_TRUE(weighted->weighted());
    EXPECT_EQ(plain->vertexCount(), 4);
    EXPECT_EQ(plain->hullLength, 4);

    std::vector<double> out;
    plain->computeWorldVertices(*skeleton.findBone("body"), skeleton.bones(), out);
    // With the body at (0, 120) turned by 90, a local point (x, y) lands at (-y, 120 + x). The
    // second corner, local (80, 40), therefore becomes (-40, 200).
    const double expectPlain[8] = {-40, 120, -40, 200, -70, 200, -70, 120};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[i], expectPlain[i], 1e-9) << i;
    // The third weighted vertex sits half on the body (-70, 200), half on the hip (0, 170).
    weighted->computeWorldVertices(*skeleton.findBone("body"), skeleton.bones(), out);
    // The third vertex starts at index 4. Mixing the two positions by weight gives 0.5 * -70 + 0.5
    // * 0 = -35 and 0.5 * 200 + 0.5 * 170 = 185. The vector is reused, so the second call has to
    // fill it from the start and not append.
    EXPECT_NEAR(out[4], -35, 1e-9);
    EXPECT_NEAR(out[5], 185, 1e-9);

    // The linked mesh takes the parent's geometry and its own picture.
    EXPECT_EQ(linked->triangles, plain->triangles);
    ASSERT_TRUE(linked->region());
    EXPECT_EQ(linked->region()->region.name, "head_red");
    EXPECT_DOUBLE_EQ(plain->uvs()[2], 180.0 / 256);  // (0,0) of the picture: the region's top-left
    EXPECT_DOUBLE_EQ(plain->uvs()[3], 60.0 / 128);
}

TEST(SkeletonJson, BrokenStructureGivesNoData) {
    MuteLog mute;
    struct Case {
        const char* json;
        const char* why;
    };
    // The fourth case names a parent that does exist, but later in the list. Bones have to come
    // after their parents, so it fails like a wholly unknown one.
    const Case cases[] = {
        {"not json at all", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})", "unknown parent"},
        {R"({"bones": [{"name": "b", "parent": "a"}, {"name": "a"}]})", "unknown parent"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "listed twice"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})", "unknown bone"},
        {R"({"bones": [{"x": 1}]})", "has no name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new reader per case ensures that the error text belongs to this document and is not
        // left over from the one before.
        SkeletonJson json(nullptr);
        EXPECT_EQ(json.readSkeletonData(c.json), nullptr);
        EXPECT_NE(json.error().find(c.why), std::string::npos) << json.error();
    }
}

TEST(SkeletonJson, SmallFaultsSkipOnlyTheirEntry) {
    MuteLog mute;
    // Mixes sound entries with faulty ones at each level: a value, a colour, attachments, bones,
    // slots, timeline kinds and an event name. The sound neighbours have to survive.
    const char* text = R"({
        "bones": [{"name": "root", "x": "not a number"}],
        "slots": [{"name": "s", "bone": "root", "color": "zzzz", "attachment": "a"}],
        "skins": {"default": {"s": {"a": {"width": 10, "height": 10}, "m": {"type": "mesh", "uvs": [0, 0]},
                                    "odd": {"type": "spaceship"}}}},
        "events": {"e": {}},
        "animations": {"run": {
            "bones": {"ghost": {"rotate": [{"time": 1, "angle": 5}]}, "root": {"wobble": [], "rotate": [{"time": 2, "angle": 5}]}},
            "slots": {"ghost": {}, "s": {"sparkle": []}},
            "events": [{"time": 0.5, "name": "nobody"}, {"time": 0.7, "name": "e"}]
        }}
    })";
    SkeletonJson json(nullptr);
    auto data = json.readSkeletonData(text);
    ASSERT_NE(data, nullptr) << json.error();
    // An unreadable number or colour falls back to its default, and the bone or slot itself stays.
    EXPECT_EQ(data->findBone("root")->x, 0);
    EXPECT_EQ(data->findSlot("s")->color, SkeletonColor{});
    Skeleton skeleton(data);
    // No atlas: the attachment exists without a picture.
    auto* a = dynamic_cast<RegionAttachment*>(skeleton.findSlot("s")->attachment());
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->region());
    EXPECT_EQ(skeleton.getAttachmentForSlotName("s", "m"), nullptr);
    EXPECT_EQ(skeleton.getAttachmentForSlotName("s", "odd"), nullptr);
    const Animation* run = data->findAnimation("run");
    ASSERT_NE(run, nullptr);
    // What remains is the rotation of the root. The unknown bone and the unknown timeline kinds
    // add nothing.
    EXPECT_EQ(run->timelines().size(), 1u);
    EXPECT_EQ(run->events().keys().size(), 1u);
    // The root's last rotate key at 2 sets the length, as it lies beyond the surviving event at
    // 0.7.
    EXPECT_DOUBLE_EQ(run->duration(), 2.0);
    // A lower bound, so the exact number of messages is left open.
    EXPECT_GE(json.warnings().size(), 7u);
}

TEST(SkeletonJson, ScaleMultipliesLengthsAndPositions) {
    const char* text = R"({
        "bones": [{"name": "root", "x": 10, "y": 20, "length": 5, "scaleX": 3}],
        "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
        "skins": {"default": {"s": {"a": {"x": 2, "width": 10, "height": 4}}}},
        "animations": {"move": {"bones": {"root": {"translate": [{"time": 0, "x": 1, "y": 2}],
                                                    "scale": [{"time": 0, "x": 2, "y": 2}]}}}}
    })";
    SkeletonJson json(nullptr);
    // Has to be set before reading, because the lengths are multiplied while the document is
    // parsed.
    json.setScale(0.5);
    auto data = json.readSkeletonData(text);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->findBone("root")->x, 5);
    EXPECT_EQ(data->findBone("root")->length, 2.5);
    EXPECT_EQ(data->findBone("root")->scaleX, 3);  // scales are factors, not lengths
    Skeleton skeleton(data);
    auto* a = dynamic_cast<RegionAttachment*>(skeleton.findSlot("s")->attachment());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 5);
    EXPECT_EQ(a->x, 1);
    // The translate key is scaled as well and added to the setup position: 5 + 1 * 0.5 = 5.5. The
    // scale key multiplies the setup scale and is left unscaled: 3 * 2 = 6.
    data->findAnimation("move")->apply(skeleton, 0);
    EXPECT_EQ(skeleton.findBone("root")->x, 5.5);
    EXPECT_EQ(skeleton.findBone("root")->scaleX, 6);
}

TEST(SkeletonJson, ReadsTheListFormOfSkins) {
    const char* text = R"({
        "bones": [{"name": "root"}],
        "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
        "skins": [{"name": "default", "attachments": {"s": {"a": {"width": 1, "height": 1}}}},
                  {"name": "gold", "attachments": {"s": {"a": {"width": 2, "height": 2}}}}]
    })";
    SkeletonJson json(nullptr);
    auto data = json.readSkeletonData(text);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->defaultSkin(), nullptr);
    ASSERT_NE(data->findSkin("gold"), nullptr);
    Skeleton skeleton(data);
    // Both skins hold the same attachment name, so the switch has to replace the piece of width 1
    // with the one of width 2.
    ASSERT_TRUE(skeleton.setSkin("gold"));
    EXPECT_EQ(dynamic_cast<RegionAttachment*>(skeleton.findSlot("s")->attachment())->width, 2);
}

}  // namespace
