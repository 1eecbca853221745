#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "adixa/AdIXAANE.hpp"
#include "game/MainTestEnv.hpp"
#include "platform/native/ScriptedExtension.hpp"
#include "platform/net/FakeTransport.hpp"
#include "platform/net/Picture.hpp"
#include "platform/random/Random.hpp"

namespace {

using Json = nlohmann::json;

constexpr const char* ICON_HOST = "http://icons.test";

// The thumbnail is a path that gets the icon host put in front of it, while the url is the link a
// touch opens.
Json exitIcon(const std::string& code, const std::string& url = "market://details?id=com.example.game") {
    return {{"thumbnail", "/minigame/icon/" + code + ".png"}, {"code", code}, {"url", url}};
}

Json exitIcons(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) list.push_back(exitIcon("g" + std::to_string(i)));
    return list;
}

// The picture is really encoded, so a reply built from it can be decoded: 96 x 96 pixels of 4
// bytes, each byte 180.
std::string iconPng() {
    platform::Picture p;
    p.width = p.height = 96;
    p.rgba.assign(96 * 96 * 4, 180);
    return p.encodePng();
}

/// The real exit popup on the native layer of a started entry object, over a scripted ad
/// extension, a fake transport and a scripted random source.
class PopExitTest : public MainTestEnv {
  protected:
    // The extension, the host setting and the fake transport are all in place before a test calls
    // startOn(), so the entry object meets them from its first frame.
    void SetUp() override {
        MainTestEnv::SetUp();
        mAd = platform::ExtensionRegistry::instance().script(AdIXAANE::CONTEXT_ID);
        platform::Settings::instance().set("server.exit_icon_url", ICON_HOST);
        fake = &platform::Http::useFake();
    }
    /// The entry object on a screen of this size, handed over to the root.
    void startOn(int width, int height) {
        Main& m = startMain(width, height);
        while (!m.handedOver()) frame();
        // The popup gets a pointer to this fixture's source, which lets a test script the draws
        // behind the shuffle and the log's number.
        popup().setRandom(&mRandom);
    }
    static PopExit& popup() { return PopExit::getInstance(); }
    /// The icons handed over as the version check's reply hands them to the ad manager.
    void giveIcons(const Json& list) {
        AdMgr::getInstance().init({{"exit_house", list}}, &main(), main().game());
    }
    // A match has to begin at the start of the address. The pointers lead into the fake's own
    // record, so use them before clearRecord() empties it.
    std::vector<const platform::FakeTransport::Sent*> requestsTo(const std::string& prefix) const {
        std::vector<const platform::FakeTransport::Sent*> out;
        for (const auto& sent : fake->requests())
            if (sent.request.url.rfind(prefix, 0) == 0) out.push_back(&sent);
        return out;
    }
    int adCalls(const std::string& name) const {
        int n = 0;
        for (const auto& call : mAd->calls()) n += call.name == name ? 1 : 0;
        return n;
    }
    int soundPlays(const std::string& id) {
        int n = 0;
        for (const auto& played : sound().played()) n += played == id ? 1 : 0;
        return n;
    }
    /// A new popup in the place the entry object gives it (the run's one popup, made afresh).
    void freshPopup() {
        // The reset has to come first, or instancePtr() would hand back the old popup with its
        // icons. The new one then needs its place, its parent, the entry object and the random
        // source again.
        PopExit::resetInstance();
        auto made = PopExit::instancePtr();
        made->x = std::floor(platform::AppRuntime::instance().screenWidth() * 0.5);
        made->y = std::floor(platform::AppRuntime::instance().screenHeight() * 0.5);
        platform::NativeLayer::instance().root().addChild(made);
        made->setMain(&main());
        made->setRandom(&mRandom);
    }
    /// A touch released at a point of the popup, in its own units.
    void touchPopupAt(double x, double y) {
        // The popup's origin is its centre, so a local point is scaled and then shifted. Cancel at
        // x 320 on a 1280 x 720 screen with scale 1.5 is touched at 640 + 480 = 1120.
        platform::NativeLayer::instance().pointerUp(popup().x + x * popup().scaleX,
                                                    popup().y + y * popup().scaleY);
    }
    /// Answers every icon picture waiting.
    void answerIcons() {
        for (auto id : fake->pendingIds()) fake->respond(id, 200, iconPng());
        frame();
    }

