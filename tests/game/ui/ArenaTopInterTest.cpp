#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/HudTestEnv.hpp"
#include "gameManager/DuziMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/text/TextLayout.hpp"
#include "ui/LifeBar.hpp"
#include "util/StageMetrics.hpp"

namespace {

using ArenaTopInterTest = HudTestEnv;

std::string withoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The letters a field lays out, run by run, as they will be drawn (spaces left out: a wrapped
// line drops the one it breaks at).
std::string laidOut(platform::TextField& field) {
    std::string text;
    for (const auto& line : field.layout().lines)
        for (const auto& piece : line.pieces) text += piece.run.text;
    return withoutSpaces(text);
}

int indexIn(const platform::DisplayObjectContainer& parent, const platform::DisplayObject& child) {
    return parent.getChildIndex(&child);
}

struct Frames {
    int bg;
    int bar1;
    int bar2;
};

Frames framesOf(const LifeBar& bar) {
    return {bar.bg()->currentFrame(), bar.bar1()->currentFrame(), bar.bar2()->currentFrame()};
}

TEST_F(ArenaTopInterTest, StageBattleShowsOneCentredBarASideAndNoEnemyGauge) {
    stageBattle();
    EXPECT_TRUE(top().myLifeA()->visible());
    EXPECT_TRUE(top().enLifeA()->visible());
    EXPECT_FALSE(top().myLifeB()->visible());
    EXPECT_FALSE(top().enLifeB()->visible());
    EXPECT_EQ(top().myLifeA()->y(), ArenaTopInter::CENTER);
    EXPECT_EQ(top().enLifeA()->y(), ArenaTopInter::CENTER);
    EXPECT_FALSE(top().enDuziPower()->visible());
    EXPECT_FALSE(top().enDuziPower()->actFlag());
    EXPECT_EQ(top().myLifeA()->staNumObj()->num(), me().sta());
    EXPECT_EQ(top().enLifeA()->staNumObj()->num(), foe().sta());
    EXPECT_EQ(top().myNick()->text(), "Lv.10 Tyrannosaurus");
    EXPECT_EQ(top().enNick()->text(), "Lv.10 Triceratops");
    EXPECT_EQ(top().myChar()->currentFrame(), DuziMgr::getFrameForCode("D0001"));
    EXPECT_EQ(top().enChar()->currentFrame(), DuziMgr::getFrameForCode("D0002"));
    EXPECT_EQ(top().myChar()->x(), StageMetrics::STAGE_CENTER_X() - 338);
    EXPECT_EQ(top().enChar()->x(), StageMetrics::STAGE_CENTER_X() + 338);
}

TEST_F(ArenaTopInterTest, ArenaBattleShowsTwoBarsASideThePartnersDimmedAndTheEnemyGauge) {
    arenaBattle();
    for (const bool mine : {true, false}) {
        SCOPED_TRACE(mine ? "mine" : "enemy");
        const LifeBar& a = *(mine ? top().myLifeA() : top().enLifeA());
        const LifeBar& b = *(mine ? top().myLifeB() : top().enLifeB());
        EXPECT_TRUE(b.visible());
        EXPECT_EQ(a.y(), ArenaTopInter::TOP);
        EXPECT_EQ(b.y(), ArenaTopInter::BOT);
        EXPECT_TRUE(a.active());
        EXPECT_FALSE(b.active());
        const Frames fa = framesOf(a);
        const Frames fb = framesOf(b);
        EXPECT_EQ(fa.bg, 0);
        EXPECT_EQ(fa.bar1, 2);
        EXPECT_EQ(fa.bar2, 4);
        EXPECT_EQ(fb.bg, 1);
        EXPECT_EQ(fb.bar1, 3);
        EXPECT_EQ(fb.bar2, 5);
        EXPECT_GT(indexIn(top(), a), indexIn(top(), b));
        // Both bars under the captions and over the portrait.
        EXPECT_GT(indexIn(top(), b), indexIn(top(), *(mine ? top().myChar() : top().enChar())));
        EXPECT_LT(indexIn(top(), a), indexIn(top(), *(mine ? top().myNick() : top().enNick())));
    }
    EXPECT_TRUE(top().enDuziPower()->visible());
    EXPECT_DOUBLE_EQ(top().enDuziPower()->scaleX(), 0.5);
    EXPECT_EQ(top().myLifeB()->staNumObj()->num(), arena().vMyDuzi()[1]->sta());
    EXPECT_EQ(top().enLifeB()->staNumObj()->num(), arena().vEnDuzi()[1]->sta());
}

// A real blow: the front bar jumps, the trailing bar follows in 0.5 s (30 frames) and the
// number counts down in 0.3 s (18 frames).
TEST_F(ArenaTopInterTest, HitMovesTheFrontBarAtOnceTheTrailingBarAndNumberFollow) {
    stageBattle(false);
    LifeBar& bar = *top().enLifeA();
    const int before = foe().sta();
    ASSERT_TRUE(foe().damageAttack("CR", before / 4, list("hit"), 0));
    const int after = foe().sta();
    ASSERT_LT(after, before);
    const double x = LifeBar::bwidth * (1 - static_cast<double>(after) / foe().msta());
    EXPECT_DOUBLE_EQ(bar.bar2()->x(), x);
    EXPECT_DOUBLE_EQ(bar.bar1()->x(), 0);
    EXPECT_EQ(bar.staNumObj()->num(), before);
    step(9.0 / 60);
    EXPECT_GT(bar.staNumObj()->num(), after);
    EXPECT_LT(bar.staNumObj()->num(), before);
    step(8.0 / 60);
    EXPECT_TRUE(platform::Tween::isTweening(bar.staNumObj()));
    step(1.0 / 60);
    EXPECT_FALSE(platform::Tween::isTweening(bar.staNumObj()));
    EXPECT_EQ(bar.staNumObj()->num(), after);
    step(11.0 / 60);
    EXPECT_LT(bar.bar1()->x(), x);
    step(1.0 / 60);
    EXPECT_DOUBLE_EQ(bar.bar1()->x(), x);
}

TEST_F(ArenaTopInterTest, TwoHitsWithinHalfASecondTrailToTheSecondValue) {
    stageBattle(false);
    LifeBar& bar = *top().myLifeA();
    top().setMyLifeBar(0, 0.8, 800);
    step(10.0 / 60);
    top().setMyLifeBar(0, 0.5, 500);
    EXPECT_DOUBLE_EQ(bar.bar2()->x(), 120);
    double last = bar.bar1()->x();
    EXPECT_LT(last, 48);
    for (int f = 1; f <= 30; ++f) {
        step(1.0 / 60);
        EXPECT_GE(bar.bar1()->x(), last) << f;
        last = bar.bar1()->x();
        if (f < 30) {
            EXPECT_LT(last, 120) << f;
        }
    }
    EXPECT_DOUBLE_EQ(last, 120);
    EXPECT_EQ(bar.staNumObj()->num(), 500);
}

// Ratios are held to 0..1 and HP below 0 reads 0, so no bar ever leaves its frame.
TEST_F(ArenaTopInterTest, RatiosAreClampedAndHpBelowZeroShowsZero) {
    stageBattle(false);
    LifeBar& bar = *top().myLifeA();
    struct Case {
        double ratio;
        int hp;
        double x;
        int shown;
    };
    const std::vector<Case> cases = {{-0.3, -50, 240, 0}, {0, 0, 240, 0},       {0.25, 250, 180, 250},
                                     {1, 1000, 0, 1000},  {4.5, 4500, 0, 4500}, {std::nan(""), 10, 240, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        bar.setBar(c.ratio, c.hp, false);
        EXPECT_DOUBLE_EQ(bar.bar2()->x(), c.x);
        EXPECT_DOUBLE_EQ(bar.bar1()->x(), c.x);
        EXPECT_EQ(bar.staNumObj()->num(), c.shown);
    }
    top().setPowerBar(3, false);
    EXPECT_DOUBLE_EQ(top().enDuziPower()->fillWidth(), top().enDuziPower()->barWidth());
    top().setPowerBar(-1, false);
    EXPECT_DOUBLE_EQ(top().enDuziPower()->fillWidth(), 0);
}

// The switch, driven by the screen: bars apart and the portrait out in 0.2 s; at 0.25 s the
// partner's bar comes on top, bright, with its portrait and caption; all back by 0.45 s.
TEST_F(ArenaTopInterTest, SwitchAnimationTimeline) {
    for (const bool mine : {true, false}) {
        SCOPED_TRACE(mine ? "mine" : "enemy");
        arenaBattle();
        LifeBar& a = *(mine ? top().myLifeA() : top().enLifeA());
        LifeBar& b = *(mine ? top().myLifeB() : top().enLifeB());
        platform::MovieClip& portrait = *(mine ? top().myChar() : top().enChar());
        platform::TextField& caption = *(mine ? top().myNick() : top().enNick());
        const double home = mine ? ArenaTopInter::CHAR_MY_X() : ArenaTopInter::CHAR_EN_X();
        const double away = mine ? home - 200 : home + 200;
        const std::string partner = mine ? "Lv.10 Ankylosaurus" : "Lv.10 Dark T-Rex";
        const std::string main = mine ? "Lv.10 Tyrannosaurus" : "Lv.10 Triceratops";

        arena().actChangeDuzi(mine, 0);
        step(12.0 / 60);
        EXPECT_DOUBLE_EQ(a.y(), ArenaTopInter::TOP - 10);
        EXPECT_DOUBLE_EQ(b.y(), ArenaTopInter::BOT + 10);
        EXPECT_DOUBLE_EQ(portrait.x(), away);
        step(2.0 / 60);
        EXPECT_EQ(caption.text(), main);
        EXPECT_TRUE(a.active());
        EXPECT_GT(indexIn(top(), a), indexIn(top(), b));
        step(1.0 / 60);
        EXPECT_EQ(caption.text(), partner);
        EXPECT_FALSE(a.active());
        EXPECT_TRUE(b.active());
        EXPECT_GT(indexIn(top(), b), indexIn(top(), a));
        EXPECT_EQ(portrait.currentFrame(), DuziMgr::getFrameForCode(mine ? "D0004" : "D0006"));
        step(11.0 / 60);
        EXPECT_NE(portrait.x(), home);
        step(1.0 / 60);
        EXPECT_DOUBLE_EQ(a.y(), ArenaTopInter::TOP);
        EXPECT_DOUBLE_EQ(b.y(), ArenaTopInter::BOT);
        EXPECT_DOUBLE_EQ(portrait.x(), home);

        // And back to the main fighter: bar A on top again.
        if (mine)
            top().swapMyLifeBar(0);
        else
            top().swapEnLifeBar(0);
        step(0.5);
        EXPECT_EQ(caption.text(), main);
        EXPECT_TRUE(a.active());
        EXPECT_FALSE(b.active());
        EXPECT_GT(indexIn(top(), a), indexIn(top(), b));
    }
}

// Destroyed half way through a switch, nothing the switch scheduled runs any more; a bar
// destroyed while it trails stops where it stands.
TEST_F(ArenaTopInterTest, DestroyCancelsTheSwitchAndTheBarTweens) {
    arenaBattle();
    top().swapMyLifeBar(1);
    top().setMyLifeBar(0, 0.5, 500);
    step(5.0 / 60);
    const double ay = top().myLifeA()->y();
    const double trail = top().myLifeA()->bar1()->x();
    top().destroy();
    EXPECT_FALSE(platform::Tween::isTweening(&top()));
    step(1.0);
    EXPECT_EQ(top().myNick()->text(), "Lv.10 Tyrannosaurus");
    EXPECT_TRUE(top().myLifeA()->active());
    EXPECT_DOUBLE_EQ(top().myLifeA()->y(), ay);
    EXPECT_DOUBLE_EQ(top().myLifeA()->bar1()->x(), trail);

    LifeBar& bar = *top().enLifeA();
    bar.setBar(0.2, 200);
    step(3.0 / 60);
    const double at = bar.bar1()->x();
    bar.destroy();
    step(1.0);
    EXPECT_DOUBLE_EQ(bar.bar1()->x(), at);
}

// Leaving the screen half way through a switch frees the bars; the clock running on after it
// touches nothing of them (the sanitizer build checks it).
TEST_F(ArenaTopInterTest, LeavingTheScreenMidSwitchIsSafe) {
    arenaBattle();
    std::weak_ptr<LifeBar> bar = top().myLifeA();
    arena().actChangeDuzi(true, 0);
    top().setMyLifeBar(1, 0.3, 300);
    step(5.0 / 60);
    arena().disposeTemporarily();
    step(1.0);
    EXPECT_TRUE(bar.expired());
    EXPECT_EQ(arena().arenaTopInter(), nullptr);
}

TEST_F(ArenaTopInterTest, PauseButtonClicksAndAsksTheScreenWhichMayRefuse) {
    stageBattle(false);
    sound().clearLog();
    tapOn(*top().pauseBtn());
    EXPECT_EQ(sound().played(), std::vector<std::string>{SoundMgr::SOUND_CLICK});
    EXPECT_FALSE(arena().isPaused());
    arena().startArena();
    sound().clearLog();
    tapOn(*top().pauseBtn());
    EXPECT_EQ(sound().played(), std::vector<std::string>{SoundMgr::SOUND_CLICK});
    EXPECT_TRUE(arena().isPaused());
    // Armed once however often a battle starts.
    stageBattle();
    sound().clearLog();
    tapOn(*top().pauseBtn());
    EXPECT_EQ(sound().played().size(), 1U);
}

// What another player's save brings onto the bar is shown as plain text: the captions read no
// markup, and a code from outside our table names nobody.
TEST_F(ArenaTopInterTest, HostileOpponentTextShowsAsPlainText) {
    const std::string hostile = "<font color='#ff0000' size='90'>Boss</font>&amp;";
    ArenaMgr::getInstance().setEnUserData(1, hostile, 3, nlohmann::json::object());
    arenaBattle();
    // The opponent's record as its save brought it: a code from outside our table, a level
    // far past the last.
    auto foeSave = team("D0002");
    foeSave["dcode"] = hostile;
    foeSave["lv"] = 99999;
    foe().init(DuziAni::ARENA_STATUS_ACTIVE, data(foeSave));
    top().init(state().getBType(), arena().vMyDuzi(), arena().vEnDuzi());
    for (platform::TextField* field : {top().myNick().get(), top().enNick().get()}) {
        EXPECT_FALSE(field->isHtml());
        EXPECT_EQ(laidOut(*field), withoutSpaces(field->text()));
    }
    EXPECT_EQ(top().enNick()->text(), "Lv." + std::to_string(DuziMgr::DUZI_MAX_LV) + " ");
    EXPECT_EQ(top().enChar()->currentFrame(), 0);

    // Even a caption that carries markup characters draws them as they are.
    top().enNick()->setText(hostile);
    EXPECT_EQ(laidOut(*top().enNick()), withoutSpaces(hostile));
}

}  // namespace
