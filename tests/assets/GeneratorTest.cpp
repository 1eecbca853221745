// The generator as a whole: same bytes every run, clean re-runs, and clear refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "assets/AssetTestSupport.hpp"
#include "assets/generator/Generator.hpp"

namespace {

using namespace assettest;

// Maps each regular file's path, relative to dir, to its full bytes. The relative key is what lets
// two runs in different temporary folders be compared. Directories are not recorded, so an empty
// folder made by one run alone would go unnoticed.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), dir).string()] = readFile(entry.path());
    }
    return files;
}

TEST(Generator, WritesTheSameBytesEveryRun) {
    TempDir first, second;
    assetgen::GenerateReport a = assetgen::Generator::run(manifestDir(), first.path());
    assetgen::GenerateReport b = assetgen::Generator::run(manifestDir(), second.path());
    // The streamed message is evaluated only when the assertion fails, so errors.front() is not
    // reached on an empty list after a good run.
    ASSERT_TRUE(a.ok()) << a.errors.front();
    ASSERT_TRUE(b.ok()) << b.errors.front();
    auto one = snapshot(first.path());
    auto two = snapshot(second.path());
    ASSERT_EQ(one.size(), two.size());
    for (const auto& [name, bytes] : one) {
        // Equal sizes plus every name of the first run found in the second mean the same set of
        // files. The count comes before two[name], because [] on a map would add an empty entry
        // for a missing name instead of reporting it.
        ASSERT_TRUE(two.count(name)) << name;
        EXPECT_TRUE(bytes == two[name]) << name << " differs between runs";
    }
    // The build's own output came from the same manifest, so it matches too.
    auto built = snapshot(generatedDir());
    // This goes one way: each file of the fresh run must be in the build's folder with the same
    // bytes, but further files there are not a failure. The count short-circuits, so [] does not
    // add missing names.
    for (const auto& [name, bytes] : one) EXPECT_TRUE(built.count(name) && built[name] == bytes) << name;
}

// Makes the parent folders first, since an ofstream does not create them. The stream is a
// temporary that closes at the end of the statement, so the text is on disk before the generator
// reads it. An existing file is replaced, not appended to.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The smallest manifest that generates: the two fonts and one atlas of one frame.
void minimalManifest(const fs::path& dir) {
    write(dir / "fonts.txt",
          "font godo /usr/share/fonts/truetype/nanum/NanumGothicBold.ttf key=Godo\n"
          "font Verdana /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf\n");
    write(dir / "atlas" / "Test1.txt", "okBtn 120x40 button states=2 t=\"OK\"\n");
}

TEST(Generator, ARerunReplacesWhatTheLastRunMadeAndNothingElse) {
    TempDir manifest, out;
    minimalManifest(manifest.path());
    write(manifest.path() / "atlas" / "Extra1.txt", "dot0000 16x16 dot\n");
    ASSERT_TRUE(assetgen::Generator::run(manifest.path(), out.path()).ok());
    EXPECT_TRUE(fs::exists(out.path() / "atlases" / "Extra1.png"));
    // Written between the two runs, in the output folder itself: a second run that emptied the
    // folder instead of removing its own files would lose it.
    write(out.path() / "notes.txt", "kept");
    fs::remove(manifest.path() / "atlas" / "Extra1.txt");
    assetgen::GenerateReport again = assetgen::Generator::run(manifest.path(), out.path());
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(fs::exists(out.path() / "atlases" / "Extra1.png"));
    EXPECT_TRUE(fs::exists(out.path() / "atlases" / "Test1.xml"));
    EXPECT_TRUE(fs::exists(out.path() / "notes.txt"));
    // The index is checked as well as the files, since a key left behind would point at a picture
    // that is gone. One atlas file gives two keys, and in the second the Xml stands before the
    // number: Test1 becomes AtlasTextureTest1 and AtlasTextureTestXml1.
    auto index = nlohmann::json::parse(readFile(out.path() / "index.json"));
    EXPECT_TRUE(index.contains("AtlasTextureTest1"));
    EXPECT_TRUE(index.contains("AtlasTextureTestXml1"));
    EXPECT_FALSE(index.contains("AtlasTextureExtra1"));
}

// One broken manifest. The file path is relative to the manifest folder: a path minimalManifest()
// already wrote, such as fonts.txt, is replaced by the text, and another path is added beside the
// minimal files.
struct BadCase {
    const char* file;
    const char* text;
    const char* message;  // part of the error expected
};

