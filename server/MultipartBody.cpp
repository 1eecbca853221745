/*
 * Reads a multipart/form-data body into a flat JSON object of strings. boundaryOf takes the
 * boundary out of the Content-Type header, and decode uses it to walk the body from one delimiter
 * to the next, storing one field per part. Both rest on the small header helpers, which work on
 * views into the caller's text. The first thing that does not fit ends the decoding with none, so
 * a caller gets a whole form or nothing.
 */
#include "server/MultipartBody.hpp"

#include <cctype>

namespace server {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The value of one parameter (`name="x"`) of a header value; none when it is absent.
std::optional<std::string> parameter(std::string_view header, std::string_view name) {
    // Goes through the pieces between semicolons and takes the first that fits. The leading piece,
    // such as `form-data`, is passed over because no '=' follows the name there.
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = header.find(';', at);
        if (end == std::string_view::npos) end = header.size();
        std::string_view item = trim(header.substr(at, end - at));
        at = end + 1;
        // The '=' must stand right after the name, so asking for `name` does not match `names=x`.
        // The size test comes first to keep the index inside the piece.
        if (!startsWithNoCase(item, name) || item.size() <= name.size() || item[name.size()] != '=') continue;
        std::string_view value = item.substr(name.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> MultipartBody::boundaryOf(std::string_view contentType) {
    if (!startsWithNoCase(contentType, "multipart/form-data")) return std::nullopt;
    auto boundary = parameter(contentType, "boundary");
    if (!boundary || boundary->empty() || boundary->size() > 70) return std::nullopt;
    return boundary;
}

std::optional<nlohmann::json> MultipartBody::decode(std::string_view body, std::string_view boundary) {
    const std::string delimiter = "--" + std::string(boundary);
    // The line break before a delimiter belongs to the delimiter, so a value is stored without a
    // trailing one.
    const std::string between = "\r\n" + delimiter;
    if (body.substr(0, delimiter.size()) != delimiter) return std::nullopt;
    std::size_t at = delimiter.size();
    nlohmann::json object = nlohmann::json::object();
    for (;;) {
        // After a delimiter: "--" ends the form, a line break starts a part.
        if (body.substr(at, 2) == "--") return object;
        if (body.substr(at, 2) != "\r\n") return std::nullopt;
        at += 2;
        const std::size_t headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string_view::npos) return std::nullopt;
        std::optional<std::string> name;
        // The bound reaches past the line break that ends the last header, so the search below
        // finds an end for each line. With headersEnd at 100, the last line ends at 100, `line`
        // becomes 102 and the loop stops.
        for (std::size_t line = at; line < headersEnd + 2;) {
            const std::size_t lineEnd = body.find("\r\n", line);
            std::string_view header = body.substr(line, lineEnd - line);
            line = lineEnd + 2;
            if (!startsWithNoCase(header, "content-disposition:")) continue;
            // 20 is the length of `content-disposition:`.
            header = trim(header.substr(20));
            if (!startsWithNoCase(header, "form-data")) return std::nullopt;
            if (parameter(header, "filename")) return std::nullopt;
            name = parameter(header, "name");
        }
        const std::size_t contentStart = headersEnd + 4;
        const std::size_t contentEnd = body.find(between, contentStart);
        // An empty name (`name=` or `name=""`) names no field either.
        if (!name || name->empty() || contentEnd == std::string_view::npos || object.contains(*name))
            return std::nullopt;
        // An empty field is valid: `between` then starts right at contentStart and the stored text
        // is "".
        object[*name] = std::string(body.substr(contentStart, contentEnd - contentStart));
        at = contentEnd + between.size();
    }
}

}  // namespace server
