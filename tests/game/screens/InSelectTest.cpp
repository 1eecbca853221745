/*
 * Drives the dinobot select screen frame by frame, from the stepped drawing through selecting,
 * saving and buying to leaving. A test first sets the roster and the player's data, then enters
 * the screen, taps, and checks what is shown, what was sent and which screen changes were asked
 * for. The codes given to roster() are the dinobots that start locked, and code D000n sits at
 * index n - 1. The managers are single instances that outlive a visit, so the loops that enter the
 * screen free it with disposeTemporarily() before the next pass.
 */
#include "game/screens/SelectTestEnv.hpp"
#include "screens/InSelect.hpp"

namespace {

using S = DuziSelectScreen;

class InSelectTest : public SelectTestEnv {
  protected:
    InSelect& screen() { return *game().inSelect(); }
    // Leaves the screen drawn and ready for taps. Tests that watch the drawing steps call
    // initialize() themselves and count the frames.
    void enterSelect() { enter(screen()); }
};

TEST_F(InSelectTest, DrawsInStepsATenthOfASecondApartAndOpensOnTheMainDinobot) {
    // An open dinobot at the start of the row, the locked one (index 5 is D0006) and the last of
    // the eight, so the opening selection is tried on both kinds.
    for (int main : {0, 5, 7}) {
        SCOPED_TRACE(main);
        roster({"D0006"});
        DataMgr::getInstance().setUserDuzi(main);
        screen().initialize();
        // Each step reports its share and builds two actors, then the rest in order.
        struct Step {
            // Counted from initialize(). A tenth of a second is 6 frames, so the steps fall on 0,
            // 6, 12, 18 and 24.
            int frame;
            const char* report;
            std::size_t actors;
        } steps[] = {{0, "10%", 2}, {6, "20%", 4}, {12, "40%", 6}, {18, "60%", 8}, {24, "80%", 8}};
        // The frame reached so far. The loop goes 5 frames past a step, so the next one is a
        // single frame away: after step 6 it stands at 11, and 12 - 11 = 1. A step that came early
        // would change the text within those 5 frames, and a late one would miss its own check.
        int at = 0;
        for (const Step& step : steps) {
            stage().frame(step.frame - at);
            at = step.frame;
            EXPECT_EQ(loadingText(), step.report) << step.frame;
            EXPECT_EQ(AniMgr::getInstance().myDuziCache().size(), step.actors) << step.frame;
            EXPECT_FALSE(screen().isDrawn());
            stage().frame(5);
            at += 5;
            EXPECT_EQ(loadingText(), step.report) << "still, five frames later";
        }
        // The loop ends at 24 + 5 = 29, so this is frame 30, when the screen is shown.
        stage().frame(1);
        EXPECT_TRUE(screen().isDrawn());
        EXPECT_EQ(loadingText(), "100%") << "90% and the showing come in the same frame";
        EXPECT_TRUE(screen().visible());

        EXPECT_EQ(screen().selectedIdx(), main);
        EXPECT_EQ(shownActors(screen()), std::vector<int>{main});
        // The selection frame starts one pixel left of and above the icon it surrounds.
        EXPECT_DOUBLE_EQ(screen().selectionFrame()->x(), S::iconX(main) - 1);
        EXPECT_DOUBLE_EQ(screen().selectionFrame()->y(), S::iconY(main) - 1);
        // The actors of unselected dinobots are built and set up too. They are only hidden, so
        // selecting one later has nothing to build.
        for (const auto& actor : screen().duziAnis()) {
            EXPECT_DOUBLE_EQ(actor->nscale(), S::ACTOR_SCALE);
            EXPECT_EQ(actor->dir(), 1);
            EXPECT_FALSE(actor->touchable());
            EXPECT_EQ(actor->duziData(), DuziMgr::getInstance().getMyDuziDataForCode(actor->duziCode()));
        }
        ASSERT_TRUE(screen().backdropAni());
        EXPECT_EQ(screen().backdropAni()->parent(), &screen());
        EXPECT_EQ(screen().getChildIndex(screen().backdropAni().get()), 1)
            << "just above the first background";
        // Comparing the whole list also proves that no other music is still playing.
        EXPECT_EQ(SoundMgr::getInstance().playingMusic(), std::vector<std::string>{SoundMgr::BGM_SELECT});
        EXPECT_EQ(plays(SoundMgr::SOUND_SELECT_EFF), 0) << "the first selection is silent";
        // The locked Dark T-Rex is described by its condition, the others by their stats.
        EXPECT_EQ(screen().okLabel(), main == 5 ? CommonBtn::STR_UNLOCK : CommonBtn::STR_OK);
        EXPECT_EQ(screen().tierBadge()->visible(), main != 5);
        // Empties the actor cache. Without it the next pass could not find just two actors at its
        // first step.
        screen().disposeTemporarily();
    }
}

TEST_F(InSelectTest, EnteringFreesOnTheDeviceTheDinobotsWhoseConditionHolds) {
    struct Case {
        const char* name;
        int visibleVip;     // the VIP level the player sees (internal + 1)
        bool darkTCleared;  // stage "F" cleared by the Tyrannosaurus
        // The expected icon frame of the dinobots at index 0 to 7, where 0 is open and 1 is
        // locked. The lock marks and lock flags are checked against the same list.
        std::vector<int> frames;
    };
    // The first four are not on the roster below and stay open in each case. Index 4 needs VIP 2,
    // index 5 the stage clear, index 6 VIP 8 and index 7 VIP 15. The VIP conditions are
    // thresholds, so VIP 15 frees 4, 6 and 7 together but leaves 5 locked.
    const Case cases[] = {
        {"nothing reached", 1, false, {0, 0, 0, 0, 1, 1, 1, 1}},
        {"VIP 2 frees the Mosasaurus", 2, false, {0, 0, 0, 0, 0, 1, 1, 1}},
        {"VIP 7 is one short for the Pteranodon", 7, false, {0, 0, 0, 0, 0, 1, 1, 1}},
        {"VIP 8 frees the Pteranodon", 8, false, {0, 0, 0, 0, 0, 1, 0, 1}},
        {"VIP 15 frees the Iron T-Rex", 15, false, {0, 0, 0, 0, 0, 1, 0, 0}},
        {"the stage clear frees the Dark T-Rex", 1, true, {0, 0, 0, 0, 1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        roster({"D0005", "D0006", "D0007", "D0008"});
        // Gives exactly the amount at which the level begins. For visible VIP 8 that is entry 7 of
        // the table, and vipLv() then returns 7. The ASSERT stops the test if table and level
        // disagree, since the expected frames would mean nothing.
        DataMgr::getInstance().setBuyVip(DataMgr::VIP_EXP_ARR[static_cast<std::size_t>(c.visibleVip - 1)]);
        ASSERT_EQ(DataMgr::getInstance().vipLv(), c.visibleVip - 1);
        if (c.darkTCleared) DataMgr::getInstance().setStageClear("F", 2, "1", 0);
        enterSelect();
        EXPECT_EQ(iconFrames(screen()), c.frames);
        std::vector<bool> marks;
        for (int frame : c.frames) marks.push_back(frame == S::ICON_LOCKED);
        EXPECT_EQ(lockMarks(screen()), marks);
        // The icons could be right while the data is not, so the flag in the roster's own records
        // is checked as well.
        for (std::size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(DuziMgr::getInstance().getMyDuziData(static_cast<int>(i))->lockFlag(), c.frames[i] == 1)
                << i;
        EXPECT_EQ(sentCount(), 0u) << "freed on the device only";
        screen().disposeTemporarily();
        // Clears the player's data, so that the VIP level and the stage clear of one case cannot
        // free a dinobot in the next.
        DataMgr::getInstance().init();
    }
}

// Calls the two text builders directly, without entering the screen. The language is an argument,
// so the global one need not change. Whole strings are compared, so spaces, tags and their order
// count.
TEST_F(InSelectTest, TheDescriptionNamesTheConditionOrTheStatsInEachLanguage) {
    roster({"D0005", "D0006"});
    const auto mosa = DuziMgr::getInstance().getMyDuziData(4);
    const auto darkT = DuziMgr::getInstance().getMyDuziData(5);
    // An open dinobot, as the stats text needs. The other two stand for the two kinds of
    // condition: a boss to defeat and a VIP level.
    const auto rex = DuziMgr::getInstance().getMyDuziData(0);
    struct Case {
        const char* lang;
        std::string darkT, vip, stats;
    };
    // Read from the record instead of written out, so the expected text follows the dinobot's data
    // when its numbers change.
    const std::string lv = std::to_string(rex->duziLv()), att = std::to_string(rex->duziAtt()),
                      def = std::to_string(rex->duziDef()), hp = std::to_string(rex->duziSta());
    const Case cases[] = {
        {"ko",
         "<font color='#FF3333'>다크티렉스 1회 격파</font>시 사용 가능<br><font color='#00FFFC'>1000 "
         "보석</font>으로 구매 가능",
         "<font color='#FFCC00'>VIP 레벨 2 이상</font> 사용 가능<br><font color='#00FFFC'>100 "
         "보석</font>으로 구매 가능",
         "<font color='#00FFFC'>레벨:</font> " + lv + "<br><font color='#FF3333'>공격력: </font>" + att +
             " <font color='#3399FF'>방어력: </font>" + def + " <font color='#33CC00'>체력: </font>" + hp},
        {"ja",
         "<font color='#FF3333'>ダークティラノ1回隔て</font>使用可能<br><font color='#00FFFC'>1000 "
         "宝石</font>で購入可能",
         "<font color='#FFCC00'>VIP レベル 2</font>以上使用可能<br><font color='#00FFFC'>100 "
         "宝石</font>で購入可能",
         "<font color='#00FFFC'>レベル:</font> " + lv + "<br><font color='#FF3333'>攻撃力: </font>" + att +
             " <font color='#3399FF'>防御力: </font>" + def + " <font color='#33CC00'>体力: </font>" + hp},
        {"en",
         "Available for <font color='#FF3333'>Dark T-Rex 1 Break</font><br>Available for purchase with "
         "<font color='#00FFFC'>1000 crystals</font>",
         "Available at <font color='#FFCC00'>vip level  2 or higher</font><br>Available for purchase with"
         "<font color='#00FFFC'>100 crystals</font>",
         "<font color='#00FFFC'>LV:</font> " + lv + "<br><font color='#FF3333'>Attack: </font>" + att +
             " <font color='#3399FF'>Defence: </font>" + def + " <font color='#33CC00'>HP: </font>" + hp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        EXPECT_EQ(S::lockedDesc(*darkT, c.lang), c.darkT);
        EXPECT_EQ(S::lockedDesc(*mosa, c.lang), c.vip);
        EXPECT_EQ(S::statsDesc(*rex, c.lang), c.stats);
    }
}

TEST_F(InSelectTest, TheThirdLineShowsTheStageDifficultyAndTheClearedShare) {
    struct Case {
        int cleared;  // stages cleared by the Tyrannosaurus, of 16
        // The share is rounded up: 1 of 16 is 6.25% and shows as 7%, where rounding to the nearest
        // would give 6%.
        const char* percent;
    } cases[] = {{0, "0%"}, {1, "7%"}, {16, "100%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleared);
        roster({});
        std::string stage(16, '0');
        for (int i = 0; i < c.cleared; ++i) stage[static_cast<std::size_t>(i)] = '1';
        DuziMgr::getInstance().getMyDuziData(0)->setStage(stage);
        enterSelect();
        const std::string desc = screen().descText()->text();
        const std::string third = "<br><font color='#FF00FF'>Stage difficulty:</font> " +
                                  DuziMgr::getDuziDifficult("D0001", "en") +
                                  "<font color='#FF00FF'> clear:</font> " + c.percent;
        // Compares only the end of the text, because the level and stats lines stand before it.
        EXPECT_EQ(desc.substr(desc.size() - third.size()), third);
        screen().disposeTemporarily();
    }
}

TEST_F(InSelectTest, ALockedDinobotCanBeSelectedAndShowsItsConditionInPlaceOfItsTier) {
    roster({"D0005"});
    // Tier 2 with a score of 1234. The badge takes the tier as its frame number, and the score
    // stands beside it as text.
    DataMgr::getInstance().setTierData(2, 1234, 0, 0, 0, "N", "N");
    enterSelect();
    EXPECT_TRUE(screen().tierBadge()->visible());
    EXPECT_EQ(screen().tierBadge()->currentFrame(), 2);
    EXPECT_EQ(screen().tierScoreText()->text(), "1234");
    tapIcon(4);
    EXPECT_EQ(plays(SoundMgr::SOUND_SELECT_EFF), 1);
    EXPECT_EQ(screen().selectedIdx(), 4);
    EXPECT_EQ(shownActors(screen()), std::vector<int>{4});
    EXPECT_EQ(screen().nameText()->text(), DuziMgr::getDuziName("D0005", "en"));
    EXPECT_EQ(screen().descText()->text(), S::lockedDesc(*DuziMgr::getInstance().getMyDuziData(4), "en"));
    EXPECT_FALSE(screen().tierBadge()->visible());
    EXPECT_FALSE(screen().tierScoreText()->visible());
    EXPECT_EQ(screen().okButton()->txt().text(), "Unlock");
    // Going back to an open dinobot must undo what the locked one changed: the button's label and
    // the hidden badge.
    tapIcon(1);
    EXPECT_EQ(screen().okButton()->txt().text(), "O K");
    EXPECT_TRUE(screen().tierBadge()->visible());
}

TEST_F(InSelectTest, OkSavesTheChoiceAndTheAnswerLeavesForTheBase2sLater) {
    roster({});
    enterSelect();
    tapIcon(3);
    tapOk(screen());
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(flagOf(0), "save_char");
    // Saving the main dinobot sends its index as a number, not its code. Buying, in a later test,
    // sends the code.
    EXPECT_EQ(object(0)["char"], 3);
    EXPECT_EQ(object(0)["type"], 0);
    EXPECT_TRUE(busy());
    // The answer's index decides the main dinobot, not the screen's own.
    answer("TRUE", {{"type", "0"}, {"char", "6"}});
    EXPECT_FALSE(busy());
    EXPECT_EQ(DataMgr::getInstance().getUserDuzi(), 6);
    EXPECT_EQ(plays(SoundMgr::SOUND_CHAR_SELECTED), 1);
    // The answer made index 6 the main dinobot, yet the actor that plays is the one selected on
    // the screen, index 3.
    EXPECT_EQ(screen().duziAnis()[3]->skeletonAni()->state().currentAnimationName(), "duzi_idle_03");
    // Input is off while the choice plays.
    tapIcon(0);
    EXPECT_EQ(screen().selectedIdx(), 3);
    tapOk(screen());
    EXPECT_EQ(sentCount(), 1u);
    // Two taps took four frames; the change goes out on the 120th frame after the answer.
    for (int f = 5; f < 120; ++f) {
        stage().frame();
        ASSERT_TRUE(changes().empty()) << f;
    }
    stage().frame();
    EXPECT_EQ(changes(), std::vector<std::string>{"selectToGame"});
}

TEST_F(InSelectTest, ARefusedSaveLeavesTheScreenChoosing) {
    struct Case {
        const char* name;
        // Called after OK is tapped, since a reply needs a request to belong to.
        std::function<void()> reply;
        const char* message;
    };
    const Case cases[] = {
        {"another code", [this] { answer("E1001"); }, ""},
        {"an unknown account", [this] { answer("E6001"); }, "err_custno_exit"},
        {"the transport", [this] { failTransport(); }, "network_err_continue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        roster({});
        enterSelect();
        // Requests add up over the cases, so the count is taken relative to the start of this one.
        const std::size_t before = sentCount();
        tapOk(screen());
        c.reply();
        EXPECT_FALSE(busy());
        EXPECT_EQ(shown(), c.message);
        box().destroy();
        // Longer than the 120 frames an accepted save waits before leaving, so a change set off by
        // mistake would show up here.
        stage().frame(150);
        EXPECT_TRUE(changes().empty());
        tapOk(screen());
        EXPECT_EQ(sentCount(), before + 2) << "OK can be pressed again";
        // Answers the second request too, so that the next case does not begin with one still
        // open.
        answer("E1001");
        screen().disposeTemporarily();
    }
}

TEST_F(InSelectTest, OkOnALockedDinobotBuysItAndTheSameDinobotStaysSelected) {
    roster({"D0007"});
    // Enough for the price of 500. The balance of 100 checked below comes from the answer's
    // "jewel" field.
    DataMgr::getInstance().setJewel(600);
    // The client redraws the screen the root names as the one on show, so it is entered by a change.
    NavigationEvent reach = NavigationEvent::changeScreen("introToSelect");
    game().dispatchEvent(reach);
    stage().frame(90);
    ASSERT_EQ(game().getNowScreen(), "Select");
    ASSERT_TRUE(screen().isDrawn());
    tapIcon(6);
    tapOk(screen());
    settle();
    EXPECT_EQ(shown(), "buy_duzi");
    EXPECT_EQ(box().data().duzi(), DuziMgr::getInstance().getMyDuziData(6));
    // OK on a locked dinobot only opens the question. The request goes out when the box is
    // confirmed.
    EXPECT_EQ(sentCount(), 0u);
    pressOk();
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(flagOf(0), "buy_duzi");
    EXPECT_EQ(object(0)["dcode"], "D0007");
    EXPECT_EQ(object(0)["price"], 500);
    answer("TRUE", {{"jewel", 100}, {"dcode", "D0007"}});
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 100);
    EXPECT_EQ(plays(SoundMgr::SOUND_SELL), 1);
    EXPECT_EQ(screen().selectedIdx(), 6);
    EXPECT_EQ(screen().duziSlots()[6]->currentFrame(), S::ICON_OPEN);
    EXPECT_FALSE(screen().lockIcons()[6]->visible());
    EXPECT_EQ(screen().okLabel(), CommonBtn::STR_OK);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the stats line, which has replaced the locked condition.
    EXPECT_EQ(screen().descText()->text().rfind("<font color='#00FFFC'>LV:</font>", 0), 0u);
    stage().frame(20);
    tapOk(screen());
    EXPECT_EQ(flagOf(sentCount() - 1), "save_char") << "OK now saves it";
}

TEST_F(InSelectTest, TooFewCrystalsOpenTheirMessageAndSendNothing) {
    roster({"D0008"});
    DataMgr::getInstance().setJewel(999);
    enterSelect();
    tapIcon(7);
    tapOk(screen());
    settle();
    // The balance is checked on the device when the box is confirmed: the purchase box still
    // opens, and the message takes its place without a request.
    pressOk();
    EXPECT_EQ(shown(), "not_enough_jewel");
    EXPECT_EQ(sentCount(), 0u);
    EXPECT_TRUE(DuziMgr::getInstance().getMyDuziData(7)->lockFlag());
}

TEST_F(InSelectTest, LeavingDuringTheStepsOrWithAnAnswerOnItsWayLeavesNothingBehind) {
    roster({});
    // Taken before the screen does anything. Both visits must bring the count back to this value,
    // or a timer of the screen has outlived it.
    const int pending = platform::Tween::pendingCount();
    // In the middle of the steps: nothing more is built, and the next visit starts over.
    screen().initialize();
    // Just after the step at 12 and before the one at 18, so six actors exist and more are due.
    stage().frame(13);
    ASSERT_EQ(loadingText(), "40%");
    screen().disposeTemporarily();
    EXPECT_TRUE(AniMgr::getInstance().myDuziCache().empty());
    EXPECT_EQ(screen().numChildren(), 0);
    EXPECT_EQ(platform::Tween::pendingCount(), pending);
    // Time for the remaining steps and more. The text staying at 40% shows that none of them ran.
    stage().frame(60);
    EXPECT_EQ(loadingText(), "40%");
    EXPECT_EQ(screen().numChildren(), 0);
    EXPECT_FALSE(screen().isBuilding());
    enterSelect();
    EXPECT_EQ(AniMgr::getInstance().myDuziCache().size(), 8u);

    // A save on its way when the screen goes: its answer plays nothing and leaves for nowhere.
    tapOk(screen());
    screen().disposeTemporarily();
    answer("TRUE", {{"type", "0"}, {"char", "2"}});
    // The choice itself is still stored, since the answer updates the player's data whether or not
    // the screen is there.
    EXPECT_EQ(DataMgr::getInstance().getUserDuzi(), 2);
    EXPECT_EQ(plays(SoundMgr::SOUND_CHAR_SELECTED), 0);
    // Both calls can still arrive after the screen is gone. They must put nothing back on it,
    // which the child count below confirms.
    screen().updateDuziSlot();
    screen().selectDuzi(3);
    stage().frame(150);
    EXPECT_TRUE(changes().empty());
    EXPECT_EQ(screen().numChildren(), 0);
    EXPECT_EQ(platform::Tween::pendingCount(), pending);
}

TEST_F(InSelectTest, ASnapshotInJapaneseShowsALockedDinobotsCondition) {
    Lang::set("ja");
    roster({"D0005", "D0006", "D0007", "D0008"});
    enterSelect();
    tapIcon(5);
    // Renders the current state, so that the picture shows the locked dinobot just tapped.
    stage().draw();
    ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() / "select_ja.png"));
    EXPECT_EQ(screen().okButton()->txt().text(), "すぐに使用");
    // The language is global, so it is put back for whatever test runs next.
    Lang::reset();
}

}  // namespace
