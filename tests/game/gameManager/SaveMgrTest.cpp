/*
 * Checks what the save manager writes to local storage, what it reads back after a restart and how
 * it treats damaged or missing files. Account number, worn armour, options, rate prompt and
 * new-games notice each have a file of their own. Armour and options are pulled from source
 * callbacks at the time of saving, so a test sets those first. Some tests write files directly, to
 * produce contents the manager would not write itself, and `SaveMgr::resetInstance` plays the part
 * of a new run: memory is lost while the files stay.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <variant>

#include "game/GameTestEnv.hpp"
#include "gameManager/SaveMgr.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/runtime/ObjectFile.hpp"
#include "util/EncDec.hpp"

namespace {

using platform::ObjectFile;
using platform::ObjectRecord;

class SaveMgrTest : public GameTestEnv {
  protected:
    // Fetches the instance on every use, because a reference kept across `resetInstance` would
    // point to the old one.
    SaveMgr& save() { return SaveMgr::getInstance(); }

    void writeRecord(std::string_view name, const ObjectRecord& record) {
        ASSERT_TRUE(ObjectFile::write(platform::AppStorage::file(std::string(name)), record));
    }
    // Goes around the record writer, so that a file can hold bytes that form no valid record.
    void writeBytes(std::string_view name, const std::string& bytes) {
        std::ofstream out(storagePath(name), std::ios::binary);
        out << bytes;
    }
    std::optional<ObjectRecord> readRecord(std::string_view name) {
        return ObjectFile::read(platform::AppStorage::file(std::string(name)));
    }
};

TEST_F(SaveMgrTest, AFirstStartHasNoAccountAndTheGameTitleAsNickname) {
    EXPECT_EQ(save().getNick(), "다이노봇");
    EXPECT_FALSE(save().loadCustnoLocal().has_value());
    EXPECT_FALSE(save().getCustno().has_value());
    // Loading without an account file has a side effect: it replaces the initial nickname with the
    // game title, whose spelling depends on the language.
    EXPECT_EQ(save().getNick(), "KORVASH");
    Lang::set("ko");
    EXPECT_FALSE(save().loadCustnoLocal().has_value());
    EXPECT_EQ(save().getNick(), "Korvash");
}

TEST_F(SaveMgrTest, TheAccountNumberIsStoredOnlyEnciphered) {
    save().setCustno("1002345");
    ASSERT_TRUE(save().saveCustnoLocal());
    const auto raw = readRecord(SaveMgr::FILE_CUSTNO);
    ASSERT_TRUE(raw.has_value());
    // A single field proves that no second, plain copy of the number lies beside the enciphered
    // one.
    ASSERT_EQ(raw->size(), 1u);
    EXPECT_EQ(raw->front().first, "custno");
    const auto* stored = std::get_if<std::string>(&raw->front().second);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(*stored, "1002345");
    // The comparison works because enciphering the same text twice under one key gives the same
    // result.
    EXPECT_EQ(*stored, EncDec::encrypt0("1002345"));

    // The next run reads it back.
    SaveMgr::resetInstance();
    // A new instance does not read the file by itself; the number appears only after
    // `loadCustnoLocal`.
    EXPECT_FALSE(save().getCustno().has_value());
    EXPECT_TRUE(save().loadCustnoLocal().has_value());
    EXPECT_EQ(save().getCustno(), "1002345");
    // A successful load leaves the initial nickname alone, unlike the failed load of a first
    // start.
    EXPECT_EQ(save().getNick(), "다이노봇");
}

TEST_F(SaveMgrTest, WithoutAUsableCipherTheAccountNumberStaysInMemory) {
    platform::Settings::instance().set("cipher.key", "");
    save().setCustno("1002345");
    // The save reports failure and creates no file, yet the number set before stays usable for the
    // current run.
    EXPECT_FALSE(save().saveCustnoLocal());
    EXPECT_FALSE(storedFile(SaveMgr::FILE_CUSTNO));
    EXPECT_EQ(save().getCustno(), "1002345");
}

TEST_F(SaveMgrTest, AnUnreadableFileReadsAsNone) {
    const struct {
        std::string_view file;
        std::string bytes;
    } cases[] = {
        {SaveMgr::FILE_CUSTNO, "\x0a\x0b\x01\x0dgarbage"},      {SaveMgr::FILE_CUSTNO, ""},
        {SaveMgr::FILE_CUSTNO, std::string("\x0a\x0b\x01", 3)}, {SaveMgr::FILE_EQP, "not a record"},
        {SaveMgr::FILE_OPTION, std::string(3, '\xff')},
    };
    for (const auto& c : cases) {
        // A fresh instance for each case, so that no value from an earlier round can hide a failed
        // read.
        SaveMgr::resetInstance();
        writeBytes(c.file, c.bytes);
        // All three loaders run for every case: one meets the damaged file, the others find no
        // file, and both situations must read as none.
        EXPECT_FALSE(save().loadCustnoLocal().has_value());
        EXPECT_FALSE(save().getCustno().has_value());
        EXPECT_FALSE(save().loadEqpLocal().has_value());
        EXPECT_FALSE(save().loadOptionLocal().has_value());
        // Removed so that the next case again has exactly one damaged file.
        std::filesystem::remove(storagePath(c.file));
    }
}

TEST_F(SaveMgrTest, AnAccountRecordWithoutItsNumberIsNoAccount) {
    // The key is right but the value is an integer instead of text, which counts as no account,
    // just like a missing key.
    writeRecord(SaveMgr::FILE_CUSTNO, {{"custno", std::int64_t{55}}});
    EXPECT_FALSE(save().loadCustnoLocal().has_value());
    writeRecord(SaveMgr::FILE_CUSTNO, {{"other", std::string("x")}});
    EXPECT_FALSE(save().loadCustnoLocal().has_value());
    EXPECT_FALSE(save().getCustno().has_value());
}

TEST_F(SaveMgrTest, AnEmptyNicknameIsRefused) {
    EXPECT_TRUE(save().setNick("Rexy"));
    EXPECT_FALSE(save().setNick(""));
    EXPECT_EQ(save().getNick(), "Rexy");
}

TEST_F(SaveMgrTest, TheTemporaryAccountIsHeldUntilTheLocalAccountIsDropped) {
    EXPECT_FALSE(save().getTempUser().has_value());
    // The word "none" is kept like any other account number, and the next call replaces both
    // number and nickname.
    save().setTempUser("none", "");
    ASSERT_TRUE(save().getTempUser().has_value());
    EXPECT_EQ(save().getTempUser()->custno, "none");
    save().setTempUser("2001", "Tops");
    EXPECT_EQ(save().getTempUser()->custno, "2001");
    EXPECT_EQ(save().getTempUser()->nick, "Tops");
}

TEST_F(SaveMgrTest, DroppingTheLocalAccountKeepsOnlyTheRateAndNewGamesFiles) {
    save().setCustno("1002345");
    save().saveCustnoLocal();
    save().setWornSource([](int) { return SaveMgr::WornItems{}; });
    save().setOptionSource([] { return SaveMgr::OptionValues{1, 1}; });
    save().saveEqpLocal();
    save().saveOptionLocal();
    save().saveRatePopLoacal(true);
    // These two files are written directly. One has to survive the drop and the other has to go.
    writeRecord(SaveMgr::FILE_NEWGAME, {{"ti", std::int64_t{5}}});
    writeRecord(SaveMgr::FILE_BATTLE, {{"any", true}});
    save().setTempUser("2001", "Tops");

    // The order matters for the flag checked next: `resetAllLocal` leaves it down and
    // `resetCustnoLocal` raises it, as the repeat at the end shows step by step.
    save().resetAllLocal();
    save().resetCustnoLocal();

    EXPECT_TRUE(save().getResetFlag());
    EXPECT_FALSE(save().getCustno().has_value());
    // After a drop there is no nickname at all, not even the game title that a failed load puts
    // in.
    EXPECT_FALSE(save().getNick().has_value());
    EXPECT_FALSE(save().getTempUser().has_value());
    EXPECT_FALSE(storedFile(SaveMgr::FILE_CUSTNO));
    EXPECT_FALSE(storedFile(SaveMgr::FILE_EQP));
    EXPECT_FALSE(storedFile(SaveMgr::FILE_OPTION));
    EXPECT_FALSE(storedFile(SaveMgr::FILE_BATTLE));
    EXPECT_TRUE(storedFile(SaveMgr::FILE_RATE));
    EXPECT_TRUE(storedFile(SaveMgr::FILE_NEWGAME));

    // Dropping again, with nothing left to delete, is harmless.
    save().resetAllLocal();
    EXPECT_FALSE(save().getResetFlag());
    save().resetCustnoLocal();
    EXPECT_TRUE(save().getResetFlag());
}

TEST_F(SaveMgrTest, WornArmourRoundTrip) {
    save().setWornSource([](int index) {
        if (index == 0) return SaveMgr::WornItems{501, -1, -1};  // a head item only
        if (index == 7) return SaveMgr::WornItems{11, 12, 13};
        return SaveMgr::WornItems{};
    });
    ASSERT_TRUE(save().saveEqpLocal());
    const auto record = save().loadEqpLocal();
    ASSERT_TRUE(record.has_value());
    // Eight dinobots times three parts: parts that are not worn are written too, as -1.
    EXPECT_EQ(record->size(), 24u);
    const struct {
        std::string_view part;
        int index;
        int id;
    } cases[] = {
        {SaveMgr::EQP_KEY_HEAD, 0, 501}, {SaveMgr::EQP_KEY_BODY, 0, -1}, {SaveMgr::EQP_KEY_LEG, 0, -1},
        {SaveMgr::EQP_KEY_HEAD, 7, 11},  {SaveMgr::EQP_KEY_BODY, 7, 12}, {SaveMgr::EQP_KEY_LEG, 7, 13},
        {SaveMgr::EQP_KEY_HEAD, 3, -1},  {SaveMgr::EQP_KEY_HEAD, 8, -1},  // no such key
    };
    // Reading gives -1 both for an empty part (head of index 3) and for a key that does not exist
    // (index 8), so callers cannot tell the two apart.
    for (const auto& c : cases) {
        EXPECT_EQ(SaveMgr::getSavedEqpId(*record, c.part, c.index), c.id) << c.part << c.index;
    }
    // The key is the part's name followed directly by the index.
    EXPECT_EQ(SaveMgr::recordInt(*record, "eqp_head0"), 501);
}

TEST_F(SaveMgrTest, WithoutTheRosterTheArmourFileIsLeftAlone) {
    save().setWornSource([](int) { return SaveMgr::WornItems{1, 2, 3}; });
    save().saveEqpLocal();
    save().setWornSource(nullptr);
    // With no source the save is refused before it touches the file, so leg 5 still reads the 3
    // saved earlier.
    EXPECT_FALSE(save().saveEqpLocal());
    EXPECT_EQ(SaveMgr::getSavedEqpId(*save().loadEqpLocal(), SaveMgr::EQP_KEY_LEG, 5), 3);
}

TEST_F(SaveMgrTest, OptionsKeepOnlyOneAsOn) {
    const struct {
        double sound, music;
        long long storedSound, storedMusic;
    } cases[] = {{1, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 0}, {0.5, 2, 0, 0}};
    EXPECT_FALSE(save().loadOptionLocal().has_value());
    // Only exactly 1 is stored as on. Both 0.5 and 2 become 0, so values are neither rounded nor
    // treated as true when nonzero.
    for (const auto& c : cases) {
        save().setOptionSource([&c] { return SaveMgr::OptionValues{c.sound, c.music}; });
        ASSERT_TRUE(save().saveOptionLocal());
        const auto record = save().loadOptionLocal();
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(SaveMgr::recordInt(*record, "sound"), c.storedSound);
        EXPECT_EQ(SaveMgr::recordInt(*record, "music"), c.storedMusic);
    }
}

TEST_F(SaveMgrTest, TheRatePromptWaitsAYearAfterOkAndADayAfterCancel) {
    const long long now = 1718150400;
    const struct {
        bool accepted;
        long long wait;
    } cases[] = {{true, 31536000}, {false, 86400}};
    for (const auto& c : cases) {
        // Without a file the prompt is allowed, which is the starting point of both cases.
        std::filesystem::remove(storagePath(SaveMgr::FILE_RATE));
        serverNow(now);
        EXPECT_TRUE(save().loadRatePopLocal());
        save().saveRatePopLoacal(c.accepted);
        // The file holds the moment from which the prompt is allowed again, not the moment of the
        // answer. A cancel at 1718150400 stores 1718150400 + 86400 = 1718236800; one second
        // earlier is still too soon, and that second itself is allowed.
        EXPECT_EQ(SaveMgr::recordInt(*readRecord(SaveMgr::FILE_RATE), "ti"), now + c.wait);
        EXPECT_FALSE(save().loadRatePopLocal());
        serverNow(now + c.wait - 1);
        EXPECT_FALSE(save().loadRatePopLocal());
        serverNow(now + c.wait);
        EXPECT_TRUE(save().loadRatePopLocal());
    }
}

TEST_F(SaveMgrTest, TheRateFileTimeIsReadAsAnInteger) {
    serverNow(1000);
    const struct {
        platform::ObjectValue ti;
        bool allowed;
    } cases[] = {
        {std::int64_t{1001}, false}, {1000.9, true},           {1001.5, false}, {std::string("1001"), false},
        {std::string("soon"), true}, {std::monostate{}, true},
    };
    // The clock stands at 1000. Fractions are cut off, so 1000.9 becomes 1000 and allows the
    // prompt while 1001.5 becomes 1001 and blocks it. The text "1001" is read as a number; text
    // that is no number, or no value, does not block.
    for (const auto& c : cases) {
        writeRecord(SaveMgr::FILE_RATE, {{"ti", c.ti}});
        EXPECT_EQ(save().loadRatePopLocal(), c.allowed);
    }
}

TEST_F(SaveMgrTest, TheNewGamesCheckComparesOnlyTheDayOfTheMonth) {
    const long long june5 = 1717545600 + 23 * 3600 + 1800;  // 2024-06-05 23:30 UTC
    const struct {
        const char* zone;
        long long now;
        bool due;
        const char* what;
    } cases[] = {
        {"UTC0", june5 + 600, false, "later the same day"},
        {"UTC0", 1720137600 + 43200, false, "5 July: another month, the same day"},
        {"UTC0", 1720224000 + 3600, true, "6 July"},
        {"UTC0", june5 + 3600, true, "past midnight"},
        {"KST-9", june5 + 3600, false, "past midnight UTC is the same morning in Seoul"},
    };
    // With no file yet, the check is due.
    EXPECT_TRUE(save().loadNewGameLocal());
    writeRecord(SaveMgr::FILE_NEWGAME, {{"ti", std::int64_t{june5}}});
    for (const auto& c : cases) {
        // The day is taken in the local zone. "KST-9" is the POSIX spelling of UTC+9, so the
        // stored time is 08:30 on 6 June there and an hour later is still the same day, whereas in
        // UTC that hour crosses midnight.
        setTimeZone(c.zone);
        serverNow(c.now);
        EXPECT_EQ(save().loadNewGameLocal(), c.due) << c.what;
    }
}

}  // namespace
