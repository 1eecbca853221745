#include "server/ActionDispatcher.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "server/Database.hpp"
#include "tests/server/ServerFixture.hpp"

namespace server::testing {
namespace {

// Waits, yielding, until the condition holds; false when five seconds go by first.
template <class Condition>
bool waitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

/// The dispatcher through the real server: writes that queue up and answers kept for reads.
class ActionDispatcherTest : public ServerFixture {
  protected:
    static std::string stageOf(const json& info, int index) {
        return info["result"]["quest_list"][index].value("stage", "");
    }
    // The server on a file of its own, where reads run beside the writer.
    void onAFile() {
        file = std::filesystem::temp_directory_path() /
               ("dino-dispatch-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite3");
        removeFile();
        TearDown();
        dbPath = file.string();
        startServer(ServerConfig{});
    }
    void removeFile() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }
    void TearDown() override {
        ServerFixture::TearDown();
        if (!file.empty()) {
            game.reset();
            removeFile();
        }
    }

    std::filesystem::path file;
};

TEST_F(ActionDispatcherTest, WritesThatQueueUpShareOneCommitAndEachIsKeptOnlyWhenItSucceeds) {
    const std::string custno = newAccount("Rexy");
    static constexpr const char* DINOBOTS[] = {"D0001", "D0002", "D0003", "D0004", "D0099", "D0005"};
    // D0099 is no dinobot: refused in the middle of the queue.
    const std::uint64_t commitsBefore = game->dispatcher().writeCommits();
    std::vector<std::thread> writers;
    std::vector<std::string> codes(std::size(DINOBOTS));
    // Writes wait while the writer is held, then go through together.
    bool queued = false;
    game->dispatcher().whileNoWrites([&] {
        for (std::size_t i = 0; i < std::size(DINOBOTS); ++i) {
            writers.emplace_back([&, i] {
                httplib::Client own("127.0.0.1", game->port());
                own.set_read_timeout(5);
                codes[i] = code(updateStage(own, custno, DINOBOTS[i], "1100000000000000"));
            });
        }
        queued = waitUntil([&] { return game->dispatcher().waitingWrites() == std::size(DINOBOTS); });
    });
    for (auto& writer : writers) writer.join();
    ASSERT_TRUE(queued);
    // The queue goes through in one commit.
    EXPECT_EQ(game->dispatcher().writeCommits() - commitsBefore, 1u);
    for (std::size_t i = 0; i < std::size(DINOBOTS); ++i)
        EXPECT_EQ(codes[i] == "TRUE", i != 4) << DINOBOTS[i] << " " << codes[i];
    // The refused one (an unknown dinobot) left nothing; the others are all kept.
    const json info = gameInfo(custno);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(stageOf(info, i), i < 5 ? "1100000000000000" : "") << i;
}

TEST_F(ActionDispatcherTest, AWriteWaitingForItsTurnHoldsUpNoRead) {
    onAFile();
    const std::string custno = newAccount("Rexy");
    std::atomic<bool> held{false};
    std::atomic<bool> readsDone{false};
    std::string written;
    std::thread writer;
    std::thread holder([&] {
        game->dispatcher().whileNoWrites([&] {
            held = true;
            // The write waits behind this pause, suspended, while reads go on.
            writer = std::thread([&] {
                httplib::Client own("127.0.0.1", game->port());
                own.set_read_timeout(5);
                written = code(updateStage(own, custno, "D0001", "1110000000000000"));
            });
            waitUntil([&] { return readsDone.load(); });
        });
    });
    ASSERT_TRUE(waitUntil([&] { return held.load(); }));
    // The pause runs on the writer's thread, so the write is the one job waiting.
    EXPECT_TRUE(waitUntil([&] { return game->dispatcher().waitingWrites() == 1; }));
    // Several reads on other connections, however the daemon spread them over its threads.
    for (int i = 0; i < 8; ++i) {
        httplib::Client other("127.0.0.1", game->port());
        other.set_read_timeout(5);
        const auto start = std::chrono::steady_clock::now();
        const json reply = replyOf(other.Post(
            GameServer::ACTION_PATH,
            "myObject=" + httplib::detail::encode_query_param(
                              json{{"flag", "gameinfo"}, {"custno", custno}, {"platform", "android"}}.dump()),
            "application/x-www-form-urlencoded"));
        EXPECT_EQ(code(reply), "TRUE");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400)) << i;
    }
    EXPECT_EQ(game->dispatcher().waitingWrites(), 1u) << "the write still waits";
    readsDone = true;
    holder.join();
    writer.join();
    EXPECT_EQ(written, "TRUE");
    EXPECT_EQ(stageOf(gameInfo(custno), 0), "1110000000000000");
}

