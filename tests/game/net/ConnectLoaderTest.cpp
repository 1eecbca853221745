/*
 * Checks how ConnectLoader queues requests, pairs each answer with its handler and goes quiet once
 * destroyed, against a fake transport. A test issues loads, plays the server by answering or
 * failing requests on the fake, then looks at what was sent or heard. Handlers built by the
 * fixture append to one shared list, so that list shows both who was called and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/ConnectLoader.hpp"
#include "platform/net/FakeTransport.hpp"
#include "platform/net/Http.hpp"

namespace {

using platform::HttpRequest;

class ConnectLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override { fake = &platform::Http::useFake(); }
    void TearDown() override { platform::Http::resetForTests(); }

    // The name is captured by value because the handler runs after the argument is gone. Request
    // "a" answered with body "A" is recorded as "a A".
    ConnectLoader::OnReply replyTo(const std::string& name) {
        return [this, name](const std::string& body) { heard.push_back(name + " " + body); };
    }
    ConnectLoader::OnError errorTo(const std::string& name) {
        return [this, name](const std::string&) { heard.push_back(name + " error"); };
    }
    static HttpRequest req(const std::string& path) {
        return HttpRequest::postForm("http://game" + path, {});
    }

    platform::FakeTransport* fake = nullptr;
    std::vector<std::string> heard;
};

TEST_F(ConnectLoaderTest, SharedChannelSendsOneAtATimeInOrderAndEachReplyReachesItsOwnRequest) {
    ConnectLoader shared(ConnectLoader::Mode::ONE_AT_A_TIME);
    shared.load(req("/a"), replyTo("a"), errorTo("a"));
    shared.load(req("/b"), replyTo("b"), errorTo("b"));
    shared.load(req("/c"), replyTo("c"), errorTo("c"));
    ASSERT_EQ(fake->requests().size(), 1u) << "the later ones wait for the first";
    EXPECT_EQ(shared.waiting(), 2u);

    fake->respondNext(200, "A");
    ASSERT_EQ(fake->requests().size(), 2u);
    EXPECT_EQ(fake->requests()[1].request.url, "http://game/b");
    // A failure frees the channel just as a reply does, so /c goes out next.
    fake->failNext();
    ASSERT_EQ(fake->requests().size(), 3u);
    fake->respondNext(200, "C");
    EXPECT_EQ(heard, (std::vector<std::string>{"a A", "b error", "c C"}));
    EXPECT_EQ(shared.inFlight(), 0u);
    EXPECT_EQ(shared.waiting(), 0u);
}

TEST_F(ConnectLoaderTest, ARequestSentFromAHandlerQueuesBehindThoseAlreadyWaiting) {
    ConnectLoader shared(ConnectLoader::Mode::ONE_AT_A_TIME);
    shared.load(req("/first"), [&](const std::string&) {
        heard.push_back("first");
        // This runs while /first is being answered. /waiting is already queued, so the send order
        // becomes /first, /waiting, /chained.
        shared.load(req("/chained"), replyTo("chained"));
    });
    shared.load(req("/waiting"), replyTo("waiting"));
    fake->respondNext(200, "x");
    ASSERT_EQ(fake->requests().size(), 2u);
    EXPECT_EQ(fake->requests()[1].request.url, "http://game/waiting");
    fake->respondNext(200, "y");
    ASSERT_EQ(fake->requests().size(), 3u);
    EXPECT_EQ(fake->requests()[2].request.url, "http://game/chained");
}

TEST_F(ConnectLoaderTest, OwnLoadersRunBesideAndAnswersInAnyOrderReachTheirOwnHandlers) {
    ConnectLoader own(ConnectLoader::Mode::BESIDE);
    own.load(req("/a"), replyTo("a"), errorTo("a"));
    own.load(req("/b"), replyTo("b"), errorTo("b"));
    ASSERT_EQ(fake->requests().size(), 2u);
    // Answering by id lets the second request finish before the first.
    fake->respond(fake->requests()[1].id, 200, "B");
    fake->respond(fake->requests()[0].id, 500, "oops");  // an error status is a transport error
    EXPECT_EQ(heard, (std::vector<std::string>{"b B", "a error"}));
}

TEST_F(ConnectLoaderTest, FireAndForgetAndDroppedLoadersCallNothing) {
    {
        ConnectLoader own(ConnectLoader::Mode::BESIDE);
        own.load(req("/log"));
        EXPECT_TRUE(fake->respondNext(200, "ignored"));
        own.load(req("/late"), replyTo("late"), errorTo("late"));
        ConnectLoader shared(ConnectLoader::Mode::ONE_AT_A_TIME);
        shared.load(req("/a"), replyTo("a"));
        shared.load(req("/b"), replyTo("b"));
    }
    // Answers that come after the loaders are gone reach nothing, and nothing waiting starts.
    EXPECT_TRUE(fake->respondNext(200, "late"));
    EXPECT_TRUE(fake->failNext());
    // /log, /late and /a were sent; /b was still queued behind /a when its loader was destroyed.
    EXPECT_EQ(fake->requests().size(), 3u);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
