/*
 * Covers creating textures from bytes, files, solid colours and other textures, and how an Image
 * draws and measures them. Several textures can share one TextureBase, which ties their disposal
 * together and is counted by liveCount(). Pixel checks follow one path: build a texture, add an
 * Image to the stage, draw, then read the result as ARGB.
 */
#include <gtest/gtest.h>

#include "platform/display/Image.hpp"
#include "platform/textures/Texture.hpp"
#include "platform/textures/TextureBase.hpp"
#include "support/HeadlessStage.hpp"

using namespace platform;
using testsupport::HeadlessStage;

TEST(Texture, FromPixelsKeepsTheBytesInOrder) {
    // 2x1: a red pixel then a half-transparent blue one.
    TexturePtr t = Texture::fromPixels(2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
    ASSERT_NE(t, nullptr);
    HeadlessStage h;
    auto image = std::make_shared<Image>(t);
    image->setScale(10);
    image->setSmoothing(false);
    h.stage().addChild(image);
    h.draw();
    // At scale 10 the first source pixel covers columns 0..9 and the second 10..19, so x = 5 and x
    // = 15 probe well inside each.
    EXPECT_EQ(h.pixel(5, 5), 0xFFFF0000u);
    unsigned blue = h.pixel(15, 5);
    // Blue at alpha 128 over black gives 255 * 128 / 255 = 128; the tolerance of 2 allows for
    // rounding in the blend.
    EXPECT_NEAR(int(blue & 0xFF), 128, 2);
    EXPECT_EQ((blue >> 8) & 0xFFFF, 0u);
}

TEST(Texture, RefusesBadSizes) {
    EXPECT_EQ(Texture::fromPixels(0, 4, {}), nullptr);
    // A 2x2 texture needs 2 * 2 * 4 = 16 bytes, so three are refused.
    EXPECT_EQ(Texture::fromPixels(2, 2, {1, 2, 3}), nullptr);
    EXPECT_EQ(Texture::fromFile("/no/such/file.png"), nullptr);
}

TEST(Texture, SubTexturesShareTheBaseAndAddUpRegions) {
    TexturePtr whole = Texture::solid(64, 64, 0xFFFFFFFF);
    TexturePtr quarter = Texture::fromTexture(whole, {32, 32, 32, 32});
    TexturePtr inner = Texture::fromTexture(quarter, {8, 4, 10, 10});
    EXPECT_EQ(inner->base(), whole->base());
    // Offsets add up through the nesting, 32 + 8 = 40 and 32 + 4 = 36, while the size is the inner
    // one's own.
    EXPECT_EQ(inner->region(), (Rectangle{40, 36, 10, 10}));
    whole->dispose();
    EXPECT_TRUE(inner->disposed());
}

TEST(Texture, SizeOnlyMeasuresButDrawsNothing) {
    TexturePtr t = Texture::sizeOnly(30, 20);
    EXPECT_DOUBLE_EQ(t->width(), 30);
    HeadlessStage h;
    auto image = std::make_shared<Image>(t);
    h.stage().addChild(image);
    EXPECT_DOUBLE_EQ(image->width(), 30);
    h.draw();
    EXPECT_EQ(h.pixel(5, 5), 0xFF000000u);
}

TEST(Texture, BasesAreFreedWithTheirLastTexture) {
    // The count spans the whole process, so the test compares against a starting value instead of
    // zero.
    long before = TextureBase::liveCount();
    {
        TexturePtr t = Texture::solid(4, 4, 0xFF123456);
        HeadlessStage h;
        auto image = std::make_shared<Image>(t);
        h.stage().addChild(image);
        h.draw();  // uploads a renderer copy
        EXPECT_EQ(TextureBase::liveCount(), before + 1);
    }
    // The block has ended, so the texture, the image and the stage have all let go of the base.
    EXPECT_EQ(TextureBase::liveCount(), before);
}

TEST(Texture, ImageTintMultipliesThePixels) {
    HeadlessStage h;
    auto image = std::make_shared<Image>(Texture::solid(10, 10, 0xFFFFFFFF));
    image->setColor(0xFF8000);
    h.stage().addChild(image);
    h.draw();
    unsigned p = h.pixel(5, 5);
    EXPECT_EQ((p >> 16) & 0xFF, 0xFFu);
    // White times the tint leaves the tint itself: 255 * 0x80 / 255 = 0x80 for green.
    EXPECT_NEAR(int((p >> 8) & 0xFF), 0x80, 1);
    EXPECT_EQ(p & 0xFF, 0u);
}

TEST(Texture, ImageKeepsItsSizeWhenTheTextureChanges) {
    Image image(Texture::sizeOnly(10, 10));
    image.setTexture(Texture::sizeOnly(40, 20));
    // The size was taken from the first texture; setTexture() swaps the picture and leaves it
    // until readjustSize() is called.
    EXPECT_DOUBLE_EQ(image.width(), 10);
    image.readjustSize();
    EXPECT_DOUBLE_EQ(image.width(), 40);
    EXPECT_DOUBLE_EQ(image.height(), 20);
}
