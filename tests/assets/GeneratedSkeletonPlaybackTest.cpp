// Generated skeletons in the skeleton runtime: each loads on the atlas of its set without a
// warning, the dinobots play their fifteen animations for their full length and visibly move,
// the loading ring turns, and a posed, armoured dinobot draws from its real page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/AssetTestSupport.hpp"
#include "assets/generator/Manifest.hpp"
#include "platform/base/Log.hpp"
#include "platform/skeleton/Atlas.hpp"
#include "platform/skeleton/RegionAttachment.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"
#include "platform/skeleton/SkeletonJson.hpp"
#include "support/HeadlessStage.hpp"

namespace {

using namespace assettest;
using platform::SkeletonAnimation;

constexpr double kFrame = 1.0 / 60;

/// Collects what the runtime logs (a region missing from the atlas is only logged) for the
/// life of the object.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        platform::Log::resetOnce();
        platform::Log::setSink([this](const std::string&, const std::string& m) { lines.push_back(m); });
    }
    ~LogCapture() {
        platform::Log::setSink(nullptr);
        platform::Log::resetOnce();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};

std::string atlasOf(const std::string& jsonKey) {
    for (const auto& [json, atlas] : skeletonAtlases())
        if (json == jsonKey) return atlas;
    return "";
}

/// The atlas of a set over a size-only page of the real page's size, as a headless run has it.
platform::AtlasPtr headlessAtlas(const std::string& atlasKey) {
    auto [w, h] = pngSize(generatedDir() / index()[atlasKey + "Texture"].get<std::string>());
    return std::make_shared<platform::Atlas>(readFile(generatedDir() / index()[atlasKey].get<std::string>()),
                                             platform::Texture::sizeOnly(w, h));
}

struct Loaded {
    platform::SkeletonDataPtr data;
    std::string error;
    std::vector<std::string> warnings;
};

Loaded load(const std::string& jsonKey, const platform::AtlasPtr& atlas) {
    platform::SkeletonJson reader(atlas);
    std::string name = jsonKey.substr(0, jsonKey.size() - 4);
    Loaded out;
    out.data = reader.readSkeletonData(readFile(generatedDir() / index()[jsonKey].get<std::string>()), name);
    out.error = reader.error();
    out.warnings = reader.warnings();
    return out;
}

/// Loaded once per key: the dinobot files are large and several tests play them.
const platform::SkeletonDataPtr& skeletonData(const std::string& jsonKey) {
    static std::map<std::string, platform::SkeletonDataPtr> cache;
    auto it = cache.find(jsonKey);
    if (it == cache.end()) {
        LogCapture quiet;
        it = cache.emplace(jsonKey, load(jsonKey, headlessAtlas(atlasOf(jsonKey))).data).first;
    }
    return it->second;
}

const assetgen::Manifest& manifest() {
    static const assetgen::Manifest m = [] {
        std::vector<std::string> errors;
        return assetgen::Manifest::load(manifestDir(), errors);
    }();
    return m;
}

const assetgen::SkeletonSpec* specOf(const std::string& name) {
    for (const assetgen::SkeletonSpec& s : manifest().skeletons)
        if (s.name == name) return &s;
    return nullptr;
}

TEST(GeneratedSkeletonPlayback, EveryGeneratedSkeletonIsDrawnOnAKnownAtlas) {
    std::set<std::string> generated;
    for (const auto& [key, file] : index().items()) {
        if (key.size() > 4 && key.compare(key.size() - 4, 4, "Json") == 0) generated.insert(key);
    }
    std::set<std::string> listed;
    for (const auto& [json, atlas] : skeletonAtlases()) listed.insert(json);
    EXPECT_EQ(generated, listed);
}

