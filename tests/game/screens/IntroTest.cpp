/*
 * Drives the title screen through the real game root, frame by frame, while the tests play the
 * server by answering each request by hand. A test first writes the saved state, then runs
 * `initialize` and enough frames to reach the first poll, which reads that state and decides what
 * the player is offered. Taps then lead through a request and its answer to the selection screen,
 * or to a message box when the answer is a refusal. `SaveMgr` is a singleton shared with the game,
 * so the state has to be written before the poll that reads it. The closing table checks nickname
 * cleaning by itself, without a stage.
 */
#include <algorithm>
#include <filesystem>
#include <functional>

#include "game/net/ConnectTestEnv.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/runtime/NativeTextField.hpp"
#include "platform/text/TextField.hpp"
#include "screens/Intro.hpp"
#include "ui/InterLoading.hpp"
#include "ui/PopProfile.hpp"

namespace {

/// The title screen of the real root, with the server client on a fake transport.
class IntroTest : public ConnectTestEnv {
  protected:
    // 0.5 s + 0.68 s + 0.7 s after `initialize`, counted in display frames.
    static constexpr int FIRST_POLL_FRAME = 113;

    // The base environment is set up first; the reset afterwards leaves each test to write its own
    // saved state before `enter`.
    void SetUp() override {
        ConnectTestEnv::SetUp();
        SaveMgr::resetInstance();  // a device without an account number
    }

