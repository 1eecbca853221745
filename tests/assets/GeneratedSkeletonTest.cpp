// Generated skeletons: every reference resolves, the atlases hold every region, and the dinobots
// carry the slots, armour pictures and animations the actor plays.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/AssetTestSupport.hpp"

namespace {

using namespace assettest;
using nlohmann::json;

// Checks generated skeleton JSON against its texture atlases and against fixed lists of slot,
// attachment and animation names. One test walks the pairs from skeletonAtlases() and resolves
// each kind of reference it meets; the others look into chosen skeletons by key. The tests reach
// skeletons through skeleton(), which parses a file once and hands out references into a shared
// static cache. findSlot and hasAttachment search such a document, while duration and movingBones
// reduce one animation to a number the tests can compare with a threshold.
struct AtlasText {
    int pageW = 0, pageH = 0;
    std::map<std::string, std::pair<std::pair<int, int>, std::pair<int, int>>> regions;  // name -> (xy, size)
};

// Tells lines apart by indentation: an unindented line without a colon is a name, and an indented
// line describes the region named last. Only the first name is taken as a page, so the parser
// expects one page per atlas.
AtlasText readAtlasText(const std::string& key) {
    AtlasText out;
    std::istringstream in(readFile(generatedDir() / index()[key].get<std::string>()));
    std::string line, current;
    bool page = false;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // rfind with position 0 matches only at the start of the line. A region's indented "
        // size:" therefore falls through to the code below and does not overwrite the page size.
        if (line.rfind("size:", 0) == 0) {
            std::sscanf(line.c_str(), "size: %d,%d", &out.pageW, &out.pageH);
            continue;
        }
        if (line.find(':') != std::string::npos && line[0] != ' ') continue;  // format, filter, repeat
        if (line[0] != ' ') {
            if (!page) {
                page = true;  // the first name line is the page picture
                continue;
            }
            current = line;
            // The region is entered with zeros at once, so a name counts as present even before
            // its xy and size lines are read.
            out.regions[current] = {};
            continue;
        }
        // sscanf returns 2 only when the literal text and both numbers match. For "  size: 64, 32"
        // the first call stores nothing and the second stores the size; other indented lines match
        // neither and are ignored.
        int a = 0, b = 0;
        if (std::sscanf(line.c_str(), "  xy: %d, %d", &a, &b) == 2) out.regions[current].first = {a, b};
        if (std::sscanf(line.c_str(), "  size: %d, %d", &a, &b) == 2) out.regions[current].second = {a, b};
    }
    return out;
}

// Returned references stay valid while further skeletons load, because inserting into a std::map
// does not move its existing elements.
const json& skeleton(const std::string& key) {
    static std::map<std::string, json> cache;
    auto it = cache.find(key);
    if (it == cache.end())
        it =
            cache.emplace(key, json::parse(readFile(generatedDir() / index()[key].get<std::string>()))).first;
    return it->second;
}

// The pointer leads into the document passed in, so it lives only as long as that document. It is
// nullptr when no slot has the name.
const json* findSlot(const json& sk, const std::string& name) {
    for (const json& s : sk["slots"]) {
        if (s["name"] == name) return &s;
    }
    return nullptr;
}

// A match in any one skin is enough. The contains() calls come first because operator[] on a const
// json must not be given a missing key.
bool hasAttachment(const json& sk, const std::string& slot, const std::string& attachment) {
    for (const auto& [skin, slots] : sk["skins"].items()) {
        if (slots.contains(slot) && slots[slot].contains(attachment)) return true;
    }
    return false;
}

