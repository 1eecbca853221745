/*
 * Exercises the message box on a bare stage without a game root: opening, queueing, texts, button
 * sets, kept values, sounds and closing. Two entry points are contrasted throughout: init replaces
 * whatever is shown, while reinit waits in a queue when a message is already up. Closing a message
 * brings up the next queued one, and the id decides the texts, the buttons, which arguments are
 * kept and what an answer does. Tests usually settle the opening animation before pressing and
 * clear the sound log just before the action they count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/PopMsgTestEnv.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "platform/events/Event.hpp"

namespace {

using PopMsgTest = PopMsgTestEnv;

TEST_F(PopMsgTest, HiddenWithAnEmptyQueueBeforeAnyMessage) {
    EXPECT_FALSE(box().visible());
    EXPECT_EQ(box().queuedCount(), 0u);
    EXPECT_EQ(box().type(), "");
    // Closing a hidden box does nothing.
    box().destroy();
    EXPECT_FALSE(box().visible());
}

// Only the first reinit finds the box hidden and opens; the next three find it shown and wait,
// which gives a queue of 3.
TEST_F(PopMsgTest, ReinitOpensAtOnceWhenHiddenAndQueuesWhileShown) {
    box().reinit("not_enough_gold");
    EXPECT_TRUE(box().visible());
    EXPECT_EQ(box().type(), "not_enough_gold");
    EXPECT_EQ(box().queuedCount(), 0u);

    box().reinit("notice", "first");
    box().reinit("notice", "first");  // the same id twice stands twice
    box().reinit("shop_free_google");
    EXPECT_EQ(box().type(), "not_enough_gold");
    EXPECT_EQ(box().queuedCount(), 3u);
    settle();

    // Each close brings up the next one, first in first out, grown and sounded again.
    const std::vector<std::string> order = {"notice", "notice", "shop_free_google"};
    for (const auto& id : order) {
        // Clearing on each pass makes the expected count of opening sounds exactly 1, caused by
        // the message this press brings up.
        sound().clearLog();
        pressOk();
        EXPECT_TRUE(box().visible());
        EXPECT_EQ(box().type(), id);
        EXPECT_EQ(plays(SoundMgr::SOUND_POP_OPEN), 1) << id;
        EXPECT_LT(box().scale(), 1.0) << id;
        settle();
        EXPECT_DOUBLE_EQ(box().scale(), 1.0);
    }
    // One message opened at once and three were queued, so this fourth press closes the last and
    // finds nothing left to show.
    pressOk();
    EXPECT_FALSE(box().visible());
    EXPECT_EQ(box().queuedCount(), 0u);
}

// The replaced message is dropped and does not return, but init leaves the queue alone:
// "not_enough_jewel" waits through both calls and appears after the close.
TEST_F(PopMsgTest, InitReplacesTheShownMessageAndNeverQueues) {
    box().init("sell_eqp_confirm", {}, 300);
    box().reinit("not_enough_jewel");
    settle();
    sound().clearLog();

    box().init("max_level");
    EXPECT_EQ(box().type(), "max_level");
    EXPECT_EQ(box().msgTxt().text(), "Already reached maximum level.");
    EXPECT_EQ(box().buttonSet(), 1);
    EXPECT_DOUBLE_EQ(box().scale(), 0.5);
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_OPEN), 1);
    EXPECT_EQ(box().queuedCount(), 1u);

    // The same id again restarts the opening.
    settle();
    box().init("max_level");
    EXPECT_DOUBLE_EQ(box().scale(), 0.5);
    // The log was not cleared between the two calls, so the count of 2 shows that reopening the
    // same id sounds again.
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_OPEN), 2);
    stage().frame(6);
    EXPECT_GT(box().scale(), 0.5);
    EXPECT_LT(box().scale(), 1.0);

    // The queued message still follows the close.
    settle();
    pressOk();
    EXPECT_EQ(box().type(), "not_enough_jewel");
}

// The opening runs from scale 0.5 to 1.0 in 12 frames (6 + 5 + 1), which is 0.2 seconds at 60
// frames a second.
TEST_F(PopMsgTest, OpeningGrowsTheBoxInATwoTenthsSecondCircularEase) {
    box().init("search_fail");
    EXPECT_DOUBLE_EQ(box().scale(), 0.5);
    stage().frame(6);
    // Half the time of a circular ease-out is well past half the way.
    EXPECT_GT(box().scale(), 0.9);
    stage().frame(5);
    // At frame 11 of 12 the scale is already about 0.998, so this still tells an unfinished
    // opening from a finished one.
    EXPECT_LT(box().scale(), 1.0);
    stage().frame(1);
    EXPECT_DOUBLE_EQ(box().scale(), 1.0);
}

// Set 0 has no buttons, set 1 a centred OK, set 2 OK and Cancel at 85 either side of the centre,
// and set 3 adds the close button. The box is never closed between cases, so each set must also
// hide what the one before it showed.
TEST_F(PopMsgTest, ButtonSets) {
    struct Case {
        const char* id;
        int set;
        bool ok, cancel, x;
        double okX;
    } cases[] = {
        {"conn_inapp", 0, false, false, false, 0},
        {"search_fail", 1, true, false, false, 0},
        {"warning_end_arena", 2, true, true, false, -85},
        {"sup_t_duzi", 3, true, true, true, -85},
    };
    for (const auto& c : cases) {
        box().init(c.id);
        EXPECT_EQ(box().buttonSet(), c.set) << c.id;
        EXPECT_EQ(box().okBtn().visible(), c.ok) << c.id;
        EXPECT_EQ(box().cancelBtn().visible(), c.cancel) << c.id;
        EXPECT_EQ(box().xBtn().visible(), c.x) << c.id;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(box().okBtn().x(), c.okX) << c.id;
            EXPECT_DOUBLE_EQ(box().okBtn().y(), 105) << c.id;
        }
        if (c.cancel) {
            EXPECT_DOUBLE_EQ(box().cancelBtn().x(), 85) << c.id;
        }
    }
}

// The buttons are shared by all messages, so a label changed for one id would stick unless the
// next init sets it back. The last pair checks this for a message that shows OK alone.
TEST_F(PopMsgTest, TheRelabelledButtonsOfTheRestingPartnerMessageAreSetBackByTheNextMessage) {
    box().init("sup_t_duzi");
    EXPECT_EQ(box().okBtn().txt().text(), "View ads");
    EXPECT_EQ(box().cancelBtn().txt().text(), "Use crystal");
    box().init("confirm_logout");
    EXPECT_EQ(box().okBtn().txt().text(), "O K");
    EXPECT_EQ(box().cancelBtn().txt().text(), "Cancel");
    box().init("sup_t_duzi");
    box().init("ex_slot_comp");
    EXPECT_EQ(box().okBtn().txt().text(), "O K");
}

// One expected rendering of a message in one language. The test assumes OK is visible in every
// row, so ids without buttons do not belong here.
struct LangCase {
    const char* lang;
    const char* id;
    const char* title;
    const char* body;
    const char* ok;
    const char* cancel;  // "" when hidden
    const char* font;
};

TEST_F(PopMsgTest, TextsButtonsAndFontsInEachLanguage) {
    const LangCase cases[] = {
        {"ko", "confirm_reset2", "초기화 확인",
         "정말 초기화를 진행할까요?\n<font color='#ff9900'>초기화한 데이터는 복구가 불가능</font>합니다.",
         "확 인", "취 소", "godo"},
        {"ja", "confirm_reset2", "初期化確認",
         "本当に初期化しますか？\n<font color='#ff9900'>初期化されたデータは復旧できません。</font>", "確認",
         "キャンセル", "Verdana"},
        {"en", "confirm_reset2", "Confirm reset",
         "Do you really want to start initialization? <font color='#ff9900'>Initialized data cannot be "
         "recovered</font>.",
         "O K", "Cancel", "godo"},
        {"ko", "network_err_exit", "데이터 오류",
         "네트워크 접속이 원할하지 않습니다.\n잠시후에 다시 실행해주세요.", "확 인", "", "godo"},
        {"ja", "err_inapp", "購入エラー", "購入中にエラーが発生しました。", "確認", "", "Verdana"},
        {"en", "succ_inapp", "Success", "Purchase a success!", "O K", "", "godo"},
        {"ja", "sup_t_duzi", "すぐに使用",
         "動画広告を1回表示したり、<font "
         "color='#00F6FF'>10の宝石</font>を使用した後すぐに使用することができます。",
         "広告を表示", "宝石を使用", "Verdana"},
        {"ko", "sup_t_duzi", "즉시 사용",
         "동영상 광고를 1회 보거나, <font color='#00F6FF'>10 보석</font>을 사용 후 즉시 사용할 수 있습니다.",
         "광고 보기", "보석 사용", "godo"},
        {"en", "ready_video_cash", "Free crystals",
         "If you watch short ad, you can randomly obtain <font color='#ff9900'>1~10 free crystals</font>. Do "
         "you "
         "want to watch the ad now?",
         "O K", "Cancel", "godo"},
        {"fr", "not_ready_ads", "", "Not available right now.", "O K", "", "godo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.id);
        // The language has to be set before init, because the texts and fonts are checked right
        // after that call.
        Lang::set(c.lang);
        box().init(c.id);
        EXPECT_EQ(box().titleTxt().text(), c.title);
        EXPECT_EQ(box().msgTxt().text(), c.body);
        // The body is read as HTML, which is why the expected strings contain font tags; the title
        // is plain text. Japanese rows expect Verdana and the others godo, and the "fr" row gets
        // the same "O K" label as English.
        EXPECT_TRUE(box().msgTxt().isHtml());
        EXPECT_FALSE(box().titleTxt().isHtml());
        EXPECT_EQ(box().titleTxt().fontName(), c.font);
        EXPECT_EQ(box().msgTxt().fontName(), c.font);
        EXPECT_TRUE(box().okBtn().visible());
        EXPECT_EQ(box().okBtn().txt().text(), c.ok);
        EXPECT_EQ(box().cancelBtn().visible(), std::string(c.cancel) != "");
        if (box().cancelBtn().visible()) {
            EXPECT_EQ(box().cancelBtn().txt().text(), c.cancel);
        }
    }
}

// An id missing from the catalogue changes only the type. Title and button set 2 remain those of
// "confirm_logout", and the arguments 5 and 6 are not kept.
TEST_F(PopMsgTest, AnUnknownIdShowsThePreviousContentUnderTheNewId) {
    box().init("confirm_logout");
    std::string title = box().titleTxt().text();
    box().init("no_such_message", 5, 6);
    EXPECT_EQ(box().type(), "no_such_message");
    EXPECT_TRUE(box().visible());
    EXPECT_EQ(box().titleTxt().text(), title);
    EXPECT_EQ(box().buttonSet(), 2);
    EXPECT_TRUE(box().data().isNull());
    settle();
    pressOk();
    EXPECT_FALSE(box().visible());
}

// Whether arguments are stored depends on the id, not on what the caller passes. A value from an
// earlier message can therefore still be there when a later one is shown, and code reading data or
// data2 must know which id set it.
TEST_F(PopMsgTest, KeptValuesFollowTheCatalogueAndSurviveIdsThatKeepNone) {
    auto partner = std::make_shared<ArenaDuziData>();
    box().init("sup_t_duzi", partner);
    EXPECT_EQ(box().data().duzi(), partner);
    // An id that keeps nothing leaves them in place.
    box().init("sup_t_duzi2");
    EXPECT_EQ(box().data().duzi(), partner);
    // Both arguments are ignored for this id, so neither 99 nor 98 displaces the partner.
    box().init("ex_slot_comp", 99, 98);
    EXPECT_EQ(box().data().duzi(), partner);
    // An id that keeps a value sets it even when none is given.
    box().init("shop_free_google");
    // The null comes from the missing argument: this id stores its first value in every case, so
    // it overwrites the partner.
    EXPECT_TRUE(box().data().isNull());

    box().init("sell_eqp_confirm", "item", 1200);
    EXPECT_EQ(box().data().text(), "item");
    EXPECT_EQ(box().data2().integer(), 1200);
    box().init("buy_eqp_confirm", 2, "eqp_e");
    EXPECT_EQ(box().data().text(), "item");  // only the buy type is kept
    // The two slots are filled independently: the 2 passed first is not stored and data keeps the
    // older "item", while the second argument replaces 1200.
    EXPECT_EQ(box().data2().text(), "eqp_e");
    // A notice keeps its second value only when one is given.
    box().init("notice", "text");
    EXPECT_EQ(box().data2().text(), "eqp_e");
    box().init("notice", "text", "");
    EXPECT_EQ(box().data2().text(), "");
    EXPECT_FALSE(box().data2().isNull());
}

// All three ways out clear the kept values, but only Cancel and the close button play the closing
// sound.
TEST_F(PopMsgTest, OkCancelAndCloseClearTheKeptValuesAndClose) {
    box().init("sell_eqp_confirm", "item", 1200);
    settle();
    sound().clearLog();
    pressCancel();
    EXPECT_FALSE(box().visible());
    EXPECT_TRUE(box().data().isNull());
    EXPECT_TRUE(box().data2().isNull());
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 1);

    // A message whose OK has no answer of its own ("shop_gold_jewel_confirm" now charges).
    box().init("shop_item_confirm", PopMsgValue::List{20, "x"}, "gold0");
    settle();
    sound().clearLog();
    pressOk();
    EXPECT_FALSE(box().visible());
    EXPECT_TRUE(box().data().isNull());
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 0);  // OK plays no closing sound

    box().init("sup_t_duzi", std::make_shared<ArenaDuziData>());
    settle();
    sound().clearLog();
    pressClose();
    EXPECT_FALSE(box().visible());
    EXPECT_TRUE(box().data().isNull());
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 1);
}

TEST_F(PopMsgTest, ButtonsAnswerOnlyWhileShown) {
    box().init("warning_end_arena");
    settle();
    // The bounds are taken while the button is on screen, so the later tap lands exactly where OK
    // used to be.
    auto okBounds = box().okBtn().getBounds(&stage().stage());
    pressOk();
    ASSERT_FALSE(box().visible());
    // A hidden box's buttons are not hit, and its handler is detached.
    int triggered = 0;
    box().okBtn().addEventListener(platform::Event::TRIGGERED, this, [&](platform::Event&) { ++triggered; });
    // Dispatching straight to the button bypasses hit testing and reaches only the listener added
    // above, hence 1. The tap further down goes through hit testing, and the count must stay at 1.
    box().okBtn().dispatchEventWith(platform::Event::TRIGGERED, true);
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(box().visible());
    stage().tap(okBounds.x + okBounds.width / 2, okBounds.y + okBounds.height / 2);
    EXPECT_EQ(triggered, 1);
}

TEST_F(PopMsgTest, TheDimLayerTakesTouchesMeantForWhatLiesBelow) {
    auto below = std::make_shared<platform::Quad>(800, 480, 0x336699);
    stage().stage().addChildAt(below, 0);
    int touches = 0;
    below->addEventListener("touch", this, [&](platform::Event&) { ++touches; });
    // This first tap proves that the quad does receive touches when the box is hidden; without it,
    // the zero expected later could come from a broken setup.
    stage().tap(50, 50);
    EXPECT_GT(touches, 0);

    touches = 0;
    box().init("max_level");
    settle();
    // Both points lie near corners of the 800 by 480 screen, away from the buttons, so it is the
    // dim layer that stops the touches. Tapping it does not close the box either.
    stage().tap(50, 50);
    stage().tap(790, 470);
    EXPECT_EQ(touches, 0);
    EXPECT_TRUE(box().visible());
}

// The charge message has button set 0, so the player cannot dismiss it. hideChargePop checks the
// current type and leaves other messages open, which makes it harmless to call late.
TEST_F(PopMsgTest, ChargeMessageClosesOnlyThroughHideChargePop) {
    box().init("max_level");
    box().hideChargePop();
    EXPECT_TRUE(box().visible());
    EXPECT_EQ(box().type(), "max_level");

    box().init("conn_inapp");
    box().reinit("succ_inapp");
    EXPECT_EQ(box().buttonSet(), 0);
    // The first call closes "conn_inapp" and the queue brings up "succ_inapp"; the second finds a
    // different type and must not close the result message.
    box().hideChargePop();
    EXPECT_EQ(box().type(), "succ_inapp");
    box().hideChargePop();
    EXPECT_EQ(box().type(), "succ_inapp");
    EXPECT_TRUE(box().visible());
}

TEST_F(PopMsgTest, ExtraSoundsOnTopOfTheOpeningSound) {
    struct Case {
        const char* id;
        const char* extra;  // "" for none
    } cases[] = {
        {"max_level", SoundMgr::SOUND_WARN},   {"not_enough_mat", ""},
        {"confirm_gold", SoundMgr::SOUND_BUY}, {"mail_reward", SoundMgr::SOUND_DEV_UPG},
        {"buy_duzi", SoundMgr::SOUND_WARN},    {"conn_inapp", ""},
        {"sup_t_duzi", SoundMgr::SOUND_WARN},  {"ex_eqp_slot_num", ""},
    };
    for (const auto& c : cases) {
        sound().clearLog();
        box().init(c.id);
        auto played = sound().played();
        // Whole lists are compared, so the extra sound must come after the opening one and nothing
        // else may be played.
        std::vector<std::string> expected = {SoundMgr::SOUND_POP_OPEN};
        if (*c.extra) expected.push_back(c.extra);
        EXPECT_EQ(played, expected) << c.id;
    }
    // Switched-off effects silence both.
    SoundMgr::getInstance().setSVolume(0);
    sound().clearLog();
    box().init("max_level");
    EXPECT_TRUE(sound().played().empty());
}

// Cancel normally clears the kept values and closes. Here it leads to a second question instead,
// and the partner must survive the step because that question is about the same one; the second
// Cancel then clears it.
TEST_F(PopMsgTest, CancelOfTheRestingPartnerMessageOffersThePaidUnlockForTheSameDinobot) {
    auto partner = std::make_shared<ArenaDuziData>();
    box().init("sup_t_duzi", partner);
    settle();
    pressCancel();
    EXPECT_TRUE(box().visible());
    EXPECT_EQ(box().type(), "sup_t_duzi2");
    EXPECT_EQ(box().data().duzi(), partner);
    EXPECT_EQ(box().buttonSet(), 2);
    EXPECT_EQ(box().cancelBtn().txt().text(), "Cancel");
    settle();
    pressCancel();
    EXPECT_FALSE(box().visible());
    EXPECT_TRUE(box().data().isNull());
}

// OK on the first question closes it, and closing pulls the notice out of the queue before the
// second question opens. The notice has to go back to waiting: if it were replaced like any shown
// message, the queue would hold 0 and the text would be lost.
TEST_F(PopMsgTest, ResetConfirmationAsksTwiceAndKeepsAQueuedMessageForAfterwards) {
    box().init("confirm_reset1");
    box().reinit("notice", "Maintenance tonight");
    settle();
    sound().clearLog();
    pressOk();
    EXPECT_EQ(box().type(), "confirm_reset2");
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 1);
    // The notice the close brought up waits for the second question to be answered.
    EXPECT_EQ(box().queuedCount(), 1u);
    settle();
    pressCancel();
    EXPECT_EQ(box().type(), "notice");
    EXPECT_EQ(box().msgTxt().text(), "Maintenance tonight");
}

// Unlike other messages, a notice answered with OK leaves its second value readable after closing,
// while Cancel clears it. The body also has "\r\n" turned into "\n".
TEST_F(PopMsgTest, NoticeOkClosesAndKeepsItsValue) {
    box().init("notice", "Event\r\n", "link");
    EXPECT_EQ(box().msgTxt().text(), "Event\n");
    EXPECT_EQ(box().buttonSet(), 2);
    settle();
    pressOk();
    EXPECT_FALSE(box().visible());
    EXPECT_EQ(box().data2().text(), "link");
    box().init("notice", "again", "link");
    settle();
    pressCancel();
    EXPECT_TRUE(box().data2().isNull());
}

// Without a root, each relay must return quietly, and the "A" passed here is not recorded.
TEST_F(PopMsgTest, RelaysWaitForTheRoot) {
    EXPECT_EQ(box().game(), nullptr);
    box().showLoading();
    box().hideLoading();
    box().showTopMsg({"hello"});
    box().showPopReward(0, "x", false, "A");
    EXPECT_EQ(box().getRewardBoxType(), "");
}

// The box already exists when the constructor is called directly, so a second one is refused with
// an exception and getInstance goes on returning the same object.
TEST_F(PopMsgTest, OneBoxForTheRun) {
    PopMsg& first = box();
    EXPECT_EQ(&PopMsg::getInstance(), &first);
    EXPECT_THROW(PopMsg(), std::logic_error);
}

}  // namespace
