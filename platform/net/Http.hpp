#pragma once

#include <memory>

#include "platform/net/HttpTransport.hpp"

namespace platform {

class FakeTransport;

/// The process's HTTP transport: libcurl by default, a fake one in tests.
/// The frame loop calls `poll` once a frame (AppRuntime::pump does).
class Http {
  public:
    static HttpTransport& transport();
    static void setTransport(std::unique_ptr<HttpTransport> transport);
    /// Installs a fresh fake transport and returns it.
    static FakeTransport& useFake();

    static HttpRequestId send(HttpRequest request, HttpCompletion completion) {
        return transport().send(std::move(request), std::move(completion));
    }
    static void cancel(HttpRequestId id) { transport().cancel(id); }
    static void poll();
    /// Polls until no request is in flight or the seconds have passed; completions run
    /// from it as from `poll`, and those may send more requests, which are waited for too.
    static void finishInFlight(double seconds);

    /// Back to a (lazily made) real transport, dropping every request in flight.
    static void resetForTests();
};

}  // namespace platform
