/*
 * These tests read atlas text into a page and named regions, and check the fields of the regions
 * found by name. They cover two layouts of the text, a page size taken from the texture, broken
 * text, and who frees the page's texture. The writer is tested by reading its output back through
 * the same reader. Most of them need only a texture with a size, since no pixels are looked at.
 */
#include <gtest/gtest.h>

#include "SkeletonFixture.hpp"
#include "platform/skeleton/Atlas.hpp"
#include "platform/skeleton/AtlasTextWriter.hpp"

using namespace platform;

namespace {

using skeletontest::MuteLog;

TEST(Atlas, ReadsThePageAndItsRegionsWhateverThePageIsCalled) {
    auto page = Texture::sizeOnly(256, 128);
    Atlas atlas(skeletontest::readFixture("hero.atlas"), page);
    EXPECT_TRUE(atlas.parsedOk());
    EXPECT_EQ(atlas.page(), page);
    EXPECT_EQ(atlas.pageName(), "this-page-name-is-not-used.png");
    EXPECT_EQ(atlas.pageWidth(), 256);
    EXPECT_EQ(atlas.pageHeight(), 128);
    EXPECT_EQ(atlas.regions().size(), 11u);

    struct Case {
        const char* name;
        // The width and height are the packed part, ow and oh the image before trimming, and ox
        // and oy where the part sits in it. The badge keeps 20x16 of a 40x40 image, at offset (10,
        // 6).
        int x, y, w, h, ow, oh, ox, oy;
        bool rotate;
    };
    const Case cases[] = {
        {"body", 0, 0, 60, 100, 60, 100, 0, 0, false},
        {"arm", 184, 24, 20, 40, 20, 40, 0, 0, true},
        {"badge", 0, 104, 20, 16, 40, 40, 10, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AtlasRegion* r = atlas.findRegion(c.name);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->x, c.x);
        EXPECT_EQ(r->y, c.y);
        EXPECT_EQ(r->width, c.w);
        EXPECT_EQ(r->height, c.h);
        EXPECT_EQ(r->originalWidth, c.ow);
        EXPECT_EQ(r->originalHeight, c.oh);
        EXPECT_EQ(r->offsetX, c.ox);
        EXPECT_EQ(r->offsetY, c.oy);
        EXPECT_EQ(r->rotate, c.rotate);
        EXPECT_EQ(r->index, -1);
    }
    // The arm is 20 wide and 40 high but lies rotated in the page, so it takes up 40 across. Its
    // width and height fields keep the unrotated size.
    EXPECT_EQ(atlas.findRegion("arm")->packedWidth(), 40);
    EXPECT_EQ(atlas.findRegion("nope"), nullptr);
}

TEST(Atlas, ReadsTheLaterLayoutWithBoundsAndOffsets) {
    // Here one line holds what the other layout spreads over several: bounds are x, y, width and
    // height, and offsets are the offset followed by the original size.
    const std::string text =
        "page.png\nsize: 64,32\nfilter: Linear,Linear\npma: true\n"
        "gem\n  bounds: 2,4,10,12\n  offsets: 1,2,14,16\n  rotate: 90\n"
        "plain\n  bounds: 20,0,8,8\n";
    Atlas atlas(text, Texture::sizeOnly(64, 32));
    EXPECT_TRUE(atlas.parsedOk());
    const AtlasRegion* gem = atlas.findRegion("gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->x, 2);
    EXPECT_EQ(gem->y, 4);
    EXPECT_EQ(gem->width, 10);
    EXPECT_EQ(gem->originalWidth, 14);
    EXPECT_EQ(gem->offsetY, 2);
    EXPECT_TRUE(gem->rotate);
    const AtlasRegion* plain = atlas.findRegion("plain");
    ASSERT_NE(plain, nullptr);
    // Without an offsets line the original size is that of the bounds.
    EXPECT_EQ(plain->originalWidth, 8);
    EXPECT_FALSE(plain->rotate);
}

TEST(Atlas, TakesThePageSizeFromTheTextureWhenTheTextGivesNone) {
    // The indented size line belongs to the region "foo", so it must not be mistaken for the
    // page's size.
    Atlas atlas("page.png\nfoo\n  xy: 1, 2\n  size: 3, 4\n", Texture::sizeOnly(40, 20));
    EXPECT_EQ(atlas.pageWidth(), 40);
    EXPECT_EQ(atlas.pageHeight(), 20);
    ASSERT_NE(atlas.findRegion("foo"), nullptr);
    EXPECT_EQ(atlas.findRegion("foo")->originalHeight, 4);
}

TEST(Atlas, KeepsWhatItCouldReadFromABrokenText) {
    MuteLog mute;
    Atlas atlas(
        "page.png\nsize: 64,64\ngood\n  xy: 1, 1\n  size: 4, 4\nbad\n  xy: one, 2\n  size: 4\n"
        "\nsecond-page.png\nsize: 8,8\nlost\n  xy: 0, 0\n",
        Texture::sizeOnly(64, 64));
    EXPECT_FALSE(atlas.parsedOk());
    EXPECT_EQ(atlas.errors().size(), 3u);  // bad xy, bad size, a second page
    EXPECT_NE(atlas.findRegion("good"), nullptr);
    // A region with unreadable lines is still listed, while regions of a second page are dropped.
    EXPECT_NE(atlas.findRegion("bad"), nullptr);
    EXPECT_EQ(atlas.findRegion("lost"), nullptr);
    EXPECT_FALSE(mute.lines.empty());
}

TEST(Atlas, DisposingFreesThePageTexture) {
    auto page = Texture::solid(8, 8, 0xFFFFFFFF);
    Atlas atlas("page.png\nsize: 8,8\ndot\n  xy: 0, 0\n  size: 8, 8\n", page);
    EXPECT_FALSE(page->disposed());
    // The atlas owns the page it was given: disposing it frees the texture even though the test
    // still holds a pointer to it.
    atlas.dispose();
    EXPECT_TRUE(atlas.disposed());
    EXPECT_TRUE(page->disposed());
    atlas.dispose();  // twice is harmless
}

TEST(AtlasTextWriter, WritesWhatTheAtlasReadsBack) {
    AtlasTextWriter writer("dino.png", 128, 64);
    // This short form takes no trimming values, so the original size read back below equals the
    // region's own, 32 wide.
    writer.addRegion("head", 0, 0, 32, 16);
    AtlasRegion trimmed;
    // The eight numbers all differ, so two fields swapped in writing or reading could not go
    // unnoticed.
    trimmed.name = "tail";
    trimmed.x = 40;
    trimmed.y = 2;
    trimmed.width = 10;
    trimmed.height = 20;
    trimmed.originalWidth = 16;
    trimmed.originalHeight = 24;
    trimmed.offsetX = 3;
    trimmed.offsetY = 1;
    trimmed.rotate = true;
    writer.addRegion(trimmed);
    Atlas atlas(writer.toString(), Texture::sizeOnly(128, 64));
    ASSERT_TRUE(atlas.parsedOk());
    EXPECT_EQ(atlas.pageName(), "dino.png");
    EXPECT_EQ(atlas.pageWidth(), 128);
    const AtlasRegion* head = atlas.findRegion("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->originalWidth, 32);
    const AtlasRegion* tail = atlas.findRegion("tail");
    ASSERT_NE(tail, nullptr);
    EXPECT_TRUE(tail->rotate);
    EXPECT_EQ(tail->x, 40);
    EXPECT_EQ(tail->offsetX, 3);
    EXPECT_EQ(tail->originalHeight, 24);
}

}  // namespace
