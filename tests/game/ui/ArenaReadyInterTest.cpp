// The pre-battle screen on the real battle screen, root, managers and server client, against
// the in-process server; taps land where a player's would.
#include <gtest/gtest.h>

#include <functional>

#include "game/ui/ArenaReadyTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/random/Random.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "ui/ArenaTopInter.hpp"

namespace {

// Plays the pre-battle screen from opening to hand-over and checks what it shows, what it sends
// and when each step fires. A test opens a stage or arena battle, taps a button, carries the
// request to the server where there is one, then steps frames and reads the screen again. State
// lives in shared managers (DuziMgr, ArenaMgr, BuffMgr, DataMgr), so tests set it there and
// compare captions and frames with it. The helpers rebuild expected captions from a dinobot
// record, count navigation events and measure waits in frames. Opening must come first, because
// ready() dereferences a screen that exists only during a visit.
class ArenaReadyInterTest : public ArenaReadyTestEnv {
  protected:
    // The number comes from the game's own power formula, so a caption check proves that the right
    // record was shown and not that the formula is right.
    static std::string powerOf(const ArenaDuziData& d) {
        return "Battle power : " + std::to_string(DuziMgr::getArenaDuziPowerNum(d.duziAtt(), d.duziDef(),
                                                                                d.duziSta(), d.duziCode()));
    }
    static std::string nameOf(const ArenaDuziData& d) {
        return "Lv." + std::to_string(d.duziLv()) + " " + DuziMgr::getDuziName(d.duziCode());
    }
    // ASSERT_TRUE in a helper leaves only the helper. A missing record fails the test without
    // being dereferenced below, but the calling test carries on with its next line.
    void expectCaption(ReadyDuziStatus& caption, const std::shared_ptr<ArenaDuziData>& record) {
        ASSERT_TRUE(record);
        EXPECT_TRUE(caption.visible());
        EXPECT_EQ(caption.nameText(), nameOf(*record));
        EXPECT_EQ(caption.powerText(), powerOf(*record));
    }
    int navigations(const std::string& id) const {
        int n = 0;
        for (const auto& seen : mNavigations)
            if (seen == id) ++n;
        return n;
    }
    // Attaches to the battle screen object, so call it after opening and before the tap whose
    // event is to be counted. One call is enough for several visits in a test: the listener added
    // on the stage visit still hears the back button of a later arena visit.
    void listenForNavigation() {
        arena().addEventListener(NavigationEvent::CHANGE_SCREEN, this, &ArenaReadyInterTest::onNavigation);
    }
    void onNavigation(platform::Event& event) {
        // Events of another type under the same name fail the cast and are not counted.
        if (auto* nav = dynamic_cast<NavigationEvent*>(&event)) mNavigations.push_back(nav->params()->id);
    }
    void TearDown() override {
        // The listener is bound to this fixture, so it is taken off while game() and the battle
        // screen can still be reached, before the base class tears down.
        if (game().inArena()) arena().removeEventListener(NavigationEvent::CHANGE_SCREEN, this);
        ArenaReadyTestEnv::TearDown();
    }

    /// Frames stepped until the condition holds (at most `most`).
    int framesUntil(const std::function<bool()>& done, int most = 600) {
        int n = 0;
        // The condition is tested before the first frame, so one that already holds gives 0. A
        // result equal to `most` usually means the wait gave up, so callers compare with an exact
        // smaller number. Sixty frames make a second here, so the default waits ten.
        while (!done() && n < most) {
            frame();
            ++n;
        }
        return n;
    }

