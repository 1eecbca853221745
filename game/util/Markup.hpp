#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Writing the small HTML fragments the text fields read. Whatever did not come from our own
/// tables (another player's nickname, a text in a server reply) goes through `escape` before it
/// is put into a fragment, so a "<" in it shows as a "<" and never opens a tag.
namespace markup {

/// The text with "&", "<" and ">" written as entities; everything else as it is.
std::string escape(std::string_view text);
/// The escaped text wrapped in a font colour tag of that colour (0xRRGGBB).
std::string coloured(std::string_view text, std::uint32_t rgb);

}  // namespace markup
