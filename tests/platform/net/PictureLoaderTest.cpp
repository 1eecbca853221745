/*
 * Checks the PNG round trip of pictures and the loader that gets them from a web address or a file
 * path. Web loads go to a fake transport and finish inside respondNext or failNext, while a file
 * load answers on a later frame, which frame() plays. The transport and the task queue are shared
 * by the whole process, so the fixture resets both around a test. A result is either a picture or
 * ioError with a text, and the tests count callbacks to show that a load answers once, or not at
 * all when it is abandoned.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.hpp"
#include "platform/net/FakeTransport.hpp"
#include "platform/net/Http.hpp"
#include "platform/net/PictureLoader.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/runtime/TaskQueue.hpp"
#include "platform/runtime/TempFolder.hpp"

using platform::Picture;
using platform::PictureLoader;

namespace {

// Red and alpha alternate while green grows with x and blue with y, so swapped axes or channels
// show up in a comparison. The pixel at (1, 2) has an odd sum and becomes 10, 20, 60, 128. Green
// wraps past 255 from x = 13 and blue from y = 9, so keep the boards small.
Picture checkerboard(int w, int h) {
    Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool on = (x + y) % 2 == 0;
            p.rgba.insert(p.rgba.end(), {std::uint8_t(on ? 255 : 10), std::uint8_t(x * 20),
                                         std::uint8_t(y * 30), std::uint8_t(on ? 255 : 128)});
        }
    }
    return p;
}

class PictureLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TaskQueue::resetForTests();
        // The fixture only borrows the transport; it must not be used after the reset in TearDown.
        fake = &platform::Http::useFake();
    }
    void TearDown() override {
        platform::Http::resetForTests();
        platform::TaskQueue::resetForTests();
    }
    // Polling comes before the queue, so a task posted by an answer can still run in the same
    // frame.
    void frame() {
        platform::Http::poll();
        platform::TaskQueue::runPending();
    }
    test::TempFolder folder;
    platform::FakeTransport* fake = nullptr;
};

TEST_F(PictureLoaderTest, PngEncodingRoundTripsEveryPixel) {
    Picture original = checkerboard(5, 3);
    std::string png = original.encodePng();
    // The PNG signature is eight bytes long, so a longer result has data behind it. The letters
    // PNG follow its first byte, hence the offset of 1 below.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto back = Picture::decode(png);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    // Half of the board has alpha 128. Exact equality there means colour is not multiplied by
    // alpha on the way, which would lose low bits.
    EXPECT_EQ(back->rgba, original.rgba);
    EXPECT_FALSE(Picture::decode("not a picture").has_value());
    EXPECT_FALSE(Picture::decode("").has_value());
    // A picture without pixels encodes to an empty string, since the PNG format has no zero width
    // or height.
    EXPECT_TRUE(Picture{}.encodePng().empty());
}

TEST_F(PictureLoaderTest, APictureFromTheServerIsCachedAsPngAndLoadsFromTheFileNextTime) {
    Picture banner = checkerboard(4, 4);
    PictureLoader loader;
    PictureLoader::Result got;
    int calls = 0;
    loader.load("http://ads.example/img/banner.png", [&](const PictureLoader::Result& r) {
        got = r;
        ++calls;
    });
    EXPECT_TRUE(loader.loading());
    ASSERT_NE(fake->last(), nullptr);
    EXPECT_EQ(fake->requests().back().request.url, "http://ads.example/img/banner.png");
    // The callback runs within this call, which is why the count is checked without a frame in
    // between.
    fake->respondNext(200, banner.encodePng());
    ASSERT_EQ(calls, 1);
    ASSERT_FALSE(got.ioError) << got.errorText;
    EXPECT_EQ(got.picture.rgba, banner.rgba);

    auto cache = platform::AppStorage::file("com.kuv.housead/.img/banner.png");
    ASSERT_TRUE(got.picture.savePng(cache));
    // A plain path is read from disk and makes no request. The same loader can be used again once
    // its first load has answered.
    loader.load(cache.string(), [&](const PictureLoader::Result& r) {
        got = r;
        ++calls;
    });
    EXPECT_EQ(calls, 1) << "a file answers on a later frame";
    frame();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(got.ioError);
    EXPECT_EQ(got.picture.rgba, banner.rgba);
    EXPECT_EQ(fake->requests().size(), 1u) << "no second download";
    auto texture = got.picture.toTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 4);
}

TEST_F(PictureLoaderTest, FailuresAreIoErrors) {
    struct Case {
        const char* name;
        // Starts the load on the loader it is given; the completion is the counting callback made
        // in the loop.
        std::function<void(PictureLoader&, PictureLoader::Completion)> start;
        // Plays the other side of the load. It does nothing for the missing file, whose failure
        // needs no transport and has to be there once frame() has run.
        std::function<void()> answer;
    };
    const Case cases[] = {
        {"missing file", [&](PictureLoader& l, auto c) { l.load((folder.path() / "none.png").string(), c); },
         [] {}},
        {"transport error", [](PictureLoader& l, auto c) { l.load("https://h/p.png", c); },
         [&] { fake->failNext("refused"); }},
        {"error status", [](PictureLoader& l, auto c) { l.load("https://h/p.png", c); },
         [&] { fake->respondNext(404, "missing"); }},
        {"not a picture", [](PictureLoader& l, auto c) { l.load("https://h/p.png", c); },
         [&] { fake->respondNext(200, "<html>"); }},
    };
    for (const auto& c : cases) {
        PictureLoader loader;
        PictureLoader::Result got;
        int calls = 0;
        c.start(loader, [&](const PictureLoader::Result& r) {
            got = r;
            ++calls;
        });
        c.answer();
        frame();
        // The count is taken after both the answer and a frame, so a failure reported twice would
        // be caught as well as one never reported.
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_TRUE(got.ioError) << c.name;
        EXPECT_FALSE(got.errorText.empty()) << c.name;
    }
}

// Formats SDL_image would read, and the unterminated SVG that once leaked through the
// system's SVG reader: a server picture is a PNG or nothing, and the refusal is a warning.
TEST_F(PictureLoaderTest, OnlyAPngIsDecodedAnythingElseIsRefusedWithAWarning) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes inside these literals; without it the string would end at
    // the first one. The gif below needs it too.
    std::string bmp = "BM"s +
                      std::string("\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\1\0\0\0\1\0\0\0\1\0\x18\0"s) +
                      std::string(24, '\0') + "\xff\x00\x00\x00"s;
    const std::string gif =
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00"
        "\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;"s;
    const std::string png = checkerboard(2, 2).encodePng();
    // The warning tells two refusals apart: data that does not start with the PNG signature, and
    // data that does but cannot be decoded. The first eight bytes of a good PNG pass the first
    // check and fail the second.
    const struct {
        const char* name;
        std::string body;
        const char* warning;
    } cases[] = {
        {"bmp", bmp, "is not a PNG picture"},
        {"gif", gif, "is not a PNG picture"},
        {"svg", "<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'/>", "is not a PNG picture"},
        {"unterminated svg", "{\"vid<svgamdo_\":\"50\"}", "is not a PNG picture"},
        {"signature only", png.substr(0, 8), "is a broken PNG"},
        {"cut short", png.substr(0, png.size() / 2), "is a broken PNG"},
    };
    std::vector<std::string> warnings;
    platform::Log::setSink([&](const std::string& level, const std::string& text) {
        if (level == "warn") warnings.push_back(text);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        EXPECT_FALSE(Picture::decode(c.body).has_value());
        PictureLoader loader;
        PictureLoader::Result got;
        loader.load("http://h/p.png", [&](const PictureLoader::Result& r) { got = r; });
        fake->respondNext(200, c.body);
        EXPECT_TRUE(got.ioError);
        // The body was refused twice, by the direct decode and by the loader, yet one warning is
        // expected. It names the address, which only the loader knows, so decode itself stays
        // silent.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("picture refused: the answer from http://h/p.png"), std::string::npos);
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    }
    platform::Log::setSink(nullptr);
    // The uncut picture is still accepted, so the refusals above come from the cuts and not from
    // the picture.
    EXPECT_TRUE(Picture::isPng(png));
    EXPECT_TRUE(Picture::decode(png).has_value());
}

TEST_F(PictureLoaderTest, CloseOrANewLoadAbandonsTheLoadUnderWay) {
    PictureLoader loader;
    std::vector<std::string> heard;
    loader.load("http://h/a.png", [&](const PictureLoader::Result&) { heard.push_back("a"); });
    // One loader carries one load at a time: this call drops the first request, so the next answer
    // goes to b and a is never heard.
    loader.load("http://h/b.png", [&](const PictureLoader::Result&) { heard.push_back("b"); });
    EXPECT_EQ(fake->pendingIds().size(), 1u) << "the first request was cancelled";
    fake->respondNext(200, checkerboard(1, 1).encodePng());
    auto file = folder.path() / "c.png";
    ASSERT_TRUE(checkerboard(2, 2).savePng(file));
    loader.load(file.string(), [&](const PictureLoader::Result&) { heard.push_back("c"); });
    // The file load has not answered yet, because that takes a frame. Closing before frame() must
    // therefore silence c.
    loader.close();
    frame();
    EXPECT_EQ(heard, std::vector<std::string>{"b"});
    {
        // Destroying a loader has to abandon its load as close() does. Otherwise the frame below
        // would call back on behalf of an object that is gone.
        PictureLoader dropped;
        dropped.load(file.string(), [&](const PictureLoader::Result&) { heard.push_back("dropped"); });
    }
    frame();
    EXPECT_EQ(heard, std::vector<std::string>{"b"});
}

}  // namespace