TEST(GeneratedSkeletonPlayback, EverySkeletonLoadsOnTheAtlasOfItsSetWithoutWarnings) {
    for (const auto& [jsonKey, atlasKey] : skeletonAtlases()) {
        SCOPED_TRACE(jsonKey + " on " + atlasKey);
        platform::AtlasPtr atlas = headlessAtlas(atlasKey);
        ASSERT_TRUE(atlas->parsedOk()) << atlas->errors().front();
        LogCapture log;
        Loaded loaded = load(jsonKey, atlas);
        ASSERT_NE(loaded.data, nullptr) << loaded.error;
        EXPECT_TRUE(loaded.error.empty()) << loaded.error;
        for (const std::string& w : loaded.warnings) ADD_FAILURE() << w;
        for (const std::string& line : log.lines) ADD_FAILURE() << "logged: " << line;

        // Every attachment found its picture on the page, and nothing in the file was dropped.
        const platform::SkeletonData& data = *loaded.data;
        int regions = 0;
        for (const platform::SkinPtr& skin : data.skins()) {
            for (size_t slot = 0; slot < data.slots().size(); ++slot) {
                for (const auto& [name, attachment] : skin->attachments(int(slot))) {
                    auto* region = dynamic_cast<const platform::RegionAttachment*>(attachment.get());
                    ASSERT_NE(region, nullptr) << name;
                    EXPECT_TRUE(region->region().has_value()) << skin->name() << " " << name;
                    ++regions;
                }
            }
        }
        EXPECT_GT(regions, 0);
        auto file = nlohmann::json::parse(readFile(generatedDir() / index()[jsonKey].get<std::string>()));
        EXPECT_EQ(data.bones().size(), file["bones"].size());
        EXPECT_EQ(data.slots().size(), file["slots"].size());
        EXPECT_EQ(data.animations().size(), file["animations"].size());

        // The setup pose shows what the slots name.
        SkeletonAnimation shown(loaded.data);
        shown.skeleton().setSlotsToSetupPose();
        for (platform::Slot& slot : shown.skeleton().slots()) {
            if (slot.data().attachmentName.empty()) continue;
            EXPECT_NE(slot.attachment(), nullptr) << slot.data().name;
        }
    }
}

struct Playback {
    int completeFrame = 0;  // frame of the first completion, 0: none
    int completions = 0;
    std::vector<std::string> events;
    std::map<std::string, double> boneTravel;  // bone -> farthest its origin got from the start
};

/// Plays one animation once on the clock, a frame at a time, a few frames past its end.
Playback play(const platform::SkeletonDataPtr& data, const std::string& animation, double seconds) {
    Playback run;
    SkeletonAnimation dino(data);
    dino.skeleton().setSlotsToSetupPose();
    int frame = 0;
    dino.state().onComplete.add([&](int, int) {
        if (run.completions++ == 0) run.completeFrame = frame;
    });
    dino.state().onEvent.add([&](int, const platform::SkeletonEvent& e) { run.events.push_back(e.name()); });
    if (!dino.state().setAnimationByName(0, animation, false)) return run;
    dino.advance(0);
    dino.skeleton().updateWorldTransform();
    std::vector<std::pair<double, double>> start;
    for (const platform::Bone& b : dino.skeleton().bones()) {
        start.emplace_back(b.worldX(), b.worldY());
    }
    const int frames = int(std::ceil(seconds / kFrame)) + 5;
    for (frame = 1; frame <= frames; ++frame) {
        dino.advanceTime(kFrame);
        dino.skeleton().updateWorldTransform();
        const auto& bones = dino.skeleton().bones();
        for (size_t i = 0; i < bones.size(); ++i) {
            double travel =
                std::hypot(bones[i].worldX() - start[i].first, bones[i].worldY() - start[i].second);
            double& best = run.boneTravel[bones[i].data().name];
            best = std::max(best, travel);
        }
    }
    return run;
}

std::vector<std::string> eventsInFile(const std::string& jsonKey, const std::string& animation) {
    auto file = nlohmann::json::parse(readFile(generatedDir() / index()[jsonKey].get<std::string>()));
    std::vector<std::string> names;
    const auto& anim = file["animations"][animation];
    if (anim.contains("events"))
        for (const auto& e : anim["events"]) names.push_back(e["name"]);
    return names;
}

