// The mailbox over the real root, board and server client (the transport faked): the rows of
// the live mails, their titles, rewards and times left, receiving a mail, a refused receipt and
// mails that expire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"
#include "ui/PopMail.hpp"
#include "util/Lang.hpp"

namespace {

using json = nlohmann::json;

// Feeds mails to the board as the server's JSON, opens the popup on them and reads the rows back.
// The board owns the list; the rows are filled from it when the popup opens, after a granted
// receipt or on updateMailData(), and keep their contents in between.
class PopMailTest : public ConnectTestEnv {
  protected:
    // A fixed server time in seconds, from which expiry times are counted, so the texts do not
    // depend on the machine's clock.
    static constexpr long long NOW = 1718150400;

    void SetUp() override {
        ConnectTestEnv::SetUp();
        BoardMgr::getInstance().setSvrTime(NOW);
    }

    // Each description is a letter for the language plus the id, as in "k4", "j4" and "e4", so a
    // row's text tells which field was read. The date is an expiry time: a positive secondsLeft
    // gives a live mail.
    static json mail(int idx, const std::string& type, const std::string& retType, int value,
                     long long secondsLeft, const std::string& dcode = "") {
        return {{"idx", idx},
                {"mail_type", type},
                {"desc_k", "k" + std::to_string(idx)},
                {"desc_j", "j" + std::to_string(idx)},
                {"desc_e", "e" + std::to_string(idx)},
                {"ret_type", retType},
                {"ret_value", value},
                {"rdate", NOW + secondsLeft},
                {"dcode", dcode}};
    }
    // The amounts differ by id, so mail 3 is worth 300 gold; at 30 hours none of them expires
    // during a test.
    static void setMails(int count) {
        json list = json::array();
        for (int i = 1; i <= count; ++i) list.push_back(mail(i, "sp0", "gold", 100 * i, 3600 * 30));
        BoardMgr::getInstance().setMailData(list);
    }

    PopMail& pop() { return *game().popMail(); }
    // The frames let the opening run before a test reads or taps the rows.
    void open() {
        game().showCustomPopup("mail");
        frame(20);
    }
    std::vector<int> rowIds() {
        std::vector<int> ids;
        for (const auto& row : pop().listedRows()) ids.push_back(row->mailData()->idx());
        return ids;
    }
    // The amounts of a successful answer. The gold is not the mail's reward: after the answer
    // getGold() reads exactly this 5000, while the message names the mail's own 300.
    static json granted(int idx) {
        return {{"idx", idx},   {"user_gold", 5000}, {"user_energy", 200}, {"jewel", 300},
                {"free_ge", 0}, {"free_ee", 0},      {"free_je", 0}};
    }
};

TEST_F(PopMailTest, NoMailLeavesTheTitleAndTheCloseButtonOnly) {
    BoardMgr::getInstance().setMailData(json::array());
    open();
    EXPECT_TRUE(pop().visible());
    EXPECT_TRUE(pop().listedRows().empty());
    // The ten slots exist even without mail; listedRows() holds those in use.
    EXPECT_EQ(pop().slots().size(), 10u);
    EXPECT_EQ(pop().titleTxt().text(), "Mail Box");
    EXPECT_TRUE(pop().closeBtn().visible());
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_OPEN), 1);
    EXPECT_DOUBLE_EQ(pop().mk().alpha(), 0.7);

    tapOn(pop().closeBtn());
    EXPECT_FALSE(pop().visible());
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 1);
    // Closing also disarms the scroller, so a hidden mailbox does not go on following touches.
    EXPECT_FALSE(pop().mailSc().armed());
}

