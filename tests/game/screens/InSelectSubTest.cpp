/*
 * Checks the screen where a partner is chosen to stand beside the main dinobot: the first
 * selection, the battle power, the rest countdown and what OK does. A test fills the records with
 * roster, which takes the locked codes and the rest stamps by index, then enters and taps. OK
 * leaves for the battle with a free partner, while a locked or resting one leads through popups to
 * a request that the test answers itself. Two clocks are at work: the app clock decides how much
 * rest is left, and display frames drive the timer that redraws it.
 */
#include <algorithm>
#include <cmath>

#include "game/screens/SelectTestEnv.hpp"
#include "platform/display/Button.hpp"
#include "screens/InSelectSub.hpp"

namespace {

using S = DuziSelectScreen;
// In seconds. A stamp one second old shows 02:59:59, so a full rest is 10800 s, and what is left
// is this length less the stamp's age.
constexpr long long REST = ArenaMgr::SUP_TIME;

class InSelectSubTest : public SelectTestEnv {
  protected:
    InSelectSub& screen() { return *game().inSelectSub(); }
    void enterSub() { enter(screen()); }
    /// One second of the app clock and of display frames.
    void second() {
        // The app clock goes first, so that the tick falling within the 60 frames already reads
        // the new time.
        advanceMillis(1000);
        stage().frame(60);
    }
    /// The rest texts shown, by index ("" for a hidden one).
    std::vector<std::string> restTexts() {
        // A hidden text may still hold its last string, so visibility decides and not the content.
        std::vector<std::string> texts;
        for (const auto& text : screen().leftTimers()) texts.push_back(text->visible() ? text->text() : "");
        return texts;
    }
    std::string powerLine() {
        const std::string& desc = screen().descText()->text();
        // The power is the last line of the description. Adding 4 steps over the tag itself, so
        // the description must contain at least one.
        return desc.substr(desc.rfind("<br>") + 4);
    }
};

TEST_F(InSelectSubTest, TheMainDinobotStandsDimmedBehindAndTheFirstPartnerIsSelected) {
    // Index 1 is selected at first, and index 0 only when 1 is the main dinobot. Main 5 therefore
    // gives 1, not 0.
    struct Case {
        int main;
        int selected;
    } cases[] = {{0, 1}, {1, 0}, {5, 1}, {7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.main);
        roster({});
        DataMgr::getInstance().setUserDuzi(c.main);
        DataMgr::getInstance().setSubDuzi(4);  // the stored partner plays no part
        enterSub();
        EXPECT_EQ(screen().selectedIdx(), c.selected);
        EXPECT_EQ(screen().userIdx(), c.main);
        // Sorted before comparing, as the shown actors are listed by index: main 5 with partner 1
        // becomes 1, 5.
        std::vector<int> shown = {c.main, c.selected};
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shownActors(screen()), shown);
        const auto& main = screen().duziAnis()[static_cast<std::size_t>(c.main)];
        const auto& partner = screen().duziAnis()[static_cast<std::size_t>(c.selected)];
        EXPECT_DOUBLE_EQ(main->skeletonAni()->skeleton().r(), 0.5);
        EXPECT_DOUBLE_EQ(partner->skeletonAni()->skeleton().r(), 1.0);
        EXPECT_DOUBLE_EQ(main->nscale(), InSelectSub::MAIN_SCALE);
        // The main dinobot stands 120 to the right of the partner and, as y grows downwards, 30
        // higher.
        EXPECT_DOUBLE_EQ(main->x() - partner->x(), 120);
        EXPECT_DOUBLE_EQ(main->y() - partner->y(), -30);
        // Children are drawn in order, so index 0 puts it beneath the rest.
        EXPECT_EQ(main->parent()->getChildIndex(main.get()), 0) << "behind the others";
        EXPECT_EQ(screen().duziSlots()[static_cast<std::size_t>(c.main)]->currentFrame(), S::ICON_OPEN);
        EXPECT_DOUBLE_EQ(screen().userMark()->x(), S::iconX(c.main) + 49);
        EXPECT_DOUBLE_EQ(screen().userMark()->y(), S::iconY(c.main) + 49);
        EXPECT_TRUE(screen().timerRunning());
        EXPECT_EQ(SoundMgr::getInstance().playingMusic(), std::vector<std::string>{SoundMgr::BGM_SELECT});

        // A touch on the main dinobot sounds and changes nothing else.
        const int sounds = plays(SoundMgr::SOUND_SELECT_EFF);
        // The icon is open and does react, hence the sound, but the main dinobot cannot be its own
        // partner, so the selection must hold.
        tapIcon(c.main);
        EXPECT_EQ(plays(SoundMgr::SOUND_SELECT_EFF), sounds + 1);
        EXPECT_EQ(screen().selectedIdx(), c.selected);
        // Another one is selected while the main one stays.
        const int other = c.main == 3 ? 2 : 3;
        tapIcon(other);
        shown = {c.main, other};
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shownActors(screen()), shown);
        // The same screen object is entered again in the next pass, so it has to be emptied first;
        // this stops its timer too.
        screen().disposeTemporarily();
        EXPECT_FALSE(screen().timerRunning());
    }
}

