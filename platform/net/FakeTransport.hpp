#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/net/HttpTransport.hpp"

namespace platform {

/// An in-process transport for tests: it records every request and answers when the test
/// says so (at once), or through a responder (on the next poll, as a network would).
class FakeTransport : public HttpTransport {
  public:
    struct Sent {
        HttpRequestId id = 0;
        HttpRequest request;
    };
    /// Gives the answer to a request, or none to leave it waiting for the test.
    using Responder = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

    HttpRequestId send(HttpRequest request, HttpCompletion completion) override;
    void cancel(HttpRequestId id) override;
    void poll() override;
    std::size_t inFlight() const override { return mPending.size(); }

    void setResponder(Responder responder) { mResponder = std::move(responder); }

    /// Every request sent, in order, answered or not.
    const std::vector<Sent>& requests() const { return mSent; }
    const HttpRequest* last() const;
    /// Ids still waiting, oldest first.
    std::vector<HttpRequestId> pendingIds() const;
    bool isPending(HttpRequestId id) const { return mPending.count(id) > 0; }

    /// Answers a waiting request now; false when it is not waiting.
    bool respond(HttpRequestId id, HttpResponse response);
    bool respond(HttpRequestId id, int status, std::string body) {
        return respond(id, HttpResponse::answer(status, std::move(body)));
    }
    /// Answers the oldest waiting request.
    bool respondNext(int status, std::string body);
    bool fail(HttpRequestId id, std::string text = "connection refused");
    bool failNext(std::string text = "connection refused");
    /// Forgets the record (waiting requests stay waiting).
    void clearRecord() { mSent.clear(); }

  private:
    std::vector<Sent> mSent;
    std::map<HttpRequestId, HttpCompletion> mPending;
    std::vector<HttpRequestId> mUnscreened;  // sent since the last poll, not yet shown to the responder
    Responder mResponder;
    HttpRequestId mNextId = 1;
};

}  // namespace platform
