#pragma once

#include <string>
#include <vector>

#include "assets/generator/Canvas.hpp"
#include "assets/generator/Manifest.hpp"
#include "assets/generator/TextPainter.hpp"

namespace assetgen {

/// Fonts by language: Korean and English labels use the "godo" family, Japanese "Verdana".
struct LabelFonts {
    std::string godo;
    std::string verdana;
    const std::string& forLang(const std::string& lang) const { return lang == "ja" ? verdana : godo; }
};

/// Draws one frame of an atlas line in its style; the styles are one table in FrameArt.cpp, a
/// row each with its painter. Unknown styles are errors.
class FrameArt {
  public:
    FrameArt(TextPainter& text, LabelFonts fonts) : mText(text), mFonts(std::move(fonts)) {}

    static bool knownStyle(const std::string& style);
    /// Styles whose pictures are cut to their ink by default (write "notrim" to keep the box).
    static bool trimsByDefault(const std::string& style);

    Canvas paint(const FrameSpec& spec, const FrameInstance& frame, std::vector<std::string>& errors);

    /// One frame's canvas and colours, with a painter for each style.
    struct Brush;

  private:
    void label(Canvas& c, const std::string& text, const RectF& box, int size, const Color& color,
               const Color& outline, const std::string& lang, const FrameSpec& spec,
               std::vector<std::string>& errors);

    TextPainter& mText;
    LabelFonts mFonts;
};

/// FNV-1a of a text: the seed of every picture's small variations.
std::uint32_t nameHash(const std::string& text);

}  // namespace assetgen
