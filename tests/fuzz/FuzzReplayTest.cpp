/*
 * Replays stored fuzz inputs as an ordinary test, without a fuzzer. inputs() collects files from
 * the seed corpus and the reproducer folder and pairs each with the name of its target. The replay
 * test looks up the entry by that name and hands it the file's bytes. The folders are read at run
 * time, so a new seed or reproducer is picked up without touching this code. A separate test holds
 * a list of target names and checks that each has an entry and some seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/entries/FuzzEntries.hpp"
#include "platform/runtime/AppStorage.hpp"

namespace {

namespace fs = std::filesystem;

struct Input {
    std::string target;
    fs::path file;
};

// A file that cannot be read is recorded as a failure, but the test goes on with whatever bytes
// there are.
std::string readAll(const fs::path& file) {
    std::string bytes;
    EXPECT_TRUE(platform::AppStorage::readAll(file, bytes)) << file;
    return bytes;
}

// Every seed (fuzz/corpus/<target>/...) and every reproducer (<target>-<n>.bin), sorted.
std::vector<Input> inputs() {
    std::vector<Input> all;
    for (const auto& folder : fs::directory_iterator(DINO_FUZZ_CORPUS_DIR)) {
        // The folder's name is the target, so loose files at the top of the corpus belong to none
        // and are passed over.
        if (!folder.is_directory()) continue;
        for (const auto& file : fs::directory_iterator(folder.path()))
            all.push_back({folder.path().filename().string(), file.path()});
    }
    for (const auto& file : fs::directory_iterator(fs::path(DINO_FIXTURES_DIR) / "fuzz" / "reproducers")) {
        const std::string name = file.path().filename().string();
        // Cuts at the last dash: texture_atlas-2.bin gives texture_atlas. A name without a dash is
        // kept whole, extension included, and so becomes the target that is looked up.
        all.push_back({name.substr(0, name.rfind('-')), file.path()});
    }
    // Directory iteration has no promised order; sorting makes each run go through the inputs in
    // the same one.
    std::sort(all.begin(), all.end(), [](const Input& a, const Input& b) { return a.file < b.file; });
    return all;
}

TEST(FuzzReplayTest, EveryTargetHasSeedsAndAnEntry) {
    // This list is kept by hand, so a new target has to be added here to be checked.
    for (const char* target :
         {"connect_reply", "gameinfo_load", "device_file", "settings", "skeleton", "texture_atlas",
          "particles", "html_text", "cipher", "server_action", "server_pictures", "connect_actions",
          "server_http", "server_options", "picture_decode", "input_script", "command_line", "ad_overlay"}) {
        SCOPED_TRACE(target);
        EXPECT_NE(fuzz::entryNamed(target), nullptr);
        const fs::path seeds = fs::path(DINO_FUZZ_CORPUS_DIR) / target;
        ASSERT_TRUE(fs::is_directory(seeds));
        EXPECT_GE(std::distance(fs::directory_iterator(seeds), fs::directory_iterator()), 3);
    }
}

// Each input runs through the same entry its fuzzer calls; a crash, a sanitizer report or a
// stall fails the run, so a fault once found stays mended.
TEST(FuzzReplayTest, EverySeedAndReproducerRunsThroughItsEntry) {
    const auto all = inputs();
    // Keeps the test from passing with nothing run when the folders are nearly empty.
    ASSERT_GE(all.size(), 12u);
    for (const Input& input : all) {
        SCOPED_TRACE(input.file.string());
        const fuzz::Entry entry = fuzz::entryNamed(input.target);
        ASSERT_NE(entry, nullptr) << "no entry for " << input.target;
        const std::string bytes = readAll(input.file);
        // An entry returns 0 when it is done with the input. An empty file is passed too, as a
        // valid pointer with size 0.
        EXPECT_EQ(entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

}  // namespace