    std::vector<std::string> mNavigations;
};

TEST_F(ArenaReadyInterTest, AStageBattleShowsTheMainDinobotAndStartsWithoutARequest) {
    openStage();
    ASSERT_TRUE(ready().isOpen());
    // The battle screen stays hidden under the open pre-battle screen and comes back only once
    // that has closed, as checked at the end of this test.
    EXPECT_FALSE(arena().battleScreenVisible());
    EXPECT_EQ(ready().titleTxt().text(), ArenaMgr::getInstance().getTitleTxt());
    EXPECT_EQ(ready().battleBtn().txt().text(), "Start Battle");
    EXPECT_EQ(ready().battleBtn().lowTxt().text(), "");
    ASSERT_EQ(ready().vMyDuzi().size(), 1u);
    const DuziAni& mine = *ready().vMyDuzi()[0];
    EXPECT_EQ(mine.duziCode(), "D0001");
    EXPECT_EQ(mine.dir(), 1);
    EXPECT_DOUBLE_EQ(mine.nscale(), 0.9);
    EXPECT_DOUBLE_EQ(mine.x(), 180);
    EXPECT_DOUBLE_EQ(mine.y(), 380);
    expectCaption(ready().myDuziStatsB(), DuziMgr::getInstance().getMyDuziData());
    EXPECT_FALSE(ready().myDuziStatsT().visible());
    EXPECT_EQ(ready().myPlate().currentFrame(), 0);
    EXPECT_FALSE(ready().myTierMark().visible());
    EXPECT_FALSE(ready().myNickTxt().visible());
    // The opponent's layer waits at 600, jumps to 500 when the reveal starts and has reached 0
    // once the VS clip plays. The three checks of this x in the test follow that path.
    EXPECT_DOUBLE_EQ(ready().enLayer().x(), 600);
    EXPECT_EQ(SoundMgr::getInstance().playingMusic(), std::vector<std::string>{SoundMgr::BGM_VS});
    // Icon frame 1 with label frame 4 is the look of a buff that is not chosen. Chosen gives 0 and
    // 3, free gives 0 and 5.
    for (int type = 0; type < 3; ++type) {
        EXPECT_EQ(ready().buffBtn(type).icon().currentFrame(), 1) << type;
        EXPECT_EQ(ready().buffBtn(type).label().currentFrame(), 4) << type;
    }
    EXPECT_DOUBLE_EQ(ready().cover().alpha(), 0);

    // A free buff in use costs nothing: still no request.
    BuffMgr::getInstance().setShopBuff(BuffMgr::SHOP_BUFF_DEF, BuffMgr::BUFF_IN_USE);
    tapOn(ready().battleBtn());
    EXPECT_EQ(plays(SoundMgr::SOUND_START), 1);
    EXPECT_EQ(sentCount(), 0u);
    EXPECT_EQ(ready().phase(), ArenaReadyInter::Phase::REVEALING);
    EXPECT_TRUE(busy());
    // A stage battle has one opponent and no search, so the progress text is at its end at once.
    // An arena battle goes through 10% and 50% first.
    EXPECT_EQ(mkText(), "100%");
    EXPECT_FALSE(ready().buttonsArmed());

    // The computer's dinobot is shown by the player's own actor, and the partner index names it.
    const std::string foe = *ArenaMgr::getInstance().getStageDuziCode("A");
    ASSERT_EQ(ready().vEnDuzi().size(), 1u);
    const DuziAni& theirs = *ready().vEnDuzi()[0];
    EXPECT_EQ(theirs.duziCode(), foe);
    // Compares addresses, not codes: the screen has to borrow the partner's actor rather than make
    // or fetch another one. An arena battle takes its opponents from getEnDuzi instead.
    EXPECT_EQ(AniMgr::getInstance().getMySubDuzi().get(), &theirs);
    EXPECT_EQ(DuziMgr::getFrameForCode(foe), DataMgr::getInstance().getSubDuzi());
    EXPECT_EQ(theirs.dir(), -1);
    // Positions mirror around the middle of an 800 wide picture: the player's dinobot stands at
    // 180 and this one at 800 - 180 = 620, with the direction turned from 1 to -1.
    EXPECT_DOUBLE_EQ(theirs.x(), 620);
    expectCaption(ready().enDuziStatsB(), DuziMgr::getInstance().getEnDuziData(0));
    EXPECT_FALSE(ready().enDuziStatsT().visible());
    EXPECT_FALSE(ready().enNickTxt().visible());
    EXPECT_DOUBLE_EQ(ready().enLayer().x(), 500);

    // The intro at +0.3 s, the VS clip and its sound at +0.6 s, the hand-over at +4.3 s.
    frame(17);
    // One frame short of the step, then the step itself: 17 frames must leave the phase alone and
    // the 18th, at 0.3 s, must change it. The later pairs of waits pin their moments the same way.
    EXPECT_EQ(ready().phase(), ArenaReadyInter::Phase::REVEALING);
    frame(1);
    EXPECT_EQ(ready().phase(), ArenaReadyInter::Phase::INTRO);
    EXPECT_FALSE(busy());
    frame(18);
    EXPECT_EQ(plays(SoundMgr::SOUND_VS), 1);
    EXPECT_TRUE(ready().vsTxt().isPlaying());
    EXPECT_DOUBLE_EQ(ready().menuLayer().x(), 500);
    EXPECT_DOUBLE_EQ(ready().enLayer().x(), 0);
    EXPECT_NEAR(ready().vsEff().scaleX(), 2, 1e-9);
    EXPECT_DOUBLE_EQ(ready().vsTxt().y(), 240);
    // 36 frames have passed since the tap. This adds 221, which makes 257, one short of the
    // hand-over at 18 + 240 = 258 frames, or 4.3 s.
    frame(18 + 240 - 36 - 1);
    EXPECT_FALSE(handedOver());
    frame(1);
    EXPECT_TRUE(handedOver());
    // Closed 0.6 s later: the battle world is back and nothing of the screen runs on.
    frame(36);
    EXPECT_EQ(ready().phase(), ArenaReadyInter::Phase::HIDDEN);
    EXPECT_FALSE(ready().visible());
    EXPECT_TRUE(arena().battleScreenVisible());
    EXPECT_EQ(ready().vEnDuzi().size(), 0u);
    // A clip left in the juggler would go on being advanced after the screen has closed, so hiding
    // has to take it out.
    EXPECT_FALSE(platform::Juggler::defaultJuggler().contains(&ready().vsTxt()));
    EXPECT_EQ(sentCount(), 0u);
}

// A rematch opens the same screen again after the battle screen took over.
TEST_F(ArenaReadyInterTest, AScreenOpenedAgainStartsAfresh) {
    openStage();
    tapOn(ready().battleBtn());
    // Counted from the tap, the hand-over comes after exactly 258 frames. An exact match also
    // rules out that the wait ran into its limit of 600.
    ASSERT_EQ(framesUntil([this] { return handedOver(); }), 18 + 240);
    frame(36);
    ASSERT_EQ(ready().phase(), ArenaReadyInter::Phase::HIDDEN);
    EXPECT_FALSE(ready().loadingAni());

    // States are 0 for not chosen, 1 for chosen and 2 for free. Here they stand at {1, 0, 2}
    // before init(), which must clear the 1 and keep the 2.
    BuffMgr::getInstance().setShopBuff(0, BuffMgr::BUFF_ACTIVE);
    BuffMgr::getInstance().setShopBuff(2, BuffMgr::BUFF_IN_USE);
    ready().init();
    EXPECT_TRUE(ready().isOpen());
    EXPECT_TRUE(ready().buttonsArmed());
    EXPECT_TRUE(ready().buffBtn(0).armed());
    EXPECT_EQ(buffStates(), (std::vector<int>{0, 0, 2})) << "a chosen, unpaid buff is dropped";
    EXPECT_FALSE(arena().battleScreenVisible());
    EXPECT_EQ(ready().vMyDuzi().size(), 1u);
    // Whatever the first battle left behind has to be undone: the opponent's actors and caption,
    // the VS clip, and the layers, which go back from 500 to 0 and from 0 to 600.
    EXPECT_EQ(ready().vEnDuzi().size(), 0u);
    EXPECT_FALSE(ready().enDuziStatsB().visible());
    EXPECT_FALSE(ready().vsTxt().visible());
    EXPECT_DOUBLE_EQ(ready().menuLayer().x(), 0);
    EXPECT_DOUBLE_EQ(ready().enLayer().x(), 600);
    ASSERT_TRUE(ready().loadingAni());
    EXPECT_EQ(ready().getChildIndex(ready().loadingAni().get()), 1) << "just above the background";
    EXPECT_TRUE(platform::Juggler::defaultJuggler().contains(ready().loadingAni().get()));

    // A rematch from the result panel opens it the same way.
    ready().hide();
    // The screen was hidden just before, so finding it open afterwards proves that the rematch
    // call itself opened it.
    arena().reinitArena();
    EXPECT_TRUE(ready().isOpen());
    EXPECT_FALSE(arena().battleScreenVisible());
    EXPECT_FALSE(arena().arenaTopInter()->visible());
    EXPECT_FALSE(arena().arenaBotInter()->visible());
    EXPECT_GT(arena().getChildIndex(&ready()), arena().getChildIndex(arena().resultInter()))
        << "the VS screen lies over the result panel";
}

TEST_F(ArenaReadyInterTest, AnArenaBattleShowsThePairAndRevealsTheOpponentInSteps) {
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_2ON2);
    // The streak is set before openArena(), which calls initArena() again with the same type. The
    // lower line still reads 3 + 1 = 4, so the streak has to survive that second call.
    ArenaMgr::getInstance().setWinninNum(3);
    openArena();
    EXPECT_EQ(ready().titleTxt().text(), "Arena Battle");
    EXPECT_EQ(ready().battleBtn().txt().text(), "Search for opponents");
    EXPECT_EQ(ready().battleBtn().lowTxt().text(), "4Challenge winning streak!");
    ASSERT_EQ(ready().vMyDuzi().size(), 2u);
    // The partner first (behind), then the main in front.
    const DuziAni& partner = *ready().vMyDuzi()[0];
    const DuziAni& main = *ready().vMyDuzi()[1];
    EXPECT_EQ(partner.duziCode(), "D0002");
    EXPECT_EQ(main.duziCode(), "D0001");
    EXPECT_DOUBLE_EQ(partner.nscale(), 0.7);
    EXPECT_DOUBLE_EQ(main.nscale(), 0.9);
    EXPECT_DOUBLE_EQ(partner.x(), 200);
    EXPECT_DOUBLE_EQ(main.x(), 50);
    // The parent must exist before the child indices are compared. A lower index is drawn earlier,
    // which puts the partner behind the main.
    ASSERT_TRUE(partner.parent());
    EXPECT_LT(partner.parent()->getChildIndex(&partner), main.parent()->getChildIndex(&main));
    expectCaption(ready().myDuziStatsB(), DuziMgr::getInstance().getMyDuziData());
    expectCaption(ready().myDuziStatsT(), DuziMgr::getInstance().getMySubDuziData());
    EXPECT_EQ(ready().myPlate().currentFrame(), 1);
    EXPECT_TRUE(ready().myTierMark().visible());
    EXPECT_EQ(ready().myTierMark().currentFrame(), DataMgr::getInstance().tier());
    // The field holds markup, so its raw text includes the font tag. shownText() joins the
    // laid-out pieces and gives what the player reads.
    EXPECT_EQ(ready().myNickTxt().text(), "Rexy <font color='#A8FF00'>(0Win)</font>");
    EXPECT_EQ(shownText(ready().myNickTxt()), "Rexy (0Win)");

