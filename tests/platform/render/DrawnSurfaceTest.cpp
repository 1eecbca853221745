// Straight onto the headless surface the painter fills triangles and copies pictures itself;
// into an offscreen pass SDL draws them. Both must show the same picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/render/Painter.hpp"
#include "platform/textures/RenderTexture.hpp"
#include "support/HeadlessStage.hpp"
#include "support/OrientationTexture.hpp"
#include "support/PixelBuffer.hpp"

using namespace platform;
using testsupport::HeadlessStage;

namespace {

// TintedTriangles of a texture, coloured, the way skeletons draw.
class TintedTriangles : public DisplayObject {
  public:
    TintedTriangles(TexturePtr texture, std::vector<MeshVertex> vertices, std::vector<int> indices)
        : mTexture(std::move(texture)), mVertices(std::move(vertices)), mIndices(std::move(indices)) {}
    // The mesh carries its own colours, so the alpha handed down by the parent is not used here.
    void render(Painter& painter, double) override { painter.drawMesh(*mTexture, mVertices, mIndices); }

  private:
    TexturePtr mTexture;
    std::vector<MeshVertex> mVertices;
    std::vector<int> mIndices;
};

// 20x20 of one mid colour, so that brightening shows in every channel.
TexturePtr midColourTexture() {
    std::vector<std::uint8_t> px(20 * 20 * 4);
    // Every pixel is the same, so the expected colour does not depend on how the texture is
    // sampled.
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 100;
        px[i + 1] = 50;
        px[i + 2] = 40;
        px[i + 3] = 255;
    }
    return Texture::fromPixels(20, 20, px);
}

// Factors above 1 brighten, and each channel stops at 255. With 10, 10, 10 the texture's 100, 50,
// 40 become white; with 1, 20, 50 red stays at 100 while green and blue are full.
std::shared_ptr<DisplayObject> tintedSquare(float r, float g, float b) {
    // A vertex holds its place, its texture coordinates from 0 to 1, and its colour factors with
    // alpha last. The square covers 60 to 140 both ways.
    std::vector<MeshVertex> v = {{60, 60, 0, 0, r, g, b, 1},
                                 {140, 60, 1, 0, r, g, b, 1},
                                 {140, 140, 1, 1, r, g, b, 1},
                                 {60, 140, 0, 1, r, g, b, 1}};
    // The two triangles share the diagonal from corner 0 to corner 2. The mesh cases probe points
    // on that diagonal, where a gap between the triangles would show.
    return std::make_shared<TintedTriangles>(midColourTexture(), v, std::vector<int>{0, 1, 2, 0, 2, 3});
}

// A negative scaleX mirrors the picture about x = 100, so it extends to the left and its cases
// probe there. The Sprite around it stays at the origin, which makes position, scale and rotation
// those of a child in both ways of drawing.
std::shared_ptr<DisplayObject> orientedImage(double scaleX, double rotation, double scale = 4) {
    auto picture = std::make_shared<Image>(testsupport::orientationTexture());
    picture->setX(100);
    picture->setY(100);
    picture->setScaleX(scaleX * scale);
    picture->setScaleY(scale);
    picture->setRotation(rotation);
    auto holder = std::make_shared<Sprite>();
    holder->addChild(picture);
    return holder;
}

struct SurfaceCase {
    std::string name;
    // A factory and not an object, because the test builds the picture twice and gives each way of
    // drawing its own.
    std::function<std::shared_ptr<DisplayObject>()> make;
    std::vector<std::pair<int, int>> points;
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const SurfaceCase& c, std::ostream* os) {
    *os << c.name;
}

// Used for the failure message only, to leave out alpha, which the test does not compare.
unsigned rgbPart(std::uint32_t argb) {
    return argb & 0xFFFFFF;
}

}  // namespace

class DrawnSurface : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(DrawnSurface, ShowsWhatAnOffscreenPassShows) {
    const SurfaceCase& c = GetParam();
    // Stage and output are both 200 by 200, so one pair of coordinates names the same point on the
    // screen and in the pass.
    HeadlessStage h(200, 200, 200, 200);
    auto onScreen = c.make();
    h.stage().addChild(onScreen);
    h.draw();

    auto offscreen = c.make();
    auto pass = RenderTexture::create(200, 200);
    // The pass draws with the stage's own painter, so the target differs and the painter does not.
    ASSERT_TRUE(pass->draw(*offscreen, 1.0, &h.framework().painter()));
    for (const auto& [x, y] : c.points) {
        const std::uint32_t direct = h.pixel(x, y), passed = pass->pixelAt(x, y);
        // Takes blue, green and red in turn. A difference of 2 is allowed, as two rasterisers may
        // round differently.
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int((direct >> shift) & 255), int((passed >> shift) & 255), 2)
                << c.name << " at " << x << "," << y << std::hex << ": " << rgbPart(direct) << " against "
                << rgbPart(passed);
    }
}

// GoogleTest allows only letters, digits and underscores in a parameter's name, so the case names,
// which have spaces, go through testName at the end.
INSTANTIATE_TEST_SUITE_P(
    Pictures, DrawnSurface,
    ::testing::Values(
        SurfaceCase{"plain mesh", [] { return tintedSquare(1, 1, 1); }, {{70, 70}, {100, 100}, {130, 130}}},
        SurfaceCase{"flash burns to white",
                    [] { return tintedSquare(10, 10, 10); },
                    {{70, 70}, {100, 100}, {130, 130}}},
        SurfaceCase{"ice", [] { return tintedSquare(1, 20, 50); }, {{70, 70}, {100, 100}, {130, 130}}},
        SurfaceCase{"mirrored picture",
                    [] { return orientedImage(-1, 0); },
                    {{30, 110}, {50, 130}, {70, 150}, {90, 170}}},
        SurfaceCase{"enlarged picture",
                    [] { return orientedImage(1, 0); },
                    {{110, 110}, {150, 130}, {130, 150}, {170, 170}}},
        SurfaceCase{"picture at its size",
                    [] { return orientedImage(1, 0, 1); },
                    {{105, 105}, {115, 105}, {110, 115}}},
        SurfaceCase{"mirrored at its size",
                    [] { return orientedImage(-1, 0, 1); },
                    {{85, 105}, {95, 105}, {90, 115}}},
        SurfaceCase{"turned picture",
                    [] { return orientedImage(1, 0.5); },
                    {{100, 130}, {90, 150}, {80, 150}, {110, 170}}}),
    [](const auto& named) { return testsupport::testName(named.param.name); });
