/*
 * Runs the curl transport against a real HTTP server in the same process. send only starts a
 * request and returns an id; completions run later, while the test polls or waits, so the tests
 * read captured locals without locks. Server handlers run on other threads, and the /hold path
 * keeps a reply back until the test releases its key, which lets tests fix the order of answers
 * without sleeping for a guessed time. Failures arrive through the same completion with ioError
 * set.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/CurlTransport.hpp"
#include "platform/settings/Settings.hpp"

using platform::CurlTransport;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

// A real HTTP server on the loopback interface, on a port the system picks.
class LocalServer {
  public:
    // Construction returns only once the server reports that it is running, so a test can send at
    // once. The form, upload and hello handlers answer with what they received, which makes the
    // reply body the evidence of what the transport sent.
    LocalServer() {
        server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello " + req.get_param_value("name") + " " + req.get_param_value("ran"),
                            "text/plain");
        });
        server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            // Header, decoded field and raw body are joined with '|' so that one comparison covers
            // the content type, the decoding and the exact encoding.
            res.set_content(
                req.get_header_value("Content-Type") + "|" + req.get_param_value("myObject") + "|" + req.body,
                "text/plain");
        });
        server.Post("/upload", [](const httplib::Request& req, httplib::Response& res) {
            // "multipart/form-data" is 19 characters long; the cut drops the boundary, which
            // differs from request to request.
            std::string out = req.get_header_value("Content-Type").substr(0, 19);
            for (const char* name : {"flag", "adid", "device_id", "t_nick"}) {
                // A part that is missing shows as '?', so a field sent with an empty value can be
                // told from one not sent at all.
                out += std::string("|") + name + "=" +
                       (req.has_file(name) ? req.get_file_value(name).content : "?");
            }
            res.set_content(out, "text/plain");
        });
        server.Get("/hold", [this](const httplib::Request& req, httplib::Response& res) {
            std::string key = req.get_param_value("key");
            holdUntilReleased(key);
            res.set_content("released " + key, "text/plain");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server error", "text/plain");
        });
        // Binding comes before the thread starts, so port is already set when a test first calls
        // url.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        {
            // Held handlers must be woken before the join: the server thread ends only after its
            // workers do, and a handler still waiting for its key would block it. The flag is set
            // under the mutex so that a handler between its check and its wait cannot miss the
            // wake-up.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        server.stop();
        thread.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    /// Lets the held request with this key answer (now, or as soon as it arrives).
    void release(const std::string& key) {
        {
            std::lock_guard lock(mutex);
            // Keys stay in the set, so a release that comes before its request is not lost: the
            // handler's first check finds the key and does not wait.
            released.insert(key);
        }
        changed.notify_all();
    }

    /// Whether a request with this key has reached the server and is held there.
    bool holds(const std::string& key) const {
        std::lock_guard lock(mutex);
        return held.count(key) > 0;
    }

    /// How many held requests have been let go so far.
    int answeredHolds() const {
        std::lock_guard lock(mutex);
        return answered;
    }

    httplib::Server server;
    int port = 0;

  private:
    // Holds the reply until the test releases its key or the server stops, so that no test
    // depends on how fast a loaded machine runs the handler.
    void holdUntilReleased(const std::string& key) {
        // wait gives up the mutex while it sleeps, so release, holds and the destructor can get
        // in, and has it again when it returns, which guards the count below.
        std::unique_lock lock(mutex);
        held.insert(key);
        changed.notify_all();
        changed.wait(lock, [&] { return stopping || released.count(key) > 0; });
        // A reply let go only by the shutdown is not counted.
        if (!stopping) ++answered;
    }

    // Guards held, released, answered and stopping, which server threads and the test thread
    // share; mutable so that the const readers can lock it.
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::set<std::string> held;
    std::set<std::string> released;
    int answered = 0;
    bool stopping = false;
    std::thread thread;
};

// Polls until the condition holds or the bound passes; a loaded machine gets a generous bound.
template <typename Condition>
bool pollUntil(CurlTransport& transport, Condition condition, double seconds = 30) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition() && std::chrono::steady_clock::now() < end) {
        transport.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, because the last poll may have met the condition just as the bound passed.
    return condition();
}

// A loopback port that refuses connections for as long as this lives: the socket is bound and
// kept open but never listens, so no other process can take the port meanwhile.
class RefusingPort {
  public:
    // The zeroed address leaves the port at 0, which makes bind pick a free one; getsockname then
    // tells which. If a step fails, mPort stays 0, and the test checks for that.
    RefusingPort() {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (mSocket < 0 || ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return;
        socklen_t length = sizeof address;
        if (::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            mPort = ntohs(address.sin_port);
    }
    ~RefusingPort() {
        if (mSocket >= 0) ::close(mSocket);
    }
    // A copy would close the same descriptor a second time.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return mPort; }

  private:
    int mSocket = -1;
    int mPort = 0;
};

// transport is declared after server, so it is destroyed first, while the server it may still be
// talking to is alive.
class CurlTransportTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::Settings::resetForTests(); }
    void TearDown() override { platform::Settings::resetForTests(); }

    LocalServer server;
    CurlTransport transport;
};

TEST_F(CurlTransportTest, GetWithAQuery) {
    HttpResponse got;
    int calls = 0;
    transport.send(HttpRequest::get(server.url("/hello"), {{"name", "다이노 bot"}, {"ran", "0.25"}}),
                   [&](const HttpResponse& r) {
                       got = r;
                       ++calls;
                   });
    EXPECT_EQ(calls, 0) << "completions never run inside send";
    transport.waitAll(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got.ioError) << got.errorText;
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "hello 다이노 bot 0.25");
}

TEST_F(CurlTransportTest, UrlEncodedPostCarriesTheJsonObject) {
    HttpResponse got;
    // The blank, '&', '=' and '+' would split or change the form field if they were not encoded.
    std::string json = R"({"flag":"buy_eqp","custno":"A1 b&c=d+e"})";
    transport.send(HttpRequest::postForm(server.url("/form?ran=0.5"), {{"myObject", json}}),
                   [&](const HttpResponse& r) { got = r; });
    transport.waitAll(5);
    ASSERT_FALSE(got.ioError) << got.errorText;
    EXPECT_EQ(got.body,
              "application/x-www-form-urlencoded|" + json + "|myObject=" + platform::urlEncode(json));
}

TEST_F(CurlTransportTest, MultipartPostCarriesEachField) {
    HttpResponse got;
    transport.send(HttpRequest::postMultipart(
                       server.url("/upload?nocashe=0.1"),
                       {{"flag", "new_user_db"}, {"adid", "ad-1"}, {"device_id", ""}, {"t_nick", "공룡"}}),
                   [&](const HttpResponse& r) { got = r; });
    transport.waitAll(5);
    ASSERT_FALSE(got.ioError) << got.errorText;
    EXPECT_EQ(got.body, "multipart/form-data|flag=new_user_db|adid=ad-1|device_id=|t_nick=공룡");
}

TEST_F(CurlTransportTest, TwoRequestsInFlightEachHearTheirOwnAnswer) {
    std::vector<std::string> order;
    transport.send(HttpRequest::get(server.url("/hold"), {{"key", "slow"}}),
                   [&](const HttpResponse& r) { order.push_back("slow:" + r.body); });
    transport.send(HttpRequest::get(server.url("/hold"), {{"key", "fast"}}),
                   [&](const HttpResponse& r) { order.push_back("fast:" + r.body); });
    EXPECT_EQ(transport.inFlight(), 2u);
    // Both requests must be held before either is released; then the order of answers depends on
    // the release calls alone, and the request sent first is answered last.
    ASSERT_TRUE(pollUntil(transport, [&] { return server.holds("slow") && server.holds("fast"); }));
    server.release("fast");
    ASSERT_TRUE(pollUntil(transport, [&] { return !order.empty(); }));
    EXPECT_EQ(transport.inFlight(), 1u) << "the held request is still out";
    server.release("slow");
    transport.waitAll(30);
    EXPECT_EQ(order, (std::vector<std::string>{"fast:released fast", "slow:released slow"}));
}

TEST_F(CurlTransportTest, ACancelledRequestIsNeverAnswered) {
    int calls = 0;
    auto id = transport.send(HttpRequest::get(server.url("/hold"), {{"key", "cancelled"}}),
                             [&](const HttpResponse&) { ++calls; });
    // Waiting until the server holds the request makes sure that the cancel hits one already on
    // its way, not one still unsent.
    ASSERT_TRUE(pollUntil(transport, [&] { return server.holds("cancelled"); }));
    transport.cancel(id);
    EXPECT_EQ(transport.inFlight(), 0u);
    server.release("cancelled");
    transport.waitAll(0.3);
    EXPECT_EQ(calls, 0);
}

TEST_F(CurlTransportTest, ARefusedConnectionIsAnIoError) {
    RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    HttpResponse got;
    transport.send(HttpRequest::get("http://127.0.0.1:" + std::to_string(refusing.port()) + "/x"),
                   [&](const HttpResponse& r) { got = r; });
    transport.waitAll(30);
    EXPECT_TRUE(got.ioError);
    EXPECT_FALSE(got.errorText.empty());
}

TEST_F(CurlTransportTest, AHungServerTimesOutIntoAnIoError) {
    // The setting changes after the fixture built the transport, so the transport has to read it
    // later than its construction.
    platform::Settings::instance().set("http.timeout_seconds", "0.3");
    HttpResponse got;
    int calls = 0;
    auto start = std::chrono::steady_clock::now();
    // The key is never released, so only the time-out can complete this request while the server
    // runs.
    transport.send(HttpRequest::get(server.url("/hold"), {{"key", "never"}}), [&](const HttpResponse& r) {
        got = r;
        ++calls;
    });
    ASSERT_TRUE(pollUntil(transport, [&] { return calls > 0; }));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got.ioError);
    EXPECT_EQ(server.answeredHolds(), 0) << "the transport gave up while the server still held the reply";
    // The lower bound sits a little under the 0.3 seconds set above to leave room for timer
    // rounding.
    EXPECT_GE(seconds, 0.25) << "not before the time-out";
}

TEST_F(CurlTransportTest, AnErrorStatusIsAnIoErrorThatKeepsItsBody) {
    HttpResponse strict, lenient;
    transport.send(HttpRequest::get(server.url("/broken")), [&](const HttpResponse& r) { strict = r; });
    HttpRequest plain = HttpRequest::get(server.url("/broken"));
    // By default a 500 counts as an I/O error that keeps status and body; with this flag off the
    // same reply is an ordinary answer.
    plain.statusErrorIsIoError = false;
    transport.send(plain, [&](const HttpResponse& r) { lenient = r; });
    transport.waitAll(5);
    EXPECT_TRUE(strict.ioError);
    EXPECT_EQ(strict.status, 500);
    EXPECT_EQ(strict.body, "server error");
    EXPECT_FALSE(lenient.ioError);
    EXPECT_EQ(lenient.status, 500);
}

TEST_F(CurlTransportTest, OnlyWebUrlsAreFetched) {
    HttpResponse got;
    // curl itself can read file URLs, so the transport has to refuse them; the empty body shows
    // that no content came through.
    transport.send(HttpRequest::get("file:///etc/hostname"), [&](const HttpResponse& r) { got = r; });
    transport.waitAll(2);
    EXPECT_TRUE(got.ioError);
    EXPECT_TRUE(got.body.empty());
}

TEST_F(CurlTransportTest, ACompletionMaySendTheNextRequest) {
    std::vector<std::string> bodies;
    transport.send(HttpRequest::get(server.url("/hello"), {{"name", "a"}}), [&](const HttpResponse& r) {
        bodies.push_back(r.body);
        transport.send(HttpRequest::get(server.url("/hello"), {{"name", "b"}}),
                       [&](const HttpResponse& r2) { bodies.push_back(r2.body); });
    });
    // waitAll has to cover the request that the first completion adds while it is running. The
    // bodies end in a blank because no ran value was sent.
    transport.waitAll(5);
    EXPECT_EQ(bodies, (std::vector<std::string>{"hello a ", "hello b "}));
}

}  // namespace
