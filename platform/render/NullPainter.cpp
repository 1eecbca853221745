/*
 * Drops draws that would show nothing and raises two tallies for each one left: the base class's
 * draw count, which starts again at beginFrame, and a count by kind that runs on for the painter's
 * life.
 */
#include "platform/render/NullPainter.hpp"

#include "platform/textures/Texture.hpp"
#include "platform/textures/TextureBase.hpp"

namespace platform {

namespace {
// The base is tested for null first, since the other two tests go through it; a disposed base
// counts as no picture.
bool hasPicture(const Texture& texture) {
    return texture.base() && !texture.base()->disposed() && texture.base()->surface();
}
}  // namespace

NullPainter::NullPainter(int width, int height) : mWidth(width), mHeight(height) {}

// A draw counts where the SDL painter would issue one: something visible, inside the clip,
// with a picture to show.
void NullPainter::fillRect(const Rectangle&, std::uint32_t, double alpha) {
    if (alpha <= 0 || clipIsEmpty()) return;
    countDraw();
    ++mCounts.fills;
}

void NullPainter::drawTexture(const Texture& texture, const Rectangle&, std::uint32_t, double alpha, bool) {
    if (alpha <= 0 || clipIsEmpty() || !hasPicture(texture)) return;
    countDraw();
    ++mCounts.textures;
}

void NullPainter::drawMesh(const Texture& texture, const std::vector<MeshVertex>& vertices,
                           const std::vector<int>& indices, bool) {
    if (vertices.empty() || indices.empty() || clipIsEmpty() || !hasPicture(texture)) return;
    countDraw();
    ++mCounts.meshes;
}

void NullPainter::drawPixels(NativeTexture texture, const Rectangle&, const Rectangle&, double alpha) {
    if (!texture || alpha <= 0 || clipIsEmpty()) return;
    countDraw();
    ++mCounts.pixels;
}

}  // namespace platform
