/*
 * Taps the settings popup's buttons on the base screen and checks what each tap leaves behind in
 * the option file, the sound manager, the account files and the requests sent. The sound and save
 * managers are singletons, so a value set before open() is what the popup shows, and restart()
 * rebuilds the sound manager to prove that a value came from the file. Taps that raise a
 * confirmation are followed by settle() before shown() is read. Requests are told apart by
 * comparing sentCount() with the count taken before the tap.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/SaveMgr.hpp"
#include "objects/InterBg.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "ui/PopHelp.hpp"
#include "ui/PopSetup.hpp"
#include "ui/TopInter.hpp"

namespace {

// The settings popup in the real root on the base screen, with the server client on the fake
// transport, opened by its key the way the top bar's settings button opens it.
class PopSetupTest : public ConnectTestEnv {
  protected:
    void SetUp() override {
        ConnectTestEnv::SetUp();
        game().init();
        DuziMgr::getInstance().setDuziData(rosterList());
        SaveMgr::getInstance().setCustno(CUSTNO);
        completeChange("introToSelect");
        // In the tutorial, so that the base screen's first visit sends nothing here.
        enterBaseQuietly();
        ASSERT_EQ(game().getNowScreen(), "Game");
        // Sounds made on the way to the base screen must not count in the plays() checks of the
        // tests.
        sound().clearLog();
    }
    PopSetup& setup() { return *game().popSetup(); }
    // A failed ASSERT leaves only this helper, so the calling test would carry on with a hidden
    // popup.
    void open() {
        game().showCustomPopup("setup");
        ASSERT_TRUE(setup().visible());
    }
    /// The option file's value of a key, or -1 without the file.
    long long saved(const char* key) {
        const auto record = SaveMgr::getInstance().loadOptionLocal();
        // The -1 keeps a missing file distinct from a switch saved as off, which is 0.
        return record ? SaveMgr::recordInt(*record, key) : -1;
    }
    /// The app starts again: the sound manager reads the device's option file afresh.
    void restart() {
        // Without the reset the singleton would still hold the volumes set by the tap, and a value
        // that never reached the file could pass.
        SoundMgr::resetInstance();
        SoundMgr::getInstance().init();
    }
    bool upShows(platform::Button& button, const std::string& frame) {
        return button.upState() == Assets::getFrame(Assets::getPopupGame(), frame);
    }
};

TEST_F(PopSetupTest, OpeningReadsTheSwitchesNicknameAndAccountAfresh) {
    SoundMgr::getInstance().setMVolume(0);
    SaveMgr::getInstance().setNick("<b>Rexy</b>");
    open();
    EXPECT_FALSE(setup().musicShownOn());
    EXPECT_TRUE(setup().effShownOn());
    EXPECT_TRUE(upShows(setup().musicBtn(), "musicBtn0003"));  // English off
    EXPECT_TRUE(upShows(setup().effBtn(), "effBtn0002"));      // English on
    // The third switch shows its 0003 picture from the start, and a later test finds the same
    // picture after a tap.
    EXPECT_TRUE(upShows(setup().gcmBtn(), "gcmBtn0003"));
    EXPECT_EQ(setup().nickTxt().text(), "<b>Rexy</b>");
    EXPECT_FALSE(setup().nickTxt().isHtml()) << "a nickname is shown as typed";
    EXPECT_EQ(setup().custnoTxt().text(), CUSTNO);
    EXPECT_FALSE(setup().nickBtn().visible());
    EXPECT_EQ(game().getInterBg()->parent(), &setup());
    // As the first child, the shared background lies under the popup's own contents.
    EXPECT_EQ(setup().getChildIndex(game().getInterBg().get()), 0);
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_OPEN), 1);

    // Closed first, so that the next open() is a real opening that has to read the changed values.
    setup().destroy();
    SoundMgr::getInstance().setMVolume(1);
    SaveMgr::getInstance().setNick("Ptera");
    open();
    EXPECT_TRUE(setup().musicShownOn());
    EXPECT_EQ(setup().nickTxt().text(), "Ptera");
}

// Each pass turns one switch off and on again with a restart after each tap. It relies on the
// switch being on at first, and it ends with it on.
TEST_F(PopSetupTest, EachSwitchIsSavedAtTheTapAndKeptAcrossARestart) {
    struct Case {
        const char* name;
        // Pointers to members let one loop drive both switches. The value is read from the sound
        // manager, not from the popup's picture.
        platform::Button& (PopSetup::*button)();
        const char* key;
        double (SoundMgr::*value)() const;
    };
    const Case cases[] = {
        {"music", &PopSetup::musicBtn, "music", &SoundMgr::mVolume},
        {"effects", &PopSetup::effBtn, "sound", &SoundMgr::sVolume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        tapOn((setup().*c.button)());
        EXPECT_EQ(saved(c.key), 0) << "written at the tap";
        restart();
        EXPECT_EQ((SoundMgr::getInstance().*c.value)(), 0);
        // The popup was opened before the restart, so it is closed and opened again over the new
        // sound manager.
        setup().destroy();
        open();
        tapOn((setup().*c.button)());
        EXPECT_EQ(saved(c.key), 1);
        restart();
        EXPECT_EQ((SoundMgr::getInstance().*c.value)(), 1);
        setup().destroy();
    }
}

TEST_F(PopSetupTest, MusicBackOnPlaysTheScreensMusicFromItsStart) {
    SoundMgr::getInstance().setMVolume(0);
    open();
    // The track is still listed as playing at volume 0, which gives the name to look for after the
    // tap.
    const auto before = SoundMgr::getInstance().playingMusic();
    ASSERT_FALSE(before.empty());
    sound().clearLog();
    tapOn(setup().musicBtn());
    EXPECT_TRUE(setup().musicShownOn());
    EXPECT_EQ(plays(before.front()), 1);
    EXPECT_EQ(saved("music"), 1);
}

TEST_F(PopSetupTest, WithEffectsOffTheCloseIsSilentAndTheThirdSwitchDoesNothing) {
    open();
    tapOn(setup().effBtn());
    tapOn(setup().gcmBtn());
    EXPECT_TRUE(upShows(setup().gcmBtn(), "gcmBtn0003"));
    EXPECT_EQ(SoundMgr::getInstance().mVolume(), 1) << "music is not the effects' switch";
    // Cleared after both switch taps, so the zero below speaks of the close alone.
    sound().clearLog();
    tapOn(setup().okBtn());
    EXPECT_FALSE(setup().visible());
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 0);
    EXPECT_EQ(game().topInter()->mode(), 0);
}

TEST_F(PopSetupTest, MoreGamesOpensThePageInThePlayersLanguageAndStaysOpen) {
    platform::Settings::instance().set("server.more_games_url", "http://more.test/more");
    open();
    tapOn(setup().listBtn());
    ASSERT_FALSE(platform::AppRuntime::instance().urlAttempts().empty());
    // The popup adds the language to the configured address as a LANG parameter. Only the latest
    // attempt is compared.
    EXPECT_EQ(platform::AppRuntime::instance().urlAttempts().back().url, "http://more.test/more?LANG=en");
    EXPECT_TRUE(setup().visible());
}

TEST_F(PopSetupTest, HelpOpensAtTheTopAndHandsTheBackgroundBack) {
    open();
    tapOn(setup().helpBtn());
    PopHelp& help = *game().popHelp();
    ASSERT_TRUE(help.visible());
    EXPECT_EQ(help.topic(), "");
    EXPECT_EQ(help.descSp().content()->y(), 0);
    // There is one background object with one parent, so the settings popup has none while help is
    // open.
    EXPECT_EQ(game().getInterBg()->parent(), &help);
    tapOn(help.okBtn());
    EXPECT_TRUE(setup().visible());
    EXPECT_EQ(game().getInterBg()->parent(), &setup());
}

TEST_F(PopSetupTest, LogoutAsksFirstThenForgetsTheDeviceAccountWithoutAskingTheServer) {
    // All three device files must exist before the logout, or finding them gone afterwards would
    // prove nothing.
    ASSERT_TRUE(SaveMgr::getInstance().saveCustnoLocal());
    ASSERT_TRUE(SaveMgr::getInstance().saveEqpLocal());
    SoundMgr::getInstance().setSVolume(1);  // writes the option file
    ASSERT_TRUE(storedFile("com.kuv.duzi.option"));
    const std::size_t sentBefore = sentCount();
    open();

    tapOn(setup().logoutBtn());
    settle();
    ASSERT_EQ(shown(), "confirm_logout");
    pressCancel();
    EXPECT_EQ(shown(), "");
    // Cancelling must leave both copies of the account number, the one in memory and the one on
    // the device.
    EXPECT_TRUE(SaveMgr::getInstance().getCustno().has_value());
    EXPECT_TRUE(storedFile("com.kuv.duzi.custno"));

    tapOn(setup().logoutBtn());
    settle();
    pressOk();
    EXPECT_EQ(sentCount(), sentBefore) << "logout sends nothing";
    EXPECT_FALSE(SaveMgr::getInstance().getCustno().has_value());
    EXPECT_TRUE(SaveMgr::getInstance().getResetFlag());
    for (const char* file : {"com.kuv.duzi.custno", "com.kuv.duzi.eqp", "com.kuv.duzi.option"})
        EXPECT_FALSE(storedFile(file)) << file;
    EXPECT_EQ(SoundMgr::getInstance().sVolume(), 1) << "the switches stay for the run";
    // The return to the intro takes several frames, so the screen is checked only after they have
    // run.
    frame(40);
    EXPECT_EQ(game().getNowScreen(), "Intro");
    EXPECT_FALSE(setup().visible()) << "leaving the base screen closes it";
}

TEST_F(PopSetupTest, ResetAsksTwiceAndAnyCancelOrRefusalLeavesEverything) {
    ASSERT_TRUE(SaveMgr::getInstance().saveCustnoLocal());
    open();
    const std::size_t sentBefore = sentCount();
    // Cancel at either confirmation.
    for (int cancelAt : {1, 2}) {
        SCOPED_TRACE(cancelAt);
        tapOn(setup().initBtn());
        settle();
        ASSERT_EQ(shown(), "confirm_reset1");
        // For 2 the first question is accepted, so that the cancel below falls on the second one.
        if (cancelAt == 2) {
            pressOk();
            settle();
            ASSERT_EQ(shown(), "confirm_reset2");
        }
        pressCancel();
        EXPECT_EQ(shown(), "");
        EXPECT_EQ(sentCount(), sentBefore);
    }

    tapOn(setup().initBtn());
    settle();
    pressOk();
    settle();
    pressOk();
    ASSERT_EQ(sentCount(), sentBefore + 1);
    // The count taken before the tap is also the index of the new request: with n sent before, the
    // new one is number n counting from 0.
    EXPECT_EQ(flagOf(sentBefore), "reset_user");
    EXPECT_EQ(object(sentBefore)["custno"], CUSTNO);
    EXPECT_TRUE(busy());
    answer("E9999");
    EXPECT_FALSE(busy());
    EXPECT_EQ(shown(), "") << "a refusal shows nothing";
    EXPECT_TRUE(setup().visible());
    // The account file may go only after the server agrees, so a refusal must leave it in place.
    EXPECT_TRUE(storedFile("com.kuv.duzi.custno"));

    tapOn(setup().initBtn());
    settle();
    pressOk();
    settle();
    pressOk();
    // Unlike a refusal, which is silent, a failed connection shows a message, but it too leaves
    // the account and the screen alone.
    failTransport();
    EXPECT_EQ(shown(), "network_err_continue");
    EXPECT_TRUE(setup().visible());
    EXPECT_EQ(game().getNowScreen(), "Game");
    EXPECT_TRUE(storedFile("com.kuv.duzi.custno"));
}

}  // namespace
