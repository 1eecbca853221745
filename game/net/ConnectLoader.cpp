/*
 * Sends HTTP requests and hands the end of each to that request's own handlers. load either queues
 * a request or passes it to start; the completion comes back through finished, which runs a
 * handler and then lets startNext take the oldest waiting request.
 */
#include "net/ConnectLoader.hpp"

#include <memory>

#include "platform/net/Http.hpp"

void ConnectLoader::load(platform::HttpRequest request, OnReply onReply, OnError onError) {
    Handlers handlers{std::move(onReply), std::move(onError)};
    if (mMode == Mode::ONE_AT_A_TIME && (!mInFlight.empty() || mFinishing || !mWaiting.empty())) {
        mWaiting.push_back({std::move(request), std::move(handlers)});
        return;
    }
    start(std::move(request), std::move(handlers));
}

void ConnectLoader::start(platform::HttpRequest request, Handlers handlers) {
    // The transport never completes inside send, so the id is known before any answer.
    auto idSlot = std::make_shared<platform::HttpRequestId>(0);
    std::weak_ptr<ConnectLoader*> life = mLife;
    platform::HttpRequestId id =
        platform::Http::send(std::move(request), [life, idSlot](const platform::HttpResponse& response) {
            if (auto loader = life.lock()) (*loader)->finished(*idSlot, response);
        });
    *idSlot = id;
    mInFlight.emplace(id, std::move(handlers));
}

void ConnectLoader::finished(platform::HttpRequestId id, const platform::HttpResponse& response) {
    auto it = mInFlight.find(id);
    if (it == mInFlight.end()) return;
    Handlers handlers = std::move(it->second);
    // Removed before the handler runs, so a handler that calls load can change the map freely and
    // a repeated completion for this id finds nothing.
    mInFlight.erase(it);
    mFinishing = true;
    if (response.ioError) {
        if (handlers.onError)
            handlers.onError(response.errorText.empty() ? "transport error" : response.errorText);
    } else if (handlers.onReply) {
        handlers.onReply(response.body);
    }
    // Cleared only after the handler: with B waiting, a C sent from A's handler is queued behind
    // B, and startNext then sends B.
    mFinishing = false;
    startNext();
}

void ConnectLoader::startNext() {
    if (mMode != Mode::ONE_AT_A_TIME || !mInFlight.empty() || mWaiting.empty()) return;
    Waiting next = std::move(mWaiting.front());
    mWaiting.pop_front();
    start(std::move(next.request), std::move(next.handlers));
}