    tapOn(ready().battleBtn());
    // Unlike a stage battle, an arena battle sends a request even when no buff is chosen, because
    // the opponent comes from the server. The cost then goes along as 0.
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(flagOf(0), "search_arena");
    EXPECT_EQ(object(0)["buffC"], 0);
    EXPECT_EQ(mkText(), "Searching");
    EXPECT_TRUE(ready().isOpen());
    carry();
    EXPECT_EQ(shown(), "");
    ASSERT_EQ(ready().phase(), ArenaReadyInter::Phase::REVEALING);
    const auto& opponents = DuziMgr::getInstance();
    EXPECT_EQ(mkText(), "10%");
    ASSERT_EQ(ready().vEnDuzi().size(), 1u);
    EXPECT_EQ(ready().vEnDuzi()[0]->duziCode(), opponents.getEnDuziData(0)->duziCode());
    EXPECT_EQ(ready().vEnDuzi()[0].get(),
              AniMgr::getInstance().getEnDuzi(opponents.getEnDuziData(0)->duziCode()).get());
    // The mirror rule again: 800 - 50 = 750 for the main and, six frames later, 800 - 200 = 600
    // for the partner.
    EXPECT_DOUBLE_EQ(ready().vEnDuzi()[0]->x(), 750);
    expectCaption(ready().enDuziStatsB(), opponents.getEnDuziData(0));
    EXPECT_FALSE(ready().enDuziStatsT().visible());
    frame(6);
    EXPECT_EQ(mkText(), "50%");
    // The list order differs from the player's side: here the main comes first and the partner
    // second. The partner is therefore placed at child index 0 to stand behind.
    ASSERT_EQ(ready().vEnDuzi().size(), 2u);
    const DuziAni& enPartner = *ready().vEnDuzi()[1];
    EXPECT_EQ(enPartner.duziCode(), opponents.getEnDuziData(1)->duziCode());
    EXPECT_DOUBLE_EQ(enPartner.nscale(), 0.7);
    EXPECT_DOUBLE_EQ(enPartner.x(), 600);
    EXPECT_EQ(enPartner.parent()->getChildIndex(&enPartner), 0) << "behind the opponent's main";
    expectCaption(ready().enDuziStatsT(), opponents.getEnDuziData(1));
    EXPECT_FALSE(ready().enNickTxt().visible());
    frame(6);
    // The reveal takes 12 frames: main at once, partner after 6, then plate, tier mark and
    // nickname together after 12. Tests that read the opponent's nickname or tier wait those 12
    // frames first.
    EXPECT_EQ(mkText(), "100%");
    EXPECT_EQ(ready().enPlate().currentFrame(), 1);
    EXPECT_TRUE(ready().enTierMark().visible());
    EXPECT_EQ(ready().enTierMark().currentFrame(), ArenaMgr::getInstance().enTier());
    EXPECT_EQ(shownText(ready().enNickTxt()), ArenaMgr::getInstance().enNick() + " (" +
                                                  std::to_string(ArenaMgr::getInstance().enWin()) + "Win)");
    // VS intro at +0.5 s, hand-over at +4.5 s.
    frame(17);
    // 12 + 17 = 29 frames since the answer. The intro starts on the 30th, 0.5 s in, and the
    // hand-over follows 240 frames later, on the 270th.
    EXPECT_EQ(ready().phase(), ArenaReadyInter::Phase::REVEALING);
    frame(1);
    EXPECT_EQ(ready().phase(), ArenaReadyInter::Phase::INTRO);
    frame(240 - 1);
    EXPECT_FALSE(handedOver());
    frame(1);
    EXPECT_TRUE(handedOver());
}

