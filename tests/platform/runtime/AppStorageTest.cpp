/*
 * Exercises AppStorage on the real file system: where its folder lies, which names it accepts, and
 * how a write replaces a file. Apart from the default-folder test, the tests build a TempFolder
 * first, which makes a fresh folder the storage directory, so that AppStorage::file() resolves
 * names inside it. The environment and the storage directory are shared by the whole process, so a
 * test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/runtime/AppStorage.hpp"
#include "platform/runtime/TempFolder.hpp"

using platform::AppStorage;

namespace {

// A failed read is reported through EXPECT_TRUE, which does not stop the test, so the caller still
// goes on to its comparison.
std::string contents(const std::filesystem::path& file) {
    std::string bytes;
    EXPECT_TRUE(AppStorage::readAll(file, bytes));
    return bytes;
}

TEST(AppStorage, DefaultFolderFollowsTheUsersDataFolder) {
    // An empty path drops a folder set earlier, so directory() has to work it out from the
    // environment.
    AppStorage::setDirectory({});
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied, because setenv and unsetenv may invalidate the pointer that getenv returned.
    std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(AppStorage::directory(), std::filesystem::path("/tmp/xdg-test/dinobots"));
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(AppStorage::directory(), std::filesystem::path(home) / ".local/share/dinobots");
    }
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(AppStorage, FileNamesStayInsideTheFolder) {
    test::TempFolder folder;
    EXPECT_EQ(AppStorage::file("com.kuv.duzi.custno"), folder.path() / "com.kuv.duzi.custno");
    EXPECT_EQ(AppStorage::file("com.kuv.housead/.img/a.png"), folder.path() / "com.kuv.housead/.img/a.png");
    EXPECT_TRUE(AppStorage::file("").empty());
    EXPECT_TRUE(AppStorage::file("/etc/passwd").empty());
    EXPECT_TRUE(AppStorage::file("../outside").empty());
    // This would resolve to x inside the folder, yet it is refused for its climbing parts.
    EXPECT_TRUE(AppStorage::file("com.kuv.housead/.img/../../x").empty());
}

TEST(AppStorage, WriteCreatesFoldersAndReplacesAtomically) {
    test::TempFolder folder;
    auto file = AppStorage::file("com.kuv.housead/.img/banner.png");
    ASSERT_TRUE(AppStorage::writeAtomically(file, "first"));
    EXPECT_EQ(contents(file), "first");
    // The explicit length 6 keeps the null byte; built from the literal alone, the string would
    // end after "sec".
    ASSERT_TRUE(AppStorage::writeAtomically(file, std::string("sec\0nd", 6)));
    EXPECT_EQ(contents(file), std::string("sec\0nd", 6));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left beside the target";
}

TEST(AppStorage, AFailedWriteLeavesTheOldStateAndNoTemporaryFile) {
    test::TempFolder folder;
    auto file = AppStorage::file("kept");
    ASSERT_TRUE(AppStorage::writeAtomically(file, "old"));

    // The rename over a folder fails after the temporary file was written.
    auto folderTarget = AppStorage::file("taken/inner");
    // The child makes the target a non-empty folder, which a rename cannot replace.
    std::filesystem::create_directories(folderTarget / "child");
    EXPECT_FALSE(AppStorage::writeAtomically(folderTarget, "x"));
    EXPECT_TRUE(std::filesystem::is_directory(folderTarget));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folderTarget.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1) << "the temporary file is cleaned up";

    // A target below a plain file cannot even get its folder.
    EXPECT_FALSE(AppStorage::writeAtomically(file / "child", "x"));
    EXPECT_EQ(contents(file), "old");
    // file() returns an empty path for a refused name, so passing that result straight on ends in
    // a failed write.
    EXPECT_FALSE(AppStorage::writeAtomically({}, "x"));
}

}  // namespace