    std::shared_ptr<platform::ScriptedExtension> mAd;
    // Refers to the fake that Http::useFake() returned; the fixture does not own it.
    platform::FakeTransport* fake = nullptr;
    // The fixed seed repeats the same shuffles on each run wherever a test scripts no draws.
    platform::Random mRandom{5};
};

TEST_F(PopExitTest, TheBackKeyTogglesItWithTheLayoutOfTheScreenAndTheMediumAd) {
    struct Case {
        int width, height;
        const char* lang;
        int bgFrame, labelFrame;
        double okX, okY, cancelX, cancelY, iconX0, iconY, scale;
    };
    // Wide screens use background frame 6 with the buttons at the sides, the tall one frame 5 with
    // them below. Label frame 1 is Korean, and 2 serves both English and Japanese. The scales
    // match the shorter side over 480: 720 / 480 = 1.5 and 480 / 480 = 1.
    const Case cases[] = {
        {1280, 720, "en", 6, 2, -320, 0, 320, 0, -203, 143, 1.5},
        {852, 480, "ko", 6, 1, -320, 0, 320, 0, -203, 143, 1.0},
        {720, 1280, "ja", 5, 2, -150, 280, 150, 280, -204, -313, 1.5},
    };
    startOn(1280, 720);
    giveIcons(exitIcons(5));
    auto& runtime = platform::AppRuntime::instance();
    int opened = 0;
    // Starting the app may already have played these sounds, so the checks count from here.
    const int warnBefore = soundPlays("SOUND_WARN");
    const int clickBefore = soundPlays("SOUND_CLICK");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.lang);
        // Size and language change while the same popup lives on, so each opening has to work out
        // its layout again and not keep the first one.
        runtime.setScreenSize(c.width, c.height);
        Lang::set(c.lang);

        ASSERT_TRUE(runtime.notifyBackKey());
        ASSERT_TRUE(popup().isOpen());
        EXPECT_EQ(popup().exitBg()->currentFrame(), c.bgFrame);
        EXPECT_EQ(popup().exitOk()->currentFrame(), c.labelFrame);
        EXPECT_EQ(popup().exitCancel()->currentFrame(), c.labelFrame);
        EXPECT_DOUBLE_EQ(popup().exitOk()->x, c.okX);
        EXPECT_DOUBLE_EQ(popup().exitOk()->y, c.okY);
        EXPECT_DOUBLE_EQ(popup().exitCancel()->x, c.cancelX);
        EXPECT_DOUBLE_EQ(popup().exitCancel()->y, c.cancelY);
        EXPECT_DOUBLE_EQ(popup().scale(), c.scale);
        EXPECT_DOUBLE_EQ(popup().scaleX, c.scale);
        const auto& icons = popup().icons();
        ASSERT_EQ(icons.size(), 5u);
        for (std::size_t i = 0; i < icons.size(); ++i) {
            // Five icons are held but four are shown. The hidden fifth is still laid out in the
            // row, at -203 + 4 * 106 = 221 on a wide screen.
            EXPECT_EQ(icons[i]->view->visible, i < 4) << i;
            EXPECT_DOUBLE_EQ(icons[i]->view->x, c.iconX0 + 106.0 * static_cast<double>(i)) << i;
            EXPECT_DOUBLE_EQ(icons[i]->view->y, c.iconY) << i;
            EXPECT_DOUBLE_EQ(icons[i]->view->scaleX, 0.9);
        }
        // The game beneath must not take touches while the popup is open; closing it gives them
        // back.
        EXPECT_FALSE(main().game()->touchable());
        ++opened;
        EXPECT_EQ(adCalls("showMedium"), opened);
        EXPECT_EQ(soundPlays("SOUND_WARN") - warnBefore, opened);

        // The back key again closes it, without the click.
        ASSERT_TRUE(runtime.notifyBackKey());
        EXPECT_FALSE(popup().isOpen());
        EXPECT_TRUE(main().game()->touchable());
        // Each showing of the ad is paired with one hiding, so both counts rise together from
        // round to round.
        EXPECT_EQ(adCalls("hideMedium"), opened);
        EXPECT_EQ(soundPlays("SOUND_CLICK"), clickBefore);
        EXPECT_FALSE(runtime.quitRequested());
    }
}

