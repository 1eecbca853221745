/*
 * Renders UTF-8 labels through SDL_ttf and fits them into boxes. draw picks a size, renders the
 * label, crops it to its ink and shrinks it until the width fits; render lays the filled text over
 * an outlined copy. Both get their fonts from a cache keyed by path, size and outline width, which
 * the destructor closes before it shuts SDL_ttf down.
 */
#include "assets/generator/TextPainter.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

TextPainter::TextPainter() {
    if (TTF_Init() != 0) {
        mError = TTF_GetError();
        return;
    }
    mOk = true;
}

TextPainter::~TextPainter() {
    for (auto& [key, f] : mFonts) {
        if (f) TTF_CloseFont(f);
    }
    if (mOk) TTF_Quit();
}

TTF_Font* TextPainter::font(const std::string& path, int size, int outline) {
    auto key = std::make_tuple(path, size, outline);
    auto it = mFonts.find(key);
    if (it != mFonts.end()) return it->second;
    TTF_Font* f = mOk ? TTF_OpenFont(path.c_str(), size) : nullptr;
    if (f) {
        // Hinting differs between FreeType builds less than it differs between modes; light keeps shapes
        // round.
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontOutline(f, outline);
    }
    // A failed open is remembered as null too, so a missing file is tried once per size and
    // outline and not again.
    mFonts[key] = f;
    return f;
}

bool TextPainter::canOpen(const std::string& fontPath) {
    return font(fontPath, 16, 0) != nullptr;
}

Canvas TextPainter::renderLayer(TTF_Font* f, const std::string& text, const Color& color) {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!rendered) return {};
    // RGBA32 keeps the bytes in the order R, G, B, A on either endianness, so alpha is the fourth
    // below.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return {};
    Canvas out(surface->w, surface->h);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            std::uint8_t alpha = row[x * 4 + 3];
            if (alpha) out.blend(x, y, color, static_cast<float>(alpha) / 255.0f);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return out;
}

Canvas TextPainter::render(const std::string& text, const TextStyle& style) {
    if (text.empty()) return {};
    TTF_Font* fill = font(style.fontPath, style.size, 0);
    if (!fill) return {};
    Canvas body = renderLayer(fill, text, style.color);
    if (style.outlineWidth <= 0 || style.outline.a <= 0) return body;
    TTF_Font* outlined = font(style.fontPath, style.size, style.outlineWidth);
    if (!outlined) return body;
    Canvas out = renderLayer(outlined, text, style.outline);
    // The outlined glyphs reach outlineWidth further out on each side, so the fill is shifted by
    // that much to sit in the middle.
    out.draw(body, style.outlineWidth, style.outlineWidth);
    return out;
}

bool TextPainter::draw(Canvas& canvas, const std::string& text, const RectF& box, const TextStyle& style) {
    if (text.empty()) return true;
    if (!font(style.fontPath, style.size, 0)) return false;
    TextStyle fitted = style;
    // A box 30 high brings a style size of 40 down to 24; nothing goes below 6.
    fitted.size = std::max(6, std::min(style.size, static_cast<int>(box.h * 0.8f)));
    Canvas label;
    for (;;) {
        label = render(text, fitted);
        // Centre on the ink, not on the font's line box, so digits and capitals sit in the middle.
        label = label.crop(label.opaqueBounds());
        if (label.width() <= static_cast<int>(box.w) || fitted.size <= 6) break;
        // Whole-number division takes off at least one each round, 24 to 21 to 18, so the loop
        // ends; at 6 the label is drawn even if it is wider than the box.
        fitted.size = std::max(6, fitted.size * 9 / 10);
    }
    int x = static_cast<int>(std::lround(box.x + (box.w - static_cast<float>(label.width())) * 0.5f));
    int y = static_cast<int>(std::lround(box.y + (box.h - static_cast<float>(label.height())) * 0.5f));
    canvas.draw(label, x, y);
    return true;
}

}  // namespace assetgen