TEST_F(PopMailTest, TheFirstTenMailsShowAndAReceiptMovesTheNextOneUp) {
    setMails(12);
    open();
    EXPECT_EQ(rowIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Rows stand 80 apart, from 0 for the first to 720 for the tenth.
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(pop().slots()[i]->y(), 80.0 * static_cast<double>(i));

    // The player receives the third mail.
    tapOn(pop().slots()[2]->rewardBtn());
    ASSERT_EQ(sentCount(), 1u);
    // tIdx is the mail's own id, 3, and not its row position, 2.
    EXPECT_EQ(object(0), (nlohmann::ordered_json{{"flag", "receive_mail"}, {"custno", CUSTNO}, {"tIdx", 3}}));
    // The client stays busy from the request until the answer.
    EXPECT_TRUE(busy());
    answer("TRUE", granted(3));
    EXPECT_EQ(DataMgr::getInstance().getGold(), 5000);
    EXPECT_EQ(shown(), "mail_reward");
    EXPECT_EQ(box().msgTxt().text(), "300 Golds") << "the text is taken before the mail goes";
    // Mail 3 is gone and mail 11 fills the tenth row, while mail 12 still waits on the board.
    EXPECT_EQ(rowIds(), (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_DOUBLE_EQ(pop().mailSc().content()->y(), 0);
    EXPECT_FALSE(busy());
}

TEST_F(PopMailTest, ARefusedReceiptLeavesTheRowAndItsMailWhole) {
    setMails(2);
    open();
    // This shared pointer keeps the record alive after the board drops it, and lets the test check
    // that the row holds the very same object.
    std::shared_ptr<const MailData> held = pop().slots()[0]->mailData();
    tapOn(pop().slots()[0]->rewardBtn());
    // The amounts of 1 come with an error code, and the mail's value of 100 must stay untouched.
    answer("E5001", {{"idx", 1}, {"user_gold", 1}, {"user_energy", 1}, {"jewel", 1}});
    EXPECT_EQ(shown(), "mail_err");
    ASSERT_EQ(BoardMgr::getInstance().getMailData().size(), 1u) << "the board drops the mail";
    // The row is not filled again: it still shows the mail it holds, and its button still works.
    EXPECT_EQ(rowIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(pop().slots()[0]->mailData(), held);
    EXPECT_EQ(held->ret_value(), 100);
    box().destroy();
    tapOn(pop().slots()[0]->rewardBtn());
    ASSERT_EQ(sentCount(), 2u);
    EXPECT_EQ(object(1)["tIdx"], 1) << "the same id is sent again";
    answer("E5001", {{"idx", 1}, {"user_gold", 1}, {"user_energy", 1}, {"jewel", 1}});
    box().destroy();

    // The next opening shows only what the board still holds.
    pop().hide();
    open();
    EXPECT_EQ(rowIds(), std::vector<int>{2});
}

TEST_F(PopMailTest, AMailThatExpiresWhileOpenStaysUntilTheNextFilling) {
    BoardMgr::getInstance().setMailData(
        json::array({mail(1, "sp0", "gold", 10, 30), mail(2, "sp0", "jewel", 5, 7200)}));
    open();
    EXPECT_EQ(rowIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(pop().slots()[0]->tiTxt().text(), "1min left");
    // Mail 1 had 30 seconds, so this clock is 30 seconds past its end.
    BoardMgr::getInstance().setSvrTime(NOW + 60);
    frame(5);
    EXPECT_EQ(rowIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(pop().slots()[0]->tiTxt().text(), "1min left") << "counted once at filling";
    pop().updateMailData();
    EXPECT_EQ(rowIds(), std::vector<int>{2});
    // Mail 2 has 7200 - 60 = 7140 seconds left, and hours are rounded down, so it reads one hour.
    EXPECT_EQ(pop().slots()[0]->tiTxt().text(), "1hour left");
}

TEST_F(PopMailTest, TheTimeLeftTexts) {
    struct Case {
        long long seconds;
        const char* en;
        const char* ko;
    };
    // Minutes round up, so 90 seconds read as 2 and a single second as 1. Hours and days round
    // down: 3 hours 59 seconds read as 3, and 25 hours as 1 day. Exactly 365 days, 31536000
    // seconds, is the longest time shown; one second more gives an empty text, as do zero and
    // negative times.
    const Case cases[] = {
        {90, "2min left", "2분 남음"},
        {60, "1min left", "1분 남음"},
        {1, "1min left", "1분 남음"},
        {3600, "1hour left", "1시간 남음"},
        {3 * 3600 + 59, "3hour left", "3시간 남음"},
        {25 * 3600, "1day left", "1일 남음"},
        {31536000, "365day left", "365일 남음"},
        {31536001, "", ""},
        {0, "", ""},
        {-50, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Lang::set("en");
        EXPECT_EQ(PopMailSlot::timeLeftText(c.seconds), c.en);
        // Japanese has no wording of its own here and reads the English text.
        Lang::set("ja");
        EXPECT_EQ(PopMailSlot::timeLeftText(c.seconds), c.en);
        Lang::set("ko");
        EXPECT_EQ(PopMailSlot::timeLeftText(c.seconds), c.ko);
    }
    // The language is global, so it is put back for the tests that follow.
    Lang::reset();
}

TEST_F(PopMailTest, TitlesRewardsAndIconsByMailKind) {
    struct Case {
        json mail;
        const char* text;
        int icon;
    };
    // A row's text is a title and a reward joined by a line break. Ranking mails put the
    // dinosaur's name for their code in front, and an unknown code such as D0099 leaves it empty,
    // which explains the leading space. "etc" mails use their own description. An unknown kind
    // with an unknown reward gives an empty text and the exclamation icon.
    const Case cases[] = {
        {mail(1, "tuto0", "tuto0", 1, 600), "Korvash Special gift!<br>Free armor set",
         PopMailSlot::ICON_EXCLAMATION},
        {mail(2, "rank0", "jewel", 50, 600, "D0003"), "Brachiosaurus Ranking Compensation!<br>50 Crystals",
         PopMailSlot::ICON_JEWEL},
        {mail(3, "sp0", "gold", 700, 600), "Special gift!<br>700 Golds", PopMailSlot::ICON_GOLD},
        {mail(4, "etc", "energy", 30, 600), "e4<br>30 Energys", PopMailSlot::ICON_ENERGY},
        {mail(5, "etc", "ge", 2, 600), "e5<br>Normal Free coupon x 2", PopMailSlot::ICON_EXCLAMATION},
        {mail(6, "sp0", "ee", 3, 600), "Special gift!<br>Ultimate Free coupon x 3",
         PopMailSlot::ICON_EXCLAMATION},
        {mail(7, "sp0", "je", 1, 600), "Special gift!<br>Superior Free coupon x 1",
         PopMailSlot::ICON_EXCLAMATION},
        {mail(8, "notice", "chest", 1, 600), "", PopMailSlot::ICON_EXCLAMATION},
        {mail(9, "rank0", "gold", 1, 600, "D0099"), " Ranking Compensation!<br>1 Golds",
         PopMailSlot::ICON_GOLD},
    };
    json list = json::array();
    // Filled in table order, so slot i shows case i; nine mails fit the ten rows.
    for (const Case& c : cases) list.push_back(c.mail);
    BoardMgr::getInstance().setMailData(list);
    open();
    ASSERT_EQ(pop().listedRows().size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pop().slots()[i]->txt().text(), cases[i].text);
        EXPECT_EQ(pop().slots()[i]->icon().currentFrame(), cases[i].icon);
        EXPECT_EQ(pop().slots()[i]->tiTxt().text(), "10min left");
    }
    // A reward the client does not know has an empty reward text.
    pop().updateMailResult(8);
    EXPECT_EQ(shown(), "mail_reward");
    EXPECT_EQ(box().msgTxt().text(), "");
}

TEST_F(PopMailTest, TheServersFreeTextsNeverBecomeMarkup) {
    json hostile = mail(1, "etc", "gold", 1, 600);
    // The angle brackets and the ampersand come out escaped, while the line break added by the
    // popup itself stays markup.
    hostile["desc_e"] = "<font color='#ff0000'>Free</font> & more";
    hostile["desc_k"] = "<b>무료</b>";
    BoardMgr::getInstance().setMailData(json::array({hostile}));
    open();
    EXPECT_EQ(pop().slots()[0]->txt().text(),
              "&lt;font color='#ff0000'&gt;Free&lt;/font&gt; &amp; more<br>1 Golds");
    Lang::set("ko");
    // A language change alone does not refill the rows; this call builds their texts again, from
    // desc_k this time.
    pop().updateMailData();
    EXPECT_EQ(pop().slots()[0]->txt().text(), "&lt;b&gt;무료&lt;/b&gt;<br>1 골드");
    EXPECT_EQ(pop().slots()[0]->tiTxt().text(), "10분 남음");
    Lang::reset();
}

TEST_F(PopMailTest, TitlesInKoreanAndJapanese) {
    // One mail of each title source: the two fixed titles, the ranking title with its name, and
    // the mail's own description, which must follow the language (k4, then j4).
    BoardMgr::getInstance().setMailData(
        json::array({mail(1, "tuto0", "tuto0", 1, 600), mail(2, "rank0", "gold", 5, 600, "D0001"),
                     mail(3, "sp0", "jewel", 5, 600), mail(4, "etc", "energy", 5, 600)}));
    Lang::set("ko");
    open();
    EXPECT_EQ(pop().slots()[0]->txt().text(), "Korvash 설치 특별 선믈!<br>무료 갑옷 세트");
    EXPECT_EQ(pop().slots()[1]->txt().text(), "티라노사우루스 주간 랭킹 보상!<br>5 골드");
    EXPECT_EQ(pop().slots()[2]->txt().text(), "특별 선물!<br>5 보석");
    EXPECT_EQ(pop().slots()[3]->txt().text(), "k4<br>5 에너지");
    Lang::set("ja");
    pop().updateMailData();
    EXPECT_EQ(pop().slots()[0]->txt().text(), "Korvash特別ギフト!<br>無料の鎧セット");
    EXPECT_EQ(pop().slots()[1]->txt().text(), "ティラノサウルス ランキング補償!<br>5 ゴールド");
    EXPECT_EQ(pop().slots()[3]->txt().text(), "j4<br>5 エネルギー");
    Lang::reset();
}

}  // namespace
