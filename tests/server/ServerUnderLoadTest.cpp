/*
 * Puts a real server under many connections and threads at once: idle and trickling sockets, a
 * second server on the same port, and parallel readers and writers of one account. Raw sockets
 * stand for clients that never finish a request, while the fixture's HTTP client acts as the
 * normal player whose answers must stay quick. Threads that write or read in parallel each open
 * their own client and report through atomic counters, which the test's thread checks after
 * joining them. The load tests also need the fixture's database path, since the file-backed run
 * replaces the in-memory database before it starts the server again.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>

#include <fcntl.h>

#include "server/AccountNumber.hpp"
#include "server/ConnectionWatch.hpp"
#include "tests/server/ServerFixture.hpp"

namespace server::testing {
namespace {

// Opens plain TCP connections beside the HTTP client, because an HTTP library would send complete
// requests. The caller owns each returned descriptor and has to close it.
class ServerUnderLoadTest : public ServerFixture {
  protected:
    // A connection that sends nothing, or only half a request, and stays open.
    int idleSocket(const char* sends = "") {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(game->port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        if (*sends) {
            // MSG_NOSIGNAL turns a send on a connection the server has closed into an error;
            // without it SIGPIPE would end the test process.
            EXPECT_GT(::send(fd, sends, std::strlen(sends), MSG_NOSIGNAL), 0);
        }
        return fd;
    }
};

TEST_F(ServerUnderLoadTest, IdleConnectionsDoNotDelayOtherClients) {
    std::vector<int> idle;
    // Twelve connections stay silent and twelve more stop after the request line, so 24 are open
    // before the player's first request.
    for (int i = 0; i < 12; ++i) idle.push_back(idleSocket());
    for (int i = 0; i < 12; ++i)
        idle.push_back(idleSocket("POST /game/kz/action_kz_v1.0.4.php HTTP/1.1\r\n"));
    const auto start = std::chrono::steady_clock::now();
    const std::string custno = newAccount("Rexy");
    EXPECT_FALSE(custno.empty());
    EXPECT_EQ(code(gameInfo(custno)), "TRUE");
    // Far below the read time-out that would free a worker held by an idle client.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    for (int fd : idle) ::close(fd);
}

TEST_F(ServerUnderLoadTest, MoreIdleConnectionsThanAnyPoolOfWorkersDoNotDelayOthers) {
    std::vector<int> idle;
    // Even turns stay silent and odd ones send a request line without the end of the headers, 150
    // of each kind.
    for (int i = 0; i < 300; ++i) idle.push_back(idleSocket(i % 2 ? "GET /more HTTP/1.1\r\n" : ""));
    const auto start = std::chrono::steady_clock::now();
    const std::string custno = newAccount("Rexy");
    EXPECT_FALSE(custno.empty());
    EXPECT_EQ(code(gameInfo(custno)), "TRUE");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    for (int fd : idle) ::close(fd);
}

// Clients that send their request a byte at a time hold no connection for long: each request
// has a whole deadline however it trickles, and near the connection limit the connections that
// waited longest make room, so an active client is always let in.
TEST_F(ServerUnderLoadTest, TricklingClientsMeetTheirDeadlineAndMakeRoomForActiveOnes) {
    using Clock = std::chrono::steady_clock;
    ServerConfig config;
    // The restart replaces the server that SetUp started. These two settings survive because
    // startServer overwrites just the port, database path, seed and log.
    config.connectionLimit = 64;
    config.requestDeadlineMs = 1000;
    startServer(config);
    const std::string custno = newAccount("Rexy");
    ASSERT_FALSE(custno.empty());

    // More of them than the limit; a header that never ends, a byte every 100 ms.
    constexpr int TRICKLERS = 150;
    // The text stops inside a header value. Once it is sent the loop goes on with 'a', so the
    // blank line that ends the headers never comes and the request stays incomplete.
    const std::string head = "POST /game/kz/action_kz_v1.0.4.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    struct Trickler {
        int fd;
        Clock::time_point opened;
        std::size_t sent = 0;
        // Empty while the connection is open; afterwards the moment the loop noticed its end,
        // which may be a round later than the server's close.
        std::optional<Clock::time_point> closed;
    };
    std::vector<Trickler> tricklers;
    for (int i = 0; i < TRICKLERS; ++i) {
        // The descriptor is made non-blocking after the connect, so that one full send buffer
        // cannot hold up the bytes of the other connections.
        const int fd = idleSocket();
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        tricklers.push_back({fd, Clock::now(), 0, std::nullopt});
    }
    // Set in round 2, about 200 ms into the loop and well short of the 1000 ms deadline. It stays
    // false if the loop ends before that round.
    bool activeAnswered = false;
    const auto until = Clock::now() + std::chrono::seconds(8);
    for (int round = 0; Clock::now() < until; ++round) {
        int open = 0;
        for (Trickler& t : tricklers) {
            if (t.closed) continue;
            char byte;
            const ssize_t got = ::recv(t.fd, &byte, 1, MSG_DONTWAIT);
            // Zero bytes mean the server closed in an orderly way. EAGAIN or EWOULDBLOCK just
            // means there is nothing to read yet, while another error, such as a reset, ends the
            // connection too.
            const bool ended = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
            const char next = t.sent < head.size() ? head[t.sent] : 'a';
            // The || skips the send on a connection already known to have ended. A byte that
            // cannot be sent counts as closed as well.
            if (ended || ::send(t.fd, &next, 1, MSG_NOSIGNAL) != 1) {
                t.closed = Clock::now();
                continue;
            }
            ++t.sent;
            ++open;
        }
        if (open == 0) break;
        // An active client in the middle of it all.
        if (round == 2) activeAnswered = code(gameInfo(custno)) == "TRUE";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(activeAnswered);
    for (const Trickler& t : tricklers) {
        ASSERT_TRUE(t.closed) << "a trickling client still open after 8 s";
        // The deadline, and the watch's and the test's own steps of 100 ms or so.
        EXPECT_LT(*t.closed - t.opened, std::chrono::seconds(3));
        ::close(t.fd);
    }
    ASSERT_TRUE(game->connections());
    // Both ways of ending a connection must have been at work: 150 connections against a limit of
    // 64 force some out early, and others last until their deadline.
    EXPECT_GT(game->connections()->madeRoom(), 0u);
    EXPECT_GT(game->connections()->overDeadline(), 0u);
}

TEST_F(ServerUnderLoadTest, ASecondServerOnAPortInUseFails) {
    ServerConfig config;
    // The fixture asked for port 0, so port() is the number the system picked, on which the first
    // server is still listening.
    config.port = game->port();
    config.dbPath = ":memory:";
    GameServer second(config);
    EXPECT_EQ(second.bind(), -1);
    // The first one still answers.
    EXPECT_FALSE(newAccount("Rexy").empty());
}

TEST_F(ServerUnderLoadTest, AccountNumbersAreLongAndNotInSequence) {
    std::set<std::int64_t> numbers;
    // Zero means no number yet, so the first account is not compared with anything.
    std::int64_t previous = 0;
    int adjacent = 0;
    for (int i = 0; i < 20; ++i) {
        const std::string custno = newAccount("Rexy" + std::to_string(i), "ad-" + std::to_string(i));
        // Sixteen decimal digits fit a signed 64-bit integer, so the stoll below cannot overflow.
        ASSERT_EQ(custno.size(), 16u) << custno;
        ASSERT_EQ(custno.find_first_not_of("0123456789"), std::string::npos) << custno;
        const std::int64_t number = std::stoll(custno);
        // A distance below 1000 in either direction counts as adjacent, so numbers counting down
        // or in small steps would show up too.
        if (previous && std::llabs(number - previous) < 1000) ++adjacent;
        previous = number;
        numbers.insert(number);
        EXPECT_EQ(code(gameInfo(custno)), "TRUE");
    }
    EXPECT_EQ(numbers.size(), 20u);
    EXPECT_EQ(adjacent, 0);
}

TEST_F(ServerUnderLoadTest, AnUnknownNumberAnswersLikeAMalformedOne) {
    const std::string custno = newAccount("Rexy");
    std::string unknown = custno;
    // Changes just the last digit, with 9 turning to 0 (…19 becomes …10), so the number keeps its
    // length and form but belongs to nobody.
    unknown.back() = unknown.back() == '9' ? '0' : static_cast<char>(unknown.back() + 1);
    const json a = gameInfo(unknown);
    const json b = gameInfo("not a number");
    EXPECT_EQ(code(a), "E1001");
    // The whole replies are compared, not just their codes, so no field tells a well-formed number
    // from a malformed one.
    EXPECT_EQ(a, b);
}

TEST_F(ServerUnderLoadTest, ConcurrentWritesToOneAccountLoseNothing) {
    const std::string custno = newAccount("Rexy");
    static constexpr const char* DINOBOTS[] = {"D0001", "D0002", "D0003", "D0004"};
    constexpr int WRITES = 25;
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    // The four writers change different dinobots of one account. A write that put back an old copy
    // of the whole account would wipe out another writer's clears.
    for (const char* dcode : DINOBOTS) {
        // dcode is captured by value because the loop variable moves on while the thread runs; the
        // rest is captured by reference and outlives the join.
        writers.emplace_back([&, dcode] {
            httplib::Client own("127.0.0.1", game->port());
            own.set_read_timeout(5);
            for (int n = 1; n <= WRITES; ++n) {
                // Writes n in binary with the lowest bit first: n = 6 gives "0110000000000000".
                // Five bits hold up to 31, enough for 25 writes.
                std::string stage(16, '0');
                for (int bit = 0; bit < 5; ++bit)
                    if (n & (1 << bit)) stage[static_cast<std::size_t>(bit)] = '1';
                if (code(updateStage(own, custno, dcode, stage)) != "TRUE") ++failures;
            }
        });
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(failures.load(), 0);
    // Every writer's last string is the one kept: 25 is 10011 from the lowest bit up.
    const json info = gameInfo(custno)["result"];
    for (int i = 0; i < 4; ++i) EXPECT_EQ(info["quest_list"][i]["stage"], "1001100000000000") << i;
}

TEST_F(ServerUnderLoadTest, OnAFileReadsRunBesideWritesAndSeeOnlyCommittedWork) {
    namespace fs = std::filesystem;
    // The process number in the name keeps test runs in parallel from sharing one database.
    const fs::path file =
        fs::temp_directory_path() / ("dino-load-" + std::to_string(::getpid()) + ".sqlite3");
    fs::remove(file);
    TearDown();
    // The path goes into the fixture's field because startServer overwrites config.dbPath with it;
    // a path set in the config would be lost.
    dbPath = file.string();
    startServer(ServerConfig{});
    const std::string custno = newAccount("Rexy");
    static constexpr const char* DINOBOTS[] = {"D0001", "D0002", "D0003", "D0004"};
    constexpr int WRITES = 20;
    std::atomic<int> failures{0};
    std::atomic<int> writersLeft{4};
    std::atomic<int> reads{0};
    std::vector<std::thread> threads;
    for (const char* dcode : DINOBOTS) {
        threads.emplace_back([&, dcode] {
            httplib::Client own("127.0.0.1", game->port());
            own.set_read_timeout(5);
            for (int n = 1; n <= WRITES; ++n) {
                std::string stage(16, '0');
                for (int bit = 0; bit < 5; ++bit)
                    if (n & (1 << bit)) stage[static_cast<std::size_t>(bit)] = '1';
                if (code(updateStage(own, custno, dcode, stage)) != "TRUE") ++failures;
            }
            // Tells the readers that this writer is done. When the count reaches zero they stop
            // before their 400 rounds are up.
            --writersLeft;
        });
    }
    // Readers: every answer succeeds, and the count each writer reached never goes back.
    for (int r = 0; r < 4; ++r) {
        threads.emplace_back([&] {
            httplib::Client own("127.0.0.1", game->port());
            own.set_read_timeout(5);
            // The last count this reader saw for each dinobot. Each writer counts up from 1 to 20,
            // so a smaller value later would mean a read of older data.
            int seen[4] = {0, 0, 0, 0};
            // This Post overload takes a finished body, so the JSON has to be URL-encoded here.
            const std::string body =
                "myObject=" +
                httplib::detail::encode_query_param(
                    json{{"flag", "gameinfo"}, {"custno", custno}, {"platform", "android"}}.dump());
            for (int i = 0; i < 400 && writersLeft.load() > 0; ++i) {
                auto res = own.Post(GameServer::ACTION_PATH, body, "application/x-www-form-urlencoded");
                const json reply = replyOf(res);
                if (code(reply) != "TRUE") {
                    ++failures;
                    continue;
                }
                ++reads;
                for (int d = 0; d < 4; ++d) {
                    const std::string stage = reply["result"]["quest_list"][d]["stage"].get<std::string>();
                    int n = 0;
                    // The reverse of the writers' loop: "0110000000000000" gives 2 + 4 = 6.
                    for (int bit = 0; bit < 5 && static_cast<std::size_t>(bit) < stage.size(); ++bit)
                        if (stage[static_cast<std::size_t>(bit)] == '1') n |= 1 << bit;
                    if (n < seen[d]) ++failures;
                    seen[d] = n;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    // Without a single successful read, the zero failures above would say nothing about reading
    // beside writes.
    EXPECT_GT(reads.load(), 0);
    // 20 is 00101 from the lowest bit up.
    const json info = gameInfo(custno)["result"];
    for (int i = 0; i < 4; ++i) EXPECT_EQ(info["quest_list"][i]["stage"], "0010100000000000") << i;
    // The server must let go of the database before its files are removed. The -wal and -shm files
    // are SQLite's companions of a database in write-ahead mode.
    game.reset();
    fs::remove(file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
}

}  // namespace
}  // namespace server::testing
