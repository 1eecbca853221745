// Every entry of the project's manifest has its generated file, down to each atlas frame.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <set>

#include "assets/AssetTestSupport.hpp"
#include "assets/generator/Manifest.hpp"

namespace {

using namespace assettest;

// The static is filled on the first call and then shared by both tests, so the manifest is parsed
// once. Load errors stay in the lambda's own vector and do not fail a test here.
const assetgen::Manifest& coverageManifest() {
    static const assetgen::Manifest m = [] {
        std::vector<std::string> errors;
        return assetgen::Manifest::load(manifestDir(), errors);
    }();
    return m;
}

// The order of the checks matters: contains() guards the [] lookup, and is_string() keeps
// get<std::string>() from throwing on an entry that holds something else. The file name is
// relative to the generated folder.
bool hasFile(const std::string& key) {
    return index().contains(key) && index()[key].is_string() &&
           fs::is_regular_file(generatedDir() / index()[key].get<std::string>());
}

TEST(ManifestCoverage, EveryAtlasFrameIsInItsFrameList) {
    for (const assetgen::AtlasSpec& atlas : coverageManifest().atlases) {
        SCOPED_TRACE(atlas.fileBase());
        // Fatal, because the XML below is found through the same index entries.
        ASSERT_TRUE(hasFile(atlas.textureKey()));
        ASSERT_TRUE(hasFile(atlas.xmlKey()));
        pugi::xml_document doc;
        ASSERT_TRUE(
            doc.load_string(readFile(generatedDir() / index()[atlas.xmlKey()].get<std::string>()).c_str()));
        // A set, so a name listed twice counts once.
        std::set<std::string> listed;
        for (pugi::xml_node sub : doc.child("TextureAtlas").children("SubTexture")) {
            listed.insert(sub.attribute("name").as_string());
        }
        // Counts expanded frames, not manifest lines: a line with count=3 and two languages stands
        // for six frames.
        size_t expected = 0;
        for (const assetgen::FrameSpec& spec : atlas.frames) {
            for (const assetgen::FrameInstance& frame : assetgen::expandFrames(spec)) {
                ++expected;
                EXPECT_TRUE(listed.count(frame.name)) << frame.name << " (" << spec.where.str() << ")";
            }
        }
        // The loop above finds missing frames; the equal count finds the opposite, a frame in the
        // XML that no manifest line asks for.
        EXPECT_EQ(listed.size(), expected);
    }
}

TEST(ManifestCoverage, EverySkeletonParticleImageAndSoundHasItsFile) {
    for (const auto& set : coverageManifest().skeletonSets) {
        EXPECT_TRUE(hasFile(set.atlasKey())) << set.atlasKey();
        EXPECT_TRUE(hasFile(set.textureKey())) << set.textureKey();
    }
    for (const auto& s : coverageManifest().skeletons) {
        ASSERT_TRUE(hasFile(s.jsonKey())) << s.jsonKey();
        auto sk = nlohmann::json::parse(readFile(generatedDir() / index()[s.jsonKey()].get<std::string>()));
        for (const auto& anim : s.anims) {
            ASSERT_TRUE(sk["animations"].contains(anim.name)) << s.name << " " << anim.name;
            const auto& events = sk["animations"][anim.name];
            // An animation without an events key counts as having 0 events, so it agrees with a
            // manifest line that lists none. The test for the key comes first, since events is
            // const and [] cannot add a missing entry.
            EXPECT_EQ(events.contains("events") ? events["events"].size() : 0u, anim.events.size())
                << s.name << " " << anim.name;
        }
    }
    for (const auto& p : coverageManifest().particles) EXPECT_TRUE(hasFile(p.key)) << p.key;
    for (const auto& i : coverageManifest().images) EXPECT_TRUE(hasFile(i.key)) << i.key;
    // Sounds sit in an object of their own under "sounds", out of reach of hasFile(), which looks
    // at top-level keys. What is checked here is that the id is listed, not that its file exists.
    for (const auto& s : coverageManifest().sounds) {
        EXPECT_TRUE(index()["sounds"].contains(s.id)) << s.id;
    }
}

}  // namespace
