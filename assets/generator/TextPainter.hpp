#pragma once

#include <map>
#include <string>
#include <tuple>

#include "assets/generator/Canvas.hpp"

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

/// How a label is laid into a box: the largest size up to `size` that fits the box's width,
/// centred, with an optional outline drawn around the glyphs.
struct TextStyle {
    std::string fontPath;
    int size = 20;
    Color color{1, 1, 1, 1};
    Color outline{0, 0, 0, 0};
    int outlineWidth = 0;
};

/// Draws UTF-8 labels into canvases with TrueType fonts. Owns SDL_ttf for its lifetime.
class TextPainter {
  public:
    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    /// False when SDL_ttf could not start; error() says why.
    bool ok() const { return mOk; }
    const std::string& error() const { return mError; }
    /// True when the font file opens.
    bool canOpen(const std::string& fontPath);

    /// Draws the text centred in the box, shrinking it to fit. Returns false when the font is missing.
    bool draw(Canvas& canvas, const std::string& text, const RectF& box, const TextStyle& style);
    /// Renders the text alone onto a canvas just large enough for it.
    Canvas render(const std::string& text, const TextStyle& style);

  private:
    TTF_Font* font(const std::string& path, int size, int outline);
    Canvas renderLayer(TTF_Font* f, const std::string& text, const Color& color);

    bool mOk = false;
    std::string mError;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> mFonts;
};

}  // namespace assetgen
