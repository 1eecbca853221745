/*
 * Turns a string and its style settings into a texture and draws that texture as a display object.
 * Setters only mark two caches as stale: update rebuilds the layout and the text position, and
 * renderTexture paints the laid-out pieces onto a surface. Both run on demand, and update has to
 * come first because painting reads the layout, the box size and the vertical offset it leaves
 * behind. Measuring calls stop after update, so asking for a size does not paint anything.
 */
#include "platform/text/TextField.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/render/Painter.hpp"
#include "platform/render/sdl/SdlHandles.hpp"
#include "platform/text/FontRegistry.hpp"
#include "platform/textures/TextureBase.hpp"

namespace platform {

TextField::TextField(double width, double height, std::string text, std::string fontName, int fontSize,
                     std::uint32_t color, bool bold)
    : mText(std::move(text)),
      mFontName(std::move(fontName)),
      mFontSize(fontSize),
      mColor(color),
      mBold(bold),
      mBoxWidth(width),
      mBoxHeight(height) {}

TextField::~TextField() = default;

void TextField::invalidate() {
    // The flags are separate because measuring clears only the layout flag; the texture flag stays
    // set until the next draw or texture call.
    mLayoutDirty = mTextureDirty = true;
}

void TextField::setText(std::string text) {
    // Setting the same text again keeps both caches.
    if (text == mText) return;
    mText = std::move(text);
    invalidate();
}
void TextField::setFontName(std::string name) {
    mFontName = std::move(name);
    invalidate();
}
void TextField::setFontSize(int size) {
    mFontSize = size;
    invalidate();
}
void TextField::setColor(std::uint32_t color) {
    // The base colour is written into the runs by parseText and into the painted pixels, so a new
    // colour needs both caches rebuilt.
    if (color != mColor) {
        mColor = color;
        invalidate();
    }
}
void TextField::setBold(bool bold) {
    mBold = bold;
    invalidate();
}
void TextField::setHAlign(std::string align) {
    mHAlign = std::move(align);
    invalidate();
}
void TextField::setVAlign(std::string align) {
    mVAlign = std::move(align);
    invalidate();
}
void TextField::setAutoScale(bool on) {
    mAutoScale = on;
    invalidate();
}
void TextField::setAutoSize(std::string mode) {
    mAutoSize = std::move(mode);
    invalidate();
}
void TextField::setIsHtml(bool on) {
    mIsHtml = on;
    invalidate();
}

void TextField::setWidth(double value) {
    mBoxWidth = value;
    invalidate();
}
void TextField::setHeight(double value) {
    mBoxHeight = value;
    invalidate();
}

double TextField::width() const {
    return boundsInParent().width;
}
double TextField::height() const {
    return boundsInParent().height;
}

void TextField::update() {
    if (!mLayoutDirty) return;
    // Cleared before the work, so later calls reuse the result until a setter calls invalidate.
    mLayoutDirty = false;
    auto runs = parseText(mText, mIsHtml, mColor, mBold);
    bool growsWide =
        mAutoSize == TextFieldAutoSize::HORIZONTAL || mAutoSize == TextFieldAutoSize::BOTH_DIRECTIONS;
    bool growsTall =
        mAutoSize == TextFieldAutoSize::VERTICAL || mAutoSize == TextFieldAutoSize::BOTH_DIRECTIONS;
    // Zero tells build not to wrap; a box that grows sideways takes its width from the text
    // instead.
    double wrapWidth = growsWide ? 0 : mBoxWidth;
    // Guards against a zero or negative font size.
    int size = std::max(1, mFontSize);
    mLayout = TextLayout::build(runs, mFontName, size, wrapWidth);
    if (mAutoScale && !growsWide && !growsTall) {
        // Each step lays the text out again, since a smaller font can also change where lines
        // wrap. It stops at size 4 even if the text is still too large, so size 12 means at most
        // eight rebuilds. The loop is skipped when either side grows, as the box then follows the
        // text.
        while (size > 4 && (mLayout.width > mBoxWidth || mLayout.height > mBoxHeight)) {
            --size;
            mLayout = TextLayout::build(runs, mFontName, size, wrapWidth);
        }
    }
    // The measured size replaces the box size, with 4 pixels to spare: a text 50.3 wide gives a
    // box of 55. This must precede the vertical placement below, which uses the new height.
    if (growsWide) mBoxWidth = std::ceil(mLayout.width) + 4;
    if (growsTall) mBoxHeight = std::ceil(mLayout.height) + 4;
    // Placement of the text block inside the box.
    if (mVAlign == VAlign::TOP)
        mTextY = 0;
    else if (mVAlign == VAlign::BOTTOM)
        mTextY = mBoxHeight - mLayout.height;
    else
        mTextY = (mBoxHeight - mLayout.height) / 2;
    mTextX = 0;
}

int TextField::effectiveFontSize() {
    update();
    return mLayout.fontSize;
}

const TextLayout& TextField::layout() {
    update();
    return mLayout;
}

Rectangle TextField::textBounds() {
    update();
    // Starts at the right edge and moves to the leftmost line start. In a box 100 wide, centred
    // lines of 60 and 80 start at 20 and 10, so the block starts at 10 and is 80 wide.
    double left = mBoxWidth;
    for (const auto& line : mLayout.lines) {
        double x = mHAlign == HAlign::LEFT    ? 0
                   : mHAlign == HAlign::RIGHT ? mBoxWidth - line.width
                                              : (mBoxWidth - line.width) / 2;
        left = std::min(left, x);
    }
    if (mLayout.lines.empty()) left = 0;
    return {left, mTextY, mLayout.width, mLayout.height};
}

Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    // Auto-size may grow the box: measure first (layout is a cache, not visible state).
    const_cast<TextField*>(this)->update();
    // The bounds are those of the whole box, not of the text inside it, carried into the target
    // space.
    return getTransformationMatrix(targetSpace).transformRect({0, 0, mBoxWidth, mBoxHeight});
}

