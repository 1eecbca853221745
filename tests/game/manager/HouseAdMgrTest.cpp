/*
 * Checks how a banner is picked from a list of scored rows, downloaded, cached, timed out and
 * opened by a tap, while the test controls the network answers, the random draws and the storage
 * folder. The tests share one singleton manager, so a second run inside a test begins with
 * resetInstance. A random script has to be in place before init, because init does the shuffles
 * and the pick and, if the picture is not cached, sends the request. The test then answers through
 * the fake transport and moves time on with step, frame by frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/RootTestEnv.hpp"
#include "manager/HouseAdMgr.hpp"
#include "platform/net/FakeTransport.hpp"
#include "platform/net/Http.hpp"
#include "platform/net/Picture.hpp"
#include "platform/random/Random.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/runtime/TaskQueue.hpp"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* HOUSE_AD_FOLDER = "http://ads.test/housead/";

// An empty `img` becomes the code plus ".png", so "hc" asks for "hc.png". The two titles differ,
// which lets a test tell which language was taken.
Json houseAdRow(const std::string& code, double score, const std::string& img = "",
                const std::string& url = "market://details?id=com.example.other") {
    return {{"code", code},
            {"url", url},
            {"img", img.empty() ? code + ".png" : img},
            {"title", code + " 제목"},
            {"title_e", code + " title"},
            {"score", score}};
}

// Four bytes go in per pixel with full alpha, so an 8 by 8 picture holds 256 bytes. Only the red
// channel is the caller's choice.
platform::Picture solidPicture(int w, int h, std::uint8_t red) {
    platform::Picture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {red, 40, 200, 255});
    return p;
}

/// The real banner manager on the real root, over a fake transport, a scripted random source
/// and a storage folder of the test's own.
class HouseAdMgrTest : public RootTestEnv {
  protected:
    // The fake transport is installed before any init can send a request. The random source is
    // given to the current instance, so a test that resets the instance and relies on the draws
    // has to give it again.
    void SetUp() override {
        RootTestEnv::SetUp();
        fake = &platform::Http::useFake();
        makeGame();
        ads().setRandom(&mRandom);
    }
    // Looked up on every call instead of kept, because the tests replace the instance with
    // resetInstance.
    static HouseAdMgr& ads() { return HouseAdMgr::getInstance(); }
    /// A frame, with the transport's answers and the file loads of that frame.
    void step(int count = 1) {
        // An answer delivered by the poll can queue work, so the queue runs after it and the frame
        // comes last. One step is then enough to see the effect of an answer.
        for (int i = 0; i < count; ++i) {
            platform::Http::poll();
            platform::TaskQueue::runPending();
            frame();
        }
    }
    /// Scripts the two shuffles of `rows` rows as no swaps, then the pick.
    void scriptNoSwaps(std::size_t rows, double pick) {
        // Two shuffles with one swap per row and two draws per swap make four draws a row: 2 rows
        // take 8 zeros before the pick. A swap drawn as 0.0 and 0.0 exchanges the first place with
        // itself.
        std::vector<double> draws(rows * 4, 0.0);
        draws.push_back(pick);
        mRandom.script(draws);
    }
    std::vector<std::string> codes() const {
        std::vector<std::string> out;
        for (const auto& row : ads().dataList()) out.push_back(row.code);
        return out;
    }
    // Counts warnings, not occurrences: a warning that holds the text twice adds one.
    int warningsAbout(const std::string& text) const {
        int count = 0;
        for (const auto& w : warnings()) count += w.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // Gives an empty string when nothing was requested, so a comparison fails instead of reading
    // the back of an empty list.
    std::string lastUrl() const {
        return fake->requests().empty() ? "" : fake->requests().back().request.url;
    }

    platform::FakeTransport* fake = nullptr;
    platform::Random mRandom{11};
};

TEST_F(HouseAdMgrTest, TheOwnRowIsDroppedAndTheScoresPickARowWhateverTheShufflesLeft) {
    // Two rows scored 3 and 1 after the game's own: weights 0.75 and 0.25. Each shuffle makes
    // one swap per row from two draws; a draw of 0.9 names the second place.
    struct Case {
        const char* name;
        std::vector<double> shuffles;  // 8 draws: two shuffles of two rows
        double pick;
        std::vector<std::string> order;
        std::string shown;
    };
    const std::vector<double> still(8, 0.0);
    // The first pair of draws names places 0 and 1, so "hc" and "pg" change places. The other
    // three pairs name place 0 twice and move nothing.
    const std::vector<double> swapOnce = {0.0, 0.9, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    // The fifth and sixth draws open the second shuffle; 0.9 and 0.0 name the same two places
    // again and restore the order.
    const std::vector<double> swapTwice = {0.0, 0.9, 0.0, 0.0, 0.9, 0.0, 0.0, 0.0};
    // The pick runs through the weights in shuffled order, and a pick equal to the running sum
    // still takes that row: 0.75 gives "hc" and 0.76 gives "pg". With "pg" first, 0.2 stays within
    // its 0.25, while 0.5 goes on to "hc".
    const Case cases[] = {
        {"kept order, low draw", still, 0.5, {"hc", "pg"}, "hc"},
        {"kept order, at the first weight", still, 0.75, {"hc", "pg"}, "hc"},
        {"kept order, past the first weight", still, 0.76, {"hc", "pg"}, "pg"},
        {"swapped, low draw", swapOnce, 0.2, {"pg", "hc"}, "pg"},
        {"swapped, high draw", swapOnce, 0.5, {"pg", "hc"}, "hc"},
        {"swapped back", swapTwice, 0.8, {"hc", "pg"}, "pg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HouseAdMgr::resetInstance();
        ads().setRandom(&mRandom);
        std::vector<double> draws = c.shuffles;
        draws.push_back(c.pick);
        mRandom.script(draws);
        ads().init(Json::array({houseAdRow("kz", 5), houseAdRow("hc", 3), houseAdRow("pg", 1)}),
                   HOUSE_AD_FOLDER, 10, 0.3);
        // None left means init took all nine draws, eight for the shuffles and one for the pick.
        // If a shuffle took another number of draws, the pick would read the wrong one.
        EXPECT_EQ(mRandom.scriptedLeft(), 0u);
        ASSERT_EQ(codes(), c.order);
        // A weight stays with its row through the shuffles, and the dropped row's score of 5 is
        // not in the sum: 3 / (3 + 1) = 0.75.
        for (const auto& row : ads().dataList())
            EXPECT_DOUBLE_EQ(row.weight, row.code == "hc" ? 0.75 : 0.25) << row.code;
        // The index counts in the shuffled list. In the case "swapped, high draw" it is 1, which
        // is "hc" there.
        const auto& shown = ads().dataList()[static_cast<std::size_t>(ads().shownIndex())];
        EXPECT_EQ(shown.code, c.shown);
        EXPECT_EQ(lastUrl(), std::string(HOUSE_AD_FOLDER) + c.shown + ".png");
        EXPECT_TRUE(ads().visible());
    }
}

TEST_F(HouseAdMgrTest, NoRowsOrOnlyTheOwnRowShowNothingAndZeroScoresShowTheFirst) {
    for (const Json& list : {Json::array(), Json::array({houseAdRow("kz", 4)})}) {
        HouseAdMgr::resetInstance();
        ads().init(list, HOUSE_AD_FOLDER);
        EXPECT_TRUE(ads().dataList().empty());
        EXPECT_FALSE(ads().visible());
    }
    // With no row left to show, init must not ask for a picture either.
    EXPECT_TRUE(fake->requests().empty());

    HouseAdMgr::resetInstance();
    ads().setRandom(&mRandom);
    // Zero scores leave no shares to divide, so even a draw as high as 0.99 has to end on the
    // first row.
    scriptNoSwaps(2, 0.99);
    ads().init(Json::array({houseAdRow("hc", 0), houseAdRow("pg", 0)}), HOUSE_AD_FOLDER);
    EXPECT_EQ(ads().shownIndex(), 0);
    EXPECT_EQ(lastUrl(), std::string(HOUSE_AD_FOLDER) + "hc.png");

    // The title follows the player's language.
    Lang::set("ko");
    HouseAdMgr::resetInstance();
    // No random script is needed here, since the pick can only fall on the single row.
    ads().init(Json::array({houseAdRow("hc", 1)}), HOUSE_AD_FOLDER);
    EXPECT_EQ(ads().dataList().front().title, "hc 제목");
}

TEST_F(HouseAdMgrTest, APictureIsDownloadedOnceCachedAsPngAndLoadedFromTheDeviceNextRun) {
    const platform::Picture picture = solidPicture(320, 80, 200);
    ads().init(Json::array({houseAdRow("hc", 1, "banner_hc.jpg")}), HOUSE_AD_FOLDER);
    ASSERT_EQ(fake->requests().size(), 1u);
    EXPECT_EQ(lastUrl(), std::string(HOUSE_AD_FOLDER) + "banner_hc.jpg");
    EXPECT_EQ(ads().banner(), nullptr) << "nothing shows before the picture";
    fake->respondNext(200, picture.encodePng());
    step();
    ASSERT_NE(ads().banner(), nullptr);
    EXPECT_EQ(ads().banner()->imageWidth(), 320);
    EXPECT_EQ(ads().banner()->imageHeight(), 80);
    EXPECT_EQ(ads().banner()->x(), 0);
    EXPECT_EQ(ads().banner()->y(), 0);
    // The manager itself is the display object placed in the game, and it has to be the last
    // child.
    EXPECT_EQ(game().getChildAt(game().numChildren() - 1), &ads());

    // The cache holds PNG whatever the server's name says.
    const fs::path cache = storagePath("com.kuv.housead/.img/banner_hc.jpg");
    ASSERT_TRUE(fs::is_regular_file(cache));
    auto stored = platform::Picture::fromFile(cache);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rgba, picture.rgba);
    std::string bytes;
    ASSERT_TRUE(platform::AppStorage::readAll(cache, bytes));
    // A PNG file starts with one byte that is not a letter, followed by the letters "PNG", hence
    // the offset of 1.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");

    // The next run finds it on the device and downloads nothing.
    HouseAdMgr::resetInstance();
    // The manager and the game are new, but the storage folder is the same, which is what makes
    // this a second run on one device.
    makeGame();
    // Drops the first run's download from the record, so the empty record below speaks for the
    // second run alone.
    fake->clearRecord();
    ads().init(Json::array({houseAdRow("hc", 1, "banner_hc.jpg")}), HOUSE_AD_FOLDER);
    step();
    EXPECT_TRUE(fake->requests().empty());
    ASSERT_NE(ads().banner(), nullptr);
    EXPECT_EQ(ads().banner()->imageWidth(), 320);
}

TEST_F(HouseAdMgrTest, ANameThatLeavesTheCacheFolderIsDownloadedButNeverWritten) {
    // Different ways out of the folder: climbing directly or through a subfolder, an absolute
    // path, a backslash, a drive prefix, a name with no file part, and the bare parent.
    const char* hostile[] = {"../../escape.png",
                             "sub/../../escape.png",
                             "/tmp/escape.png",
                             "..\\escape.png",
                             "C:escape.png",
                             "sub/",
                             ".."};
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        // An empty path is how cachePath says that a name has no place in the cache.
        EXPECT_TRUE(HouseAdMgr::cachePath(name).empty());
        HouseAdMgr::resetInstance();
        fake->clearRecord();
        ads().init(Json::array({houseAdRow("hc", 1, name)}), HOUSE_AD_FOLDER);
        ASSERT_EQ(fake->requests().size(), 1u);
        // The refusal concerns the cache only: the request still carries the name unchanged after
        // the folder address.
        EXPECT_EQ(lastUrl(), std::string(HOUSE_AD_FOLDER) + name);
        fake->respondNext(200, solidPicture(8, 8, 10).encodePng());
        step();
        EXPECT_NE(ads().banner(), nullptr) << "the banner still shows";
    }
    // Nothing was written anywhere: not in the cache folder, not beside the storage folder.
    EXPECT_FALSE(fs::exists(storagePath("com.kuv.housead")));
    // From the .img folder, "../../escape.png" climbs two levels and would land here, in the
    // storage folder itself.
    EXPECT_FALSE(fs::exists(storagePath("escape.png")));
    EXPECT_FALSE(fs::exists(storagePath("").parent_path() / "escape.png"));
    EXPECT_FALSE(fs::exists("/tmp/escape.png"));
    EXPECT_GE(warningsAbout("leaves the cache folder"), 1);
    // A plain name, or one in a subfolder of the cache, stays inside it.
    EXPECT_EQ(HouseAdMgr::cachePath("a.png"), storagePath("com.kuv.housead/.img/a.png"));
    EXPECT_EQ(HouseAdMgr::cachePath("x/a.png"), storagePath("com.kuv.housead/.img/x/a.png"));
}

TEST_F(HouseAdMgrTest, TheBannerGoesTheSetTimeAfterItsPictureLoadedAndAFailureStartsNoTimer) {
    ads().init(Json::array({houseAdRow("hc", 1)}), HOUSE_AD_FOLDER, 10);
    step(30);
    EXPECT_FALSE(ads().hideTimerRunning()) << "the time counts from the picture";
    // The picture is in at once; ten seconds are 600 frames from here.
    fake->respondNext(200, solidPicture(16, 16, 90).encodePng());
    EXPECT_TRUE(ads().hideTimerRunning());
    // One frame short of the 600, so the banner must still be up; the next single step has to end
    // it.
    step(599);
    EXPECT_TRUE(ads().visible());
    EXPECT_NE(ads().banner(), nullptr);
    step(1);
    EXPECT_FALSE(ads().visible());
    EXPECT_EQ(ads().banner(), nullptr);
    EXPECT_FALSE(ads().hideTimerRunning());

    // A picture that fails shows nothing, is not asked for again, and never times out.
    HouseAdMgr::resetInstance();
    fake->clearRecord();
    ads().init(Json::array({houseAdRow("pg", 1)}), HOUSE_AD_FOLDER, 10);
    fake->failNext();
    // 700 frames is more than the 600 a timer would need, so both a second request and a late
    // timeout would have shown up by now.
    step(700);
    EXPECT_EQ(fake->requests().size(), 1u);
    EXPECT_EQ(ads().banner(), nullptr);
    EXPECT_FALSE(ads().hideTimerRunning());

    // Hidden before its picture came: the picture is set up hidden and the timer ends it.
    HouseAdMgr::resetInstance();
    ads().init(Json::array({houseAdRow("hc", 1)}), HOUSE_AD_FOLDER, 2);
    // Hiding does not cancel the request: the answer below still builds the banner and starts its
    // time.
    ads().hide();
    EXPECT_FALSE(ads().visible());
    fake->respondNext(200, solidPicture(16, 16, 90).encodePng());
    step();
    EXPECT_FALSE(ads().visible());
    EXPECT_NE(ads().banner(), nullptr);
    // Two seconds are 120 frames, which have passed by the end of this step.
    step(120);
    EXPECT_EQ(ads().banner(), nullptr);
}

TEST_F(HouseAdMgrTest, ATouchOpensTheStoreLinkAsItIsAPageWithTheLanguageAndRefusesOtherSchemes) {
    struct Case {
        const char* url;
        bool accepted;
        std::string opened;
    };
    // `opened` is the link handed to the runtime, recorded even when it is refused. The http,
    // https and file links get "?LANG=en" added, while the market and javascript links go through
    // unchanged.
    const Case cases[] = {
        {"market://details?id=com.example.hovercats", true, "market://details?id=com.example.hovercats"},
        {"http://127.0.0.1:8780/more", true, "http://127.0.0.1:8780/more?LANG=en"},
        {"https://example.com/games", true, "https://example.com/games?LANG=en"},
        {"javascript:market()", false, "javascript:market()"},
        {"file:///etc/passwd", false, "file:///etc/passwd?LANG=en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Clears the attempts of the case before, so that exactly one attempt is expected for each
        // tap.
        platform::AppRuntime::resetForTests();
        HouseAdMgr::resetInstance();
        makeGame();
        ads().init(Json::array({houseAdRow("hc", 1, "hc.png", c.url)}), HOUSE_AD_FOLDER);
        fake->respondNext(200, solidPicture(100, 40, 30).encodePng());
        step();
        // The picture is 100 by 40 and sits at the origin, so this point lies on it.
        stage().tap(20, 20);
        const auto& attempts = platform::AppRuntime::instance().urlAttempts();
        ASSERT_EQ(attempts.size(), 1u);
        EXPECT_EQ(attempts[0].url, c.opened);
        EXPECT_EQ(attempts[0].accepted, c.accepted);
        EXPECT_TRUE(ads().visible()) << "the banner stays up";
    }
    // The javascript and file cases each have to leave a warning.
    EXPECT_GE(warningsAbout("refused to open the link"), 2);
}

}  // namespace
