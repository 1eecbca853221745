/*
 * Checks text at the level of code points: length() validates and counts them, and the other two
 * look for characters that are invisible or change the layout. hasLayoutControl() decodes without
 * validating, so its answer means something only for text that length() has accepted.
 */
#include "server/Utf8.hpp"

namespace server::utf8 {

// Counts code points, not bytes or visible characters; malformed text gives none, and empty text
// gives 0.
std::optional<std::size_t> length(std::string_view text) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra;
        char32_t cp;
        if (lead < 0x80) {
            extra = 0;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // The last byte of the sequence must lie inside the text: a three-byte lead at index 2 of
        // 4 bytes needs index 4 and is refused.
        if (i + extra >= text.size()) return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        static constexpr char32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
        // Indexed by the number of extra bytes, the table refuses overlong forms: C0 80 decodes to
        // 0, below the 0x80 that two bytes must reach. Surrogates and values past 0x10FFFF are
        // refused too.
        if (cp < SMALLEST[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        i += extra + 1;
        ++count;
    }
    return count;
}

bool hasControl(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of multi-byte characters are 0x80 or above, so a bytewise scan cannot mistake them
        // for controls.
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

bool hasLayoutControl(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t size = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
        if (i + size > text.size()) return false;
        char32_t cp = size == 1   ? lead
                      : size == 2 ? (lead & 0x1F)
                      : size == 3 ? (lead & 0x0F)
                                  : (lead & 0x07);
        for (std::size_t k = 1; k < size; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += size;
        // The bytes E2 80 AE, for example, decode to 0x202E, a direction override in the embedding
        // range.
        const bool c1 = cp >= 0x80 && cp <= 0x9F;
        const bool mark = cp == 0x061C || cp == 0x200E || cp == 0x200F;
        const bool embedding = cp >= 0x202A && cp <= 0x202E;
        const bool isolate = cp >= 0x2066 && cp <= 0x2069;
        if (c1 || mark || embedding || isolate) return true;
    }
    return false;
}

}  // namespace server::utf8