TEST_F(InSelectSubTest, TheBattlePowerWeighsTheBrachiosaurusAttackMore) {
    // Power is attack times 20, or 23 for D0003, plus defence times 30 plus stamina times 1.1,
    // rounded down. The first row gives 2000 + 300 + 1100 = 3400 and the second 3700. In the last
    // row 16.5 loses its half, which makes 246.
    struct Case {
        int att, def, sta;
        const char* code;
        int power;
    } cases[] = {
        {100, 10, 1000, "D0001", 100 * 20 + 300 + 1100},
        {100, 10, 1000, "D0003", 100 * 23 + 300 + 1100},
        {0, 0, 9, "D0003", 9},  // 9.9 rounds down
        {7, 3, 15, "D0004", 140 + 90 + 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DuziMgr::getArenaDuziPowerNum(c.att, c.def, c.sta, c.code), c.power) << c.code << c.att;

    // The description's third line uses the record's own stats and code.
    roster({});
    enterSub();
    for (int index : {2, 3}) {
        SCOPED_TRACE(index);
        tapIcon(index);
        const auto record = DuziMgr::getInstance().getMyDuziData(index);
        // Index 2 is D0003, the one with the heavier attack.
        const double attMul = index == 2 ? 23 : 20;
        // Summed up here from the record instead of calling the tested function, so the shown line
        // is held against an independent result.
        const int power = static_cast<int>(
            std::floor(record->duziAtt() * attMul + record->duziDef() * 30.0 + record->duziSta() * 1.1));
        EXPECT_EQ(powerLine(), "<font color='#FF00FF'>Battle power : </font>" + std::to_string(power));
        // Everything before the last tag must be the plain stats text of the selection screen,
        // with the power only appended.
        EXPECT_EQ(screen().descText()->text().substr(0, screen().descText()->text().rfind("<br>")),
                  S::statsDesc(*record, "en"));
    }
}

TEST_F(InSelectSubTest, RestTextsCountDownEverySecondAndVanishWhenTheRestEnds) {
    // Hours keep two digits, as in 10:00:00 for 36000 s. Zero still gives a full text, so a
    // finished rest disappears by hiding the text and not by an empty string.
    for (auto [left, text] : {std::pair{10799LL, "02:59:59"},
                              {3600LL, "01:00:00"},
                              {59LL, "00:00:59"},
                              {36000LL, "10:00:00"},
                              {0LL, "00:00:00"}})
        EXPECT_EQ(InSelectSub::restText(left), text) << left;

    // Brachiosaurus began resting 1 s ago, Ankylosaurus rests 2 s more, the locked Mosasaurus
    // carries a stamp too, and so does the main dinobot.
    roster({"D0005"}, {NOW - 5, 0, NOW - 1, NOW - REST + 2, NOW - 1});
    DataMgr::getInstance().setUserDuzi(0);
    enterSub();
    // Index 0 is the main dinobot and index 4 is locked, so their stamps show no text. Index 3
    // began its rest REST - 2 seconds ago and has 2 left.
    EXPECT_EQ(restTexts(), (std::vector<std::string>{"", "", "02:59:59", "00:00:02", "", "", "", ""}));
    // Frame 1 stands for resting and locked alike; only the lock mark checked next tells index 4
    // from 2 and 3.
    EXPECT_EQ(iconFrames(screen()), (std::vector<int>{0, 0, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(lockMarks(screen()),
              (std::vector<bool>{false, false, false, false, true, false, false, false}));
    advanceMillis(1000);
    // The app clock is already a second on, yet the old text must stay until the 60th frame brings
    // the tick.
    stage().frame(59);
    EXPECT_EQ(restTexts()[2], "02:59:59") << "the timer ticks once a second";
    stage().frame(1);
    EXPECT_EQ(restTexts()[2], "02:59:58");
    EXPECT_EQ(restTexts()[3], "00:00:01");
    second();
    second();
    // Three seconds have passed in all. Index 2 has 10799 - 3 = 10796 s left, and index 3 is past
    // its end, so its text is hidden and its icon open, while the locked index 4 keeps frame 1.
    EXPECT_EQ(restTexts(), (std::vector<std::string>{"", "", "02:59:56", "", "", "", "", ""}));
    EXPECT_EQ(iconFrames(screen()), (std::vector<int>{0, 0, 1, 0, 1, 0, 0, 0}));
}

TEST_F(InSelectSubTest, OkOnAFreePartnerKeepsTheChoiceOnTheDeviceAndLeavesForTheBattle) {
    roster({});
    DataMgr::getInstance().setUserDuzi(2);
    enterSub();
    tapIcon(5);
    tapOk(screen());
    EXPECT_EQ(DataMgr::getInstance().getSubDuzi(), 5);
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 1);
    EXPECT_EQ(changes(), std::vector<std::string>{"selectSubToArena"});
    // The choice is stored without any request to the server.
    EXPECT_EQ(sentCount(), 0u);
}

TEST_F(InSelectSubTest, BackReturnsToTheBaseWithoutASound) {
    roster({});
    enterSub();
    // Counted just before the tap, so that sounds from entering do not blur the result.
    const std::size_t sounds = sound().played().size();
    tapOn(*screen().backButton());
    EXPECT_EQ(changes(), std::vector<std::string>{"selectSubToGame"});
    // Only the root's change sound follows.
    ASSERT_EQ(sound().played().size(), sounds + 1);
    EXPECT_EQ(sound().played().back(), SoundMgr::SOUND_INTERLOAD);
}

TEST_F(InSelectSubTest, OkOnALockedPartnerOffersItsPurchase) {
    roster({"D0007"});
    DataMgr::getInstance().setJewel(10);
    enterSub();
    tapIcon(6);
    EXPECT_EQ(screen().okLabel(), CommonBtn::STR_UNLOCK);
    tapOk(screen());
    settle();
    EXPECT_EQ(shown(), "buy_duzi");
    // The popup must carry the very record of index 6, as the purchase is made for what it holds.
    EXPECT_EQ(box().data().duzi(), DuziMgr::getInstance().getMyDuziData(6));
    pressOk();
    EXPECT_EQ(shown(), "not_enough_jewel");
    // The shortage of jewels is found before sending, so the server never hears of the attempt.
    EXPECT_EQ(sentCount(), 0u);
}

TEST_F(InSelectSubTest, ABoughtPartnerOpensAtOnceAndTheRestingOnesStayResting) {
    roster({"D0007"}, {0, 0, 0, NOW - 100});
    DataMgr::getInstance().setJewel(600);
    // The client redraws the screen the root names as the one on show, so it is entered by a change.
    NavigationEvent reach = NavigationEvent::changeScreen("introToSelectSub");
    game().dispatchEvent(reach);
    // Long enough for the change and the stepwise drawing; the assertion below stops the test if
    // the screen has not become the current one.
    stage().frame(90);
    ASSERT_EQ(game().getNowScreen(), "SelectSub");
    tapIcon(6);
    tapOk(screen());
    settle();
    pressOk();
    ASSERT_EQ(flagOf(sentCount() - 1), "buy_duzi");
    answer("TRUE", {{"jewel", 100}, {"dcode", "D0007"}});
    // The answer alone opens index 6, without waiting for a tick, and the redraw must not free
    // index 3 along the way.
    EXPECT_EQ(iconFrames(screen()), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0}));
    // A stamp 100 s old leaves 10800 - 100 = 10700 s, which is 2 h 58 min 20 s.
    EXPECT_EQ(restTexts()[3], "02:58:20");
    EXPECT_FALSE(screen().lockIcons()[6]->visible());
    EXPECT_EQ(screen().okLabel(), CommonBtn::STR_OK);
}

TEST_F(InSelectSubTest, ARestingPartnerEndsItsRestForCrystalsAndTheNextTickFreesIt) {
    roster({}, {0, 0, 0, NOW - 100});
    DataMgr::getInstance().setJewel(50);
    enterSub();
    tapIcon(3);
    // A resting partner gets the same label as a locked one, though OK leads to a different popup.
    EXPECT_EQ(screen().okButton()->txt().text(), "Unlock");
    tapOk(screen());
    settle();
    EXPECT_EQ(shown(), "sup_t_duzi");
    EXPECT_EQ(box().data().duzi(), DuziMgr::getInstance().getMyDuziData(3));
    // No video is ready: nothing is sent.
    pressOk();
    EXPECT_EQ(shown(), "not_ready_ads");
    EXPECT_EQ(sentCount(), 0u);
    // The notice is taken down and given some frames to go, so that the second attempt starts
    // without a popup in the way.
    box().destroy();
    stage().frame(20);

    tapOk(screen());
    settle();
    pressCancel();  // "Use crystal"
    settle();
    EXPECT_EQ(shown(), "sup_t_duzi2");
    pressOk();
    // The first request of the whole test: neither the missing video nor the step between the two
    // popups has sent anything.
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(flagOf(0), "unlock_support");
    EXPECT_EQ(object(0)["dcode"], "D0004");
    EXPECT_EQ(object(0)["price"], 10);
    answer("TRUE", {{"jewel", 40}, {"price", 10}, {"dcode", "D0004"}});
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 40);
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziData(3)->sup_t(), 0);
    // The answer clears the stamp in the record at once, but the icon is only redrawn by the
    // timer.
    EXPECT_EQ(screen().duziSlots()[3]->currentFrame(), S::ICON_LOCKED) << "until the next tick";
    second();
    EXPECT_EQ(screen().duziSlots()[3]->currentFrame(), S::ICON_OPEN);
    EXPECT_EQ(restTexts()[3], "");
    // The label stays until another selection; OK tests the rest anew and goes to the battle.
    EXPECT_EQ(screen().okButton()->txt().text(), "Unlock");
    tapOk(screen());
    EXPECT_EQ(changes(), std::vector<std::string>{"selectSubToArena"});
    EXPECT_EQ(DataMgr::getInstance().getSubDuzi(), 3);
}

