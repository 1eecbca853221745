#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "gameManager/ArenaMgr.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/BuffMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/RankMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/base/GlobalState.hpp"
#include "platform/runtime/AppClock.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/runtime/TimeZone.hpp"
#include "platform/settings/Settings.hpp"
#include "util/Lang.hpp"

/// Every game test starts from fresh process-wide state (every manager and platform slot), a
/// hand-stepped app clock at 0 ms, an empty storage folder of its own, UTC, English and a known cipher.
/// The registry's one reset, here at both ends of a test, is the only reset a fixture needs.
///
/// The fixtures build on each other, each adding one thing:
///   GameTestEnv        the one reset, clock, storage, time zone, cipher
///   UiTestEnv          the generated assets and a log the test reads
///   RootTestEnv        a recorded sound output and the real root on a headless stage
///   ConnectTestEnv     the server client on the fake transport, an account and a roster
///   RoundTripTestEnv   the local game server in-process (tests/game/roundtrip/)
/// Beside them: PopMsgTestEnv (the box alone on a stage), MainTestEnv (the entry object),
/// QuestTestEnv and RosterTestEnv (managers without a display).
class GameTestEnv : public ::testing::Test {
  protected:
    static constexpr const char* TEST_ALPHABET =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    static constexpr const char* TEST_KEY = "123456789abcdefghijklmnopqr";

    void SetUp() override {
        static std::atomic<int> counter{0};
        mStorage = std::filesystem::temp_directory_path() /
                   ("dino-state-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(mStorage);
        std::filesystem::create_directories(mStorage);
        mMillis = 0;
        resetAll();
        if (const char* tz = std::getenv("TZ")) mSavedTz = tz;
        setTimeZone("UTC0");
    }

    void TearDown() override {
        platform::GlobalState::resetAll();
        std::error_code ignored;
        std::filesystem::remove_all(mStorage, ignored);
        if (mSavedTz)
            setenv("TZ", mSavedTz->c_str(), 1);
        else
            unsetenv("TZ");
        platform::reloadTimeZone();
    }

    /// Every piece of process-wide state fresh, then this test's clock, storage and cipher
    /// again: a reset never reaches the user's own storage folder.
    void resetAll() {
        platform::GlobalState::resetAll();
        platform::Settings::instance().set("cipher.alphabet", TEST_ALPHABET);
        platform::Settings::instance().set("cipher.key", TEST_KEY);
        platform::AppClock::setSourceForTests([this] { return mMillis; });
        platform::AppStorage::setDirectory(mStorage);
    }

    void setMillis(std::int64_t ms) { mMillis = ms; }
    void advanceMillis(std::int64_t ms) { mMillis += ms; }

    /// A POSIX time zone text such as "UTC0" or "EST5EDT,M3.2.0,M11.1.0".
    static void setTimeZone(const char* tz) {
        setenv("TZ", tz, 1);
        platform::reloadTimeZone();
    }

    /// Sets the server clock to these server seconds now.
    static void serverNow(long long seconds) { BoardMgr::getInstance().setSvrTime(seconds); }

    static nlohmann::json fixture(const std::string& name) {
        std::ifstream in(std::string(DINO_FIXTURES_DIR) + "/" + name);
        return nlohmann::json::parse(in);
    }

    bool storedFile(std::string_view name) const {
        return std::filesystem::exists(mStorage / std::string(name));
    }
    std::filesystem::path storagePath(std::string_view name) const { return mStorage / std::string(name); }

  private:
    std::int64_t mMillis = 0;
    std::filesystem::path mStorage;
    std::optional<std::string> mSavedTz;
};