TEST_F(PopExitTest, CancelClicksAndClosesAndOkQuitsTheApp) {
    startOn(1280, 720);
    auto& runtime = platform::AppRuntime::instance();
    popup().init();
    // Drawn over the game: the red OK on the left, the blue Cancel on the right.
    screen().draw();
    // The button centres are at x 640 - 480 = 160 and 640 + 480 = 1120; the samples lie 70 px
    // further out on each side.
    const unsigned ok = screen().pixel(90, 340);
    const unsigned cancel = screen().pixel(1190, 340);
    // Red is in bits 16 to 23 of the pixel and blue in the lowest eight; the margin of 60 makes
    // the colour clearly one or the other.
    EXPECT_GT((ok >> 16) & 0xFF, ((ok >> 0) & 0xFF) + 60);
    EXPECT_GT((cancel >> 0) & 0xFF, ((cancel >> 16) & 0xFF) + 60);
    const int clickBefore = soundPlays("SOUND_CLICK");
    touchPopupAt(320, 0);  // Cancel
    EXPECT_FALSE(popup().isOpen());
    EXPECT_EQ(soundPlays("SOUND_CLICK"), clickBefore + 1);
    EXPECT_TRUE(main().game()->touchable());
    touchPopupAt(-320, 0);  // OK is closed with the popup: nothing
    EXPECT_FALSE(runtime.quitRequested());

    popup().init();
    touchPopupAt(-320, 0);
    EXPECT_TRUE(runtime.quitRequested());
    // The quit request from the touch is cleared first, or the last check would pass without
    // exitFunc() doing anything.
    runtime.resetForTests();
    popup().exitFunc();
    EXPECT_TRUE(platform::AppRuntime::instance().quitRequested());
}

