#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

/// UTF-8 checks for texts that arrive from the client.
namespace server::utf8 {

/// The number of code points, or none when the bytes are not well-formed UTF-8
/// (overlong forms, surrogates and values past U+10FFFF count as malformed).
std::optional<std::size_t> length(std::string_view text);

/// True when the text holds an ASCII control character (below U+0020, or U+007F).
bool hasControl(std::string_view text);

/// True when well-formed UTF-8 holds a character that changes how the text around it shows
/// rather than showing itself: a C1 control (U+0080 to U+009F) or a bidirectional mark,
/// embedding, override or isolate, which would turn other players' lines round in a list.
bool hasLayoutControl(std::string_view text);

}  // namespace server::utf8