TEST(Generator, RefusesBrokenManifestsWithTheirLine) {
    // Some cases depend on numbers. "a" with count=2 makes a0000 and a0001, so the literal a0001
    // on the next line clashes. Three 1500 pixel squares each fit a 2048 page alone, but two in a
    // row already need 3000. The event boom@2 lies past the end of an animation of 1 second. With
    // hits=2 there must be two power_hit events, and the line gives one.
    const BadCase cases[] = {
        {"atlas/Bad1.txt", "frame0000 12y12 panel\n", "Bad1.txt:1: size '12y12' is not WxH"},
        {"atlas/Bad1.txt", "frame0000 12x12 blob\n", "unknown style 'blob'"},
        {"atlas/Bad1.txt", "frame0000 4096x12 panel\n", "larger than a 2048 page"},
        {"atlas/Bad1.txt", "a 10x10 dot count=2\na0001 10x10 dot\n", "frame 'a0001' is already made"},
        {"atlas/Bad1.txt", "btn0000 10x10 button states=2\n", "names one frame"},
        {"atlas/Bad1.txt", "btn 10x10 button langs=ko,fr\n", "language 'fr'"},
        {"atlas/Bad1.txt", "t0000 10x10 text t=\"open\n", "unclosed quote"},
        {"atlas/Bad1.txt", "big 1500x1500 dot count=3\n", "do not fit on one 2048 x 2048 page"},
        {"atlas/Test1.txt", "", "an atlas needs at least one frame"},
        {"extra.txt", "gadget thing\n", "unknown keyword 'gadget'"},
        {"extra.txt", "anim Nobody play_01 1 pop\n", "no skeleton 'Nobody'"},
        {"extra.txt", "set S\nskeleton K set=S look=burst\nanim K play_01 1 pop boom@2\n",
         "not name@seconds within"},
        {"extra.txt", "set S\nskeleton K set=S look=burst\nanim K play_01 1 twirl\n",
         "unknown effect motion 'twirl'"},
        {"extra.txt", "set S\nskeleton K set=S look=burst\n", "has no animation"},
        {"extra.txt", "set S\nskeleton K set=S look=beam\nanim K play_01 1 shoot hits=2 power_hit_1@0.5\n",
         "hits=2 but the animation has 1 power_hit events"},
        {"extra.txt", "set S\nskeleton K set=S look=beam\nanim K play_01 1 shoot hits=many power_hit_1@0.5\n",
         "hits=many but"},
        {"extra.txt", "skeleton K set=Missing look=burst\nanim K play_01 1 pop\n", "no known set 'Missing'"},
        {"extra.txt", "particle ParticleConfigX preset=rise wobble=3\n", "'wobble' is no emitter field"},
        {"extra.txt", "particle AtlasTextureTest1 preset=rise\n", "key 'AtlasTextureTest1' is already made"},
        {"extra.txt", "sfx SOUND_X hum\n", "unknown effect shape 'hum'"},
        {"extra.txt", "sfx SOUND_X click\nsfx SOUND_X blip\n", "sound 'SOUND_X' is already made"},
        {"fonts.txt", "font godo /nowhere/godo.ttf\nfont Verdana /nowhere/v.ttf\n", "does not open"},
    };
    for (const BadCase& c : cases) {
        // Names the case in a failure message, as all cases run through the same assertions below.
        SCOPED_TRACE(c.message);
        TempDir manifest, out;
        // The minimal manifest has to be written before the case's own file, so that the case wins
        // where both name the same path. Everything but that file is then valid.
        minimalManifest(manifest.path());
        write(manifest.path() / c.file, c.text);
        assetgen::GenerateReport report = assetgen::Generator::run(manifest.path(), out.path());
        // A fatal check: it ends the whole test, leaving the later cases untried. It also comes
        // before errors.front() is used in the message below.
        ASSERT_FALSE(report.ok());
        // Looks for the message as a part of any of the errors, so a case still passes when its
        // broken line brings further complaints or when the text around the message differs.
        bool found = std::any_of(report.errors.begin(), report.errors.end(), [&](const std::string& e) {
            return e.find(c.message) != std::string::npos;
        });
        EXPECT_TRUE(found) << "got: " << report.errors.front();
    }
}

}  // namespace
