#pragma once

#include <cstddef>

#include "platform/net/HttpRequest.hpp"

namespace platform {

/// Carries HTTP requests. Completions run on the game thread from `poll`, never inside
/// `send`; each request hears only its own completion, exactly once, unless cancelled.
class HttpTransport {
  public:
    virtual ~HttpTransport() = default;
    /// Starts a request; the id can cancel it.
    virtual HttpRequestId send(HttpRequest request, HttpCompletion completion) = 0;
    /// Drops a request in flight; its completion is never called. Unknown ids are ignored.
    virtual void cancel(HttpRequestId id) = 0;
    /// Moves requests on and delivers the completions of those that ended.
    virtual void poll() = 0;
    virtual std::size_t inFlight() const = 0;
};

}  // namespace platform
