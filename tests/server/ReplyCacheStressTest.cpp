#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "tests/server/ServerFixture.hpp"

namespace server::testing {
namespace {

// Writers and readers of one account at once, on a database file, all in one second of the
// server's clock: the writes share commits on the writer's thread, and the readers' identical
// requests are answered from the kept replies. No reader may be handed an answer older than a
// write it has already seen confirmed.
class ReplyCacheStressTest : public ServerFixture {
  protected:
    void SetUp() override {
        mFile = std::filesystem::temp_directory_path() /
                ("dino-cache-stress-" + std::to_string(::getpid()) + ".sqlite3");
        removeFile();
        dbPath = mFile.string();
        startServer(ServerConfig{});
    }
    void TearDown() override {
        ServerFixture::TearDown();
        game.reset();
        removeFile();
    }
    void removeFile() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(mFile.string() + suffix);
    }
    // The stage string of each of the first four dinobots in a game-info reply; -1 when the
    // reply failed.
    static int progressOf(const json& reply, int dinobot) {
        if (code(reply) != "TRUE") return -1;
        const std::string stage = reply["result"]["quest_list"][dinobot]["stage"].get<std::string>();
        int n = 0;
        for (int bit = 0; bit < 8 && static_cast<std::size_t>(bit) < stage.size(); ++bit)
            if (stage[static_cast<std::size_t>(bit)] == '1') n |= 1 << bit;
        return n;
    }
    std::filesystem::path mFile;
};

TEST_F(ReplyCacheStressTest, BatchedWritesAndKeptRepliesNeverShowAReaderAnOldState) {
    const std::string custno = newAccount("Rexy");
    static constexpr const char* DINOBOTS[] = {"D0001", "D0002", "D0003", "D0004"};
    constexpr int WRITES = 40;
    constexpr int READERS = 6;
    const std::string gameInfoBody =
        "myObject=" + httplib::detail::encode_query_param(
                          json{{"flag", "gameinfo"}, {"custno", custno}, {"platform", "android"}}.dump());
    // What each writer has seen confirmed, for the readers to compare with.
    std::atomic<int> confirmed[4] = {0, 0, 0, 0};
    std::atomic<int> failures{0};
    std::atomic<int> writersLeft{4};
    std::atomic<int> reads{0};
    std::vector<std::thread> threads;
    for (int d = 0; d < 4; ++d) {
        threads.emplace_back([&, d] {
            httplib::Client own("127.0.0.1", game->port());
            own.set_read_timeout(10);
            for (int n = 1; n <= WRITES; ++n) {
                std::string stage(16, '0');
                for (int bit = 0; bit < 8; ++bit)
                    if (n & (1 << bit)) stage[static_cast<std::size_t>(bit)] = '1';
                if (code(updateStage(own, custno, DINOBOTS[d], stage)) != "TRUE") {
                    ++failures;
                    continue;
                }
                confirmed[d] = n;
                // The writer's own read right after its write sees it, kept replies or not.
                auto res =
                    own.Post(GameServer::ACTION_PATH, gameInfoBody, "application/x-www-form-urlencoded");
                if (!res || progressOf(json::parse(res->body, nullptr, false), d) < n) ++failures;
            }
            --writersLeft;
        });
    }
    for (int r = 0; r < READERS; ++r) {
        threads.emplace_back([&] {
            httplib::Client own("127.0.0.1", game->port());
            own.set_read_timeout(10);
            while (writersLeft.load() > 0) {
                int before[4];
                for (int d = 0; d < 4; ++d) before[d] = confirmed[d].load();
                auto res =
                    own.Post(GameServer::ACTION_PATH, gameInfoBody, "application/x-www-form-urlencoded");
                const json reply = res ? json::parse(res->body, nullptr, false) : json();
                ++reads;
                for (int d = 0; d < 4; ++d)
                    if (progressOf(reply, d) < before[d]) ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(reads.load(), 0);
    EXPECT_GT(game->dispatcher().keptAnswersUsed(), 0u) << "the readers' identical requests were kept";
    // Every write went through a commit, some of them shared with others.
    EXPECT_GE(game->dispatcher().writeCommits(), 1u);
    EXPECT_LE(game->dispatcher().writeCommits(), 4u * WRITES + 1);
    RecordProperty("reads", reads.load());
    RecordProperty("commits", static_cast<int>(game->dispatcher().writeCommits()));
    RecordProperty("kept_answers_used", static_cast<int>(game->dispatcher().keptAnswersUsed()));
    const json info = gameInfo(custno)["result"];
    for (int d = 0; d < 4; ++d)
        EXPECT_EQ(progressOf(json{{"info", {{"errcode", "TRUE"}}}, {"result", info}}, d), WRITES);
}

}  // namespace
}  // namespace server::testing
