#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/RootTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "objects/ani/DuziAni.hpp"
#include "screens/InArena.hpp"
#include "ui/ArenaPauseInter.hpp"
#include "ui/ArenaReadyInter.hpp"

namespace {

// The panel over a real battle screen in the real root, reached the way a player reaches it.
class ArenaPauseInterTest : public RootTestEnv {
  protected:
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame();
        completeChange("introToSelect");
        completeChange("selectToGame");
        completeChange("gameToStage");
        completeChange("stageToArena");
        ASSERT_EQ(game().getNowScreen(), "Arena");
        arena = game().inArena();
        // The screen's own panel, centred on the stage above everything it drew.
        panel = arena->pauseInter();
        ASSERT_NE(panel, nullptr);
        sound().clearLog();
    }

    /// Start Battle with no buff chosen: the enemy is revealed, the VS intro plays and the
    /// fight is set up and started.
    void start() {
        if (arena->playStatus() == InArena::PLAY_BATTLE) return;
        ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_1ON1);
        arena->readyInter()->readyBattle();
        for (int i = 0; i < 600 && arena->playStatus() != InArena::PLAY_BATTLE; ++i) frame();
        ASSERT_EQ(arena->playStatus(), InArena::PLAY_BATTLE);
    }
    /// A stage fight under way, then the pause the top bar's button asks for, which opens the
    /// panel.
    void pause() {
        start();
        if (arena->isPaused()) arena->continueGame();
        ASSERT_TRUE(arena->pauseGame());
    }
    void tapOn(platform::DisplayObject& button) {
        auto bounds = button.getBounds(&stage().stage());
        stage().tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }

    std::shared_ptr<InArena> arena;
    ArenaPauseInter* panel = nullptr;
};

TEST_F(ArenaPauseInterTest, BuiltHiddenWithItsTitleAndButtonsInPlace) {
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(panel->armed());
    EXPECT_EQ(panel->titleTxt().text(), "Pause");
    EXPECT_EQ(panel->mainBtn().txt().text(), "Main");
    EXPECT_EQ(panel->continueBtn().txt().text(), "Continue");
    EXPECT_EQ(panel->mainBtn().x(), -100);
    EXPECT_EQ(panel->mainBtn().y(), 150);
    EXPECT_EQ(panel->continueBtn().x(), 100);
    EXPECT_EQ(panel->continueBtn().y(), 150);
    EXPECT_NE(panel->titleTxt().filter(), nullptr);
    // The cover spans the whole stage.
    const auto cover = panel->cover().getBounds(&stage().stage());
    EXPECT_LE(cover.x, 0);
    EXPECT_GE(cover.x + cover.width, StageMetrics::STAGE_WIDTH());
    EXPECT_NEAR(panel->cover().alpha(), 0.9, 1e-9);
    panel->destroy();
    EXPECT_EQ(panel->titleTxt().filter(), nullptr);
    EXPECT_EQ(warnings().size(), 0u);
}

TEST_F(ArenaPauseInterTest, TitlesAndLabelsFollowTheLanguage) {
    struct Case {
        const char* lang;
        const char* title;
        const char* main;
        const char* cont;
        const char* font;
    };
    for (const Case& c : {Case{"ko", "일시 정지", "메인 가기", "계 속", "godo"},
                          Case{"ja", "一時停止", "メインへ", "続き", "Verdana"},
                          Case{"en", "Pause", "Main", "Continue", "godo"}}) {
        SCOPED_TRACE(c.lang);
        Lang::set(c.lang);
        ArenaPauseInter p(*arena);
        EXPECT_EQ(p.titleTxt().text(), c.title);
        EXPECT_EQ(p.titleTxt().fontName(), c.font);
        EXPECT_EQ(p.tipTxt().fontName(), c.font);
        EXPECT_EQ(p.mainBtn().txt().text(), c.main);
        EXPECT_EQ(p.continueBtn().txt().text(), c.cont);
    }
    Lang::reset();
}

// Every pause draws a tip of its own from the stage tables' list.
TEST_F(ArenaPauseInterTest, EveryPauseShowsANewRandomTip) {
    const auto& tips = ArenaMgr::getInstance().tipArr();
    ASSERT_GE(tips.size(), 3u);
    start();
    platform::Random::cosmetic().script({0.0, 0.999, 0.0});
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        pause();
        EXPECT_TRUE(panel->visible());
        shown.push_back(panel->tipTxt().text());
        panel->hide();
    }
    EXPECT_EQ(shown[0], tips.front());
    EXPECT_EQ(shown[1], tips.back());
    EXPECT_EQ(shown[2], tips.front());
}

TEST_F(ArenaPauseInterTest, ContinueResumesTheFightAndHidesThePanel) {
    pause();
    EXPECT_TRUE(panel->armed());
    tapOn(panel->continueBtn());
    EXPECT_EQ(playsOf(SoundMgr::SOUND_CLICK), 1);
    EXPECT_FALSE(arena->isPaused());
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(panel->armed());
    // Disarmed: a later tap where the button was does nothing.
    panel->continueBtn().dispatchEventWith(platform::Event::TRIGGERED);
    EXPECT_EQ(playsOf(SoundMgr::SOUND_CLICK), 1);
}

// Main asks first; Cancel returns to the paused panel with both buttons working.
TEST_F(ArenaPauseInterTest, MainThenCancelKeepsThePause) {
    pause();
    tapOn(panel->mainBtn());
    EXPECT_EQ(playsOf(SoundMgr::SOUND_CLICK), 1);
    PopMsg& box = PopMsg::getInstance();
    EXPECT_TRUE(box.visible());
    EXPECT_EQ(box.type(), "warning_end_arena");
    frame(13);
    tapOn(box.cancelBtn());
    EXPECT_FALSE(box.visible());
    EXPECT_TRUE(panel->visible());
    EXPECT_TRUE(arena->isPaused());
    frame(30);
    EXPECT_EQ(game().getNowScreen(), "Arena");

    tapOn(panel->mainBtn());
    EXPECT_EQ(box.type(), "warning_end_arena");
    frame(13);
    tapOn(box.cancelBtn());
    tapOn(panel->continueBtn());
    EXPECT_FALSE(arena->isPaused());
    EXPECT_FALSE(panel->visible());
}

// OK leaves for the base screen, from a stage battle too, and saves nothing.
TEST_F(ArenaPauseInterTest, MainThenOkLeavesForTheBaseScreen) {
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_1ON1);
    pause();
    tapOn(panel->mainBtn());
    frame(13);
    tapOn(PopMsg::getInstance().okBtn());
    EXPECT_FALSE(PopMsg::getInstance().visible());
    // The panel stays until the screen is freed.
    EXPECT_TRUE(panel->visible());
    frame(90);
    EXPECT_FALSE(game().isChanging());
    EXPECT_EQ(game().getNowScreen(), "Game");
    EXPECT_FALSE(arena->isDrawn());
}

}  // namespace