TEST_F(PopExitTest, UpToEightIconsLoadFromTheHostAndAFailedOneIsTriedSixTimesThreeSecondsApart) {
    startOn(1280, 720);
    struct Case {
        int given;
        std::size_t slots;
    };
    // Twelve icons are cut to eight slots, while shorter lists get one slot for each entry, down
    // to none.
    for (const Case c : {Case{12, 8}, Case{3, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.given);
        freshPopup();
        fake->clearRecord();
        // Requests still waiting from the round before are ended, so that they do not mix with
        // those of the new popup.
        for (auto id : fake->pendingIds()) fake->fail(id);
        popup().loadIcon(exitIcons(c.given));
        EXPECT_EQ(popup().icons().size(), c.slots);
        const auto asked = requestsTo(std::string(ICON_HOST) + "/minigame/icon/");
        // All the pictures are asked for at once and in list order; the shuffle belongs to the
        // opening, not to the loading.
        ASSERT_EQ(asked.size(), c.slots);
        for (std::size_t i = 0; i < c.slots; ++i)
            EXPECT_EQ(asked[i]->request.url,
                      std::string(ICON_HOST) + "/minigame/icon/g" + std::to_string(i) + ".png");
    }
    // Three icons: every opening shows all three, the fourth place stays empty.
    freshPopup();
    popup().loadIcon(exitIcons(3));
    answerIcons();
    for (int opening = 0; opening < 3; ++opening) {
        popup().init();
        int shown = 0;
        for (const auto& slot : popup().icons()) shown += slot->view->visible && slot->loaded ? 1 : 0;
        EXPECT_EQ(shown, 3);
        // The second init() closes the popup, so the next round is a new opening with a new
        // shuffle. With three icons the order may change, but not which ones show.
        popup().init();
    }

    // No list at all: nothing is loaded and the buttons work as ever.
    freshPopup();
    fake->clearRecord();
    popup().loadIcon(Json());
    popup().loadIcon(Json("Y"));
    EXPECT_TRUE(fake->requests().empty());
    // A value that is no list leaves the popup with its eight slots, unlike the empty list above,
    // which leaves it none.
    EXPECT_EQ(popup().icons().size(), 8u);

    // A picture that fails is asked for again 3 s later, five times at most.
    freshPopup();
    fake->clearRecord();
    popup().loadIcon(Json::array({exitIcon("bad"), exitIcon("good")}));
    const std::string bad = std::string(ICON_HOST) + "/minigame/icon/bad.png";
    for (int attempt = 1; attempt <= 6; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(requestsTo(bad).size(), static_cast<std::size_t>(attempt));
        for (auto id : fake->pendingIds()) {
            // A waiting id does not tell its address, so it is looked up in the record, which must
            // not be cleared during these attempts.
            const bool isBad = std::any_of(fake->requests().begin(), fake->requests().end(),
                                           [&](const auto& s) { return s.id == id && s.request.url == bad; });
            if (isBad)
                fake->fail(id);
            else
                fake->respond(id, 200, iconPng());
        }
        // Three seconds are 180 frames: after 179 no new request may be out, and two more frames
        // carry the count past the limit.
        frame(179);
        EXPECT_EQ(requestsTo(bad).size(), static_cast<std::size_t>(attempt));
        frame(2);
    }
    // Ten more seconds would have room for three further tries, so a count still at six shows that
    // the popup has given up.
    frame(600);
    EXPECT_EQ(requestsTo(bad).size(), 6u);
    for (const auto& slot : popup().icons()) {
        EXPECT_EQ(slot->loaded, slot->code == "good") << slot->code;
        if (slot->code == "bad") {
            // The slot counts the repeats and not the first request: 1 + 5 = 6 requests in all.
            EXPECT_EQ(slot->cnt, 5);
        } else {
            EXPECT_TRUE(slot->view->smoothing);
        }
    }
}

TEST_F(PopExitTest, AnIconTouchLogsTheEncodedCodeAndOpensOnlyWebAndStoreLinks) {
    struct Case {
        std::string code;
        std::string link;
        bool opened;
    };
    // The second code contains "&" and "=". Unless it is encoded, it would break into a second
    // c_type field, and the decoded fields below would not match. The links cover two accepted
    // schemes, market and https, and two refused ones.
    const Case cases[] = {
        {"hc", "market://details?id=com.example.hovercats", true},
        {"a&c_type=evil b", "https://example.com/game", true},
        {"js", "javascript:alert(1)", false},
        {"fs", "file:///etc/passwd", false},
    };
    startOn(1280, 720);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        freshPopup();
        const std::size_t attemptsBefore = platform::AppRuntime::instance().urlAttempts().size();
        popup().loadIcon(Json::array({exitIcon(c.code, c.link)}));
        answerIcons();
        mRandom.script({0.0, 0.0, 0.25});  // the shuffle of one, then the log's number
        popup().init();
        // Dropping the picture requests leaves the log call as the one to find after the touch.
        // The 43 added to the icon's corner below is about half its drawn size: 96 * 0.9 / 2 =
        // 43.2.
        fake->clearRecord();
        // The first place of the landscape row, at its picture's middle.
        touchPopupAt(-203 + 43, 143 + 43);
        const auto logged = requestsTo(std::string(ICON_HOST) + "/minigame/house_icon_log.php?");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0]->request.method, platform::HttpRequest::Method::GET);
        const std::string url = logged[0]->request.url;
        const auto fields = platform::decodeFields(url.substr(url.find('?') + 1));
        const platform::HttpFields expected = {{"gid", c.code}, {"c_type", "icon"}, {"ran", "0.25"}};
        EXPECT_EQ(fields, expected);
        const auto& attempts = platform::AppRuntime::instance().urlAttempts();
        // A refused link is recorded as an attempt too, so the count grows by one in each case and
        // the accepted flag tells them apart.
        ASSERT_EQ(attempts.size(), attemptsBefore + 1);
        EXPECT_EQ(attempts.back().url, c.link);
        EXPECT_EQ(attempts.back().accepted, c.opened);
        EXPECT_TRUE(popup().isOpen()) << "the player comes back to it";
        // The log's answer is not read: a failure changes nothing.
        fake->failNext();
        EXPECT_TRUE(popup().isOpen());
        popup().init();
    }
    // Two of the four links are refused, and each refusal has to leave a warning.
    EXPECT_GE(warningsAbout("refused to open the link"), 2);
}

}  // namespace
