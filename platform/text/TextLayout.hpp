#pragma once

#include <string>
#include <vector>

#include "platform/text/HtmlText.hpp"

namespace platform {

/// Text broken into lines that fit a width, measured with a font of one size.
struct TextLayout {
    struct Piece {
        TextRun run;
        double x = 0;
        double width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        double width = 0;
    };
    std::vector<Line> lines;
    double width = 0;   // the widest line
    double height = 0;  // all lines
    double lineHeight = 0;
    int fontSize = 0;

    /// Lays runs out; `maxWidth` <= 0 means no wrapping. Words wrap at spaces, and East Asian
    /// text may break between any two characters.
    static TextLayout build(const std::vector<TextRun>& runs, const std::string& fontName, int fontSize,
                            double maxWidth);
};

/// Width of a string in a font; an approximation when no font file is available.
double measureText(const std::string& fontName, int fontSize, bool bold, const std::string& text);
double lineHeightOf(const std::string& fontName, int fontSize);

}  // namespace platform
