/*
 * Checks SkeletonJsonWriter mainly by round trip: a skeleton is described through the writer,
 * turned into JSON text and read back with SkeletonJson, then posed, animated and compared with
 * what was described. The dinobot builder supplies a rich example for the read-back and the text
 * format tests. Others build tiny skeletons to see that problems() reports bad references and
 * meshes, that events used in animations get declared, and that an animation can be reopened by
 * name. The reader works without an atlas, so names and geometry are compared, not pictures.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SkeletonFixture.hpp"
#include "platform/skeleton/BoneTimeline.hpp"
#include "platform/skeleton/MeshAttachment.hpp"
#include "platform/skeleton/RegionAttachment.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"
#include "platform/skeleton/SkeletonJsonWriter.hpp"

using namespace platform;

namespace {

// A small dinobot the way the asset generator would describe one.
SkeletonJsonWriter dinobot() {
    // The order of the calls below is part of the result: bones get their indexes from it (root 0,
    // body 1, head 2, tail 3), and slots get their setup draw order.
    SkeletonJsonWriter w;
    w.setSkeleton(300, 220, "placeholder", "./");
    w.addBone({.name = "root"});
    w.addBone({.name = "body", .parent = "root", .length = 90, .y = 110});
    w.addBone({.name = "head", .parent = "body", .x = 90, .y = 20, .rotation = 15, .scaleX = 1.1});
    w.addBone(
        {.name = "tail", .parent = "body", .x = -60, .rotation = 170, .transform = TransformMode::NO_SCALE});
    // An alpha of 0.5 is 127.5 as a byte and is stored as 128, so it reads back as 128 / 255.
    w.addSlot({.name = "shadow", .bone = "root", .attachment = "shadow", .color = {1, 1, 1, 0.5}});
    w.addSlot({.name = "a_tail_1", .bone = "tail", .attachment = "a_tail_1"});
    w.addSlot({.name = "body", .bone = "body", .attachment = "body"});
    // Has no setup attachment although pieces are registered for it below, so it starts empty and
    // has to read back with an empty name.
    w.addSlot({.name = "armor_head_0", .bone = "head"});
    // Attached but fully transparent. The attack animation reveals it by changing its alpha.
    w.addSlot({.name = "closed_eye", .bone = "head", .attachment = "closed_eye", .color = {1, 1, 1, 0}});
    w.addSlot({.name = "boost_0", .bone = "body", .blend = BlendMode::ADD});
    w.addRegion("shadow", "shadow", {.width = 180, .height = 30});
    w.addRegion("a_tail_1", "a_tail_1", {.x = 40, .width = 80, .height = 30});
    w.addRegion("body", "body", {.x = 20, .rotation = -90, .width = 120, .height = 100});
    w.addRegion("armor_head_0", "a12_head_0", {.y = 20, .width = 60, .height = 20});
    // The same slot and attachment name as the line above is no clash, because this one belongs to
    // the gold skin. The differing path is what lets the test tell the two apart.
    w.addRegion("armor_head_0", "a12_head_0", {.path = "a12_head_0_gold", .y = 20, .width = 60, .height = 20},
                "gold");
    w.addRegion("closed_eye", "closed_eye", {.x = 10, .width = 12, .height = 6, .color = {0.5, 0.5, 1, 1}});
    // Eight vertex numbers for four uv pairs means plain x, y positions, with no bone weights.
    w.addMesh("boost_0", "boost_0",
              {.uvs = {0, 1, 0, 0, 1, 0, 1, 1},
               .triangles = {0, 1, 2, 2, 3, 0},
               .vertices = {0, 0, 0, 20, 40, 20, 40, 0},
               .hull = 4,
               .width = 40,
               .height = 20});
    // Each vertex here is a bone count followed by bone index, x, y and weight for each bone. The
    // second one reads 2, then 1, 0, 20, 0.5 for the body and 0, 0, 20, 0.5 for the root. The
    // three take 5 + 9 + 5 = 19 numbers, which differs from the 6 of a plain mesh. The indexes
    // refer to the order of addBone.
    w.addMesh("boost_0", "boost_weighted",
              {.path = "boost_0",
               .uvs = {0, 1, 0, 0, 1, 1},
               .triangles = {0, 1, 2},
               .vertices = {1, 1, 0, 0, 1, 2, 1, 0, 20, 0.5, 0, 0, 20, 0.5, 1, 2, 40, 0, 1},
               .width = 40,
               .height = 20});
    w.addEvent({.name = "hit_1/1", .intValue = 3});
    w.addEvent({.name = "sound_att1", .stringValue = "att"});
    w.addEvent({.name = "miss_start"});
    // Angles, offsets and scales are relative to the setup pose. An empty attachment name clears
    // the slot, an event key without values takes those of the event's declaration, and a draw
    // order key without offsets returns to the setup order.
    w.animation("duzi_attack_01")
        .rotate("head", 0.4, -20, Curve::bezier(0.3, 0, 0.7, 1))
        .rotate("head", 0, 0)  // keys may come in any order
        .rotate("head", 0.8, 0)
        .translate("body", 0, 0, 0, Curve::stepped())
        .translate("body", 0.3, 25, -5)
        .scale("tail", 0, 1, 1)
        .scale("tail", 0.5, 1.5, 0.8)
        .shear("tail", 0.5, 5, 0)
        .attachment("closed_eye", 0.2, "closed_eye")
        .attachment("closed_eye", 0.6, "")
        .color("closed_eye", 0.2, {1, 1, 1, 1}, Curve::stepped())
        .color("closed_eye", 0.6, {1, 1, 1, 0})
        .event(0.3, "hit_1/1")
        .event(0.1, "sound_att1", std::nullopt, 0.25)
        .event(0.35, "hit_1/1", 7, std::nullopt, std::string("crit"))
        .drawOrder(0.4, {{"armor_head_0", -2}})
        .drawOrder(0.7);
    w.animation("duzi_idle_01").rotate("body", 0, 0).rotate("body", 1, 3).rotate("body", 2, 0);
    return w;
}

TEST(SkeletonJsonWriter, ADinobotReadsBackAsBuilt) {
    SkeletonJsonWriter writer = dinobot();
    // Asked before the text is read, so a mistake in the builder shows up as such and not as a
    // reader failure.
    EXPECT_TRUE(writer.problems().empty());
    SkeletonJson json(nullptr);
    skeletontest::MuteLog mute;  // no atlas here: the pictures are missing on purpose
    auto data = json.readSkeletonData(writer.toString(), "D0001");
    ASSERT_NE(data, nullptr) << json.error();
    EXPECT_TRUE(json.warnings().empty());
    // Repeats the check above, but prints the text of each warning.
    for (const auto& w : json.warnings()) ADD_FAILURE() << w;

    EXPECT_EQ(data->hash, "placeholder");
    EXPECT_EQ(data->height, 220);
    ASSERT_EQ(data->bones().size(), 4u);
    const BoneData* head = data->findBone("head");
    // Index 1 is the body, the second bone added.
    EXPECT_EQ(head->parent, 1);
    EXPECT_EQ(head->x, 90);
    EXPECT_EQ(head->rotation, 15);
    EXPECT_DOUBLE_EQ(head->scaleX, 1.1);
    EXPECT_EQ(data->findBone("tail")->transformMode, TransformMode::NO_SCALE);
    EXPECT_EQ(data->findSlot("shadow")->color.a, 128 / 255.0);  // colours go through two hex digits
    EXPECT_EQ(data->findSlot("boost_0")->blendMode, BlendMode::ADD);
    EXPECT_EQ(data->findSlot("armor_head_0")->attachmentName, "");
    EXPECT_EQ(data->findEvent("hit_1/1")->intValue, 3);
    EXPECT_EQ(data->findEvent("sound_att1")->stringValue, "att");

    Skeleton skeleton(data);
    auto* body = dynamic_cast<RegionAttachment*>(skeleton.getAttachmentForSlotName("body", "body"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->rotation, -90);
    EXPECT_EQ(body->width, 120);
    auto* eye =
        dynamic_cast<RegionAttachment*>(skeleton.getAttachmentForSlotName("closed_eye", "closed_eye"));
    ASSERT_NE(eye, nullptr);
    // A channel is rounded to one of 255 steps, so 0.5 comes back within 1 / 255.
    EXPECT_NEAR(eye->color.r, 0.5, 1.0 / 255);
    // From here on lookups try the gold skin first, so the same attachment name yields the gold
    // path.
    ASSERT_TRUE(skeleton.setSkin("gold"));
    EXPECT_EQ(static_cast<RegionAttachment*>(skeleton.getAttachmentForSlotName("armor_head_0", "a12_head_0"))
                  ->path(),
              "a12_head_0_gold");
    auto* weighted =
        dynamic_cast<MeshAttachment*>(skeleton.getAttachmentForSlotName("boost_0", "boost_weighted"));
    ASSERT_NE(weighted, nullptr);
    EXPECT_TRUE(weighted->weighted());
    EXPECT_EQ(weighted->path(), "boost_0");
    // The reader splits the vertex list: this part keeps the bone counts and indexes, {1, 1}, {2,
    // 1, 0} and {1, 2}, without the positions and weights.
    EXPECT_EQ(weighted->bones, (std::vector<int>{1, 1, 2, 1, 0, 1, 2}));

    const Animation* attack = data->findAnimation("duzi_attack_01");
    ASSERT_NE(attack, nullptr);
    // The last key of all is the head's rotation at 0.8, although it was not the last one added.
    EXPECT_DOUBLE_EQ(attack->duration(), 0.8);
    EXPECT_DOUBLE_EQ(data->findAnimation("duzi_idle_01")->duration(), 2.0);
    skeleton.setToSetupPose();
    attack->apply(skeleton, 0.2);
    // Halfway from 0 at time 0 to -20 at 0.4 gives -10, added to the setup angle of 15.
    EXPECT_NEAR(skeleton.findBone("head")->rotation, 15 - 10, 1e-9);  // linear from the key at 0
    EXPECT_EQ(skeleton.findBone("body")->x, 0);                       // stepped until 0.3
    // 0.2 of 0.5 is 0.4 of the way from 1 to 1.5, so 1.2, on a setup scale of 1.
    EXPECT_NEAR(skeleton.findBone("tail")->scaleX, 1.2, 1e-9);
    EXPECT_EQ(skeleton.findSlot("closed_eye")->alpha(), 1);
    attack->apply(skeleton, 0.5);
    // Time 0.5 is a quarter of the way from 0.4 to 0.8. The key at 0.4 carries the curve, so the
    // eased fraction and not 0.25 itself moves the angle from -20 back towards 0.
    EXPECT_NEAR(skeleton.findBone("head")->rotation, 15 - 20 + 20 * Curve::bezier(0.3, 0, 0.7, 1).apply(0.25),
                1e-9);
    EXPECT_EQ(skeleton.findBone("body")->x, 25);
    EXPECT_EQ(skeleton.drawOrder()[0]->data().name, "shadow");
    // The slot stands at index 3 in the setup order, and the offset of -2 moves it to 1, just
    // above the shadow.
    EXPECT_EQ(skeleton.drawOrder()[1]->data().name, "armor_head_0");
    attack->apply(skeleton, 0.7);
    // The key at 0.6 has an empty name and so clears the slot.
    EXPECT_EQ(skeleton.findSlot("closed_eye")->attachment(), nullptr);
    // The key at 0.7 has no offsets, which brings back the setup order.
    EXPECT_EQ(skeleton.drawOrder()[1]->data().name, "a_tail_1");

    SkeletonAnimation actor(data);
    std::vector<std::string> seen;
    actor.state().onEvent.add([&](int, const SkeletonEvent& e) {
        seen.push_back(e.name() + ":" + std::to_string(e.intValue) + ":" + e.stringValue);
    });
    actor.state().setAnimationByName(0, "duzi_attack_01", false);
    // A single step past the end at 0.8 has to deliver all three events, sorted by time and not by
    // the order of adding. The first two take number and text from their declarations; the third
    // brings its own 7 and crit.
    actor.advance(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"sound_att1:0:att", "hit_1/1:3:", "hit_1/1:7:crit"}));
}

TEST(SkeletonJsonWriter, SameBuildSameBytesAndKeysSortedByTime) {
    std::string first = dinobot().toString();
    // Two separate builds have to agree byte for byte, so nothing in the text may depend on
    // addresses or on an unstable order.
    EXPECT_EQ(first, dinobot().toString());
    auto json = nlohmann::json::parse(first);
    const auto& rotate = json["animations"]["duzi_attack_01"]["bones"]["head"]["rotate"];
    ASSERT_EQ(rotate.size(), 3u);
    // This key was added second, after the one at 0.4, so finding it first proves the sorting.
    EXPECT_EQ(rotate[0]["time"], 0);
    EXPECT_EQ(rotate[1]["time"], 0.4);
    EXPECT_EQ(rotate[1]["curve"], nlohmann::json::array({0.3, 0, 0.7, 1}));
    EXPECT_EQ(json["animations"]["duzi_attack_01"]["bones"]["body"]["translate"][0]["curve"], "stepped");
    // An empty attachment name is written as null and not as an empty string.
    EXPECT_TRUE(
        json["animations"]["duzi_attack_01"]["slots"]["closed_eye"]["attachment"][1]["name"].is_null());
    // Defaults are left out; whole numbers have no fraction.
    EXPECT_FALSE(json["bones"][0].contains("x"));
    EXPECT_EQ(json["bones"][1]["y"].dump(), "110");
    // An indent of -1 puts everything on one line; the parsed content has to stay the same.
    std::string compact = dinobot().toString(-1);
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(compact), json);
}

TEST(SkeletonJsonWriter, ProblemsNameWhatTheReaderWouldRefuseOrSkip) {
    struct Case {
        const char* what;
        // Makes one mistake in a writer that already holds a root bone.
        std::function<void(SkeletonJsonWriter&)> build;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"parent after child",
         [](auto& w) {
             w.addBone({.name = "leg", .parent = "hip"});
             w.addBone({.name = "hip"});
         },
         "not listed before"},
        {"twice", [](auto& w) { w.addBone({.name = "root"}); }, "listed twice"},
        {"slot on no bone", [](auto& w) { w.addSlot({.name = "s", .bone = "wing"}); }, "unknown bone 'wing'"},
        {"setup attachment missing",
         [](auto& w) { w.addSlot({.name = "s", .bone = "root", .attachment = "x"}); }, "no attachment 'x'"},
        {"skin on no slot", [](auto& w) { w.addRegion("ghost", "a", {.width = 1, .height = 1}); },
         "unknown slot 'ghost'"},
        {"mesh triangle out of range",
         [](auto& w) {
             w.addSlot({.name = "s", .bone = "root"});
             // Three uv pairs give the vertices 0 to 2, so index 3 points past the end.
             w.addMesh("s", "m",
                       {.uvs = {0, 0, 1, 1, 1, 0}, .triangles = {0, 1, 3}, .vertices = {0, 0, 1, 1, 1, 0}});
         },
         "outside its vertices"},
        {"weighted mesh short",
         [](auto& w) {
             w.addSlot({.name = "s", .bone = "root"});
             // Seven numbers for three vertices cannot be plain pairs, so the list counts as
             // weighted. The first vertex takes five; the second announces two bones, which need
             // eight more numbers, and one is left.
             w.addMesh(
                 "s", "m",
                 {.uvs = {0, 0, 1, 1, 1, 0}, .triangles = {0, 1, 2}, .vertices = {1, 0, 0, 0, 1, 2, 0}});
         },
         "do not add up"},
        {"key on no bone", [](auto& w) { w.animation("a").rotate("jaw", 0, 10); }, "unknown bone 'jaw'"},
        {"key on no slot", [](auto& w) { w.animation("a").color("eye", 0, {}); }, "unknown slot 'eye'"},
        {"key for no attachment",
         [](auto& w) {
             w.addSlot({.name = "s", .bone = "root"});
             w.animation("a").attachment("s", 0, "wing_1");
         },
         "no attachment 'wing_1'"},
        {"event without name", [](auto& w) { w.animation("a").event(0, ""); }, "has no name"},
        {"draw order on no slot",
         [](auto& w) {
             w.animation("a").drawOrder(0, {{"eye", 1}});
         },
         "unknown slot 'eye'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkeletonJsonWriter w;
        // Gives the slot cases a bone to hang on, and is the first of the two roots in the case
        // that lists a bone twice.
        w.addBone({.name = "root"});
        c.build(w);
        auto problems = w.problems();
        ASSERT_FALSE(problems.empty());
        bool found = false;
        // One mistake may lead to several messages, so any of them may hold the expected words.
        for (const auto& p : problems) found = found || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << problems.front();
    }
}

TEST(SkeletonJsonWriter, EventsOnlyKeyedInAnimationsAreDeclared) {
    SkeletonJsonWriter w;
    w.addBone({.name = "root"});
    w.addEvent({.name = "hit_1/1", .intValue = 2});
    // Two of these names have no declaration, and the keys are deliberately out of time order.
    w.animation("duzi_idle_03").event(0.9, "stage_in").event(0.2, "vibration_04").event(0.5, "hit_1/1");
    w.animation("duzi_walk_01").event(0.1, "vibration_04");
    EXPECT_TRUE(w.problems().empty());
    auto events = w.toJson()["events"];
    // One declared event plus two found in the keys. The vibration is used by both animations but
    // is listed once.
    ASSERT_EQ(events.size(), 3u);
    auto it = events.begin();
    EXPECT_EQ(it.key(), "hit_1/1");
    // Declared events come first, then the others by the time of their keys. Alphabetical order
    // would put stage_in before this one, so the check also shows that the object keeps its
    // insertion order.
    EXPECT_EQ((++it).key(), "vibration_04");  // first keyed, at 0.2
    EXPECT_EQ((++it).key(), "stage_in");
    SkeletonJson json(nullptr);
    auto data = json.readSkeletonData(w.toString());
    ASSERT_NE(data, nullptr);
    // The reader warns about keys whose event is not declared, so silence here shows that the
    // added declarations work.
    EXPECT_TRUE(json.warnings().empty());
    EXPECT_EQ(data->findAnimation("duzi_idle_03")->events().keys().size(), 3u);
}

TEST(SkeletonJsonWriter, TheAnimationWriterIsFoundAgainByName) {
    SkeletonJsonWriter w;
    w.addBone({.name = "root"});
    auto& first = w.animation("walk");
    first.rotate("root", 0, 0);
    w.animation("other");
    w.animation("walk").rotate("root", 1, 90);
    // The reference was taken before another animation was added. Equal addresses mean that
    // growing the list must not move existing animation writers, or references held by callers
    // would dangle.
    EXPECT_EQ(&first, &w.animation("walk"));
    SkeletonJson json(nullptr);
    auto data = json.readSkeletonData(w.toString());
    ASSERT_NE(data, nullptr);
    // The keys at 0 and 1 came from separate calls and have to end up in the same animation.
    EXPECT_DOUBLE_EQ(data->findAnimation("walk")->duration(), 1.0);
    EXPECT_EQ(data->animations().size(), 2u);
}

}  // namespace
