// The skeleton file builder: layout of the JSON and the reference check.
#include <gtest/gtest.h>

#include "assets/generator/SkeletonBuilder.hpp"

namespace {

using assetgen::Color;
using assetgen::Curve;
using assetgen::SkeletonBuilder;

// A small skeleton that is valid as it stands, so in the tests below a reported problem comes from
// what was added. The order matters: a bone's parent goes in before it. The slot has two
// attachments, of which arm_glow alone has a path of its own.
SkeletonBuilder twoBones() {
    SkeletonBuilder b("test");
    b.bone({"root", "", 0, 0, 0, 0});
    b.bone({"arm", "root", 50, 10, 20, 45, 1, 1});
    b.slot({"arm", "arm", "arm"});
    b.region("default", "arm", "arm", {25, 0, 0, 50, 10});
    b.region("default", "arm", "arm_glow", {25, 0, 0, 50, 10, 1, 1, "glow/arm"});
    return b;
}

TEST(SkeletonBuilder, WritesTheCommonJsonLayout) {
    SkeletonBuilder b = twoBones();
    // The two rotate keys are given latest first, to show that the file sorts them by time. The
    // other calls put one key or more on each kind of timeline.
    b.animation("swing")
        .rotate("arm", 0.5f, 30, Curve::linear())
        .rotate("arm", 0, 0, Curve::bezier(0.25f, 0, 0.75f, 1))
        .translate("root", 1, 5, -5, Curve::stepped())
        .attachment("arm", 0.5f, "")
        .attachment("arm", 0.8f, "arm_glow")
        .color("arm", 0, Color{1, 0, 0, 0.5f})
        .event(0.6f, "hit_1/1")
        .drawOrder(0.2f, {{"arm", -1}});
    nlohmann::ordered_json j = b.json();

    EXPECT_EQ(j["skeleton"]["spine"], "3.7.94");
    EXPECT_EQ(j["bones"][0]["name"], "root");
    // An empty parent marks the root bone and is left out of the file instead of being written as
    // an empty string.
    EXPECT_FALSE(j["bones"][0].contains("parent"));
    EXPECT_EQ(j["bones"][1]["parent"], "root");
    EXPECT_EQ(j["bones"][1]["rotation"], 45.0);
    EXPECT_EQ(j["slots"][0]["attachment"], "arm");
    EXPECT_EQ(j["slots"][0]["color"], "ffffffff");
    EXPECT_EQ(j["skins"]["default"]["arm"]["arm_glow"]["path"], "glow/arm");
    EXPECT_FALSE(j["skins"]["default"]["arm"]["arm"].contains("path"));

    const auto& anim = j["animations"]["swing"];
    const auto& rotate = anim["bones"]["arm"]["rotate"];
    ASSERT_EQ(rotate.size(), 2u);
    EXPECT_EQ(rotate[0]["time"], 0.0) << "keys are written in time order";
    EXPECT_EQ(rotate[0]["curve"], nlohmann::ordered_json::array({0.25, 0.0, 0.75, 1.0}));
    EXPECT_FALSE(rotate[1].contains("curve")) << "linear keys carry no curve";
    EXPECT_EQ(anim["bones"]["root"]["translate"][0]["curve"], "stepped");
    EXPECT_TRUE(anim["slots"]["arm"]["attachment"][0]["name"].is_null()) << "an empty name empties the slot";
    // The alpha of 0.5 is 127.5 of 255 and rounds up to 128, which is 80 in hex.
    EXPECT_EQ(anim["slots"]["arm"]["color"][0]["color"], "ff000080");
    EXPECT_EQ(anim["events"][0]["name"], "hit_1/1");
    EXPECT_TRUE(j["events"].contains("hit_1/1")) << "events are declared at the top";
    EXPECT_EQ(anim["drawOrder"][0]["offsets"][0]["offset"], -1);
    // Asking for "swing" again returns the animation built above, not a new one. Its length is the
    // time of its latest key, the translate at 1 second; the attachment at 0.8 and the event at
    // 0.6 come earlier.
    EXPECT_FLOAT_EQ(b.animation("swing").duration(), 1.0f);
    EXPECT_TRUE(b.check().empty());
}

TEST(SkeletonBuilder, HashFollowsTheContent) {
    SkeletonBuilder a = twoBones();
    SkeletonBuilder b = twoBones();
    a.animation("idle").rotate("arm", 1, 10);
    b.animation("idle").rotate("arm", 1, 10);
    EXPECT_EQ(a.json()["skeleton"]["hash"], b.json()["skeleton"]["hash"]);
    // The new key goes into the same idle animation and lies before its last key, so the length
    // stays 1 second. The hash must change all the same.
    b.animation("idle").rotate("arm", 0.5f, 20);
    EXPECT_NE(a.json()["skeleton"]["hash"], b.json()["skeleton"]["hash"]);
}

TEST(SkeletonBuilder, CheckNamesBrokenReferences) {
    // A part of the expected message, with the change to a valid skeleton that should bring it
    // about.
    struct Case {
        const char* problem;
        std::function<void(SkeletonBuilder&)> breakIt;
    };
    // The keys for the leg, the ghost slot and the attachment x are set at 1 second, so these
    // animations have a length and are not reported for lacking one. The last case keys time 0
    // alone, which gives a length of zero. An unknown attachment can be named in a slot's setup or
    // in an animation key, and both are tried.
    const Case cases[] = {
        {"comes before its parent",
         [](SkeletonBuilder& b) {
             b.bone({"hand", "wrist", 0, 0, 0, 0});
         }},
        {"on unknown bone",
         [](SkeletonBuilder& b) {
             b.slot({"cap", "head", ""});
         }},
        {"shows unknown attachment",
         [](SkeletonBuilder& b) {
             b.slot({"cap", "arm", "cap"});
         }},
        {"dresses unknown slot",
         [](SkeletonBuilder& b) {
             b.region("default", "nowhere", "x", {0, 0, 0, 1, 1});
         }},
        {"moves unknown bone", [](SkeletonBuilder& b) { b.animation("a").rotate("leg", 1, 5); }},
        {"keys unknown slot", [](SkeletonBuilder& b) { b.animation("a").color("ghost", 1, Color{}); }},
        {"shows unknown attachment x",
         [](SkeletonBuilder& b) { b.animation("a").attachment("arm", 1, "x"); }},
        {"has no length", [](SkeletonBuilder& b) { b.animation("a").rotate("arm", 0, 5); }},
    };
    for (const Case& c : cases) {
        // A new builder for each case, so that one broken reference does not carry over into the
        // next.
        SkeletonBuilder b = twoBones();
        c.breakIt(b);
        auto problems = b.check();
        ASSERT_FALSE(problems.empty()) << c.problem;
        // Only the first problem is looked at, so the expected one has to be reported ahead of any
        // that follow from it.
        EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
    }
}

}  // namespace