void TextField::renderTexture() {
    // Cleared up front, so an early return leaves no texture and is not repeated until something
    // changes.
    mTextureDirty = false;
    // Only this field's reference is dropped; a caller that copied the pointer from texture keeps
    // the old picture.
    mTexture.reset();
    int w = static_cast<int>(std::ceil(mBoxWidth));
    int h = static_cast<int>(std::ceil(mBoxHeight));
    if (w <= 0 || h <= 0 || mText.empty()) return;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) return;
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
    for (size_t i = 0; i < mLayout.lines.size(); ++i) {
        const auto& line = mLayout.lines[i];
        // The same alignment rule as in textBounds, applied to each line by itself; the two must
        // stay in step.
        double lineX = mHAlign == HAlign::LEFT    ? 0
                       : mHAlign == HAlign::RIGHT ? mBoxWidth - line.width
                                                  : (mBoxWidth - line.width) / 2;
        double lineY = mTextY + double(i) * mLayout.lineHeight;
        for (const auto& piece : line.pieces) {
            // Trimming trailing spaces in the layout can leave a piece with no text.
            if (piece.run.text.empty()) continue;
            // Uses the size the layout settled on, not mFontSize, so the glyphs match the measured
            // widths after auto-scaling.
            TTF_Font* font = FontRegistry::open(mFontName, mLayout.fontSize, piece.run.bold);
            if (!font) continue;
            // Splits 0xRRGGBB into bytes: 0xFF8000 becomes 255, 128, 0.
            SDL_Color c{Uint8((piece.run.color >> 16) & 0xFF), Uint8((piece.run.color >> 8) & 0xFF),
                        Uint8(piece.run.color & 0xFF), 255};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, piece.run.text.c_str(), c);
            if (!glyphs) continue;
            // Positions stay fractional until here, so rounding does not add up along a line.
            // Whatever falls outside the canvas is clipped by the blit.
            SDL_Rect dst{int(std::lround(lineX + piece.x)), int(std::lround(lineY)), glyphs->w, glyphs->h};
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(glyphs, nullptr, canvas, &dst);
            SDL_FreeSurface(glyphs);
        }
    }
    // The canvas passes to the TextureBase, which frees it, so it must not be freed here.
    auto base = std::make_shared<TextureBase>(native(canvas), w, h);
    mTexture = std::make_shared<Texture>(base, Rectangle{0, 0, double(w), double(h)}, std::nullopt);
}

void TextField::render(Painter& painter, double parentAlpha) {
    update();
    // Has to follow update, which may change the box size and the line positions.
    if (mTextureDirty) renderTexture();
    if (!mTexture) return;
    painter.drawTexture(*mTexture, {0, 0, mTexture->width(), mTexture->height()}, 0xFFFFFF,
                        parentAlpha * std::clamp(alpha(), 0.0, 1.0), true);
}

// Returns a reference to the member, so what it refers to changes with the next repaint or
// dispose.
const TexturePtr& TextField::texture() {
    update();
    if (mTextureDirty) renderTexture();
    return mTexture;
}

void TextField::dispose() {
    // Frees the bitmap even if someone else still holds the pointer; reset alone would only drop
    // this reference.
    if (mTexture) mTexture->dispose();
    mTexture.reset();
    DisplayObject::dispose();
}

}  // namespace platform