TEST_F(InSelectSubTest, LeavingStopsTheTimerAndTheStepsAndLateAnswersFindNothing) {
    // Taken before the screen is entered, so that equality later on means that none of its delayed
    // calls is left behind.
    const int pending = platform::Tween::pendingCount();
    roster({}, {0, 0, NOW - 10});
    DataMgr::getInstance().setJewel(50);
    // Started directly instead of through enterSub, so that the test can leave in the middle of
    // the drawing steps.
    screen().initialize();
    stage().frame(20);
    ASSERT_EQ(loadingText(), "60%");
    screen().disposeTemporarily();
    // A second is ample for the remaining steps, so an unchanged loading text shows that they were
    // cancelled.
    stage().frame(60);
    EXPECT_EQ(loadingText(), "60%");
    EXPECT_EQ(screen().numChildren(), 0);
    EXPECT_TRUE(AniMgr::getInstance().myDuziCache().empty());
    EXPECT_EQ(platform::Tween::pendingCount(), pending);

    enterSub();
    tapIcon(2);
    tapOk(screen());
    settle();
    pressCancel();
    settle();
    pressOk();
    ASSERT_EQ(flagOf(sentCount() - 1), "unlock_support");
    // Leaves while the request is still open, so its answer below arrives at an emptied screen.
    screen().disposeTemporarily();
    EXPECT_FALSE(screen().timerRunning());
    EXPECT_EQ(platform::Tween::pendingCount(), pending);
    answer("TRUE", {{"jewel", 0}, {"price", 0}, {"dcode", "D0003"}});
    // These three would normally touch icons, texts and actors that are gone now; each has to do
    // nothing, neither fail nor build something anew.
    screen().updateDuziSlot();
    screen().updateTime();
    screen().setUserDuzi(1);
    second();
    EXPECT_EQ(screen().numChildren(), 0);
    EXPECT_TRUE(changes().empty());
    EXPECT_EQ(platform::Tween::pendingCount(), pending);
}

TEST_F(InSelectSubTest, ASnapshotShowsTheCountdownTheLockAndTheDimmedMainDinobot) {
    roster({"D0008"}, {0, 0, 0, NOW - 100});
    DataMgr::getInstance().setUserDuzi(2);
    enterSub();
    tapIcon(3);
    // The frame is drawn first, since both the picture and the pixels read below come from it.
    stage().draw();
    ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() / "select_sub.png"));
    // The countdown is written in white under the resting icon.
    bool white = false;
    // Searches a strip of 70 by 18 pixels below the icon. Both conditions test the flag, so the
    // search ends at the first hit and a later pixel cannot overwrite it. The mask keeps the lower
    // 24 bits, which leaves the top byte out of the comparison.
    for (int x = static_cast<int>(S::iconX(3)) + 5; x < S::iconX(3) + 75 && !white; ++x)
        for (int y = static_cast<int>(S::iconY(3)) + 60; y < S::iconY(3) + 78 && !white; ++y)
            white = (stage().pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
    EXPECT_TRUE(white);
}

}  // namespace