    Intro& intro() { return *game().intro(); }
    void frames(int count) { stage().frame(count); }
    // Stops on the frame of the first poll: 1.88 s at 60 frames a second is 112.8, so the 113th
    // frame is the first one past it.
    void enter() {
        intro().initialize();
        frames(FIRST_POLL_FRAME);
    }
    // Taps the middle of the object's bounds in stage coordinates, so it works at any nesting
    // depth. The tap goes to a point, not to the object: whatever lies on top there receives it.
    void tapOn(platform::DisplayObject& object) {
        auto bounds = object.getBounds(&stage().stage());
        stage().tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    static nlohmann::json gameInfo() { return fixture("gameinfo_reply.json")["result"]; }
    enum class SaveAnswer { RETRY, CONTINUE, CLOSE };
    void accountTheDeviceCannotKeep(SaveAnswer how);
};

// Each case writes a saved state, runs to the first poll and compares what is offered. The cases
// that set several states at once fix the order of precedence: account number, then reset flag,
// then the looked-up user.
TEST_F(IntroTest, TheFirstPollComesAfterTheTitleAnimationAndTakesTheFirstStateThatHolds) {
    struct Case {
        const char* name;
        std::function<void()> state;
        bool tap, newGame, continueGame;
        const char* sent;  // the request the poll sends, "" for none
    };
    const Case cases[] = {
        {"an account number on the device", [] { SaveMgr::getInstance().setCustno("K1"); }, true, false,
         false, ""},
        {"the account number wins over the rest",
         [] {
             SaveMgr::getInstance().setCustno("K1");
             SaveMgr::getInstance().setResetFlag(true);
             SaveMgr::getInstance().setTempUser("none", "");
         },
         true, false, false, ""},
        {"a logout left the reset flag",
         [] {
             // The stored user K2 would offer Continue by itself; with the flag set nothing is
             // offered and a new lookup goes out instead.
             SaveMgr::getInstance().setResetFlag(true);
             SaveMgr::getInstance().setTempUser("K2", "Old");
         },
         false, false, false, "chk_user_db"},
        {"the server knows no account", [] { SaveMgr::getInstance().setTempUser("none", ""); }, false, true,
         false, ""},
        {"the server knows this device", [] { SaveMgr::getInstance().setTempUser("K3", "Rex"); }, false,
         false, true, ""},
        {"nothing settled yet", [] {}, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one `SaveMgr`, so what the previous case wrote has to go before this one
        // writes its own.
        SaveMgr::resetInstance();
        c.state();
        // Counted before `initialize`, so a request sent at any moment up to the poll shows as a
        // difference.
        const std::size_t before = sentCount();
        intro().initialize();
        // One frame short of the poll: stopping at 112 and then stepping once pins the poll to
        // frame 113 exactly.
        frames(FIRST_POLL_FRAME - 1);
        EXPECT_EQ(intro().pollCount(), 0);
        EXPECT_TRUE(intro().titleImage()->visible());
        frames(1);
        EXPECT_EQ(intro().pollCount(), 1);
        EXPECT_EQ(intro().isTapArmed(), c.tap);
        EXPECT_EQ(intro().tapStartImage()->visible(), c.tap);
        EXPECT_EQ(intro().newGameButton()->visible(), c.newGame);
        EXPECT_EQ(intro().continueButton()->visible(), c.continueGame);
        EXPECT_EQ(sentCount() > before ? flagOf(sentCount() - 1) : "", c.sent);
        // 18 frames are 0.3 s: three intervals of the 0.1 s poll, or the one longer wait that
        // follows a lookup.
        frames(18);
        const bool offered = c.tap || c.newGame || c.continueGame;
        if (offered) {
            EXPECT_EQ(intro().pollCount(), 1) << "polling ended";
            EXPECT_DOUBLE_EQ(intro().moreGameButton()->alpha(), 1.0);
        }
        if (c.sent[0]) {
            // The files went, the flag is clear, and the next poll comes 0.3 s later.
            EXPECT_FALSE(SaveMgr::getInstance().getResetFlag());
            // The looked-up user is dropped along with the flag, so the next poll cannot offer
            // Continue for the old account.
            EXPECT_FALSE(SaveMgr::getInstance().getTempUser());
            EXPECT_EQ(intro().pollCount(), 2);
            answer("TRUE", {{"custno", "none"}, {"nick", ""}});
            // One 0.1 s interval is 6 frames; the seventh leaves room for rounding.
            frames(7);
            EXPECT_TRUE(intro().newGameButton()->visible()) << "then offers New Game";
        }
        if (!offered && !c.sent[0]) {
            // The first poll and three intervals could give 4; asking for 3 tolerates a poll that
            // falls just past the last frame.
            EXPECT_GE(intro().pollCount(), 3) << "every 0.1 s";
        }
        // All cases run on the same title object, so it is taken down here for the next
        // `initialize` to build it again.
        game().intro()->disposeTemporarily();
    }
}

TEST_F(IntroTest, TheBlinkFollowsTheSineAndTheFrameworkClampsIt) {
    SaveMgr::getInstance().setCustno("K1");
    enter();
    // The phase grows by about 0.06 a frame: 26 frames give 1.56, and 0.5 + sin(1.56) is about
    // 1.5. The property keeps the raw value, which is why the test can read an alpha above 1.
    frames(26);  // a phase of about 1.6: 0.5 + sin above 1, drawn fully shown
    EXPECT_GT(intro().tapStartImage()->alpha(), 1.0);
    // 80 frames in all give 4.8, and 0.5 + sin(4.8) is about -0.5.
    frames(54);  // about 4.8: below 0, drawn hidden
    EXPECT_LT(intro().tapStartImage()->alpha(), 0.0);
}

TEST_F(IntroTest, TheVersionTextNamesThePublisherAndTheVersionWithoutABlank) {
    Main::GAME_VERSION_STR = "1.2.3";
    EXPECT_EQ(Intro::versionString(), "Ver. KUV1.2.3");
    intro().initialize();
    EXPECT_EQ(intro().versionText()->text(), "Ver. KUV1.2.3");
    EXPECT_FALSE(intro().versionText()->touchable());
    EXPECT_GT(intro().versionText()->x(), 400) << "top right";
}

TEST_F(IntroTest, ATapLoadsTheGameAndTheTitleLeavesForTheSelection) {
    SaveMgr::getInstance().setCustno("K1");
    enter();
    tapOn(*intro().bgImage());
    EXPECT_TRUE(busy());
    EXPECT_FALSE(intro().isTapArmed());
    EXPECT_FALSE(intro().tapStartImage()->visible());
    ASSERT_EQ(flagOf(sentCount() - 1), "gameinfo");
    answer("TRUE", gameInfo());
    EXPECT_EQ(intro().chkAndGoCnt(), 1) << "the first call goes: ads are always preloaded";
    EXPECT_FALSE(busy());
    frames(60);
    EXPECT_EQ(game().getNowScreen(), "Select");
    EXPECT_FALSE(intro().isDrawn());
    EXPECT_FALSE(intro().visible());
}

// Unlike an unknown account, this refusal keeps the player on the title: the busy mark goes, the
// tap is armed again, and a second tap sends exactly one new request.
TEST_F(IntroTest, ARefusedGameInfoAfterTheTapOffersTheTapAgain) {
    SaveMgr::getInstance().setCustno("K1");
    enter();
    tapOn(*intro().bgImage());
    answer("E2001");
    EXPECT_FALSE(busy());
    EXPECT_TRUE(intro().isTapArmed());
    EXPECT_TRUE(intro().tapStartImage()->visible());
    const std::size_t before = sentCount();
    tapOn(*intro().bgImage());
    EXPECT_EQ(sentCount(), before + 1);
    EXPECT_EQ(flagOf(sentCount() - 1), "gameinfo");
}

// The stored number is erased as well as refused, and the tap stays disarmed, so the title cannot
// ask again with the same account.
TEST_F(IntroTest, AnAccountTheServerDoesNotKnowEndsTheRun) {
    SaveMgr::getInstance().setCustno("K1");
    enter();
    tapOn(*intro().bgImage());
    answer("E1001");
    EXPECT_EQ(shown(), "err_custno_exit");
    EXPECT_FALSE(SaveMgr::getInstance().getCustno());
    EXPECT_FALSE(intro().isTapArmed());
}

TEST_F(IntroTest, ContinueTakesTheFoundAccountOverAndLeaves) {
    SaveMgr::getInstance().setTempUser("K3", "Rex");
    enter();
    frames(18);
    tapOn(*intro().continueButton());
    ASSERT_EQ(flagOf(sentCount() - 1), "continue_user_db_gameinfo");
    // The number sent is the looked-up user's; it becomes the device's account number once the
    // server has accepted it.
    EXPECT_EQ(object(sentCount() - 1)["custno"], "K3");
    EXPECT_TRUE(busy());
    answer("TRUE", gameInfo());
    EXPECT_EQ(SaveMgr::getInstance().getCustno(), std::make_optional<std::string>("K3"));
    frames(60);
    EXPECT_EQ(game().getNowScreen(), "Select");
}

TEST_F(IntroTest, NewGameTypesANicknameCreatesTheAccountAndLeaves) {
    SaveMgr::getInstance().setTempUser("none", "");
    enter();
    frames(18);
    tapOn(*intro().newGameButton());
    PopProfile& pop = *intro().popProfile();
    EXPECT_TRUE(pop.visible());
    EXPECT_EQ(pop.type(), "input_nick");
    EXPECT_EQ(pop.titleText()->text(), "Enter Nickname");
    ASSERT_TRUE(pop.inputField());
    EXPECT_FALSE(pop.inputField()->visible) << "shown when the popup has grown";
    // The popup needs these frames to grow. The native field lies above the stage and is hidden
    // until then.
    frames(19);
    EXPECT_TRUE(pop.inputField()->visible);
    EXPECT_TRUE(platform::NativeLayer::instance().root().contains(pop.inputField().get()));

    // OK before the field lost focus with a text does nothing and plays nothing.
    sound().clearLog();
    // Taken before the OK that must do nothing, and used again below: the first request after it
    // has to be the account creation.
    const std::size_t before = sentCount();
    tapOn(*pop.okButton());
    EXPECT_EQ(sentCount(), before);
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 0);

    tapOn(*pop.inputButton());
    EXPECT_TRUE(pop.inputField()->hasFocus());
    platform::NativeTextField& field = *pop.inputField();
    // A weak pointer does not keep the field alive, so the last check can tell whether the popup
    // and the native layer have both let go of it.
    const std::weak_ptr<platform::NativeTextField> kept = pop.inputField();
    platform::InputEvent typed;
    typed.kind = platform::InputEvent::Kind::TextInput;
    typed.text = "Re'x,y\"";
    platform::NativeLayer::instance().textInput(typed);
    // The field keeps the text as typed; the apostrophe, comma and quote are missing only from the
    // nickname that is sent.
    EXPECT_EQ(field.text(), "Re'x,y\"");
    // Losing focus with a text in the field is what sets the nick flag, and OK sends nothing until
    // it is set.
    field.blur();
    EXPECT_TRUE(pop.isNickFlag());
    tapOn(*pop.okButton());
    ASSERT_EQ(sentCount(), before + 1);
    EXPECT_EQ(sent(sentCount() - 1).field("t_nick"), "Rexy");

    // A refused nickname leaves the popup open for another try.
    fake().respondNext(200, envelope("E9003", "new_user_db"));
    EXPECT_FALSE(busy());
    EXPECT_TRUE(pop.visible());
    // The nickname is still in place after the refusal, so OK works again without typing or
    // another blur.
    tapOn(*pop.okButton());
    fake().respondNext(200, envelope("TRUE", "new_user_db", {{"custno", "K77"}}));
    ASSERT_EQ(flagOf(sentCount() - 1), "gameinfo");
    answer("TRUE", gameInfo());
    // The loading overlay is up: the field above the stage has gone in the same frame.
    EXPECT_TRUE(game().interLoading()->visible());
    EXPECT_TRUE(platform::NativeLayer::instance().root().children().empty())
        << "the field left with its popup as the overlay came up";
    EXPECT_FALSE(pop.visible());
    frames(60);
    EXPECT_EQ(game().getNowScreen(), "Select");
    EXPECT_TRUE(platform::NativeLayer::instance().root().children().empty())
        << "the field left with the title";
    EXPECT_TRUE(kept.expired());
}

// The device cannot keep the new account's number (a folder squats the account file's name): the
// player hears it before the game loads, and the box offers a retry and a way on. RETRY frees the
// folder first; CONTINUE and the close button go on without the file.
void IntroTest::accountTheDeviceCannotKeep(SaveAnswer how) {
    const bool retry = how == SaveAnswer::RETRY;
    SaveMgr::getInstance().setTempUser("none", "");
    const auto accountFile = platform::AppStorage::file(std::string(SaveMgr::FILE_CUSTNO));
    // A folder at the file's own path makes the write fail. The inner folder keeps it from being
    // empty, so only a recursive removal clears it.
    std::filesystem::create_directories(accountFile / "squatter");
    enter();
    frames(18);
    tapOn(*intro().newGameButton());
    frames(19);
    PopProfile& pop = *intro().popProfile();
    tapOn(*pop.inputButton());
    pop.inputField()->insertText("Rexy");
    pop.inputField()->blur();
    tapOn(*pop.okButton());
    // Counted after the account request has gone out, so `before + 1` later means the game load
    // and nothing else.
    const std::size_t before = sentCount();
    fake().respondNext(200, envelope("TRUE", "new_user_db", {{"custno", "K77"}}));
    EXPECT_EQ(shown(), "err_custno_save");
    EXPECT_FALSE(busy()) << "the box, not the busy mark";
    EXPECT_EQ(sentCount(), before) << "the load waits for the player's answer";
    EXPECT_NE(std::find(log().begin(), log().end(),
                        "error: cannot write " + accountFile.string() + ": Is a directory"),
              log().end());
    EXPECT_EQ(box().okBtn().txt().text(), "Retry");
    EXPECT_EQ(box().cancelBtn().txt().text(), "Continue");
    frames(1);
    EXPECT_FALSE(pop.inputField()->visible) << "the nickname field above the stage hides under the box";

    // A retry while the folder still cannot take the file leaves the box up.
    tapOn(box().okBtn());
    EXPECT_EQ(shown(), "err_custno_save");
    EXPECT_EQ(sentCount(), before);

    if (retry) std::filesystem::remove_all(accountFile);
    // The cast gives the conditional a common base type, so the reference binds to the chosen
    // button itself.
    platform::DisplayObject& button = how == SaveAnswer::RETRY
                                          ? static_cast<platform::DisplayObject&>(box().okBtn())
                                      : how == SaveAnswer::CONTINUE ? box().cancelBtn()
                                                                    : box().xBtn();
    tapOn(button);
    EXPECT_EQ(shown(), "");
    ASSERT_EQ(sentCount(), before + 1);
    EXPECT_EQ(flagOf(sentCount() - 1), "gameinfo") << "the load goes on either way";
    // A regular file exists only after RETRY, which removed the folder first; in the other two
    // variants the folder still holds the path.
    EXPECT_EQ(std::filesystem::is_regular_file(accountFile), retry);
    answer("TRUE", gameInfo());
    frames(60);
    EXPECT_EQ(game().getNowScreen(), "Select");
}

TEST_F(IntroTest, AnAccountTheDeviceCannotKeepIsSaidAndRetryStoresItOnceTheFolderTakesIt) {
    accountTheDeviceCannotKeep(SaveAnswer::RETRY);
}

TEST_F(IntroTest, AnAccountTheDeviceCannotKeepIsSaidAndContinuePlaysWithoutIt) {
    accountTheDeviceCannotKeep(SaveAnswer::CONTINUE);
}

TEST_F(IntroTest, AnAccountTheDeviceCannotKeepIsSaidAndClosingTheBoxPlaysWithoutIt) {
    accountTheDeviceCannotKeep(SaveAnswer::CLOSE);
}

// Calls the client directly, without the title. Every refusal but the last is followed by one new
// lookup about a second later; the refusal numbered `CHK_USER_MAX_TRY` shows the exit message
// instead.
TEST_F(IntroTest, ARefusedAccountLookupIsAskedAgainAFewTimesThenEndsTheRun) {
    Main::AD_ID = "ad";
    net().chkUserDataDB();
    for (int refused = 1; refused < ConnectMgr::CHK_USER_MAX_TRY; ++refused) {
        SCOPED_TRACE(refused);
        const std::size_t before = sentCount();
        answer("E9999");
        EXPECT_EQ(shown(), "");
        // 59 frames and then 2 more bracket the 60 frames of a one-second delay, with a frame to
        // spare on either side.
        frames(59);
        EXPECT_EQ(sentCount(), before) << "a short delay first";
        frames(2);
        ASSERT_EQ(sentCount(), before + 1);
        EXPECT_EQ(flagOf(sentCount() - 1), "chk_user_db");
    }
    answer("E9999");
    EXPECT_EQ(shown(), "network_err_exit");
    // Twice the retry delay, long enough for a lookup still scheduled to show up as in flight.
    frames(120);
    EXPECT_EQ(fake().inFlight(), 0u) << "no further lookup";
}

// The popup is first brought to a type other than the empty one, so finding it empty after the
// second `initialize` shows a new popup and not the old one hidden.
TEST_F(IntroTest, ReturningToTheTitleBuildsItAnew) {
    SaveMgr::getInstance().setTempUser("none", "");
    enter();
    frames(18);
    tapOn(*intro().newGameButton());
    EXPECT_EQ(intro().popProfile()->type(), "input_nick");
    intro().disposeTemporarily();
    EXPECT_FALSE(intro().isDrawn());
    EXPECT_EQ(intro().numChildren(), 0);
    intro().initialize();
    EXPECT_EQ(intro().popProfile()->type(), "") << "a new popup";
    EXPECT_FALSE(intro().popProfile()->visible());
    EXPECT_FALSE(intro().newGameButton()->visible());
    EXPECT_EQ(intro().chkAndGoCnt(), 0);
    EXPECT_FALSE(intro().titleImage()->visible()) << "the title animation again";
}

// One of each character is removed, not all: "a,b,c" loses its first comma and becomes "ab,c", and
// two of each leave one of each. Their order in the text makes no difference, and a nickname made
// only of single marks ends up empty.
TEST(PopProfileNick, TheFirstApostropheQuoteAndCommaGo) {
    struct Case {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"Rexy", "Rexy"},
        {"Re'x'y", "Rex'y"},
        {"a,b,c", "ab,c"},
        {"'\",", ""},
        {"\"Rex\"", "Rex\""},
        {"한'글,", "한글"},
        {"", ""},
        {",'\"", ""},
        {
            "''\"\",,",
            "'\",",
        },
    };
    for (const auto& c : cases) EXPECT_EQ(PopProfile::cleanNick(c.typed), c.sent) << c.typed;
}

}  // namespace