TEST_F(ArenaReadyInterTest, TheLowerLineCountsTheNextWinInEveryLanguage) {
    struct Case {
        const char* lang;
        int streak;
        const char* line;
    };
    for (const Case& c : {Case{"en", 0, "1Challenge winning streak!"}, Case{"ko", 0, "1연승 도전!"},
                          Case{"ja", 2, "3連勝挑戦！"}}) {
        Lang::set(c.lang);
        // The line names the win to come, not those already made: a streak of 2 gives 3.
        EXPECT_EQ(ArenaReadyInter::streakLine(c.streak), c.line) << c.lang;
    }
    Lang::set("ko");
    EXPECT_EQ(ArenaReadyInter::nickLine("렉시", 12), "렉시 <font color='#A8FF00'>(12승)</font>");
    Lang::set("ja");
    EXPECT_EQ(ArenaReadyInter::nickLine("a", 1), "a <font color='#A8FF00'>(1勝利)</font>");
    // The language is shared by the whole process, so it is put back before another test compares
    // English texts.
    Lang::reset();
}

TEST_F(ArenaReadyInterTest, BuffsAreChosenAgainstTheCrystalsHeldAndChargedByTheStart) {
    openStage();
    DataMgr& data = DataMgr::getInstance();
    struct Case {
        int jewel;
        std::vector<int> before;
        int tap;
        std::vector<int> after;
        const char* message;
        const char* sound;
    };
    using B = BuffMgr;
    // A buff costs 5 crystals, and a tap is accepted only if all chosen buffs including the new
    // one are covered. With one chosen already, the second brings the sum to 10, so 9 crystals
    // refuse it and 10 accept it. Free buffs count as 0, which is why 5 crystals are enough in the
    // fourth row.
    const std::vector<Case> cases = {
        {9, {1, 0, 0}, 1, {1, 0, 0}, "not_enough_jewel", nullptr},
        {10, {1, 0, 0}, 1, {1, 1, 0}, "", SoundMgr::SOUND_STAGE_BTN},
        {4, {0, 0, 0}, 0, {0, 0, 0}, "not_enough_jewel", nullptr},
        // A free buff does not raise the price of the others.
        {5, {2, 0, 0}, 2, {2, 0, 1}, "", SoundMgr::SOUND_STAGE_BTN},
        // A chosen buff is given back without a check.
        {0, {1, 1, 0}, 0, {0, 1, 0}, "", SoundMgr::SOUND_CANCEL},
        // A free one cannot be given back.
        {100, {2, 0, 0}, 0, {2, 0, 0}, "", SoundMgr::SOUND_CLICK_S},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.jewel) + " crystals, tap " + std::to_string(c.tap));
        data.setJewel(c.jewel);
        for (int t = 0; t < 3; ++t) B::getInstance().setShopBuff(t, c.before[static_cast<std::size_t>(t)]);
        // The states were written straight into BuffMgr, so the buttons are brought in line with
        // them before the tap.
        ready().updateBuffBtn();
        sound().clearLog();
        tapOn(ready().buffBtn(c.tap));
        EXPECT_EQ(buffStates(), c.after);
        EXPECT_EQ(shown(), c.message);
        // Rows with a null sound are the refused ones. They leave the sound unchecked rather than
        // demanding silence.
        if (c.sound) {
            EXPECT_EQ(plays(c.sound), 1);
        }
        const int state = c.after[static_cast<std::size_t>(c.tap)];
        EXPECT_EQ(ready().buffBtn(c.tap).icon().currentFrame(), state == B::BUFF_DEACTIVE ? 1 : 0);
        EXPECT_EQ(ready().buffBtn(c.tap).label().currentFrame(), state == B::BUFF_ACTIVE ? 3
                                                                 : state == 2            ? 5
                                                                                         : 4);
        // Removes the message of this row, so that shown() in the next one reports only what its
        // own tap caused.
        box().destroy();
        EXPECT_EQ(sentCount(), 0u) << "choosing charges nothing";
    }

    // Two chosen and one free: the start asks the server for 10 crystals.
    for (int t = 0; t < 3; ++t) B::getInstance().setShopBuff(t, B::BUFF_DEACTIVE);
    data.setJewel(100);
    ready().updateBuffBtn();
    tapOn(ready().buffBtn(0));
    tapOn(ready().buffBtn(2));
    // Buffs 0 and 2 cost 5 each and the one freed here costs nothing, so the request asks for 10
    // and not 15.
    B::getInstance().setShopBuff(1, B::BUFF_IN_USE);
    tapOn(ready().battleBtn());
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(flagOf(0), "buy_stage_buff");
    EXPECT_EQ(object(0)["buffC"], 10);
    EXPECT_TRUE(ready().isOpen());
    carry();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(data.getJewel(), 90) << "the server's count after its charge";
    EXPECT_EQ(ready().phase(), ArenaReadyInter::Phase::REVEALING);
    // The busy mark goes with the reply; the choices can no longer change.
    EXPECT_FALSE(busy());
    EXPECT_FALSE(ready().buffBtn(0).armed());
    frame(18);
    EXPECT_EQ(ready().phase(), ArenaReadyInter::Phase::INTRO);
}