// Builds the sets in dependency order: bones, then slots that hang on bones, then skins that dress
// slots, then animations that use all of them. Each step looks names up in the sets filled before
// it.
TEST(GeneratedSkeleton, ReferencesResolveAndRegionsAreOnTheAtlas) {
    for (const auto& [jsonKey, atlasKey] : skeletonAtlases()) {
        SCOPED_TRACE(jsonKey);
        const json& sk = skeleton(jsonKey);
        AtlasText atlas = readAtlasText(atlasKey);
        // pageW keeps its initial 0 when no page size line was parsed, so this stops the test
        // before the comparisons below run on an empty atlas.
        ASSERT_GT(atlas.pageW, 0);
        EXPECT_LE(atlas.pageW, 2048);
        EXPECT_LE(atlas.pageH, 2048);
        auto page = loadPng(generatedDir() / index()[atlasKey + "Texture"].get<std::string>());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->width, atlas.pageW);
        EXPECT_EQ(page->height, atlas.pageH);
        // r.first is the xy corner and r.second the size. On a 2048 wide page, a region at x 2000
        // may be at most 48 wide.
        for (const auto& [name, r] : atlas.regions) {
            EXPECT_LE(r.first.first + r.second.first, atlas.pageW) << name;
            EXPECT_LE(r.first.second + r.second.second, atlas.pageH) << name;
        }

        std::set<std::string> bones;
        ASSERT_TRUE(sk.contains("bones"));
        for (const json& b : sk["bones"]) {
            // The parent is looked up before the bone itself is inserted, so it must stand earlier
            // in the list; a bone naming itself as parent fails too.
            if (b.contains("parent")) {
                EXPECT_TRUE(bones.count(b["parent"])) << "parent after child: " << b["name"];
            }
            // insert().second is false for a name already in the set, which catches duplicate
            // bones.
            EXPECT_TRUE(bones.insert(b["name"].get<std::string>()).second) << b["name"];
        }
        std::set<std::string> slots;
        for (const json& s : sk["slots"]) {
            EXPECT_TRUE(bones.count(s["bone"])) << s["name"];
            slots.insert(s["name"].get<std::string>());
            // A slot may start without an attachment. If it names one, some skin must supply it
            // for that slot.
            if (s.contains("attachment")) {
                EXPECT_TRUE(hasAttachment(sk, s["name"], s["attachment"])) << s["name"];
            }
        }
        for (const auto& [skin, skinSlots] : sk["skins"].items()) {
            for (const auto& [slot, attachments] : skinSlots.items()) {
                EXPECT_TRUE(slots.count(slot)) << skin << " dresses " << slot;
                for (const auto& [name, a] : attachments.items()) {
                    // An attachment draws the region given by "path" and falls back to its own
                    // name when it has none.
                    std::string region = a.value("path", name);
                    EXPECT_TRUE(atlas.regions.count(region))
                        << "region " << region << " is not on " << atlasKey;
                    EXPECT_GT(a["width"].get<double>(), 0) << name;
                }
            }
        }
        std::set<std::string> events;
        for (const auto& [name, e] : sk["events"].items()) events.insert(name);
        ASSERT_FALSE(sk["animations"].empty());
        for (const auto& [name, anim] : sk["animations"].items()) {
            if (anim.contains("bones")) {
                for (const auto& [bone, lines] : anim["bones"].items())
                    EXPECT_TRUE(bones.count(bone)) << name << " " << bone;
            }
            if (anim.contains("slots")) {
                for (const auto& [slot, lines] : anim["slots"].items()) {
                    EXPECT_TRUE(slots.count(slot)) << name << " " << slot;
                    if (!lines.contains("attachment")) continue;
                    for (const json& k : lines["attachment"]) {
                        // A null name refers to no attachment, so there is nothing to resolve for
                        // that key.
                        if (!k["name"].is_null()) {
                            EXPECT_TRUE(hasAttachment(sk, slot, k["name"])) << name << " " << k["name"];
                        }
                    }
                }
            }
            if (anim.contains("events")) {
                // Starting from 0 also rejects a negative time on the first event. Equal times
                // pass, since the check is "not earlier than the last".
                double last = 0;
                for (const json& e : anim["events"]) {
                    EXPECT_TRUE(events.count(e["name"])) << "undeclared event " << e["name"];
                    EXPECT_GE(e["time"].get<double>(), last) << "events in time order";
                    last = e["time"].get<double>();
                }
            }
        }
    }
}

// Length of an animation: its last key.
double duration(const json& anim) {
    // Takes the maximum over bone and slot keys, so key order does not matter. Event times are not
    // counted, and an animation with neither group has length 0.
    double d = 0;
    for (const char* group : {"bones", "slots"}) {
        if (!anim.contains(group)) continue;
        for (const auto& [owner, lines] : anim[group].items()) {
            for (const auto& [type, keys] : lines.items()) {
                for (const json& k : keys) d = std::max(d, k["time"].get<double>());
            }
        }
    }
    return d;
}

// Bones whose timelines actually change their pose.
int movingBones(const json& anim) {
    // Each key is measured against the neutral value, 0 for rotate and translate and 1 for scale,
    // not against the key before it. A bone counts once however many of its keys pass.
    int moving = 0;
    if (!anim.contains("bones")) return 0;
    for (const auto& [bone, lines] : anim["bones"].items()) {
        bool moves = false;
        for (const auto& [type, keys] : lines.items()) {
            for (const json& k : keys) {
                if (type == "rotate" && std::fabs(k["angle"].get<double>()) > 2) moves = true;
                // The distance counts, not the single axes: x 1.5 and y 1.5 give about 2.12 and
                // pass the limit of 2.
                if (type == "translate" && std::hypot(k["x"].get<double>(), k["y"].get<double>()) > 2)
                    moves = true;
                // Deviations of both axes are added, so a squash to 1.03 by 0.97 gives 0.06 and
                // counts as motion.
                if (type == "scale" &&
                    std::fabs(k["x"].get<double>() - 1) + std::fabs(k["y"].get<double>() - 1) > 0.05)
                    moves = true;
            }
        }
        moving += moves;
    }
    return moving;
}

