#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// One piece of text in one style. A run holding "\n" alone is a line break.
struct TextRun {
    std::string text;
    std::uint32_t color = 0;
    bool bold = false;
    bool hasColor = false;
    bool isBreak() const { return text == "\n"; }
};

/// Splits text into styled runs. With `html`, the small subset the game writes is read:
/// <font color='#RRGGBB'>, <b>, <br>, line feeds and the common entities; other tags are
/// dropped and their text kept. Without it the text is taken literally (line feeds still break).
std::vector<TextRun> parseText(const std::string& text, bool html, std::uint32_t baseColor, bool baseBold);

}  // namespace platform
