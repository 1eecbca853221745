/*
 * Carries the transform, blend mode and clip down the display tree and puts them back on the way
 * up. Clips are a stack in the current target's pixels, each entry already cut to the one below,
 * so the top alone is handed to applyClip. beginFrame must come first, as it sets the state that
 * drawObject changes and restores around each child. An offscreen pass swaps in a fresh stack
 * until endOffscreen.
 */
#include "platform/render/Painter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.hpp"
#include "platform/filters/FragmentFilter.hpp"
#include "platform/runtime/NativeCanvas.hpp"

namespace platform {

void Painter::beginFrame(int stageWidth, int stageHeight, std::uint32_t stageColor) {
    int outW = outputWidth(), outH = outputHeight();
    // The smaller ratio lets the whole stage fit: 800 x 600 on 1920 x 1080 gives min(2.4, 1.8) =
    // 1.8, so offX is (1920 - 1440) / 2 = 240 and offY is 0.
    double scale = std::min(double(outW) / stageWidth, double(outH) / stageHeight);
    double offX = std::floor((outW - stageWidth * scale) / 2);
    double offY = std::floor((outH - stageHeight * scale) / 2);
    mStageToPixels = {scale, 0, 0, scale, offX, offY};
    mViewport = {offX, offY, stageWidth * scale, stageHeight * scale};
    mMatrix = mStageToPixels;
    mBlendMode = BlendMode::NORMAL;
    mClips.clear();
    mDrawCount = 0;
    applyClip(nullptr);
    clearFrame(mViewport, stageColor);
    // Nothing is drawn into the letterbox bars.
    mClips.push_back(mViewport);
    applyCurrentClip();
}

void Painter::drawObject(DisplayObject& object, double parentAlpha) {
    if (clipIsEmpty()) return;
    Matrix savedMatrix = mMatrix;
    BlendMode savedBlend = mBlendMode;
    mMatrix = mMatrix * object.transformationMatrix();
    if (object.blendMode() != BlendMode::AUTO) mBlendMode = object.blendMode();
    if (object.filter())
        object.filter()->renderFiltered(object, *this, parentAlpha);
    else
        object.render(*this, parentAlpha);
    mMatrix = savedMatrix;
    mBlendMode = savedBlend;
}

void Painter::beginOffscreen(NativeTexture target, int width, int height, const Matrix& matrix) {
    mOffscreen.push_back({mMatrix, mBlendMode, mClips});
    enterTarget(target);
    mMatrix = matrix;
    mBlendMode = BlendMode::NORMAL;
    mClips.assign(1, Rectangle{0, 0, double(width), double(height)});
    applyCurrentClip();
}

void Painter::endOffscreen() {
    if (mOffscreen.empty()) return;
    Offscreen saved = std::move(mOffscreen.back());
    mOffscreen.pop_back();
    // The target goes back first because the clip applied below is in that target's pixels.
    restoreTarget();
    mMatrix = saved.matrix;
    mBlendMode = saved.blendMode;
    mClips = std::move(saved.clips);
    applyCurrentClip();
}

Rectangle Painter::clipBounds() const {
    if (!mClips.empty()) return mClips.back();
    return {0, 0, double(outputWidth()), double(outputHeight())};
}

bool Painter::pushClip(const Rectangle& local) {
    Rectangle pixels = mMatrix.transformRect(local);
    Rectangle current = mClips.empty() ? pixels : mClips.back().intersection(pixels);
    // Pushed even when empty, so that the caller's popClip still has its match.
    mClips.push_back(current);
    applyCurrentClip();
    return !clipIsEmpty();
}

void Painter::popClip() {
    // The bottom entry, the viewport or the offscreen target's bounds, survives a surplus pop.
    if (mClips.size() > 1) mClips.pop_back();
    applyCurrentClip();
}

bool Painter::clipIsEmpty() const {
    return !mClips.empty() && mClips.back().isEmpty();
}

std::unique_ptr<NativeCanvas> Painter::nativeCanvas() {
    return nullptr;
}

void Painter::applyCurrentClip() {
    applyClip(mClips.empty() ? nullptr : &mClips.back());
}

}  // namespace platform
