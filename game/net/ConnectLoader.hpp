#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/net/HttpRequest.hpp"

/// One request channel of the server client. Every request carries its own pair of handlers,
/// and only that request's end reaches them, once: the reply body to `onReply`, a transport
/// error (no usable answer) to `onError`; then both are dropped. A request without handlers
/// is fire and forget.
///
/// The shared channel (`ONE_AT_A_TIME`) carries one request at a time and starts the others
/// in the order they were sent, each when the one before it has ended, so two saves sent one
/// after the other reach the server in that order and the later, fuller one is what stays.
/// `BESIDE` starts every request at once, beside whatever else is in flight.
class ConnectLoader {
  public:
    using OnReply = std::function<void(const std::string& body)>;
    using OnError = std::function<void(const std::string& why)>;
    enum class Mode { ONE_AT_A_TIME, BESIDE };

    explicit ConnectLoader(Mode mode) : mMode(mode) {}
    /// Forgets every request still in flight or waiting; none of their handlers runs. The
    /// transport is not called: at the end of the run it may be gone already.
    ~ConnectLoader() = default;
    ConnectLoader(const ConnectLoader&) = delete;
    ConnectLoader& operator=(const ConnectLoader&) = delete;

    void load(platform::HttpRequest request, OnReply onReply = {}, OnError onError = {});

    /// Requests on the wire.
    std::size_t inFlight() const { return mInFlight.size(); }
    /// Requests of the shared channel waiting for the one on the wire.
    std::size_t waiting() const { return mWaiting.size(); }

  private:
    struct Handlers {
        OnReply onReply;
        OnError onError;
    };
    struct Waiting {
        platform::HttpRequest request;
        Handlers handlers;
    };

    void start(platform::HttpRequest request, Handlers handlers);
    void finished(platform::HttpRequestId id, const platform::HttpResponse& response);
    void startNext();

    Mode mMode;
    std::map<platform::HttpRequestId, Handlers> mInFlight;
    std::deque<Waiting> mWaiting;
    // The transport's completions hold this weakly, so an answer after the loader is gone
    // reaches nothing.
    std::shared_ptr<ConnectLoader*> mLife = std::make_shared<ConnectLoader*>(this);
    // Set while a completion runs, so a request sent from inside a handler queues behind the
    // ones already waiting instead of jumping the line.
    bool mFinishing = false;
};
