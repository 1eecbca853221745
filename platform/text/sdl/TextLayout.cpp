/*
 * Breaks styled runs into lines and measures them. Each run is cut into wrap units, and build
 * places the units one by one, starting a new line when the next one would pass the maximum width.
 * Neighbouring units of the same style are joined into one piece, and a last pass trims line ends
 * and totals the size. Widths come from SDL_ttf through FontRegistry, or from a rough estimate
 * when no font opens.
 */
#include "platform/text/TextLayout.hpp"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/text/FontRegistry.hpp"

namespace platform {

namespace {

/// Byte length of the UTF-8 sequence starting with this byte.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    // A stray continuation byte or invalid lead counts as one byte, so loops over the text still
    // move forward.
    return 1;
}

unsigned decodeAt(const std::string& s, size_t i, size_t len) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (len == 1) return c;
    // Keeps the payload bits of the lead byte, then adds six bits per following byte. E3 81 82
    // gives 3, then 0xC1, then 0x3042. The size check in the loop covers a sequence cut off at the
    // end of the string.
    unsigned cp = c & (0xFF >> (len + 1));
    for (size_t k = 1; k < len && i + k < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

bool breaksAnywhere(unsigned cp) {
    // A plain threshold, so emoji and other high code points may break anywhere as well.
    return cp >= 0x2E80;
}

/// Splits a run into wrap units: a word with its trailing spaces, or one East Asian character.
std::vector<std::string> wrapUnits(const std::string& text) {
    // Joined together, the units give back the input. "go to 東京" yields "go ", "to ", "東" and "京";
    // spaces at the very start of a run form a unit of their own.
    std::vector<std::string> units;
    std::string current;
    bool inSpaces = false;
    for (size_t i = 0; i < text.size();) {
        size_t len = utf8Length(static_cast<unsigned char>(text[i]));
        unsigned cp = decodeAt(text, i, len);
        std::string ch = text.substr(i, len);
        if (cp == ' ') {
            current += ch;
            inSpaces = true;
        } else if (breaksAnywhere(cp)) {
            if (!current.empty()) units.push_back(current);
            current = ch;
            inSpaces = true;  // the next character may start a new unit
        } else {
            if (inSpaces && !current.empty()) {
                units.push_back(current);
                current.clear();
            }
            inSpaces = false;
            current += ch;
        }
        i += len;
    }
    if (!current.empty()) units.push_back(current);
    return units;
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

double measureText(const std::string& fontName, int fontSize, bool bold, const std::string& text) {
    if (text.empty()) return 0;
    if (TTF_Font* font = FontRegistry::open(fontName, fontSize, bold)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0) return w;
    }
    size_t characters = 0;
    // Counts characters rather than bytes, at 0.6 of the font size each: four characters at size
    // 10 measure 24.
    for (size_t i = 0; i < text.size(); i += utf8Length(static_cast<unsigned char>(text[i]))) ++characters;
    return 0.6 * fontSize * double(characters);
}

double lineHeightOf(const std::string& fontName, int fontSize) {
    // Measured with the regular face, so bold text does not change the line spacing.
    if (TTF_Font* font = FontRegistry::open(fontName, fontSize, false)) return TTF_FontLineSkip(font);
    return fontSize * 1.2;
}

TextLayout TextLayout::build(const std::vector<TextRun>& runs, const std::string& fontName, int fontSize,
                             double maxWidth) {
    TextLayout layout;
    layout.fontSize = fontSize;
    layout.lineHeight = lineHeightOf(fontName, fontSize);
    // There is a line from the start, so back() is valid below and empty text still has the height
    // of one line.
    layout.lines.emplace_back();
    auto place = [&](const TextRun& style, const std::string& text) {
        Line& line = layout.lines.back();
        double w = measureText(fontName, fontSize, style.bold, text);
        if (!line.pieces.empty() && line.pieces.back().run.color == style.color &&
            line.pieces.back().run.bold == style.bold) {
            Piece& last = line.pieces.back();
            last.run.text += text;
            // The joined text is measured again because kerning can make it differ from the sum of
            // its parts.
            last.width = measureText(fontName, fontSize, style.bold, last.run.text);
        } else {
            TextRun r = style;
            r.text = text;
            line.pieces.push_back({r, line.width, w});
        }
        line.width = line.pieces.back().x + line.pieces.back().width;
    };
    for (const TextRun& run : runs) {
        if (run.isBreak()) {
            // Two breaks in a row leave an empty line, which still counts towards the height.
            layout.lines.emplace_back();
            continue;
        }
        for (const std::string& unit : wrapUnits(run.text)) {
            Line& line = layout.lines.back();
            // Trailing spaces are left out of the fit test: with 70 of 100 used, a word 28 wide
            // stays on the line even if its space would pass the edge.
            double unitWidth = measureText(fontName, fontSize, run.bold, trimRight(unit));
            // A unit too wide for the box goes on an empty line whole, without a blank line before
            // it.
            if (maxWidth > 0 && !line.pieces.empty() && line.width + unitWidth > maxWidth) {
                layout.lines.emplace_back();
            }
            // place looks up the last line again, because adding a line may have moved the
            // vector's storage and left the reference above dangling.
            place(run, unit);
        }
    }
    for (Line& line : layout.lines) {
        // Trailing spaces do not count towards a line's width.
        if (!line.pieces.empty()) {
            Piece& last = line.pieces.back();
            std::string trimmed = trimRight(last.run.text);
            if (trimmed.size() != last.run.text.size()) {
                last.run.text = trimmed;
                last.width = measureText(fontName, fontSize, last.run.bold, trimmed);
                line.width = last.x + last.width;
            }
        }
        layout.width = std::max(layout.width, line.width);
    }
    // Three lines at the estimated spacing for size 12, which is 14.4, give 43.2.
    layout.height = layout.lineHeight * double(layout.lines.size());
    return layout;
}

}  // namespace platform
