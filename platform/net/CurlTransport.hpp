#pragma once

#include <memory>

#include "platform/net/HttpTransport.hpp"

namespace platform {

/// HTTP over libcurl's multi interface, driven by `poll` from the frame loop: no threads,
/// any number of requests in flight. Only http and https URLs are fetched, redirects
/// included.
class CurlTransport : public HttpTransport {
  public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    HttpRequestId send(HttpRequest request, HttpCompletion completion) override;
    void cancel(HttpRequestId id) override;
    void poll() override;
    std::size_t inFlight() const override;

    /// Polls until nothing is in flight or the seconds have passed (tests and shutdown).
    void waitAll(double seconds);

  private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace platform