TEST_F(ArenaReadyInterTest, ARefusedPurchaseKeepsTheChoicesAndTheButtonWorksAgain) {
    // The server holds fewer crystals than the device thinks: 100 - 6 x 15 = 10.
    for (int i = 0; i < 6; ++i) post({{"flag", "buy_stage_buff"}, {"custno", mCustno}, {"buffC", 15}});
    openStage();
    DataMgr::getInstance().setJewel(100);
    for (int t = 0; t < 3; ++t) tapOn(ready().buffBtn(t));
    // All three fit the device's count of 100, at a cost of 15, so the choice passes locally and
    // only the server, holding 10, can refuse.
    ASSERT_EQ(buffStates(), (std::vector<int>{1, 1, 1}));
    tapOn(ready().battleBtn());
    carry();
    EXPECT_EQ(shown(), "not_enough_jewel");
    // The refusal also brings the true count, which replaces the 100 the device believed in. The
    // next attempt is judged against 10.
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 10);
    EXPECT_EQ(buffStates(), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(ready().isOpen());
    EXPECT_FALSE(busy());
    box().destroy();
    // Longer than the 258 frames from start to hand-over, so a reveal begun by mistake would have
    // reached the fight by now.
    frame(300);
    EXPECT_FALSE(handedOver());

    // One less, and two are paid for.
    tapOn(ready().buffBtn(2));
    tapOn(ready().battleBtn());
    // The newest request is the last one sent. With one buff given back the cost is 15 - 5 = 10,
    // exactly what the server holds, so the account ends at 0.
    EXPECT_EQ(object(sentCount() - 1)["buffC"], 10);
    carry();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 0);
    EXPECT_EQ(ready().phase(), ArenaReadyInter::Phase::REVEALING);
}

