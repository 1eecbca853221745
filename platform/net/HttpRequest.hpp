#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/HttpResponse.hpp"

namespace platform {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

/// One HTTP request: a GET, a URL-encoded form POST or a multipart form POST.
/// Fields keep their order on the wire.
struct HttpRequest {
    enum class Method { GET, POST };
    enum class Body { NONE, URL_ENCODED, MULTIPART };

    Method method = Method::GET;
    Body body = Body::NONE;
    std::string url;
    HttpFields fields;
    /// Seconds before a silent server becomes an I/O error, for connecting and for the
    /// whole exchange; 0 takes the "http.timeout_seconds" setting (30 when unset).
    double timeoutSeconds = 0;
    /// As on the phone runtime, a status of 400 or more ends as an I/O error
    /// (the status and body are still reported).
    bool statusErrorIsIoError = true;
    /// The largest body taken; a longer reply ends as an I/O error. 0 takes the
    /// "http.max_reply_bytes" setting (1 MiB when unset).
    std::size_t maxReplyBytes = 0;

    static HttpRequest get(std::string url, const HttpFields& query = {});
    static HttpRequest postForm(std::string url, HttpFields fields);
    static HttpRequest postMultipart(std::string url, HttpFields fields);

    const char* methodName() const { return method == Method::GET ? "GET" : "POST"; }
    /// The value of a field, or "" when absent.
    std::string field(const std::string& name) const;
    /// The body limit in force for this request.
    std::size_t replyLimit() const;
};

/// The body limit when neither the request nor the settings name one.
inline constexpr std::size_t DEFAULT_MAX_REPLY_BYTES = 1 << 20;

using HttpCompletion = std::function<void(const HttpResponse&)>;
using HttpRequestId = std::uint64_t;

/// Percent-encodes a form field for application/x-www-form-urlencoded bodies and queries.
std::string urlEncode(std::string_view text);
/// Decodes percent escapes and '+'; malformed escapes pass through unchanged.
std::string urlDecode(std::string_view text);
/// "a=1&b=2" with each name and value encoded.
std::string encodeFields(const HttpFields& fields);
/// Splits an encoded form or query back into fields.
HttpFields decodeFields(std::string_view encoded);
/// The url with the fields appended as its query ("?" or "&" as needed).
std::string withQuery(std::string url, const HttpFields& query);

}  // namespace platform
