/*
 * Checks the fake transport that takes the place of the network behind platform::Http, along with
 * the form encoding helpers and the reply size limit. useFake installs the fake and returns it;
 * requests sent through Http are then recorded and answered by the test itself, either by id, as
 * the next one, or through a responder that takes effect on poll. Answers given by hand call the
 * completion at once, without a poll.
 */
#include <gtest/gtest.h>

#include "platform/net/FakeTransport.hpp"
#include "platform/net/Http.hpp"
#include "platform/settings/Settings.hpp"

#include <optional>

using platform::FakeTransport;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

// Http holds its transport globally, so it is reset after each test to keep the fake out of the
// next one.
class FakeTransportTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::Http::resetForTests(); }
};

TEST_F(FakeTransportTest, RecordsRequestsAndAnswersEachOnItsOwn) {
    FakeTransport& fake = platform::Http::useFake();
    std::vector<std::string> heard;
    auto first = platform::Http::send(
        HttpRequest::postForm("http://game/act?ran=0.1", {{"myObject", "{\"flag\":\"a\"}"}}),
        [&](const HttpResponse& r) { heard.push_back("first:" + r.body); });
    auto second = platform::Http::send(HttpRequest::get("http://game/list"), [&](const HttpResponse& r) {
        heard.push_back("second:" + r.errorText);
    });
    ASSERT_EQ(fake.requests().size(), 2u);
    EXPECT_EQ(fake.requests()[0].request.field("myObject"), "{\"flag\":\"a\"}");
    ASSERT_NE(fake.last(), nullptr);
    EXPECT_EQ(fake.requests().back().request.url, "http://game/list");
    EXPECT_EQ(fake.pendingIds(), (std::vector<platform::HttpRequestId>{first, second}));

    // Answered against the order of sending; heard shows that each reply reaches its own
    // completion.
    EXPECT_TRUE(fake.fail(second, "refused"));
    EXPECT_TRUE(fake.respond(first, 200, "ok"));
    EXPECT_FALSE(fake.respond(first, 200, "again")) << "answered once only";
    EXPECT_EQ(heard, (std::vector<std::string>{"second:refused", "first:ok"}));
    EXPECT_EQ(fake.inFlight(), 0u);
}

TEST_F(FakeTransportTest, AResponderAnswersOnTheNextPoll) {
    FakeTransport& fake = platform::Http::useFake();
    fake.setResponder([](const HttpRequest& r) -> std::optional<HttpResponse> {
        // An empty optional leaves the request pending, which models a server that does not
        // answer.
        if (r.url.find("hang") != std::string::npos) return std::nullopt;
        if (r.url.find("missing") != std::string::npos) return HttpResponse::answer(404, "no");
        return HttpResponse::answer(200, "echo " + r.url);
    });
    HttpResponse a, b, c;
    platform::Http::send(HttpRequest::get("http://x/a"), [&](const HttpResponse& r) { a = r; });
    platform::Http::send(HttpRequest::get("http://x/missing"), [&](const HttpResponse& r) { b = r; });
    auto hung =
        platform::Http::send(HttpRequest::get("http://x/hang"), [&](const HttpResponse& r) { c = r; });
    EXPECT_EQ(a.status, 0) << "nothing is answered inside send";
    platform::Http::poll();
    EXPECT_EQ(a.body, "echo http://x/a");
    EXPECT_TRUE(b.ioError);
    EXPECT_EQ(b.status, 404);
    EXPECT_TRUE(fake.isPending(hung));
    platform::Http::cancel(hung);
    // After the cancel the id is no longer pending, so a late answer is refused and c keeps its
    // default status 0.
    EXPECT_FALSE(fake.respond(hung, 200, "late"));
    EXPECT_EQ(c.status, 0);
}

TEST(HttpFields, EncodeAndDecode) {
    platform::HttpFields fields = {{"gid", "kz"}, {"c_type", "icon"}, {"ran", "0.5"}, {"t", "a b&c=d/한"}};
    std::string encoded = platform::encodeFields(fields);
    // The first 28 characters end at the key t; its escaped value is checked by the round trip
    // below.
    EXPECT_EQ(encoded.substr(0, 28), "gid=kz&c_type=icon&ran=0.5&t");
    EXPECT_EQ(platform::decodeFields(encoded), fields);
    EXPECT_EQ(platform::withQuery("http://h/p", {{"a", "1"}}), "http://h/p?a=1");
    EXPECT_EQ(platform::withQuery("http://h/p?x=0", {{"a", "1"}}), "http://h/p?x=0&a=1");
    // %41 decodes to A and '+' to a blank, while the invalid '%zz' and the cut-off '%4' stay as
    // they are.
    EXPECT_EQ(platform::urlDecode("%41%zz+%4"), "A%zz %4");
}

}  // namespace

namespace {

// The limit comes from the request, else the settings, else 1 MiB; a body over it is an I/O error.
TEST(ReplyLimitTest, ABodyOverTheLimitEndsAsATransportError) {
    platform::Settings::resetForTests();
    struct Case {
        std::size_t requestLimit;
        const char* setting;
        std::size_t bodyBytes;
        bool ioError;
    };
    // A body of exactly the limit passes and one byte more fails. A request limit of 0 means that
    // none was given. A setting that is not a number falls back to the default, so 101 bytes pass,
    // and in the last row the request's own 10 wins over the setting's 100.
    const Case cases[] = {
        {0, nullptr, platform::DEFAULT_MAX_REPLY_BYTES, false},
        {0, nullptr, platform::DEFAULT_MAX_REPLY_BYTES + 1, true},
        {0, "100", 100, false},
        {0, "100", 101, true},
        {0, "not a number", 101, false},
        {10, "100", 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodyBytes);
        // Rows without a setting need the default, so the value left by the row before is cleared.
        platform::Settings::resetForTests();
        if (c.setting) platform::Settings::instance().set("http.max_reply_bytes", c.setting);
        FakeTransport& fake = platform::Http::useFake();
        HttpRequest request = HttpRequest::get("http://game/list");
        request.maxReplyBytes = c.requestLimit;
        // An optional tells a completion that did not run from one that brought an empty body.
        std::optional<HttpResponse> heard;
        platform::Http::send(request, [&](const HttpResponse& r) { heard = r; });
        ASSERT_TRUE(fake.respondNext(200, std::string(c.bodyBytes, 'x')));
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->ioError, c.ioError);
        EXPECT_EQ(heard->body.empty(), c.ioError);
        if (c.ioError) {
            EXPECT_NE(heard->errorText.find("reply larger than"), std::string::npos);
        }
    }
    platform::Http::resetForTests();
    platform::Settings::resetForTests();
}

}  // namespace
