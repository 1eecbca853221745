/*
 * Runs the common filter pass: draw the object offscreen, read the pixels back, let the subclass
 * rework them, then upload and draw the result. The subclass supplies padding(), which sizes the
 * pass, and process(), which changes the pixels. Textures and pixel buffer are members reused
 * between draws until dispose() gives them up.
 */
#include "platform/filters/PixelFilter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.hpp"
#include "platform/render/Painter.hpp"

namespace platform {

namespace {
// Limits each side of a pass in pixels; a larger area is cut at the right and bottom.
constexpr int MAX_PASS_SIZE = 4096;
}

int blurRadius(double blur, double pixelsPerUnit) {
    // A box spreads its radius to both sides, hence the half: a blur of 4 at 1.5 pixels per unit
    // gives 3. Below half a pixel the radius is 0.
    return std::max(0, int(std::lround(blur * pixelsPerUnit / 2)));
}

void PixelFilter::renderFiltered(DisplayObject& object, Painter& painter, double parentAlpha) {
    const Matrix m = painter.matrix();
    Rectangle local = object.getBounds(&object);
    if (local.isEmpty()) return;
    double pixelsPerUnit = std::abs(painter.stageToPixels().a) > 0 ? std::abs(painter.stageToPixels().a) : 1;
    int pad = padding(pixelsPerUnit);

    // The pass covers the object's pixels and the reach of the effect, within the clip and
    // the effect's reach beyond it.
    Rectangle bounds = m.transformRect(local);
    bounds = {bounds.x - pad, bounds.y - pad, bounds.width + 2 * pad, bounds.height + 2 * pad};
    Rectangle clip = painter.clipBounds();
    // Pixels just outside the clip can still spread into it, so the clip grows by the same margin.
    clip = {clip.x - pad, clip.y - pad, clip.width + 2 * pad, clip.height + 2 * pad};
    bounds = bounds.intersection(clip);
    // Rounding outward keeps partly covered pixels: an extent from 10.3 to 20.2 starts at 10 and
    // is 11 wide.
    int x0 = int(std::floor(bounds.left())), y0 = int(std::floor(bounds.top()));
    int w = std::min(MAX_PASS_SIZE, int(std::ceil(bounds.right())) - x0);
    int h = std::min(MAX_PASS_SIZE, int(std::ceil(bounds.bottom())) - y0);
    if (w <= 0 || h <= 0) return;

    NativeRenderer renderer = painter.renderer();
    NativeTexture target = mTarget.ensure(renderer, w, h);
    if (!target) {
        object.render(painter, parentAlpha);  // no offscreen drawing here: show it plain
        return;
    }
    // Moves pixel (x0, y0) to the corner of the texture; the final draw puts it back.
    painter.beginOffscreen(target, w, h, Matrix::translation(-x0, -y0) * m);
    // Drawn at full alpha because parentAlpha is applied when the result is drawn; using it here
    // too would count it twice.
    object.render(painter, 1.0);
    bool read = OffscreenTexture::read(renderer, w, h, mImage.rgba);
    painter.endOffscreen();
    if (!read) return;
    mImage.width = w;
    mImage.height = h;
    // The previous draw left this flag false, and the fresh pixels are premultiplied again.
    mImage.premultiplied = true;
    process(mImage, pixelsPerUnit);
    // process() may leave either form, while the upload gets straight alpha; if already converted,
    // this does nothing.
    mImage.unpremultiply();
    NativeTexture result = mOutput.upload(renderer, w, h, mImage.rgba);
    painter.drawPixels(result, {0, 0, double(w), double(h)}, {double(x0), double(y0), double(w), double(h)},
                       parentAlpha);
}

void PixelFilter::dispose() {
    mTarget.release();
    mOutput.release();
    mImage.rgba.clear();
    // clear() alone would keep the memory reserved.
    mImage.rgba.shrink_to_fit();
}

}  // namespace platform
