/*
 * Checks the popup that shows queued picture notices one at a time, from request to display, link
 * and close. A name goes in through showNoticeImgData(); the popup then reads the picture from its
 * cache file or requests it through the fake transport, which answers when the test says so.
 * Answers and cached files reach the popup on a later turn, so a test has to run frames or pending
 * tasks before it looks for the picture. The storage folder outlives the game object, which lets
 * one test play two runs of the app.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/RootTestEnv.hpp"
#include "platform/net/FakeTransport.hpp"
#include "platform/net/Http.hpp"
#include "platform/net/Picture.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/runtime/TaskQueue.hpp"
#include "platform/settings/Settings.hpp"
#include "ui/PopImgNotice.hpp"

namespace {

// The image notice popup of the real root, its pictures fetched through the fake transport
// and cached in the test's storage folder.
class PopImgNoticeTest : public RootTestEnv {
  protected:
    // The encoded name is appended directly, so the closing slash belongs to the setting.
    static constexpr const char* NOTICE_PATH = "http://notice.test/upload/notice/";

    // The fake transport and the address are in place before the game is built, so the popup
    // cannot start with the real ones.
    void SetUp() override {
        RootTestEnv::SetUp();
        mFake = &platform::Http::useFake();
        platform::Settings::instance().set("server.notice_image_url", NOTICE_PATH);
        makeGame();
        sound().clearLog();
    }
    PopImgNotice& notice() { return *game().popImgNotice(); }
    platform::FakeTransport& fake() { return *mFake; }
    // Makes a real PNG of the wanted size in one flat colour, four bytes a pixel: 40 by 30 fills
    // 4800 bytes.
    static std::string png(int w, int h) {
        platform::Picture picture;
        picture.width = w;
        picture.height = h;
        picture.rgba.assign(static_cast<std::size_t>(w * h * 4), 0xC0);
        return picture.encodePng();
    }
    /// The waiting request for a picture, by its address; 0 when none waits.
    platform::HttpRequestId waitingFor(const std::string& url) {
        // requests() also keeps those already answered, so the address is matched against the
        // pending ids only.
        for (auto id : fake().pendingIds())
            for (const auto& s : fake().requests())
                if (s.id == id && s.request.url == url) return id;
        return 0;
    }
    int filesInStorage() {
        int n = 0;
        // With the error code, a folder that cannot be opened gives an empty walk and a count of 0
        // instead of an exception.
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(storagePath(""), ec))
            n += entry.is_regular_file() ? 1 : 0;
        return n;
    }

    platform::FakeTransport* mFake = nullptr;
};

TEST_F(PopImgNoticeTest, TwoQueuedNoticesShowOneAfterAnotherAndALatePictureIsDropped) {
    game().showNoticeImgData("first.png", "http://shop.test/event");
    game().showNoticeImgData("second.png", "");
    ASSERT_TRUE(notice().visible());
    EXPECT_EQ(notice().current().first, "first.png");
    EXPECT_EQ(notice().pending(), 1u);
    // The id is kept across the close, so that the test can still answer this request after the
    // second notice has taken over.
    const auto first = waitingFor(std::string(NOTICE_PATH) + "first.png");
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(notice().xBtn()->visible());
    EXPECT_FALSE(notice().img());

    // Closed before its picture came: the second takes the loader at once.
    tapOn(*notice().xBtn());
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK_S), 1);
    ASSERT_TRUE(notice().visible());
    EXPECT_EQ(notice().current().first, "second.png");
    const auto second = waitingFor(std::string(NOTICE_PATH) + "second.png");
    ASSERT_NE(second, 0u);

    // The first picture arrives late: nothing shows and nothing is cached.
    fake().respond(first, 200, png(40, 30));
    frame(2);
    EXPECT_FALSE(notice().img());
    EXPECT_FALSE(storedFile("com.ixa.notice.first.png"));

    fake().respond(second, 200, png(300, 200));
    frame(2);
    ASSERT_TRUE(notice().img());
    EXPECT_EQ(notice().img()->width(), 300);
    // The picture is centred on the popup's origin: 300 by 200 spans -150 to 150 across and starts
    // at -100, which is where the close button is expected below.
    EXPECT_EQ(notice().img()->x(), -150);
    EXPECT_TRUE(storedFile("com.ixa.notice.second.png"));
    // The close button sits on the picture's top-right corner, above it.
    EXPECT_DOUBLE_EQ(notice().xBtn()->x() + notice().xBtn()->width(), 150);
    EXPECT_DOUBLE_EQ(notice().xBtn()->y(), -100);
    EXPECT_GT(notice().getChildIndex(notice().xBtn().get()), notice().getChildIndex(notice().img().get()));
    EXPECT_LT(notice().getChildIndex(notice().qd().get()), notice().getChildIndex(notice().img().get()));

    // Its link is empty: a touch only closes it, and the burst is over.
    const std::size_t urls = platform::AppRuntime::instance().urlAttempts().size();
    tapOn(*notice().img());
    EXPECT_EQ(platform::AppRuntime::instance().urlAttempts().size(), urls);
    EXPECT_FALSE(notice().visible());
    // After the last notice the popup lets go of its parts, so these getters answer null; callers
    // have to check them before use.
    EXPECT_FALSE(notice().img());
    EXPECT_FALSE(notice().xBtn());
    EXPECT_FALSE(notice().qd());
    frame(5);
}

TEST_F(PopImgNoticeTest, APictureOfANoticeClosedBeforeItCameIsNeverShownNorCached) {
    game().showNoticeImgData("late.png", "");
    const auto id = waitingFor(std::string(NOTICE_PATH) + "late.png");
    ASSERT_NE(id, 0u);
    notice().hide();
    EXPECT_FALSE(notice().visible());
    // The transport may refuse the answer or take it. The check fails only if it is taken and a
    // picture appears at once; the frames below cover a later appearance.
    EXPECT_FALSE(fake().respond(id, 200, png(10, 10)) && notice().img());
    frame(3);
    EXPECT_FALSE(notice().img());
    EXPECT_FALSE(storedFile("com.ixa.notice.late.png"));
}

TEST_F(PopImgNoticeTest, ATouchOnThePictureOpensItsLink) {
    game().showNoticeImgData("shop.png", "http://shop.test/event");
    // Answers the oldest waiting request, which is enough here because a single one was sent.
    fake().respondNext(200, png(200, 100));
    frame(2);
    ASSERT_TRUE(notice().img());
    tapOn(*notice().img());
    ASSERT_FALSE(platform::AppRuntime::instance().urlAttempts().empty());
    EXPECT_EQ(platform::AppRuntime::instance().urlAttempts().back().url, "http://shop.test/event");
    EXPECT_FALSE(notice().visible());
}

TEST_F(PopImgNoticeTest, ACachedPictureIsReadFromTheDeviceInLaterRunsToo) {
    game().showNoticeImgData("event.png", "");
    fake().respondNext(200, png(120, 80));
    frame(2);
    ASSERT_TRUE(storedFile("com.ixa.notice.event.png"));
    notice().hide();

    // The next run: the server's picture has changed, the device's is shown.
    dropGame();
    makeGame();
    // Requests of the first run are still in the list, so the absence of a download shows as an
    // unchanged count.
    const std::size_t sent = fake().requests().size();
    game().showNoticeImgData("event.png", "");
    EXPECT_EQ(fake().requests().size(), sent) << "no download";
    // The device's file answers on a later turn of the app's loop, as the phone's loader does.
    platform::TaskQueue::runPending();
    ASSERT_TRUE(notice().img());
    // 120 is the width stored by the first run.
    EXPECT_EQ(notice().img()->width(), 120);
}

TEST_F(PopImgNoticeTest, AFailedLoadLeavesTheDimAndTheCloseButtonAndTheNextStillShows) {
    game().showNoticeImgData("missing.png", "");
    game().showNoticeImgData("next.png", "");
    // The failure hits missing.png: next.png is still queued and is requested only once the first
    // notice is closed.
    fake().failNext("not found");
    frame(2);
    EXPECT_TRUE(notice().visible());
    EXPECT_FALSE(notice().img());
    EXPECT_TRUE(notice().qd()->visible());
    EXPECT_FALSE(storedFile("com.ixa.notice.missing.png"));
    tapOn(*notice().xBtn());
    EXPECT_EQ(notice().current().first, "next.png");
    EXPECT_NE(waitingFor(std::string(NOTICE_PATH) + "next.png"), 0u);
}

TEST_F(PopImgNoticeTest, HostileFileNamesAreNeverCacheFilesAndAreEncodedInTheAddress) {
    struct Case {
        std::string name;
        bool cacheable;
        const char* encoded;
    };
    // A name is refused as a cache file when it is empty or holds two dots in a row, a slash, a
    // backslash or a control character. A space, a question mark or a hash is accepted and merely
    // encoded in the address. The zero-byte name needs its length of 8 given, since a plain
    // literal would end at "nul".
    const Case cases[] = {
        {"event_01.png", true, "event_01.png"},
        {"a b.png", true, "a%20b.png"},
        {"../evil.png", false, "..%2Fevil.png"},
        {"..", false, ".."},
        {"x..png", false, "x..png"},
        {"a/b.png", false, "a%2Fb.png"},
        {"a\\b.png", false, "a%5Cb.png"},
        {std::string("nul\0.png", 8), false, "nul%00.png"},
        {"line\n.png", false, "line%0A.png"},
        {"", false, ""},
        {"q?x=1#y.png", true, "q%3Fx%3D1%23y.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(PopImgNotice::isCacheableName(c.name), c.cacheable);
        // cacheFile() has to agree with isCacheableName(): a refused name yields no file name at
        // all.
        EXPECT_EQ(PopImgNotice::cacheFile(c.name).has_value(), c.cacheable);
        EXPECT_EQ(PopImgNotice::downloadUrl(c.name), std::string(NOTICE_PATH) + c.encoded);
    }

    // Shown, a hostile name is downloaded and written nowhere.
    const int before = filesInStorage();
    game().showNoticeImgData("../evil.png", "");
    EXPECT_NE(waitingFor(std::string(NOTICE_PATH) + "..%2Fevil.png"), 0u);
    fake().respondNext(200, png(50, 50));
    frame(2);
    EXPECT_TRUE(notice().img());
    EXPECT_EQ(filesInStorage(), before);
    // Two steps up from a file in the storage folder is the folder above it, where "../" would
    // lead.
    EXPECT_FALSE(std::filesystem::exists(storagePath("x").parent_path().parent_path() / "evil.png"));
}

TEST_F(PopImgNoticeTest, NothingQueuedOpensNothingAndWithEffectsOffTheCloseIsSilent) {
    // init() with an empty queue must leave the popup closed.
    notice().init();
    EXPECT_FALSE(notice().visible());
    SoundMgr::getInstance().setSVolume(0);
    game().showNoticeImgData("quiet.png", "");
    // Cleared after opening, so the count below covers the tap alone.
    sound().clearLog();
    tapOn(*notice().xBtn());
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK_S), 0);
}

}  // namespace
