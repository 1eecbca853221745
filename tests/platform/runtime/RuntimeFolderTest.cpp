/*
 * Checks which folders RuntimeFolder accepts as a runtime folder and what provide() does when
 * XDG_RUNTIME_DIR names none. provide() returns the folder and leaves the variable naming it, or
 * returns an empty path and leaves the variable alone. The tests therefore wrap the variables in
 * ScopedEnv, and declare the TempFolder first so that it is removed after they are restored.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/runtime/RuntimeFolder.hpp"
#include "platform/runtime/TempFolder.hpp"

using platform::RuntimeFolder;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // No value means unset, which differs from an empty string. The name is kept as a pointer, so
    // it must outlive the object; the tests pass literals.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : mName(name) {
        // Copied before the change, since the pointer from getenv may not survive setenv.
        if (const char* old = std::getenv(name)) mOld = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (mOld)
            ::setenv(mName, mOld->c_str(), 1);
        else
            ::unsetenv(mName);
    }

  private:
    const char* mName;
    std::optional<std::string> mOld;
};

TEST(RuntimeFolder, OnlyAPrivateFolderOfThisUserIsUsable) {
    test::TempFolder folder;
    const auto open = folder.path() / "open";
    const auto closed = folder.path() / "closed";
    std::filesystem::create_directory(open);
    std::filesystem::create_directory(closed);
    ::chmod(open.c_str(), 0755);
    ::chmod(closed.c_str(), 0700);
    // Mode 0700 passes and 0755 does not. The modes are set with chmod because those of a new
    // folder depend on the umask.
    EXPECT_TRUE(RuntimeFolder::usable(closed));
    EXPECT_FALSE(RuntimeFolder::usable(open)) << "others may enter it";
    EXPECT_FALSE(RuntimeFolder::usable(folder.path() / "missing"));
    EXPECT_FALSE(RuntimeFolder::usable("relative/run"));
    EXPECT_FALSE(RuntimeFolder::usable(""));
}

TEST(RuntimeFolder, AUsableFolderIsKeptAndAMissingOneIsMadePrivate) {
    test::TempFolder folder;
    const auto kept = folder.path() / "kept";
    std::filesystem::create_directory(kept);
    ::chmod(kept.c_str(), 0700);
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", kept.string());
        EXPECT_EQ(RuntimeFolder::provide(), kept);
        EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), kept.string());
    }
    // Unset, empty and naming a missing folder must all lead to a usable one. The TempFolder
    // outlives the loop, so a folder made under it in the first pass is still there for the later
    // ones.
    for (const std::optional<std::string>& before :
         {std::optional<std::string>{}, std::optional<std::string>{""},
          std::optional<std::string>{"/no/such/folder"}}) {
        ScopedEnv runtime("XDG_RUNTIME_DIR", before);
        ScopedEnv tmp("TMPDIR", folder.path().string());
        const auto made = RuntimeFolder::provide();
        ASSERT_FALSE(made.empty()) << before.value_or("(unset)");
        EXPECT_TRUE(RuntimeFolder::usable(made));
        ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
        // provide() has overwritten the variable here; the destructor of runtime undoes that
        // before the next pass.
        EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), made.string());
    }
}

TEST(RuntimeFolder, AFolderOthersMayEnterIsNotTaken) {
    test::TempFolder folder;
    // provide() would take that folder before trying the one under TMPDIR, and the refusal below
    // could not be seen.
    if (RuntimeFolder::usable("/run/user/" + std::to_string(::getuid())))
        GTEST_SKIP() << "this machine has a runtime folder of its own";
    // The name carries the user id and has to match the one provide() uses, or the test would miss
    // the folder it prepares.
    const auto squatted = folder.path() / ("dinobots-runtime-" + std::to_string(::getuid()));
    std::filesystem::create_directory(squatted);
    ::chmod(squatted.c_str(), 0777);
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmp("TMPDIR", folder.path().string());
    EXPECT_TRUE(RuntimeFolder::provide().empty());
    EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr) << "left as it was";
}

}  // namespace
