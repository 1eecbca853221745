/*
 * Drives the help popup through the root's entry points, showCustomPopup() and showHelp(topic),
 * and checks its text, its starting scroll position and its closing. The background is one shared
 * object that moves between popups as a child: opening help takes it from the popup beneath, and
 * the close button hands it back. Sounds are counted from a log, which has to be cleared before
 * the action being measured.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/RootTestEnv.hpp"
#include "objects/InterBg.hpp"
#include "ui/PopHelp.hpp"
#include "ui/PopHelpText.hpp"
#include "ui/PopRank.hpp"
#include "ui/PopSetup.hpp"
#include "ui/PopVip.hpp"
#include "util/Lang.hpp"

namespace {

// The help popup of the real root, opened the way its three openers open it.
class PopHelpTest : public RootTestEnv {
  protected:
    // The log is cleared last, so sounds logged while the game is built do not enter a test's
    // counts.
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame();
        sound().clearLog();
    }
    PopHelp& help() { return *game().popHelp(); }
    // 0 shows the top of the text; scrolling down moves the content up, so the value turns
    // negative.
    double textY() { return help().descSp().content()->y(); }
    platform::DisplayObject* bgHolder() { return game().getInterBg()->parent(); }
};

TEST_F(PopHelpTest, TwelveTopicsInEachLanguageHeadedInTheirColour) {
    for (const char* lang : {"ko", "ja", "en"}) {
        SCOPED_TRACE(lang);
        const auto& topics = help_text::topics(lang);
        for (const auto& topic : topics) {
            EXPECT_FALSE(topic.heading.empty());
            EXPECT_FALSE(topic.body.empty());
        }
        const std::string text = help_text::markup(lang);
        // rfind() from position 0 can match at the start alone, which makes this a starts-with
        // check.
        EXPECT_EQ(text.rfind("<font color='#00DEFF'><b>", 0), 0u) << "the first heading is bold";
        std::size_t headings = 0;
        for (std::size_t at = text.find("#00DEFF"); at != std::string::npos;
             at = text.find("#00DEFF", at + 1))
            ++headings;
        EXPECT_EQ(headings, 12u);
    }
    // The TOPIC_ constants count from 1 and the list from 0, hence the minus one.
    EXPECT_EQ(help_text::topics("en")[help_text::TOPIC_VIP - 1].heading, "VIP points");
    EXPECT_EQ(help_text::topics("en")[help_text::TOPIC_RANK - 1].heading, "Tier grades and ranking");
    EXPECT_EQ(help().descTxt().text(), help_text::markup("en"));
    EXPECT_TRUE(help().descTxt().isHtml());
}

TEST_F(PopHelpTest, EachOpenerStartsTheTextAtItsTopicInEveryLanguage) {
    for (const char* lang : {"en", "ko", "ja"}) {
        SCOPED_TRACE(lang);
        // The environment is rebuilt by hand for each language; the last SetUp() is matched by the
        // fixture's own TearDown().
        TearDown();
        SetUp();
        Lang::set(lang);
        // The game made by SetUp() predates the language change, so it is replaced by one built in
        // the new language.
        dropGame();
        makeGame();
        const double vip = help().topicOffset("vip");
        const double rank = help().topicOffset("rank");
        EXPECT_LT(vip, -100);
        EXPECT_LT(rank, vip);
        // An empty or unknown topic starts at the top, offset 0.
        for (const auto& [topic, offset] :
             {std::pair{"", 0.0}, std::pair{"vip", vip}, std::pair{"other", 0.0}}) {
            game().showHelp(topic);
            EXPECT_EQ(textY(), offset) << topic;
            help().destroy();
        }
        // The text after the ranking heading is shorter than the window: it settles at its end.
        game().showHelp("rank");
        EXPECT_EQ(textY(), rank);
        // The ranking offset lies beyond the lower scroll limit, so within these frames the text
        // moves back down to that limit.
        frame(60);
        EXPECT_DOUBLE_EQ(textY(), help().descSp().lowerBound());
        EXPECT_GT(textY(), rank);
    }
}

TEST_F(PopHelpTest, ScrolledClosedAndReopenedItStartsAgainAtTheTop) {
    game().showCustomPopup("help");
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_OPEN), 1);
    // A slow drag upwards, one step a frame, let go without a glide.
    stage().down(400, 300);
    // Twenty moves of 10, from 290 to 100; the five still frames that follow take the speed out
    // before the release.
    for (int y = 290; y >= 100; y -= 10) {
        stage().move(400, y);
        frame();
    }
    frame(5);
    stage().up(400, 100);
    frame(30);
    ASSERT_LT(textY(), -50);
    tapOn(help().okBtn());
    EXPECT_FALSE(help().visible());
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 1);
    EXPECT_FALSE(help().descSp().armed());
    game().showCustomPopup("help");
    EXPECT_EQ(textY(), 0);
}

TEST_F(PopHelpTest, TheCloseButtonHandsTheBackgroundBackInTheSettingsRankingVipOrder) {
    struct Case {
        const char* name;
        std::vector<const char*> openers;
        platform::Sprite* (*takesItBack)(Game&);
    };
    // In the paired cases the popup opened first is the one expected, so handing the background to
    // the latest opened would fail.
    const Case cases[] = {
        {"settings", {"setup"}, [](Game& g) -> platform::Sprite* { return g.popSetup().get(); }},
        {"ranking", {"rank"}, [](Game& g) -> platform::Sprite* { return g.popRank().get(); }},
        {"vip", {"vip"}, [](Game& g) -> platform::Sprite* { return g.popVip().get(); }},
        // Should two be open, the later of the order keeps it.
        {"settings and ranking",
         {"rank", "setup"},
         [](Game& g) -> platform::Sprite* { return g.popRank().get(); }},
        {"settings and vip", {"vip", "setup"}, [](Game& g) -> platform::Sprite* { return g.popVip().get(); }},
        {"ranking and vip", {"vip", "rank"}, [](Game& g) -> platform::Sprite* { return g.popVip().get(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game().gotoMainMenu();
        for (const char* key : c.openers) game().showCustomPopup(key);
        game().showCustomPopup("help");
        ASSERT_EQ(bgHolder(), &help());
        EXPECT_EQ(help().getChildIndex(game().getInterBg().get()), 0);
        tapOn(help().okBtn());
        EXPECT_EQ(bgHolder(), c.takesItBack(game()));
        EXPECT_EQ(c.takesItBack(game())->getChildIndex(game().getInterBg().get()), 0);
        EXPECT_TRUE(game().getInterBg()->visible());
        EXPECT_TRUE(game().getInterBg()->showsAnimation());
    }
}

TEST_F(PopHelpTest, LeavingThroughTheTopBarClosesBothAndHandsNothingBack) {
    game().showCustomPopup("vip");
    game().showHelp("vip");
    sound().clearLog();
    game().gotoMainMenu();
    EXPECT_FALSE(help().visible());
    EXPECT_FALSE(game().popVip()->visible());
    // Leaving this way skips the hand-over: the hidden help popup still holds the background.
    EXPECT_EQ(bgHolder(), &help());
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 0);
}

}  // namespace
