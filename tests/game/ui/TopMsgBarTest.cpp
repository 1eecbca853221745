/*
 * Checks the notice bar that slides in over the game, holds and slides out again. Notices enter
 * through showCustomPopup as a list of strings, the kind first and its argument, if it has one,
 * after it. One that arrives while the bar is idle is shown at once, and later ones wait in a
 * queue until the running notice has used up its 216 frames. The tests advance frames and read the
 * bar's position, text, icon and queue length, with the sound log cleared beforehand so that plays
 * can be counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/RootTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/TouchEvent.hpp"
#include "screens/Intro.hpp"
#include "ui/InterLoading.hpp"
#include "ui/TopMsgBar.hpp"

namespace {

using Notice = std::vector<std::string>;

class TopMsgBarTest : public RootTestEnv {
  protected:
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame();
        sound().clearLog();
    }
    TopMsgBar& bar() { return *game().topMsgBar(); }
    void notify(const Notice& notice) { game().showCustomPopup("topMsg", notice); }

    // Replaces the mail data with the given number of entries, whose idx values run from 100, so
    // two calls do not add up.
    static void mails(int count) {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < count; ++i)
            list.push_back({{"idx", 100 + i}, {"rdate", 99999999}, {"ret_type", "gold"}});
        BoardMgr::getInstance().setMailData(list);
    }
};

TEST_F(TopMsgBarTest, ANoticeSlidesInHoldsAndSlidesOut) {
    notify({TopMsgBar::DESC_QUEST, "Clear quest!!\nFirst Win"});
    EXPECT_TRUE(bar().visible());
    EXPECT_EQ(bar().barY(), TopMsgBar::HIDDEN_Y);
    // Half of the 30-frame slide. At that time a circular ease-out has covered about 0.87 of the
    // way, clearly beyond the middle at -66.5.
    frame(15);
    EXPECT_GT(bar().barY(), -66.5);  // a circular ease-out is past half way at half time
    frame(15);
    EXPECT_EQ(bar().barY(), TopMsgBar::SHOWN_Y);
    frame(150);  // 3 s: the slide out begins
    // Frame 180 in total, 30 for sliding in and 150 for holding; the bar has not moved yet.
    EXPECT_EQ(bar().barY(), TopMsgBar::SHOWN_Y);
    frame(15);
    EXPECT_LT(bar().barY(), TopMsgBar::SHOWN_Y);
    EXPECT_GT(bar().barY(), -66.5);  // ease-in: slow at first
    frame(15);
    EXPECT_EQ(bar().barY(), TopMsgBar::HIDDEN_Y);
    // Out of view by position but still flagged visible until frame 216 (30 + 150 + 30 + 6), which
    // is also when a queued notice may follow.
    EXPECT_TRUE(bar().visible());
    frame(6);  // 0.6 s after the slide out began
    EXPECT_FALSE(bar().visible());
}

TEST_F(TopMsgBarTest, EachKindHasItsIconSoundAndText) {
    // The icon is a frame number: 3 for quests and unlocks, 4 for mail. Mail is the one kind here
    // expected to be silent.
    struct Case {
        const char* lang;
        Notice notice;
        int icon;
        bool sound;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"en", {TopMsgBar::DESC_QUEST, "Clear quest!!\nFirst Win"}, 3, true, "Clear quest!!\nFirst Win"},
        {"en",
         {TopMsgBar::DESC_MAIL},
         4,
         false,
         "There are <font color='#00F6FF'>2</font> unconfirmed mails. Please check the mail box."},
        {"ko",
         {TopMsgBar::DESC_MAIL},
         4,
         false,
         "미확인 메일이 <font color='#00F6FF'>2건</font> 있습니다. 메일함을 확인해주세요~"},
        {"ja",
         {TopMsgBar::DESC_MAIL},
         4,
         false,
         "未確認メールが <font color='#00F6FF'>2件</font>あります。メール箱を確認してください。"},
        {"en",
         {TopMsgBar::DESC_GET_DUZI, "D0005"},
         3,
         true,
         DuziMgr::getDuziName("D0005", "en") + " Unlock!"},
        {"ko",
         {TopMsgBar::DESC_GET_DUZI, "D0007"},
         3,
         true,
         DuziMgr::getDuziName("D0007", "ko") + " 잠김 해제!"},
        {"ja",
         {TopMsgBar::DESC_GET_DUZI, "D0008"},
         3,
         true,
         DuziMgr::getDuziName("D0008", "ja") + " ロック解除！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.notice[0]);
        TearDown();
        // The parent's SetUp is called, not this fixture's, which would already make the game
        // before the language is chosen.
        RootTestEnv::SetUp();
        Lang::set(c.lang);
        makeGame();
        // Two mails are present in every case, though only the mail texts, which expect a 2,
        // depend on them.
        mails(2);
        sound().clearLog();
        notify(c.notice);
        EXPECT_EQ(bar().iconFrame(), c.icon);
        EXPECT_EQ(bar().text(), c.text);
        EXPECT_EQ(playsOf(SoundMgr::SOUND_DEV_UPG), c.sound ? 1 : 0);
    }
}

TEST_F(TopMsgBarTest, NoticesSentTogetherFollowOneAnotherEvery216Frames) {
    notify({TopMsgBar::DESC_GET_DUZI, "D0005"});
    notify({TopMsgBar::DESC_GET_DUZI, "D0007"});
    notify({TopMsgBar::DESC_GET_DUZI, "D0008"});
    // Two, not three: the first notice went straight to the bar and never waited.
    EXPECT_EQ(bar().queued(), 2u);
    std::vector<std::pair<int, std::string>> shown = {{0, bar().text()}};
    // Three notices take 3 x 216 = 648 frames, so 700 leaves time to see the bar hidden and the
    // queue empty.
    for (int f = 1; f <= 700; ++f) {
        frame();
        // A change of text marks a new notice, which is why the three codes differ: equal texts in
        // a row would be recorded once.
        if (bar().visible() && bar().text() != shown.back().second) shown.emplace_back(f, bar().text());
    }
    EXPECT_EQ(shown,
              (std::vector<std::pair<int, std::string>>{{0, DuziMgr::getDuziName("D0005") + " Unlock!"},
                                                        {216, DuziMgr::getDuziName("D0007") + " Unlock!"},
                                                        {432, DuziMgr::getDuziName("D0008") + " Unlock!"}}));
    EXPECT_FALSE(bar().visible());
    EXPECT_EQ(bar().queued(), 0u);
    EXPECT_EQ(playsOf(SoundMgr::SOUND_DEV_UPG), 3);
}

TEST_F(TopMsgBarTest, AQueuedMailNoticeCountsTheMailsWhenItIsShown) {
    mails(1);
    notify({TopMsgBar::DESC_QUEST, "Clear quest!!\nFirst Win"});
    notify({TopMsgBar::DESC_MAIL});
    // The count changes while the mail notice is waiting. A text made when it was queued would say
    // 1; the expected 5 shows it is made when its turn comes.
    mails(5);
    frame(216);
    EXPECT_EQ(bar().text(),
              "There are <font color='#00F6FF'>5</font> unconfirmed mails. Please check the mail box.");
}

TEST_F(TopMsgBarTest, OtherKindsAreRefused) {
    // Three ways to be refused: no kind at all, an unknown kind, and a quest without its text.
    // Such a notice must not enter the queue either, or it would hold up later ones.
    for (const Notice& notice : {Notice{}, Notice{"desc_other", "x"}, Notice{TopMsgBar::DESC_QUEST}}) {
        notify(notice);
        EXPECT_FALSE(bar().visible());
        EXPECT_EQ(bar().queued(), 0u);
    }
}

TEST_F(TopMsgBarTest, TheBarStaysAboveTheOverlayAndLetsTouchesThrough) {
    // A higher child index is drawn later, so the bar lies over the loading overlay.
    EXPECT_GT(game().getChildIndex(&bar()), game().getChildIndex(game().interLoading().get()));
    auto below = std::make_shared<platform::Quad>(800, 480);
    game().intro()->addChild(below);
    int touches = 0;
    below->addEventListener(platform::TouchEvent::TOUCH, [&](platform::Event&) { ++touches; });
    notify({TopMsgBar::DESC_QUEST, "Clear quest!!\nFirst Win"});
    // Lets the slide in finish, so the tap near the top edge comes while the bar is fully out.
    frame(30);
    stage().tap(400, 20);
    // More than zero instead of an exact number, because one tap can raise several touch events.
    EXPECT_GT(touches, 0);
    // Notices keep showing across screen changes.
    navigate("introToSelect");
    frame(40);
    EXPECT_TRUE(bar().visible());
}

}  // namespace
