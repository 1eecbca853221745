#pragma once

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
};

}  // namespace platform