TEST_F(ActionDispatcherTest, StoppingWithAWriteUnderWayKeepsTheWrite) {
    onAFile();
    const std::string custno = newAccount("Rexy");
    std::atomic<bool> held{false};
    std::thread writer;
    std::thread holder([&] {
        game->dispatcher().whileNoWrites([&] {
            held = true;
            writer = std::thread([&] {
                httplib::Client own("127.0.0.1", game->port());
                own.set_read_timeout(5);
                // Answered or cut off by the stop; either way it is carried out once.
                own.Post(GameServer::ACTION_PATH, updateStageForm(custno, "D0002", "1011000000000000"));
            });
            // Held until the stop waits for it.
            waitUntil([&] { return game->closing(); });
        });
    });
    ASSERT_TRUE(waitUntil([&] { return held.load(); }));
    ASSERT_TRUE(waitUntil([&] { return game->dispatcher().waitingWrites() == 1; }));
    game->stop();
    holder.join();
    writer.join();
    startServer(ServerConfig{});
    EXPECT_EQ(stageOf(gameInfo(custno), 1), "1011000000000000");
}

TEST_F(ActionDispatcherTest, AKeptReadingAnswerNeverOutlivesAWriteOrItsSecond) {
    onAFile();
    const std::string custno = newAccount("Rexy");
    const json first = gameInfo(custno);
    ASSERT_EQ(code(first), "TRUE");
    const std::uint64_t used = game->dispatcher().keptAnswersUsed();
    EXPECT_EQ(gameInfo(custno), first);
    EXPECT_EQ(game->dispatcher().keptAnswersUsed(), used + 1) << "the same request in the same second";

    // A write through the actions, in the same second: the next read shows it.
    ASSERT_EQ(code(updateStage(custno, "D0001", "1010000000000000")), "TRUE");
    EXPECT_EQ(stageOf(gameInfo(custno), 0), "1010000000000000");
    // A write straight to the database (as a tool would make), in the same second too.
    gameInfo(custno);
    game->database()
        .prepare("UPDATE accounts SET jewel = 77 WHERE custno = ?1")
        .bind(1, std::stoll(custno))
        .run();
    EXPECT_EQ(gameInfo(custno)["result"]["user_info"]["jewel"], 77);
    // The next second has its own server time.
    now += 1;
    EXPECT_EQ(gameInfo(custno)["result"]["svrtime"], START_TIME + 1);
}

TEST_F(ActionDispatcherTest, UnderConcurrentWritesAndReadsEveryReadAfterAWriteSeesIt) {
    onAFile();
    const std::string custno = newAccount("Rexy");
    constexpr int WRITES = 30;
    std::atomic<int> stale{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // Each writer reads right after each of its writes; other readers keep the kept answers busy.
    for (const char* dcode : {"D0001", "D0002"}) {
        threads.emplace_back([&, dcode] {
            httplib::Client own("127.0.0.1", game->port());
            own.set_read_timeout(5);
            const int index = dcode[4] - '1';
            const std::string body =
                "myObject=" +
                httplib::detail::encode_query_param(
                    json{{"flag", "gameinfo"}, {"custno", custno}, {"platform", "android"}}.dump());
            for (int n = 1; n <= WRITES; ++n) {
                std::string stage(16, '0');
                for (int bit = 0; bit < 5; ++bit)
                    if (n & (1 << bit)) stage[static_cast<std::size_t>(bit)] = '1';
                if (code(updateStage(own, custno, dcode, stage)) != "TRUE") ++failures;
                const json info =
                    replyOf(own.Post(GameServer::ACTION_PATH, body, "application/x-www-form-urlencoded"));
                if (stageOf(info, index) != stage) ++stale;
            }
        });
    }
    std::atomic<bool> writing{true};
    for (int r = 0; r < 2; ++r) {
        threads.emplace_back([&] {
            httplib::Client own("127.0.0.1", game->port());
            own.set_read_timeout(5);
            for (int i = 0; i < 2000 && writing; ++i)
                if (code(replyOf(own.Post(GameServer::ACTION_PATH,
                                          "myObject=" + httplib::detail::encode_query_param(json{
                                                            {"flag", "gameinfo"},
                                                            {"custno", custno},
                                                            {"platform", "android"}}.dump()),
                                          "application/x-www-form-urlencoded"))) != "TRUE")
                    ++failures;
        });
    }
    threads[0].join();
    threads[1].join();
    writing = false;
    for (std::size_t i = 2; i < threads.size(); ++i) threads[i].join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(stale.load(), 0);
}

}  // namespace
}  // namespace server::testing
