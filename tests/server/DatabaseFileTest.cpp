// The server's hold on its database file: one writer at a time, and a file deleted or replaced
// under it is noticed before anything more is answered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "server/Database.hpp"
#include "server/DatabaseError.hpp"
#include "tests/server/ServerFixture.hpp"

namespace server::testing {
namespace {

namespace fs = std::filesystem;

// Gives a path in the temp directory with nothing left there from an earlier run. The process id
// keeps parallel runs apart, and the companion files go too, since an old log or lock beside a new
// database could disturb the test. The file itself is not created.
fs::path tempFile(const std::string& name) {
    fs::path file = fs::temp_directory_path() / ("dino-dbfile-" + std::to_string(::getpid()) + "-" + name);
    fs::remove(file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    fs::remove(file.string() + ".lock");
    return file;
}

TEST(DatabaseFileTest, ASecondWriterOfTheFileIsRefusedWhileTheFirstHoldsIt) {
    const fs::path file = tempFile("writers.sqlite3");
    {
        // The inner block limits how long the first writer lives: its destructor must give up the
        // hold before the file is opened again below.
        Database first(file.string());
        try {
            Database second(file.string());
            ADD_FAILURE() << "a second writer opened the file";
        } catch (const DatabaseError& e) {
            // The text is compared in full, so a DatabaseError raised for some other reason does
            // not pass as the refusal.
            EXPECT_EQ(std::string(e.what()), file.string() + " is in use by another server");
        }
        // Readers beside the writer stay welcome.
        Database reader(file.string(), Database::Access::READ);
        EXPECT_EQ(reader.fileProblem(), "");
    }
    Database again(file.string());
    EXPECT_EQ(again.fileProblem(), "");
    fs::remove(file);
}

TEST(DatabaseFileTest, AFileDeletedOrReplacedIsNoticedBeforeTheNextTransaction) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture and get the path as an
        // argument.
        void (*change)(const fs::path& file);
        const char* problem;
    } cases[] = {
        {"deleted", [](const fs::path& file) { fs::remove(file); }, " was deleted"},
        {"replaced",
         [](const fs::path& file) {
             const fs::path other = file.string() + ".other";
             std::ofstream(other) << "";
             // The rename puts a different file at the same path. A check that the path merely
             // exists would miss this case.
             fs::rename(other, file);
         },
         " was replaced by another file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = tempFile(std::string(c.name) + ".sqlite3");
        Database db(file.string());
        // A first transaction on the intact file shows that the connection worked, so the later
        // throw comes from the change.
        db.transaction([] { return true; });
        // A reading connection beside the writer notices it too.
        Database reader(file.string(), Database::Access::READ);
        reader.transaction([] { return true; });
        c.change(file);
        for (Database* connection : {&db, &reader}) {
            EXPECT_EQ(connection->fileProblem(), "the database file " + file.string() + c.problem);
            bool ran = false;
            // The assignment doubles as the callback's return value. If ran stays false, the loss
            // was found before the callback was entered, so no work was begun that could not be
            // kept.
            EXPECT_THROW(connection->transaction([&] { return ran = true; }), DatabaseLost);
            EXPECT_FALSE(ran) << "nothing is done on a lost file";
        }
        fs::remove(file);
    }
    // An in-memory database has no file to lose and so reports no problem.
    Database memory(":memory:");
    EXPECT_EQ(memory.fileProblem(), "");
}

// The server on a file that is deleted under it: the next write is refused, the server says
// once that it stopped, and every request after it is refused too.
class LostFileServerTest : public ServerFixture {
  protected:
    void SetUp() override {
        file = tempFile("server.sqlite3");
        dbPath = file.string();
        ServerConfig config;
        // Collects the reasons the server gives for stopping, so the test can check both the
        // wording and how often it was said.
        config.stopped = [this](const std::string& why) { stops.push_back(why); };
        startServer(config);
    }
    void TearDown() override {
        ServerFixture::TearDown();
        // The server is shut down before its file goes. When the test has already deleted the
        // file, remove() just returns false.
        fs::remove(file);
    }
    fs::path file;
    std::vector<std::string> stops;
};

TEST_F(LostFileServerTest, TheServerStopsAnsweringOnceItsFileIsGone) {
    // Creating an account first proves that writes succeed while the file is in place.
    ASSERT_NE(newAccount("Rexy"), "");
    fs::remove(file);
    httplib::MultipartFormDataItems items{{"flag", "new_user_db", "", ""},
                                          {"adid", "ad-2", "", ""},
                                          {"device_id", "", "", ""},
                                          {"t_nick", "Tops", "", ""}};
    auto refused = client->Post((std::string(GameServer::UPLOAD_PATH) + "?nocashe=0.17").c_str(), items);
    ASSERT_TRUE(refused);
    // The request that discovers the loss gets 500, while later ones get 503 because the server
    // has stopped by then.
    EXPECT_EQ(refused->status, 500) << "no TRUE for a write that would be lost";
    EXPECT_EQ(stops, std::vector<std::string>{"the database file " + file.string() + " was deleted"});
    auto later = postForm(
        GameServer::VERSION_PATH,
        R"({"info":{"gid":"kz","flag":"verchk","pub":"KUV","platform":"android"},"value":{"ver":1}})");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->status, 503);
    EXPECT_EQ(stops.size(), 1u) << "said once";
    const auto lines = log();
    // The reason handed to the callback must also appear in the log, behind "stopped: ".
    EXPECT_NE(std::find(lines.begin(), lines.end(), "stopped: " + stops.front()), lines.end());
}

}  // namespace
}  // namespace server::testing
