/*
 * Builds HTML fragments, escaping the text before the colour tag is put around it.
 */
#include "util/Markup.hpp"

#include <cstdio>

namespace markup {

std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the "&" of an entity just written is not escaped again.
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string coloured(std::string_view text, std::uint32_t rgb) {
    char tag[32];
    // The mask keeps six digits: 0xFF00FF00 gives #00FF00.
    std::snprintf(tag, sizeof tag, "<font color='#%06X'>", static_cast<unsigned>(rgb & 0xFFFFFFu));
    return tag + escape(text) + "</font>";
}

}  // namespace markup