// Names are looked up exactly as written here in all eight dinobots, so a name added to this list
// must exist in each of D0001 to D0008.
const std::vector<std::string>& dinobotAnimations() {
    static const std::vector<std::string> names = {
        "duzi_idle_01",   "duzi_idle_02",   "duzi_idle_03",   "duzi_walk_01",   "duzi_walk_02_1",
        "duzi_walk_02_2", "duzi_attack_01", "duzi_attack_02", "duzi_attack_03", "duzi_attack_04",
        "duzi_attack_05", "duzi_miss_01",   "duzi_damage_01", "duzi_damage_02", "duzi_die_01",
    };
    return names;
}

TEST(GeneratedSkeleton, DinobotsPlayTheFifteenAnimationsWithVisibleMotion) {
    for (int i = 1; i <= 8; ++i) {
        std::string code = "D000" + std::to_string(i);
        SCOPED_TRACE(code);
        const json& sk = skeleton(code + "Json");
        for (const std::string& name : dinobotAnimations()) {
            // Must be an ASSERT: the const lookup on the next line needs the key to exist.
            ASSERT_TRUE(sk["animations"].contains(name)) << name;
            const json& anim = sk["animations"][name];
            EXPECT_GT(duration(anim), 0.2) << name;
            EXPECT_GE(movingBones(anim), 3) << name << " moves too little to see";
        }
    }
}

TEST(GeneratedSkeleton, DinobotBonesEaseFromKeyToKeyWhileTheRootRunsStraight) {
    // json compares integers and floats by value, so the 0 and 1 here also equal 0.0 and 1.0 in
    // the file.
    const json ease = json::array({0.25, 0, 0.75, 1});
    for (int i = 1; i <= 8; ++i) {
        std::string code = "D000" + std::to_string(i);
        // Covers all animations in the file, not just those in dinobotAnimations(), and each must
        // have a "bones" group.
        for (const auto& [name, anim] : skeleton(code + "Json")["animations"].items()) {
            for (const auto& [bone, lines] : anim["bones"].items()) {
                for (const auto& [type, keys] : lines.items()) {
                    for (const json& k : keys) {
                        // A missing curve becomes a null json through value(), which differs from
                        // ease, so the check fails instead of throwing. The last key of a timeline
                        // needs the curve as well.
                        if (bone == "root")
                            EXPECT_FALSE(k.contains("curve")) << code << " " << name;
                        else
                            EXPECT_EQ(k.value("curve", json()), ease) << code << " " << name << " " << bone;
                    }
                }
            }
        }
    }
}

TEST(GeneratedSkeleton, DinobotsHaveTheSlotsTheActorDrives) {
    for (int i = 1; i <= 8; ++i) {
        std::string code = "D000" + std::to_string(i);
        SCOPED_TRACE(code);
        const json& sk = skeleton(code + "Json");
        for (const char* slot : {"closed_eye", "shadow", "a_tail_1", "boost_0", "boost_1", "boost_2"}) {
            EXPECT_TRUE(findSlot(sk, slot)) << slot;
        }
        // Eyes start open and the boosters dark: the actor raises their alpha.
        EXPECT_EQ((*findSlot(sk, "closed_eye"))["color"].get<std::string>().substr(6), "00");
        // The colour is written as eight hex digits with alpha last, so substr(6) keeps the alpha:
        // "ffffff00" gives "00", fully transparent.
        EXPECT_EQ((*findSlot(sk, "boost_0"))["color"].get<std::string>().substr(6), "00");
    }
    // These slots are asked of single dinobots only, on top of the common set above.
    for (const auto& [code, slot] :
         std::vector<std::pair<std::string, std::string>>{{"D0004", "ef_spin02_01"},
                                                          {"D0004", "rotation_sand1"},
                                                          {"D0008", "beam1_1"},
                                                          {"D0008", "blasting1"}}) {
        EXPECT_TRUE(findSlot(skeleton(code + "Json"), slot)) << code << " " << slot;
    }
}

