/*
 * Drives the entry object through its start: version, language, logo and exit popup in the first
 * step, the framework after 1.1 s, then the hand-over to the root once it has been reported and
 * the logo time is over. Table tests cover the static helpers for version numbers, locales and
 * stage sizes. The others call startMain and step with frame(n) at 60 frames a second, so times
 * turn into frame counts. Settings and scripted extensions have to be in place before startMain,
 * which already reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "adixa/AdIXAANE.hpp"
#include "game/MainTestEnv.hpp"
#include "platform/events/KeyboardEvent.hpp"
#include "platform/native/ScriptedExtension.hpp"
#include "screens/Intro.hpp"

namespace {

using MainTest = MainTestEnv;

// The table tests use plain TEST, because they call static functions and need no started app.
TEST(MainTables, VersionNumbers) {
    // The first three parts are joined as first * 1000000 + second * 1000 + third, so 1.10.5 gives
    // 1010005 and ranks above 1.2.3 with 1002003. Missing parts count as 0 and a fourth is
    // ignored. A part that is not wholly a number also counts as 0: 1.2.3b gives 1002000, not
    // 1002003.
    struct Case {
        const char* text;
        int number;
    } cases[] = {
        {"1.2.3", 1002003}, {"1.10.5", 1010005}, {"2.0", 2000000},
        {"1.0.0", 1000000}, {"3", 3000000},      {"", 0},
        {"a.b.c", 0},       {"1.x.3", 1000003},  {"1.2.3.4", 1002003},
        {"0.0.12", 12},     {"1.2.3b", 1002000},
    };
    for (const auto& c : cases) EXPECT_EQ(Main::getVersionNum(c.text), c.number) << c.text;
}

TEST(MainTables, LanguageOfTheDeviceLocale) {
    // Only the language part counts, with or without a region. Anything but Korean and Japanese,
    // the empty text included, falls back to English.
    struct Case {
        const char* locale;
        const char* lang;
    } cases[] = {
        {"ko-KR", "ko"}, {"ja-JP", "ja"}, {"en-GB", "en"}, {"zh-CN", "en"},
        {"en-US", "en"}, {"", "en"},      {"ko", "ko"},
    };
    for (const auto& c : cases) EXPECT_EQ(Main::langOfLocale(c.locale), c.lang) << c.locale;
}

TEST(MainTables, StageOfTheScreen) {
    // Screens wider than 5:3 get a stage of 852 and a fix of (852 - 800) / 2 = 26; the rest keep
    // 800. The width does not grow with the ratio: 2048 by 1080 is wider than 16:9 and still gets
    // 852. In these rows autoProfile is true where a side is longer than 2048, while 2048 itself
    // stays false.
    struct Case {
        int w, h;
        int stageWidth, widthFix;
        bool autoProfile;
    } cases[] = {
        {800, 480, 800, 0, false},    // exactly 5:3 keeps the design stage
        {1280, 768, 800, 0, false},   // 5:3 too
        {1280, 720, 852, 26, false},  // 16:9
        {1920, 1080, 852, 26, false}, {1024, 768, 800, 0, false},
        {852, 480, 852, 26, false},   {2560, 1600, 800, 0, true},  // 1.6, and wider than 2048 pixels
        {1440, 2560, 800, 0, true},                                // portrait
        {2048, 1080, 852, 26, false},
    };
    for (const auto& c : cases) {
        auto choice = Main::chooseStage(c.w, c.h);
        EXPECT_EQ(choice.width, c.stageWidth) << c.w << "x" << c.h;
        EXPECT_EQ(choice.height, 480) << c.w << "x" << c.h;
        EXPECT_EQ(choice.widthFix, c.widthFix) << c.w << "x" << c.h;
        EXPECT_EQ(choice.autoProfile, c.autoProfile) << c.w << "x" << c.h;
    }
}

TEST_F(MainTest, FirstStepVersionLanguageLogoAndExitPopup) {
    // The version and the locale are read during startMain, so setting them later would have no
    // effect on the values checked below.
    platform::Settings::instance().set("app.version", "1.2.3");
    platform::Settings::instance().set("device.locale", "ja-JP");
    auto ads = platform::ExtensionRegistry::instance().script(AdIXAANE::CONTEXT_ID);
    startMain(1280, 720);
    EXPECT_EQ(Main::GAME_VERSION_STR, "1.2.3");
    EXPECT_EQ(Main::GAME_VERSION, 1002003);
    EXPECT_EQ(Main::LANG, "ja");
    EXPECT_EQ(Lang::code(), "ja");
    EXPECT_EQ(Main::DEVICE_ID, "");
    // The ads were prepared once, before the framework started.
    const auto adCalls = ads->callNames();
    // Only the number of init calls is fixed; the start may make other calls to the extension
    // without failing this.
    EXPECT_EQ(std::count(adCalls.begin(), adCalls.end(), "init"), 1);

    // The logo fills the screen, stretched; the exit popup lies above it, hidden and centred.
    auto& layer = platform::NativeLayer::instance().root();
    // The order of the children is the drawing order, so the logo must be first and the popup
    // second. The count is asserted because both are read by index below.
    ASSERT_EQ(layer.children().size(), 2u);
    ASSERT_TRUE(main().logo());
    EXPECT_EQ(layer.children()[0], main().logo());
    EXPECT_DOUBLE_EQ(main().logo()->displayWidth(), 1280);
    EXPECT_DOUBLE_EQ(main().logo()->displayHeight(), 720);
    EXPECT_TRUE(main().logo()->smoothing);
    EXPECT_EQ(layer.children()[1].get(), &PopExit::getInstance());
    EXPECT_FALSE(PopExit::getInstance().isOpen());
    // The native layer is measured in screen pixels, so the middle is 1280 / 2 and 720 / 2, not
    // the stage's 426 and 240.
    EXPECT_DOUBLE_EQ(PopExit::getInstance().x, 640);
    EXPECT_DOUBLE_EQ(PopExit::getInstance().y, 360);
    // The sounds are built with the saved switches.
    EXPECT_FALSE(SoundMgr::getInstance().cachedSounds().empty());
    EXPECT_FALSE(main().frameworkStarted());
    EXPECT_EQ(framework().stage().numChildren(), 0);
}

TEST_F(MainTest, AnOddScreenCentresTheExitPopupOnWholePixels) {
    startMain(1281, 721);
    // Halves are dropped: 1281 / 2 is 640.5 and becomes 640, and 721 / 2 becomes 360.
    EXPECT_DOUBLE_EQ(PopExit::getInstance().x, 640);
    EXPECT_DOUBLE_EQ(PopExit::getInstance().y, 360);
}

TEST_F(MainTest, TheAdvertisingIdArrivesLaterThroughTheDeviceExtension) {
    auto device = platform::ExtensionRegistry::instance().script(Main::ADID_EXTENSION);
    // The handler is stored in the device itself. If it held a shared pointer to the device, the
    // two would keep each other alive for good, so it holds a weak one and locks it for the call.
    std::weak_ptr<platform::ScriptedExtension> weak = device;
    device->onCall(Main::ADID_CALL, [weak](const nlohmann::json&) {
        if (auto self = weak.lock())
            self->emitStatus(Main::ADID_STATUS, "38400000-8cf0-11bd-b23e-10b96e40000d");
        // The call itself answers with nothing; the id travels in the status event.
        return nlohmann::json();
    });
    startMain();
    // The event was sent during the call above, but it is delivered with the next frame, so code
    // that runs in the first step cannot count on the id.
    EXPECT_EQ(Main::AD_ID, "");
    EXPECT_EQ(device->callNames(), std::vector<std::string>{Main::ADID_CALL});
    frame();
    EXPECT_EQ(Main::AD_ID, "38400000-8cf0-11bd-b23e-10b96e40000d");
}

TEST_F(MainTest, WithoutADeviceExtensionTheAdvertisingIdStaysEmpty) {
    startMain();
    // Two seconds, well past the logo time at frame 84: a missing id must not hold up the
    // hand-over.
    frame(120);
    EXPECT_EQ(Main::AD_ID, "");
    EXPECT_TRUE(main().handedOver());
}

TEST_F(MainTest, FrameworkStartsAfterElevenTenthsOnTheStageOfTheScreen) {
    startMain(1280, 720);
    // 1.1 s are 66 frames, so after 65 the framework must still be waiting and one more frame
    // starts it.
    frame(65);
    EXPECT_FALSE(main().frameworkStarted());
    frame(1);
    ASSERT_TRUE(main().frameworkStarted());
    // 1280 by 720 is 16:9, which gives the wide stage: 852 across, a fix of 26 and a centre of
    // 426.
    EXPECT_EQ(framework().stage().stageWidth(), 852);
    EXPECT_EQ(framework().stage().stageHeight(), 480);
    EXPECT_EQ(StageMetrics::WIDTH_FIX(), 26);
    EXPECT_EQ(StageMetrics::STAGE_WIDTH(), 852);
    EXPECT_EQ(StageMetrics::STAGE_CENTER_X(), 426);
    EXPECT_EQ(Main::SAFE_HEIGHT, 0);
    EXPECT_EQ(main().renderProfile(), "");
    EXPECT_TRUE(platform::AppRuntime::instance().keepAwake());

    // The root is built with every screen and popup, the message box in its place.
    ASSERT_EQ(framework().stage().numChildren(), 1);
    auto* root = dynamic_cast<Game*>(framework().stage().getChildAt(0));
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isBuilt());
    EXPECT_EQ(PopMsg::getInstance().parent(), root->messageBoxLayer().get());
    // The message box stands at the centre of the wide stage, so the stage size must be set before
    // the root is built.
    EXPECT_DOUBLE_EQ(PopMsg::getInstance().x(), 426);
    EXPECT_EQ(PopMsg::getInstance().game(), root);
}

TEST_F(MainTest, LargeScreensLetTheFrameworkChooseItsProfile) {
    startMain(2560, 1600);
    frame(66);
    ASSERT_TRUE(main().frameworkStarted());
    EXPECT_EQ(main().renderProfile(), "auto");
    // 2560 by 1600 has a ratio of 1.6, below 5:3, so the many pixels change the profile but not
    // the stage, which stays 800 wide.
    EXPECT_EQ(framework().stage().stageWidth(), 800);
    EXPECT_EQ(StageMetrics::WIDTH_FIX(), 0);
    EXPECT_EQ(StageMetrics::STAGE_CENTER_X(), 400);
}

// The logo check polls every 0.1 s until the logo time (1.4 s, frame 84) is over.
TEST_F(MainTest, TheLogoCheckPollsUntilTheLogoTimeIsOver) {
    // Two delays move the root's report, and with it the start of the polling, to show that the
    // polls are counted from the report and not from the start of the app.
    for (double reportDelay : {0.0, 0.1}) {
        SCOPED_TRACE(reportDelay);
        TearDown();
        SetUp();
        Main& m = startMain();
        m.setRootReportDelay(reportDelay);
        std::int64_t reportedAt = -1;
        std::int64_t handedAt = -1;
        // The bound of 120 frames makes a hand-over that never comes fail at the ASSERT below
        // instead of hanging the test.
        for (int i = 0; i < 120 && handedAt < 0; ++i) {
            // Stepped one frame at a time, because the exact frames of the report and the
            // hand-over are compared afterwards.
            frame();
            if (reportedAt < 0 && m.game()) reportedAt = frameNo();
            if (m.handedOver()) handedAt = frameNo();
        }
        ASSERT_GT(reportedAt, 0);
        ASSERT_GT(handedAt, 0);
        EXPECT_LT(reportedAt, 84);
        // The first poll after the logo time, on the 0.1 s grid from the root's report.
        EXPECT_GE(handedAt, 84);
        // Polls come every 0.1 s, which is 6 frames, so the first one after frame 84 can be at
        // most 5 frames late.
        EXPECT_LT(handedAt, 84 + 6);
        EXPECT_EQ((handedAt - reportedAt) % 6, 0);
        EXPECT_TRUE(m.logoTimeOver());
        // The version check began with the hand-over: its first wait for the advertising id.
        EXPECT_EQ(ConnectMgr::getInstance().verChkCount(), 1);
    }
}

TEST_F(MainTest, ARootReportedAfterTheLogoTimeTakesOverAtOnce) {
    Main& m = startMain();
    m.setRootReportDelay(0.6);  // reported at 1.7 s
    // The framework starts at 1.1 s and the report follows 0.6 s later, at 1.7 s or frame 102.
    // Frame 101 is the last one without a root.
    frame(101);
    EXPECT_FALSE(m.game());
    EXPECT_TRUE(m.logoTimeOver());
    EXPECT_TRUE(m.logo());  // the logo stays until the root exists
    // Frame 103 is just past the report. The logo time ended long before, so the first check hands
    // over without waiting for another poll.
    frame(2);
    ASSERT_TRUE(m.game());
    EXPECT_TRUE(m.handedOver());
}

TEST_F(MainTest, HandingOverShowsTheTitleUnderTheWhiteningLogoAndFreesIt) {
    Main& m = startMain();
    while (!m.handedOver()) frame();
    Game* root = m.game();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->main(), &m);
    EXPECT_TRUE(root->intro()->visible());
    EXPECT_EQ(root->intro()->main(), &m);
    EXPECT_EQ(ConnectMgr::getInstance().verChkCount(), 1);
    // The logo and its texture are kept in pointers of their own, because Main lets go of the logo
    // when the fade ends and their state is still read after that.
    auto logo = m.logo();
    ASSERT_TRUE(logo);
    auto texture = logo->texture();
    frame(9);
    // A range and not an exact number: nine frames in, the whitening must be well under way but
    // not finished.
    EXPECT_GT(logo->tintAmount, 0.3);
    EXPECT_LT(logo->tintAmount, 1.0);
    EXPECT_EQ(logo->tintColor, 0xFFFFFFu);
    frame(10);
    EXPECT_FALSE(m.logo());
    EXPECT_EQ(platform::NativeLayer::instance().root().children().size(), 1u);  // the exit popup
    // Taking the logo off the layer is not enough; its texture must be freed as well, even though
    // the test still holds a pointer to it.
    EXPECT_TRUE(texture->disposed());
    // One version check went out after its wait, and no second however long the run.
    frame(60);
    // The check begun at the hand-over waits before it is sent, so it is counted only after these
    // further frames. The second count, two seconds later, would show a repeated one.
    EXPECT_EQ(versionChecksSent(), 1);
    frame(120);
    EXPECT_EQ(versionChecksSent(), 1);
}

TEST_F(MainTest, TheBackKeyTogglesTheExitPopupAndNeverLeavesTheApp) {
    Main& m = startMain();
    auto& runtime = platform::AppRuntime::instance();
    while (!m.handedOver()) frame();
    Game* root = m.game();

    // True means that the app has used the key itself, so the system does not go on to close it.
    EXPECT_TRUE(runtime.notifyBackKey());
    EXPECT_TRUE(PopExit::getInstance().isOpen());
    // The popup is on the native layer, outside the root, so the root has to be made untouchable
    // or the game under the popup could still be played.
    EXPECT_FALSE(root->touchable());
    EXPECT_TRUE(runtime.notifyBackKey());
    EXPECT_FALSE(PopExit::getInstance().isOpen());
    EXPECT_TRUE(root->touchable());
    EXPECT_TRUE(runtime.notifyBackKey());
    EXPECT_TRUE(PopExit::getInstance().isOpen());
    EXPECT_FALSE(runtime.quitRequested());
    EXPECT_EQ(root->getNowScreen(), "Intro");

    // The same through the frame loop, as a window's key press arrives.
    platform::InputEvent back;
    back.kind = platform::InputEvent::Kind::KeyDown;
    back.keyCode = platform::KeyboardEvent::BACK;
    // The event is only handed in here; the next frame delivers it. The third press left the popup
    // open, so this fourth one must close it.
    framework().inject(back);
    frame();
    EXPECT_FALSE(PopExit::getInstance().isOpen());
    EXPECT_FALSE(framework().quitRequested());
}

TEST_F(MainTest, TheBackKeyBeforeTheFrameworkStartsIsTheSystemsOwn) {
    startMain();
    frame(10);
    // At frame 10 the framework is still 56 frames from starting. False leaves the key to the
    // system, and the exit popup stays shut.
    EXPECT_FALSE(platform::AppRuntime::instance().notifyBackKey());
    EXPECT_FALSE(PopExit::getInstance().isOpen());
}

TEST_F(MainTest, DeactivationAndActivationBeforeTheRootExistsLeaveTheMusicAlone) {
    Main& m = startMain();
    // The root would be reported at 1.1 + 2.0 = 3.1 s, frame 186. Frame 70 therefore falls between
    // the start of the framework and the root.
    m.setRootReportDelay(2.0);
    auto& runtime = platform::AppRuntime::instance();
    frame(70);
    ASSERT_TRUE(m.frameworkStarted());
    ASSERT_FALSE(m.game());
    // Started by the test itself, so that a pause made by mistake would have some music to stop.
    SoundMgr::getInstance().playMusic(SoundMgr::BGM_INTRO);

    runtime.notifyDeactivate();
    EXPECT_FALSE(framework().isRunning());
    EXPECT_FALSE(runtime.keepAwake());
    EXPECT_FALSE(SoundMgr::getInstance().isPaused());
    // A stopped framework's clock stands still: the root is not reported meanwhile.
    frame(200);
    EXPECT_FALSE(m.game());

    runtime.notifyActivate();
    EXPECT_TRUE(framework().isRunning());
    EXPECT_TRUE(runtime.keepAwake());
    EXPECT_FALSE(SoundMgr::getInstance().isPaused());
    // Coming back to the app asks for the offerwall rubies once, even while there is no root yet.
    EXPECT_EQ(OfferwallMgr::getInstance().chkUpRubyCount(), 1);
}

TEST_F(MainTest, DeactivationPausesTheMusicOnceTheRootExistsAndActivationRestartsIt) {
    Main& m = startMain();
    auto& runtime = platform::AppRuntime::instance();
    while (!m.handedOver()) frame();
    // Asserted first, as the pause and the restart below mean something only if the title music is
    // really playing.
    ASSERT_EQ(SoundMgr::getInstance().playingMusic(), std::vector<std::string>{SoundMgr::BGM_INTRO});

    runtime.notifyDeactivate();
    EXPECT_TRUE(SoundMgr::getInstance().isPaused());
    EXPECT_FALSE(framework().isRunning());
    EXPECT_FALSE(runtime.keepAwake());
    // Emptied while the app is in the background, so that the log at the end holds only what the
    // activation starts.
    sound().clearLog();

    runtime.notifyActivate();
    EXPECT_FALSE(SoundMgr::getInstance().isPaused());
    EXPECT_TRUE(framework().isRunning());
    EXPECT_TRUE(runtime.keepAwake());
    EXPECT_EQ(OfferwallMgr::getInstance().chkUpRubyCount(), 1);
    // The title music must start again exactly once; a second start would leave two entries here.
    EXPECT_EQ(sound().played(), std::vector<std::string>{SoundMgr::BGM_INTRO});
}

TEST_F(MainTest, EventsBeforeTheFrameworkStartsAreNotHeard) {
    startMain();
    frame(5);
    platform::AppRuntime::instance().notifyDeactivate();
    // Before the framework starts, Main does not act on these events: the deactivation stops
    // nothing, and the activation after it asks for no rubies.
    EXPECT_TRUE(framework().isRunning());
    platform::AppRuntime::instance().notifyActivate();
    EXPECT_EQ(OfferwallMgr::getInstance().chkUpRubyCount(), 0);
}

}  // namespace
