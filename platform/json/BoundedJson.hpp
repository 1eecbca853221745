#pragma once

#include <cstddef>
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

}  // namespace platform::boundedjson