TEST(GeneratedSkeleton, ArmourSlotsCarryEveryDesign) {
    // Attachment = grade letter + design + colour, the piece name and the slot's index.
    const std::vector<std::pair<std::string, std::string>> families = {
        {"armor_head_", "_head_"},   {"armor_body_", "_body_"},   {"armor_tail_", "_tail_"},
        {"armor_wing_", "_wing_"},   {"armor_arm_l_", "_arm_l_"}, {"armor_arm_r_", "_arm_r_"},
        {"armor_leg_l_", "_leg_l_"}, {"armor_leg_r_", "_leg_r_"}};
    for (int i = 1; i <= 8; ++i) {
        std::string code = "D000" + std::to_string(i);
        SCOPED_TRACE(code);
        const json& sk = skeleton(code + "Json");
        int armourSlots = 0;
        for (const auto& [family, piece] : families) {
            // Skeletons may have different numbers of slots per family, so a missing index is
            // skipped. The minimum count after the loops keeps a skeleton with hardly any armour
            // from passing.
            for (int n = 0; n <= 6; ++n) {
                std::string slot = family + std::to_string(n);
                if (!findSlot(sk, slot)) continue;
                ++armourSlots;
                EXPECT_FALSE(findSlot(sk, slot)->contains("attachment")) << slot << " starts bare";
                for (char grade : std::string("dcbas")) {
                    for (char colour : std::string("1234")) {
                        // For grade d, colour 1 and slot armor_head_0 this builds "d11_head_0".
                        // Five grades and four colours make 20 attachments per slot, with the
                        // design digit fixed at 1.
                        std::string attachment = std::string{grade, '1', colour} + piece + std::to_string(n);
                        EXPECT_TRUE(hasAttachment(sk, slot, attachment)) << slot << " lacks " << attachment;
                    }
                }
            }
        }
        EXPECT_GE(armourSlots, 8) << "head, body, tail and leg armour all show";
        for (const char* family : {"armor_head_", "armor_body_", "armor_leg_l_", "armor_leg_r_"}) {
            EXPECT_TRUE(findSlot(sk, std::string(family) + "0")) << family;
        }
    }
}

TEST(GeneratedSkeleton, ThePteranodonHasWingFramesWithTheirArmour) {
    const json& sk = skeleton("D0007Json");
    for (const char* side : {"r", "l"}) {
        std::string bare = std::string("a_arm_") + side + "_1";
        std::string armour = std::string("armor_c_wing_") + side + "_1";
        ASSERT_TRUE(findSlot(sk, bare));
        ASSERT_TRUE(findSlot(sk, armour));
        // The slot name keeps its _1 while the attachment number runs from 1 to 4, so the frames
        // are swapped inside one slot. Armour frames are checked for the a11 design only.
        for (int f = 1; f <= 4; ++f) {
            EXPECT_TRUE(hasAttachment(sk, bare, std::string("a_arm_") + side + "_" + std::to_string(f)));
            EXPECT_TRUE(hasAttachment(sk, armour, std::string("a11_arm_") + side + "_" + std::to_string(f)));
        }
    }
    // Collected into a set, so neither the order of the wing events nor repeats matter here.
    std::set<std::string> events;
    for (const json& e : sk["animations"]["duzi_walk_01"]["events"]) events.insert(e["name"]);
    for (const char* wing : {"wing_1", "wing_2", "wing_3", "wing_4"}) EXPECT_TRUE(events.count(wing)) << wing;
}

TEST(GeneratedSkeleton, InterfaceAndEffectSkeletonsHaveTheirAnimations) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"LoadingBgJson", {"play_01"}},        {"MountingJson", {"play_01"}},
        {"BoxJson", {"B_01", "C_01", "S_01"}}, {"BattleEffHitJson", {"none", "play_01", "play_02"}},
        {"BattleEffMissileJson", {"play_01"}}, {"PowerShootJson", {"play_01", "play_02", "play_03"}},
    };
    for (const auto& [key, animations] : expected) {
        const json& sk = skeleton(key);
        for (const std::string& a : animations) {
            ASSERT_TRUE(sk["animations"].contains(a)) << key << " " << a;
            // "none" has to exist but is exempt from the motion check.
            if (a != "none") {
                EXPECT_GE(movingBones(sk["animations"][a]), 1) << key << " " << a;
            }
        }
    }
    const json& box = skeleton("BoxJson");
    for (const char* skin : {"A_skin", "B_skin", "C_skin"}) EXPECT_TRUE(box["skins"].contains(skin)) << skin;
    // The backdrop loops: its rays end one ray spacing (a twelfth of a turn) from where they began.
    const json& drift = skeleton("LoadingBgJson")["animations"]["play_01"]["bones"]["ring"]["rotate"];
    // 360 / 12 = 30 degrees, so any whole multiple of 30 on the last key passes, in either
    // direction.
    EXPECT_DOUBLE_EQ(std::fmod(drift.back()["angle"].get<double>(), 30.0), 0.0);
    // It is decoration: a glow, rays and sparks, no labelled core of a busy mark.
    std::set<std::string> parts;
    for (const auto& [slot, attachments] : skeleton("LoadingBgJson")["skins"]["default"].items())
        parts.insert(slot);
    // Compares whole sets, so an extra slot in the default skin fails just as a missing one does.
    EXPECT_EQ(parts, (std::set<std::string>{"glow", "rays", "sparks"}));
}

}  // namespace
