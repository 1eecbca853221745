#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace platform {

/// The end of a request: an answer with its status and body, or an I/O error
/// (no connection, refused, timed out, cut off, or an error status).
struct HttpResponse {
    bool ioError = false;
    int status = 0;
    std::string body;
    std::string errorText;

    static HttpResponse answer(int status, std::string body) { return {false, status, std::move(body), {}}; }
    static HttpResponse failure(std::string text, int status = 0) {
        return {true, status, {}, std::move(text)};
    }
    /// The I/O error a transport gives for a body over the limit.
    static HttpResponse tooLarge(std::size_t limit, int status = 0) {
        return failure("reply larger than " + std::to_string(limit) + " bytes", status);
    }
};

}  // namespace platform
