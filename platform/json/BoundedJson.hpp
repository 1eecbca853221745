#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

/// The one way JSON from outside is parsed: server replies, settings files, skeleton files,
/// device files and the requests the local server takes. A document nested deeper than the
/// limit is refused before it is built, so nothing that copies, prints, compares or flattens
/// the value recursively can run out of stack. Header-only: the server has no platform library.
namespace platform::boundedjson {

/// Deep enough for every document the game reads (skeleton animations nest about eight).
inline constexpr std::size_t MAX_DEPTH = 32;

/// True when no array or object of the text lies deeper than `maxDepth`. The scan does not
/// parse: on malformed text its answer does not matter, because the parse refuses that text.
inline bool nestedWithin(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return false;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return true;
}

/// Parses text as JSON without throwing; a malformed document, or one nested deeper than
/// `maxDepth`, gives a discarded value (is_discarded()).
template <typename Json = nlohmann::json>
Json parseBounded(std::string_view text, std::size_t maxDepth = MAX_DEPTH) {
    if (!nestedWithin(text, maxDepth)) return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

/// Why a text is no JSON document, for a person to mend it: where the reading stopped and what
/// it met there ("line 3, column 14: syntax error while parsing object - unexpected '}'; ..."),
/// or that it nests too deep; empty when the text parses.
inline std::string problemOf(std::string_view text, std::size_t maxDepth = MAX_DEPTH) {
    if (!nestedWithin(text, maxDepth))
        return "nested deeper than " + std::to_string(maxDepth) + " arrays or objects";
    // The reader's own message names the place; it is read without exceptions.
    struct Reader : nlohmann::json_sax<nlohmann::json> {
        std::string why;
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
            why = ex.what();
            return false;
        }
    } reader;
    nlohmann::json::sax_parse(text, &reader);
    std::string why = reader.why;
    // "[json.exception.parse_error.101] parse error at line 3, column 14: ..." -> "line 3, column 14: ..."
    if (const auto at = why.find(" at line "); at != std::string::npos) why.erase(0, at + 4);
    return why;
}

}  // namespace platform::boundedjson
