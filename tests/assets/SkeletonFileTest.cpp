// Skeleton files as the generator writes them: the runtime writer's layout, short numbers and a
// hash that follows the content.
#include <gtest/gtest.h>

#include "assets/generator/SkeletonFile.hpp"
#include "platform/skeleton/SkeletonJson.hpp"

namespace {

using assetgen::SkeletonFile;
using platform::SkeletonJsonWriter;

// The bone's values are picked for rounding to four decimals: 2.00004 becomes 2, a third becomes
// 0.3333, and -0.00001 becomes 0 and must lose its sign.
SkeletonJsonWriter arm() {
    SkeletonJsonWriter w;
    w.setSkeleton(120.5, 80);
    w.addBone({.name = "root"});
    w.addBone({.name = "arm", .parent = "root", .length = 2.00004, .x = 1.0 / 3, .rotation = -0.00001});
    w.addSlot(
        {.name = "arm", .bone = "arm", .color = SkeletonFile::color(assetgen::Color::rgb(0xff8000, 0.5f))});
    w.animation("swing").rotate("arm", 0, 0, SkeletonFile::ease()).rotate("arm", 0.8f, 30.25f);
    return w;
}

TEST(SkeletonFile, NumbersKeepFourDecimalsAndWholeOnesNoFraction) {
    std::string text = SkeletonFile::text(arm());
    auto file = nlohmann::ordered_json::parse(text);
    const auto& bone = file["bones"][1];
    // Compares the dumped text, because as JSON numbers 2 and 2.0 are equal and a needless
    // fraction would not show.
    EXPECT_EQ(bone["x"].dump(), "0.3333");
    EXPECT_EQ(bone["length"].dump(), "2") << "whole after rounding: written without a fraction";
    EXPECT_EQ(bone["rotation"].dump(), "0") << "never -0";
    EXPECT_EQ(file["skeleton"]["width"].dump(), "120.5");
    // The colour is written as red, green, blue and alpha: 0xff8000 followed by 80, the half alpha
    // rounded up to 128.
    EXPECT_EQ(file["slots"][0]["color"], "ff800080");
    const auto& keys = file["animations"]["swing"]["bones"]["arm"]["rotate"];
    EXPECT_EQ(keys[0]["curve"].dump(), "[0.25,0,0.75,1]") << "rig keys ease in and out";
    // The key was given as 0.8f, which widened to a double is about 0.800000012; rounding to four
    // decimals brings back 0.8.
    EXPECT_EQ(keys[1]["time"].dump(), "0.8") << "a float's 0.8 is written as 0.8";
    EXPECT_EQ(keys[1]["angle"].dump(), "30.25");
    EXPECT_EQ(text.back(), '\n');
}

TEST(SkeletonFile, HashFollowsTheContent) {
    auto hashOf = [](const SkeletonJsonWriter& w) {
        return nlohmann::json::parse(SkeletonFile::text(w))["skeleton"]["hash"].get<std::string>();
    };
    SkeletonJsonWriter a = arm(), b = arm();
    // Two writers filled in the same way must give the same text, hash included, before a changed
    // hash can mean anything.
    EXPECT_EQ(SkeletonFile::text(a), SkeletonFile::text(b));
    EXPECT_EQ(hashOf(a).size(), 16u);
    // Adds a key between the two at 0 and 0.8, so the content changes while the length does not.
    b.animation("swing").rotate("arm", 0.4, 10);
    EXPECT_NE(hashOf(a), hashOf(b));
}

TEST(SkeletonFile, ReadsBackInTheRuntimeWithoutWarnings) {
    platform::SkeletonJson reader(nullptr);
    auto data = reader.readSkeletonData(SkeletonFile::text(arm()), "arm");
    ASSERT_NE(data, nullptr) << reader.error();
    EXPECT_TRUE(reader.warnings().empty());
    // An exact comparison is right here: the file holds the rounded 0.3333, which parses to the
    // same double as this literal, and not the 1.0 / 3 that was put in.
    EXPECT_EQ(data->findBone("arm")->x, 0.3333);
    EXPECT_EQ(data->hash.size(), 16u);
    EXPECT_DOUBLE_EQ(data->findAnimation("swing")->duration(), 0.8);
}

}  // namespace
