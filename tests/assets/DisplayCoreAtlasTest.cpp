// The generated atlases as the display framework reads them.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "assets/AssetTestSupport.hpp"
#include "platform/textures/TextureAtlas.hpp"
#include "platform/textures/TextureBase.hpp"

namespace {

using namespace assettest;

TEST(DisplayCoreAtlas, ReadsEveryGeneratedAtlasWithAllItsFramesInsideThePage) {
    int atlases = 0;
    for (const auto& [key, value] : index().items()) {
        // The prefix test keeps page and XML keys that start with AtlasTexture, and the Xml test
        // then drops the pages. Skeleton pages such as D0001AtlasTexture fail the first test
        // because the word is not at position 0.
        if (key.rfind("AtlasTexture", 0) != 0 || key.find("Xml") == std::string::npos) continue;
        SCOPED_TRACE(key);
        ++atlases;
        std::string pageKey = key;
        // A page key is its XML key without the three letters, so AtlasTexturePopupGameXml1 leads
        // to AtlasTexturePopupGame1.
        pageKey.erase(pageKey.find("Xml"), 3);
        std::string xml = readFile(generatedDir() / value.get<std::string>());
        platform::TexturePtr page =
            platform::Texture::fromFile(generatedDir() / index()[pageKey].get<std::string>());
        ASSERT_TRUE(page);
        platform::TextureAtlas atlas(page, xml);
        ASSERT_TRUE(atlas.parsedOk());

        // The same text is parsed a second time with pugixml alone, which gives a plain list to
        // hold the atlas reader's frames against.
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml.c_str()));
        size_t listed = 0;
        for (pugi::xml_node sub : doc.child("TextureAtlas").children("SubTexture")) {
            ++listed;
            std::string name = sub.attribute("name").as_string();
            platform::TexturePtr frame = atlas.getTexture(name);
            ASSERT_TRUE(frame) << name;
            const platform::Rectangle& r = frame->region();
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_LE(r.right(), page->base()->width()) << name;
            EXPECT_LE(r.bottom(), page->base()->height()) << name;
            // A trimmed frame measures as its whole picture, and its pixels lie inside it.
            double wholeWidth =
                sub.attribute("frameWidth") ? sub.attribute("frameWidth").as_double() : r.width;
            EXPECT_EQ(frame->width(), wholeWidth) << name;
            EXPECT_GE(frame->trimOffsetX(), 0) << name;
            EXPECT_LE(frame->trimOffsetX() + r.width, frame->width()) << name;
            EXPECT_LE(frame->trimOffsetY() + r.height, frame->height()) << name;
        }
        // Looking up the listed names can't reveal extra frames in the reader, so the totals are
        // compared as well.
        EXPECT_EQ(atlas.frameCount(), listed);
    }
    // The loop would pass without checking anything if no key matched; the exact count rules that
    // out and must change when an atlas is added or removed.
    EXPECT_EQ(atlases, 25);
}

TEST(DisplayCoreAtlas, ADigitClipGetsItsTenDigitsInOrder) {
    std::string xml = readFile(generatedDir() / index()["AtlasTexturePopupGameXml1"].get<std::string>());
    // The page as generated, whatever size the packer gave it.
    platform::TexturePtr page =
        platform::Texture::fromFile(generatedDir() / index()["AtlasTexturePopupGame1"].get<std::string>());
    ASSERT_TRUE(page);
    platform::TextureAtlas atlas(page, xml);
    std::vector<std::string> names = atlas.getNames("numObjGYM");
    // The size is asserted first because the loop below indexes names 0 to 9.
    ASSERT_EQ(names.size(), 10u);
    for (int d = 0; d < 10; ++d) EXPECT_EQ(names[static_cast<size_t>(d)], "numObjGYM000" + std::to_string(d));
    EXPECT_EQ(atlas.getTextures("numObjGYM").front()->width(), 22);
}

}  // namespace