TEST(GeneratedSkeletonPlayback, DinobotAnimationsRunForTheirLengthAndMoveTheBones) {
    const assetgen::SkeletonSpec* d0001 = specOf("D0001");
    ASSERT_NE(d0001, nullptr);
    ASSERT_EQ(d0001->anims.size(), 15u) << "every dinobot has the fifteen animations";
    for (int i = 1; i <= 8; ++i) {
        const std::string code = "D000" + std::to_string(i);
        const platform::SkeletonDataPtr& data = skeletonData(code + "Json");
        ASSERT_NE(data, nullptr) << code;
        const assetgen::SkeletonSpec* spec = specOf(code);
        ASSERT_NE(spec, nullptr) << code;
        ASSERT_EQ(spec->anims.size(), 15u) << code;
        for (const assetgen::AnimSpec& anim : spec->anims) {
            SCOPED_TRACE(code + " " + anim.name);
            const platform::Animation* animation = data->findAnimation(anim.name);
            ASSERT_NE(animation, nullptr);
            EXPECT_NEAR(animation->duration(), anim.duration, 1e-4) << "as long as its manifest line";

            Playback run = play(data, anim.name, anim.duration);
            // Played once: complete on the frame that reaches its end, and only then.
            EXPECT_EQ(run.completions, 1);
            EXPECT_GE(run.completeFrame * kFrame, animation->duration() - 1e-9);
            EXPECT_LT((run.completeFrame - 1) * kFrame, animation->duration() + 1e-9);
            EXPECT_EQ(run.events, eventsInFile(code + "Json", anim.name)) << "every keyed event, in order";

            int moved = 0;
            for (const auto& [bone, travel] : run.boneTravel) moved += travel > 2.0;
            EXPECT_GE(moved, 3) << "bones whose world position moved more than 2 pixels";
            EXPECT_GT(run.boneTravel["head"], 2.0) << "the head moves in every animation";
        }
    }
}

TEST(GeneratedSkeletonPlayback, TheSelectionBackdropDriftsSlowlyAndLoopsWithoutAJump) {
    const platform::SkeletonDataPtr& data = skeletonData("LoadingBgJson");
    ASSERT_NE(data, nullptr);
    const platform::Animation* drift = data->findAnimation("play_01");
    ASSERT_NE(drift, nullptr);
    EXPECT_DOUBLE_EQ(drift->duration(), 8.0);

    SkeletonAnimation backdrop(data);
    backdrop.skeleton().setSlotsToSetupPose();
    int loops = 0;
    backdrop.state().onComplete.add([&](int, int count) { loops = count; });
    ASSERT_TRUE(backdrop.state().setAnimationByName(0, "play_01", true));
    platform::Bone* rays = backdrop.skeleton().findBone("ring");
    ASSERT_NE(rays, nullptr);
    backdrop.skeleton().updateWorldTransform();
    double last = rays->worldRotationX();
    double fastest = 0;
    std::vector<double> atLoopEnds;
    // One frame more than sixteen seconds: two loops.
    for (int frame = 1; frame <= 16 * 60 + 1; ++frame) {
        backdrop.advanceTime(kFrame);
        backdrop.skeleton().updateWorldTransform();
        const double now = rays->worldRotationX();
        // Taken over the rays' spacing: a loop's end steps back one spacing onto the same picture.
        fastest = std::max(fastest, std::fabs(std::remainder(now - last, 30.0)));
        last = now;
        if (frame % (8 * 60) == 0) atLoopEnds.push_back(now);
    }
    EXPECT_EQ(loops, 2);
    // A busy mark turns a quarter turn in half a second; a backdrop barely moves.
    EXPECT_LT(fastest * 60, 5.0) << "degrees a second at most";
    // Twelve evenly spaced rays: a loop turns them one spacing, so its end looks like its start.
    ASSERT_EQ(atLoopEnds.size(), 2u);
    for (double angle : atLoopEnds) EXPECT_NEAR(std::remainder(angle, 30.0), 0.0, 0.5) << angle;
}

struct Rgb {
    int r, g, b;
};

