// Pictures turned by a quarter keep their turn on the software renderer, which draws exact
// upright one-colour rectangles as plain copies of the picture.
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "platform/display/Image.hpp"
#include "platform/render/Painter.hpp"
#include "support/HeadlessStage.hpp"
#include "support/OrientationTexture.hpp"

using namespace platform;
using testsupport::HeadlessStage;

namespace {

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;

using testsupport::orientationTexture;

// Triangles of a texture as given, the way skeleton regions and meshes draw.
class Triangles : public DisplayObject {
  public:
    Triangles(TexturePtr texture, std::vector<MeshVertex> vertices, std::vector<int> indices)
        : mTexture(std::move(texture)), mVertices(std::move(vertices)), mIndices(std::move(indices)) {}
    void render(Painter& painter, double) override {
        painter.drawMesh(*mTexture, mVertices, mIndices, false);
    }

  private:
    TexturePtr mTexture;
    std::vector<MeshVertex> mVertices;
    std::vector<int> mIndices;
};

}  // namespace

TEST(QuarterTurn, MeshTrianglesTurnedAQuarterShowThePictureTurned) {
    // The 40x40 square at (100,100) shows the picture turned clockwise: its top edge runs down
    // the right-hand side, the green corner top right, the blue half on the left.
    const std::vector<MeshVertex> corners = {
        {100, 100, 0, 1}, {140, 100, 0, 0}, {140, 140, 1, 0}, {100, 140, 1, 1}};
    const std::vector<std::vector<int>> splits = {{0, 1, 2, 2, 3, 0}, {0, 1, 3, 1, 2, 3}};
    for (const auto& indices : splits) {
        SCOPED_TRACE(indices[2]);
        HeadlessStage h;
        h.stage().addChild(std::make_shared<Triangles>(orientationTexture(), corners, indices));
        h.draw();
        EXPECT_EQ(h.pixel(135, 105), kGreen);
        EXPECT_EQ(h.pixel(135, 135), kRed);
        EXPECT_EQ(h.pixel(110, 110), kBlue);
        EXPECT_EQ(h.pixel(110, 130), kBlue);
    }
}

TEST(QuarterTurn, MirroredAndTurnedPicture) {
    // Mirrored, then a quarter turn clockwise about (300,300): the picture's top-left corner
    // stays at (300,300), its top edge runs up from there and its left edge to the left.
    HeadlessStage h;
    auto image = std::make_shared<Image>(orientationTexture());
    image->setSmoothing(false);
    image->setPosition(300, 300);
    image->setScaleX(-2);
    image->setScaleY(2);
    image->setRotation(std::numbers::pi / 2);
    h.stage().addChild(image);
    h.draw();
    EXPECT_EQ(h.pixel(295, 295), kGreen);
    EXPECT_EQ(h.pixel(295, 265), kRed);
    EXPECT_EQ(h.pixel(270, 280), kBlue);
}
