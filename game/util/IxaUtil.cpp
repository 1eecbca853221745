/*
 * Decodes UTF-8 one code point at a time so that h_check can stop at the first character that
 * settles the class; ASCII letters and digits keep the scan going. The distance helper stands on
 * its own, and nothing here keeps state.
 */
#include "game/util/IxaUtil.hpp"

#include <cstdint>

namespace {

constexpr char32_t kBroken = 0xFFFD;

// Reads one code point and advances; malformed or truncated sequences give kBroken and
// move on by one byte, so a bad byte can never hide the characters after it.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return kBroken;
    }
    // pos + extra is the index of the sequence's last byte: three bytes from pos 4 in a text of 6
    // would need index 6, so they are cut off.
    if (pos + extra >= text.size()) {
        ++pos;
        return kBroken;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char c = byte(pos + k);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return kBroken;
        }
        // Each continuation byte adds six bits: EA B0 80 goes 0xA, 0x2B0, 0xAC00, the first Hangul
        // syllable.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses overlong forms (C0 80 would give 0, below 0x80), values past Unicode's end and
    // surrogates.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kBroken;
    }
    pos += extra + 1;
    return cp;
}

bool isHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3131 && c <= 0x318E);
}

bool isAsciiAlnum(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

double IxaUtil::getDistance(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1;
    double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

int IxaUtil::h_check(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = nextCodePoint(text, pos);
        if (isHangul(c)) return 0;
        if (!isAsciiAlnum(c)) return 2;
    }
    return 1;
}