TEST_F(ArenaReadyInterTest, TheFreeBuffVideoGrantsOneBuffOnlyWhenWatchedToItsEnd) {
    openStage();
    EXPECT_TRUE(ready().freeBuffBtn().visible());
    EXPECT_EQ(ready().freeBuffTxt().text(), "Free buff");
    EXPECT_EQ(ready().buffDescTxt().text(), "Watch short ad and get your free buff.");
    // Kept for the end of the test, where the text moves 60 to the left without the offer and must
    // return to this very place.
    const double offerX = ready().buffDescTxt().x();

    // Watched to the end: the box closes, one buff becomes free, the log goes out.
    tapOn(ready().freeBuffBtn());
    EXPECT_EQ(shown(), "ready_video_buff");
    settle();
    // The scripted draw decides which buff becomes free. With none free yet, 0.5 picks the middle
    // one, buff 1. The later 0.0 picks the first that is not yet free, buff 0.
    platform::Random::gameplay().script({0.5});
    pressOk();
    EXPECT_EQ(videosShown(), 1);
    EXPECT_EQ(shown(), "ready_video_buff") << "the box stays while the video plays";
    sound().clearLog();
    // The reward status arrives before the close status. The grant, the closing of the box and the
    // log request are checked after both have been handled.
    watchVideo(true);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(buffStates(), (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(plays(SoundMgr::SOUND_STAGE_BTN), 1);
    EXPECT_EQ(ready().buffBtn(1).label().currentFrame(), 5);
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(flagOf(0), "video_log");
    EXPECT_EQ(object(0)["call_type"], "ready_buff");
    carry();

    // Closed early: "cancel_video_item", nothing granted.
    tapOn(ready().freeBuffBtn());
    settle();
    pressOk();
    // Only the close status is sent, without a reward before it. The screen must tell this apart
    // from a finished video and leave the buffs as they were.
    watchVideo(false);
    EXPECT_EQ(shown(), "cancel_video_item");
    EXPECT_EQ(buffStates(), (std::vector<int>{0, 2, 0}));
    box().destroy();

    // A chosen buff may become the free one; it is then not charged.
    DataMgr::getInstance().setJewel(100);
    tapOn(ready().buffBtn(0));
    platform::Random::gameplay().script({0.0});
    tapOn(ready().freeBuffBtn());
    settle();
    pressOk();
    watchVideo(true);
    // Buff 0 goes from chosen (1) to free (2), so the 5 crystals it would have cost drop out and
    // the sum to pay is 0.
    EXPECT_EQ(buffStates(), (std::vector<int>{2, 2, 0}));
    EXPECT_EQ(BuffMgr::getInstance().getShopBuffCach(), 0);
    carry();

    // With all three free the offer stays and a further video grants nothing, with the sound.
    BuffMgr::getInstance().setShopBuff(2, BuffMgr::BUFF_IN_USE);
    ready().updateBuffBtn();
    EXPECT_TRUE(ready().freeBuffBtn().visible());
    sound().clearLog();
    tapOn(ready().freeBuffBtn());
    settle();
    pressOk();
    watchVideo(true);
    EXPECT_EQ(buffStates(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(plays(SoundMgr::SOUND_STAGE_BTN), 1);
    carry();

    // No video ready when the offer is judged: no button, the purchase text moved left.
    mVideoReady = false;
    // The provider is asked whether a video is ready during this refresh. Changing the flag alone
    // alters nothing on the screen, as the 30 frames further down show.
    ready().updateBuffBtn();
    EXPECT_FALSE(ready().freeBuffBtn().visible());
    EXPECT_EQ(ready().buffDescTxt().text(), "You can purchase buff that help you during the battle.");
    EXPECT_DOUBLE_EQ(ready().buffDescTxt().x(), offerX - 60);
    // A video that comes later does not bring it back until the next refresh.
    mVideoReady = true;
    frame(30);
    EXPECT_FALSE(ready().freeBuffBtn().visible());
    ready().updateBuffBtn();
    EXPECT_TRUE(ready().freeBuffBtn().visible());
    EXPECT_DOUBLE_EQ(ready().buffDescTxt().x(), offerX);
}

TEST_F(ArenaReadyInterTest, OkWithNoVideoReadyLeavesTheBoxOpenUntilCancel) {
    openStage();
    tapOn(ready().freeBuffBtn());
    settle();
    mVideoReady = false;
    pressOk();
    // The video went away between opening the box and pressing OK. Nothing may be played, and the
    // box has to stay usable so that cancel can still close it.
    EXPECT_EQ(videosShown(), 0);
    EXPECT_EQ(shown(), "ready_video_buff");
    pressCancel();
    settle();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(buffStates(), (std::vector<int>{0, 0, 0}));
}

TEST_F(ArenaReadyInterTest, ChosenBuffsAreDroppedOnReopeningWhileFreeOnesStay) {
    openStage();
    DataMgr::getInstance().setJewel(100);
    tapOn(ready().buffBtn(0));
    BuffMgr::getInstance().setShopBuff(2, BuffMgr::BUFF_IN_USE);
    listenForNavigation();
    tapOn(ready().backBtn());
    EXPECT_EQ(navigations("arenaToStage"), 1);
    // The phase changes with the tap itself, before the screen is gone, and that is what keeps the
    // buttons from acting a second time.
    EXPECT_EQ(ready().phase(), ArenaReadyInter::Phase::LEAVING);
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 0);
    EXPECT_EQ(sentCount(), 0u);
    // Disarmed: the buttons do nothing more.
    ready().battleBtn().dispatchEventWith(platform::Event::TRIGGERED);
    // The events go straight to the buttons without a touch, so the screen has to ignore them by
    // itself even when no hit test stands in between.
    ready().backBtn().dispatchEventWith(platform::Event::TRIGGERED);
    EXPECT_EQ(navigations("arenaToStage"), 1);
    EXPECT_EQ(plays(SoundMgr::SOUND_START), 0);
    // The root frees the battle screen with its pre-battle screen.
    frame(60);
    // Asks for the pointer and not for ready(), which would dereference null once the screen has
    // been freed.
    EXPECT_FALSE(arena().readyInter());
    EXPECT_FALSE(game().isChanging());
    openStage();
    EXPECT_EQ(buffStates(), (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(ready().buffBtn(2).label().currentFrame(), 5);

    tapOn(ready().backBtn());
    frame(60);
    openArena();
    tapOn(ready().backBtn());
    // The target depends on the battle type: an arena battle goes back to the game screen id, a
    // stage battle to the stage one.
    EXPECT_EQ(navigations("arenaToGame"), 1);
    frame(60);
}

TEST_F(ArenaReadyInterTest, AFailedSearchOrALostRequestKeepsTheScreenOpen) {
    // The partner is a locked dinobot of the account: the server refuses the search.
    DataMgr::getInstance().setSubDuzi(DuziMgr::getFrameForCode("D0005"));
    openArena();
    tapOn(ready().battleBtn());
    carry();
    EXPECT_EQ(shown(), "search_fail");
    EXPECT_FALSE(busy());
    EXPECT_TRUE(ready().isOpen());
    box().destroy();
    // Gives a wrongly started reveal time to bring in actors before the empty opponent list is
    // checked.
    frame(60);
    EXPECT_EQ(ready().vEnDuzi().size(), 0u);

    // The request is lost on its way.
    tapOn(ready().battleBtn());
    failTransport();
    EXPECT_EQ(shown(), "network_err_continue");
    EXPECT_FALSE(busy());
    EXPECT_TRUE(ready().isOpen());
    box().destroy();

    // And the button works again at once.
    DataMgr::getInstance().setSubDuzi(1);
    // Index 1 is the partner the account was loaded with. With it back in place the same search is
    // accepted.
    tapOn(ready().battleBtn());
    carry();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(ready().phase(), ArenaReadyInter::Phase::REVEALING);
}

TEST_F(ArenaReadyInterTest, AnOpponentThatCannotBeShownIsASearchFail) {
    // Builds one opponent record that is valid by default, so that a case has to change only the
    // code or the level it is about.
    auto team = [](const std::string& code, int lv = 10) {
        return nlohmann::json{{"dcode", code}, {"lv", lv},   {"att", 100}, {"def", 10},
                              {"sta", 1000},   {"spd", 100}, {"ctd", 100}, {"ctp", 100},
                              {"eqpH", ""},    {"eqpB", ""}, {"eqpL", ""}, {"skill", 0}};
    };
    const nlohmann::json good = {
        {"tier", 2},
        {"win", 3},
        {"nick", "Rival"},
        {"dev", {{"skillUp0", 1}, {"skillUp1", 1}, {"powerUp0", 0}, {"powerUp1", 0}}},
        {"duzi0", team("D0003")},
        {"duzi1", team("D0004")},
        {"user_jewel", 100},
        {"sup_t", "0"}};
    struct Case {
        const char* what;
        nlohmann::json patch;
    };
    const std::vector<Case> cases = {
        {"the same dinobot twice", {{"duzi1", team("D0003")}}},
        {"a code of no dinobot", {{"duzi0", team("D0009")}}},
        {"a level 0", {{"duzi1", team("D0004", 0)}}},
        {"a tier above Master", {{"tier", 5}}},
        {"a negative tier", {{"tier", -1}}},
        {"negative wins", {{"win", -4}}},
        {"a lab level that is no number", {{"dev", {{"skillUp0", "many"}}}}},
        {"a negative lab level", {{"dev", {{"powerUp1", -2}}}}},
        {"a nick that is a list", {{"nick", nlohmann::json::array({"a"})}}},
        {"an overlong nick", {{"nick", std::string(65, 'x')}}},
    };
    openArena();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json result = good;
        // A merge patch goes into nested objects and replaces only the keys it names. A patch on
        // one lab level thus keeps the other three valid, and each case breaks one thing.
        result.merge_patch(c.patch);
        tapOn(ready().battleBtn());
        // The reply carries the server's "TRUE", so the refusal has to come from the client's own
        // check of the data, made before an actor is put on the screen.
        answer("TRUE", result);
        EXPECT_EQ(shown(), "search_fail");
        EXPECT_TRUE(ready().isOpen());
        EXPECT_EQ(ready().vEnDuzi().size(), 0u);
        box().destroy();
    }
    tapOn(ready().battleBtn());
    // The unpatched reply is accepted after ten refusals. That shows that the patches caused them
    // and that the button still works.
    answer("TRUE", good);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(ready().phase(), ArenaReadyInter::Phase::REVEALING);
    frame(12);
    EXPECT_EQ(ready().enTierMark().currentFrame(), 2);
    EXPECT_EQ(shownText(ready().enNickTxt()), "Rival (3Win)");
}

TEST_F(ArenaReadyInterTest, AHostileNicknameIsShownAsWrittenOnBothSides) {
    auto noRedRun = [](platform::TextField& field) {
        for (const auto& line : field.layout().lines)
            for (const auto& piece : line.pieces) {
                // Only pure red counts, the colour the hostile nickname asks for. The green of the
                // win count is part of the screen's own markup and passes.
                EXPECT_FALSE(piece.run.hasColor && piece.run.color == 0xFF0000u) << piece.run.text;
            }
    };
    // Another player with a nick of markup stored its pair with a search of its own.
    const std::string hostile = "<b>Evil</b>&";
    const std::string other = mServer.newAccount(hostile, "ad-hostile");
    ASSERT_FALSE(other.empty());
    SaveMgr::getInstance().setNick("<font color='#FF0000'>Me</font>&amp;");
    openArena();
    // The typed "&amp;" has to appear as those five characters. Showing a bare "&" would mean that
    // the nickname had been read as markup.
    EXPECT_EQ(shownText(ready().myNickTxt()), "<font color='#FF0000'>Me</font>&amp; (0Win)");
    noRedRun(ready().myNickTxt());
    tapOn(ready().battleBtn());
    // Copies the waiting search and sends it under the other account before carry() delivers the
    // player's own. The order matters: the server must already hold the other pair when it looks
    // for an opponent.
    nlohmann::json theirs = object(0);
    theirs["custno"] = other;
    theirs["nick"] = hostile;
    ASSERT_EQ(post(theirs)["info"]["errcode"], "TRUE");
    carry();
    ASSERT_EQ(shown(), "");
    // Makes sure that the search found the hostile player and not some other opponent. Otherwise
    // the checks below would prove nothing.
    ASSERT_EQ(ArenaMgr::getInstance().enNick(), hostile);
    frame(12);
    EXPECT_EQ(shownText(ready().enNickTxt()), hostile + " (0Win)");
    noRedRun(ready().enNickTxt());
}

TEST_F(ArenaReadyInterTest, AnswersAndVideosThatComeAfterTheScreenWasLeftDoNothing) {
    openArena();
    tapOn(ready().battleBtn());
    ASSERT_EQ(fake().pendingIds().size(), 1u);
    // The battle screen is left while the search runs.
    arena().disposeTemporarily();
    carry();
    // The answer arrived and was taken without a message.
    EXPECT_TRUE(fake().pendingIds().empty());
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(arena().readyInter());
    // Well past the 270 frames from answer to hand-over, so a step still scheduled would have
    // shown itself.
    frame(400);
    EXPECT_FALSE(handedOver());
    EXPECT_EQ(plays(SoundMgr::SOUND_VS), 0);

    // A new visit's screen does not take an answer it did not ask for.
    openArena();
    // Calls the answer's handler directly on a new screen that has sent no search. The screen must
    // stay open and bring in no opponent.
    arena().afterSearchStartBattle();
    EXPECT_TRUE(ready().isOpen());
    EXPECT_EQ(ready().vEnDuzi().size(), 0u);

    // A video closed after the screen was left pays nothing.
    tapOn(ready().freeBuffBtn());
    settle();
    pressOk();
    arena().disposeTemporarily();
    // The video reports its reward and its end only after the screen is gone, so the callback must
    // cope with that and leave all buffs at 0.
    watchVideo(true);
    EXPECT_EQ(buffStates(), (std::vector<int>{0, 0, 0}));

    // Left during the reveal: its steps and the intro never fire.
    openArena();
    tapOn(ready().battleBtn());
    carry();
    ASSERT_EQ(ready().phase(), ArenaReadyInter::Phase::REVEALING);
    // Stops halfway through the reveal, with the partner's step due and the nickname and the intro
    // still ahead. Leaving must cancel what remains.
    frame(6);
    arena().disposeTemporarily();
    frame(400);
    EXPECT_FALSE(handedOver());
    EXPECT_EQ(plays(SoundMgr::SOUND_VS), 0);
}

}  // namespace
