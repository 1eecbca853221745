/*
 * Records requests and holds them until they are answered by hand or poll() offers them to
 * mResponder. Both ways end in respond(), which applies the size and status rules and runs the
 * completion. mSent keeps the requests for inspection, mPending holds the completions still owed,
 * and mUnscreened lists the ids not yet offered to the responder.
 */
#include "platform/net/FakeTransport.hpp"

#include <algorithm>

namespace platform {

HttpRequestId FakeTransport::send(HttpRequest request, HttpCompletion completion) {
    HttpRequestId id = mNextId++;
    mSent.push_back({id, std::move(request)});
    mPending.emplace(id, std::move(completion));
    mUnscreened.push_back(id);
    return id;
}

void FakeTransport::cancel(HttpRequestId id) {
    mPending.erase(id);
    std::erase(mUnscreened, id);
}

void FakeTransport::poll() {
    if (!mResponder) {
        // Without a responder the ids are dropped, so one set later is not offered these requests;
        // they stay pending for an answer by hand.
        mUnscreened.clear();
        return;
    }
    // The list is taken out first because a responder or completion may send again; such new ids
    // wait for the next poll.
    auto ids = std::move(mUnscreened);
    mUnscreened.clear();
    for (HttpRequestId id : ids) {
        if (!isPending(id)) continue;
        const HttpRequest* request = nullptr;
        for (const Sent& s : mSent) {
            if (s.id == id) request = &s.request;
        }
        if (!request) continue;
        HttpRequest copy = *request;
        // With no answer the request stays pending and is not offered again.
        if (auto answer = mResponder(copy)) respond(id, std::move(*answer));
    }
}

const HttpRequest* FakeTransport::last() const {
    return mSent.empty() ? nullptr : &mSent.back().request;
}

std::vector<HttpRequestId> FakeTransport::pendingIds() const {
    std::vector<HttpRequestId> ids;
    for (const auto& [id, completion] : mPending) ids.push_back(id);
    return ids;
}

bool FakeTransport::respond(HttpRequestId id, HttpResponse response) {
    auto it = mPending.find(id);
    if (it == mPending.end()) return false;
    // Taken out and erased before it runs, so the completion may itself send or cancel, and a
    // second respond() for this id returns false.
    HttpCompletion completion = std::move(it->second);
    mPending.erase(it);
    std::erase(mUnscreened, id);
    const HttpRequest* request = nullptr;
    for (const Sent& s : mSent) {
        if (s.id == id) request = &s.request;
    }
    // As over the wire, a body over the limit never reaches the caller.
    if (request && !response.ioError && response.body.size() > request->replyLimit())
        response = HttpResponse::tooLarge(request->replyLimit(), response.status);
    // With the request's flag set, a 404 arrives as an I/O error with the text HTTP status 404.
    if (request && request->statusErrorIsIoError && !response.ioError && response.status >= 400) {
        response.ioError = true;
        response.errorText = "HTTP status " + std::to_string(response.status);
    }
    if (completion) completion(response);
    return true;
}

bool FakeTransport::respondNext(int status, std::string body) {
    if (mPending.empty()) return false;
    return respond(mPending.begin()->first, status, std::move(body));
}

bool FakeTransport::fail(HttpRequestId id, std::string text) {
    return respond(id, HttpResponse::failure(std::move(text)));
}

bool FakeTransport::failNext(std::string text) {
    if (mPending.empty()) return false;
    return fail(mPending.begin()->first, std::move(text));
}

}  // namespace platform
