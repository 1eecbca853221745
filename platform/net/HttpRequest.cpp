/*
 * Builds requests and converts between field lists and their percent-encoded text. A GET carries
 * its fields inside the URL and leaves the field list empty, while the POST builders keep the list
 * for the transport to encode by body kind. Encoding and decoding are split so that separators
 * inside a name or value survive a round trip: encodeFields escapes before joining, and
 * decodeFields splits before unescaping.
 */
#include "platform/net/HttpRequest.hpp"

#include <cctype>

#include "platform/settings/Settings.hpp"

namespace platform {

std::size_t HttpRequest::replyLimit() const {
    // The request's own limit wins, then a positive setting, then the default. Testing the sign
    // before the cast keeps a negative setting from turning into a huge size_t.
    if (maxReplyBytes > 0) return maxReplyBytes;
    const long long setting = Settings::instance().integer("http.max_reply_bytes", 0);
    return setting > 0 ? static_cast<std::size_t>(setting) : DEFAULT_MAX_REPLY_BYTES;
}

HttpRequest HttpRequest::get(std::string url, const HttpFields& query) {
    HttpRequest r;
    r.url = withQuery(std::move(url), query);
    return r;
}

HttpRequest HttpRequest::postForm(std::string url, HttpFields fields) {
    HttpRequest r;
    r.method = Method::POST;
    r.body = Body::URL_ENCODED;
    r.url = std::move(url);
    r.fields = std::move(fields);
    return r;
}

HttpRequest HttpRequest::postMultipart(std::string url, HttpFields fields) {
    HttpRequest r = postForm(std::move(url), std::move(fields));
    r.body = Body::MULTIPART;
    return r;
}

std::string HttpRequest::field(const std::string& name) const {
    // With duplicate names the first one wins.
    for (const auto& [k, v] : fields) {
        if (k == name) return v;
    }
    return {};
}

std::string urlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // The unsigned type matters: a byte of 0x80 or more would otherwise be out of range for
    // isalnum and give a negative index into hex. Byte 0xC3 becomes "%C3", a space "%20" and a
    // plus "%2B", so a literal plus is not read back as a space.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string urlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            // The bounds test needs two characters after the percent sign. "%41" gives 'A' (4 * 16
            // + 1 = 65), while "%4" at the end and "%zz" are copied as they stand.
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string encodeFields(const HttpFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out.push_back('&');
        out += urlEncode(name);
        out.push_back('=');
        out += urlEncode(value);
    }
    return out;
}

HttpFields decodeFields(std::string_view encoded) {
    HttpFields out;
    while (!encoded.empty()) {
        auto amp = encoded.find('&');
        std::string_view pair = encoded.substr(0, amp);
        // Empty pairs are skipped and a name without '=' gets an empty value, so "a=1&&b" gives
        // (a, 1) and (b, ""). The split is at the first '=', so "x=1=2" gives x the value "1=2".
        if (!pair.empty()) {
            auto eq = pair.find('=');
            if (eq == std::string_view::npos) {
                out.emplace_back(urlDecode(pair), "");
            } else {
                out.emplace_back(urlDecode(pair.substr(0, eq)), urlDecode(pair.substr(eq + 1)));
            }
        }
        if (amp == std::string_view::npos) break;
        encoded.remove_prefix(amp + 1);
    }
    return out;
}

std::string withQuery(std::string url, const HttpFields& query) {
    if (query.empty()) return url;
    // "p" with b=2 becomes "p?b=2", and "p?x=1" becomes "p?x=1&b=2".
    url.push_back(url.find('?') == std::string::npos ? '?' : '&');
    url += encodeFields(query);
    return url;
}

}  // namespace platform