TEST(GeneratedSkeletonPlayback, SnapshotOfAnArmouredDinobotMidBite) {
    const std::string atlasKey = "D0001Atlas";
    platform::TexturePtr page =
        platform::Texture::fromFile(generatedDir() / index()[atlasKey + "Texture"].get<std::string>());
    ASSERT_TRUE(page);
    auto atlas = std::make_shared<platform::Atlas>(
        readFile(generatedDir() / index()[atlasKey].get<std::string>()), page);
    LogCapture log;
    Loaded loaded = load("D0001Json", atlas);
    ASSERT_NE(loaded.data, nullptr) << loaded.error;

    testsupport::HeadlessStage stage;
    stage.stage().setColor(0x8cc8e8);  // a pale sky, so the outlines and the ground shadow show
    auto dino = std::make_shared<SkeletonAnimation>(loaded.data);
    dino->setPosition(360, 420);
    dino->skeleton().setSlotsToSetupPose();
    // Grade S head and body plates in colour 3 (blue), grade A leg plates in colour 2 (yellow).
    const std::vector<std::pair<std::string, std::string>> armour = {
        {"armor_head_0", "s13_head_0"}, {"armor_head_1", "s13_head_1"},   {"armor_body_0", "s13_body_0"},
        {"armor_body_1", "s13_body_1"}, {"armor_leg_l_0", "a12_leg_l_0"}, {"armor_leg_r_0", "a12_leg_r_0"},
        {"armor_tail_0", "a12_tail_0"}};
    for (const auto& [slot, attachment] : armour)
        ASSERT_TRUE(dino->skeleton().setAttachment(slot, attachment)) << slot;
    stage.stage().addChild(dino);
    const platform::Animation* bite = loaded.data->findAnimation("duzi_attack_01");
    ASSERT_NE(bite, nullptr);
    ASSERT_TRUE(dino->state().setAnimationByName(0, "duzi_attack_01", false));
    const int midFrame = int(std::lround(bite->duration() / 2 / kFrame));
    for (int f = 0; f < midFrame; ++f) dino->advanceTime(kFrame);

    stage.draw();
    std::filesystem::path out = testsupport::outputDir() / "generated-dinobot-D0001-bite.png";
    ASSERT_TRUE(stage.framework().snapshot(out));
    EXPECT_TRUE(std::filesystem::exists(out));
    for (const std::string& line : log.lines) ADD_FAILURE() << "logged: " << line;

    // Where a point of an attachment shows on the stage, given as a share of its size from its
    // centre along its own axes (skeleton y points up, the stage's down).
    dino->skeleton().updateWorldTransform();
    auto pointOf = [&](const std::string& slot, const std::string& attachment, double alongX, double alongY) {
        auto* region = dynamic_cast<platform::RegionAttachment*>(
            dino->skeleton().getAttachmentForSlotName(slot, attachment));
        if (!region) {
            ADD_FAILURE() << slot << " has no picture " << attachment;
            return std::pair<int, int>{0, 0};
        }
        const platform::Bone& bone = dino->skeleton().findSlot(slot)->bone();
        platform::Point p =
            bone.localToWorld({region->x + alongX * region->width, region->y + alongY * region->height});
        return std::pair<int, int>{int(std::lround(360 + p.x)), int(std::lround(420 - p.y))};
    };
    auto rgbAt = [&](std::pair<int, int> at) {
        unsigned argb = stage.pixel(at.first, at.second);
        return Rgb{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
    };
    // Plates are probed off their centre, where the grade letter is drawn.
    Rgb tail = rgbAt(pointOf("a_tail_2", "a_tail_2", -0.2, 0));
    EXPECT_GT(tail.r, tail.b + 60) << "red tail";
    Rgb headPlate = rgbAt(pointOf("armor_head_0", "s13_head_0", -0.35, 0));
    EXPECT_GT(headPlate.b, headPlate.r + 60) << "blue head plate";
    Rgb bodyPlate = rgbAt(pointOf("armor_body_0", "s13_body_0", -0.35, 0));
    EXPECT_GT(bodyPlate.b, bodyPlate.r + 60) << "blue body plate";
    // Along the leg, which points down: the yellow plate, then the red boot below it.
    Rgb legPlate = rgbAt(pointOf("armor_leg_r_0", "a12_leg_r_0", -0.35, 0));
    EXPECT_GT(legPlate.r + legPlate.g, 2 * legPlate.b + 120) << "yellow leg plate";
    Rgb boot = rgbAt(pointOf("a_leg_r_1", "a_leg_r_1", 0.3, -0.15));
    EXPECT_GT(boot.r, boot.g + 60) << "red boot";
    // The shadow darkens the ground under the feet; far above the dinobot the sky is untouched.
    Rgb shadow = rgbAt(pointOf("shadow", "shadow", 0.4, 0));
    EXPECT_LT(shadow.r + shadow.g + shadow.b, 0x8c + 0xc8 + 0xe8 - 100) << "shadow";
    Rgb sky = rgbAt({360, 20});
    EXPECT_EQ(sky.r * 65536 + sky.g * 256 + sky.b, 0x8cc8e8);
}

}  // namespace
