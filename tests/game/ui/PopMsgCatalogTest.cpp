/*
 * Checks the table behind the message popup: which ids exist, and what title, body and buttons
 * each produces for a language and up to two values. find() looks up an id's entry and compose()
 * fills its texts from the values passed in, so these tests need no popup on the screen. Armour
 * draws also depend on the coupons held in DataMgr, which a test has to set first. The last test
 * covers PopMsgValue, the loosely typed value that carries numbers, strings, lists or game objects
 * into a message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/gameManager/RosterTestEnv.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "ui/PopMsgCatalog.hpp"

namespace {

using Catalog = PopMsgCatalog;

class PopMsgCatalogTest : public RosterTestEnv {
  protected:
    // Looks up and composes in one step. An unknown id is recorded as a failure and gives an empty
    // result; a fatal ASSERT cannot be used in a function that returns a value.
    static Catalog::Shown shown(const std::string& id, const std::string& lang, const PopMsgValue& data = {},
                                const PopMsgValue& data2 = {}) {
        const Catalog::Message* message = Catalog::find(id);
        EXPECT_TRUE(message) << id;
        return message ? Catalog::compose(*message, lang, data, data2) : Catalog::Shown{};
    }

    // A locked record with no experience, in which just the code varies; the code is what decides
    // the unlock price.
    static std::shared_ptr<ArenaDuziData> lockedDuzi(const std::string& code) {
        auto duzi = std::make_shared<ArenaDuziData>();
        duzi->initUserData(0, {{"dcode", code}, {"exp", 0}, {"lockf", "Y"}});
        return duzi;
    }
};

TEST_F(PopMsgCatalogTest, FiftyFourIdsEachWithTextsInEveryLanguage) {
    std::set<std::string> ids;
    for (const auto& message : Catalog::messages()) {
        // insert() reports false for an id already in the set, which is how a duplicate shows up.
        EXPECT_TRUE(ids.insert(std::string(message.id)).second) << "twice: " << message.id;
        // The armour draw's texts are made from the draw tables.
        if (message.fill != Catalog::Fill::BUY_EQP) {
            for (const char* lang : {"ko", "ja", "en"})
                EXPECT_TRUE(Catalog::findText(message.id, lang)) << message.id << " " << lang;
        }
        // An entry has either a fixed number from 0 to 3 or the marker that leaves the choice to
        // the second value, as "notice" does.
        EXPECT_TRUE(message.buttons == Catalog::BUTTONS_BY_DATA2 ||
                    (message.buttons >= 0 && message.buttons <= 3))
            << message.id;
    }
    EXPECT_EQ(ids.size(), 54u);
    // Every text row belongs to a known id and a language of the game.
    for (const auto& text : Catalog::texts()) {
        EXPECT_TRUE(Catalog::find(text.id)) << text.id;
        EXPECT_TRUE(text.lang == "ko" || text.lang == "ja" || text.lang == "en") << text.id;
    }
    EXPECT_FALSE(Catalog::find("no_such_message"));
    EXPECT_FALSE(Catalog::findText("no_such_message", "en"));
}

TEST_F(PopMsgCatalogTest, AnyLanguageButKoreanAndJapaneseReadsEnglish) {
    // The comparison is exact, so "KO" in capitals is not Korean and reads English, as an empty
    // language does.
    for (const char* lang : {"en", "fr", "", "KO", "zh"})
        EXPECT_EQ(shown("sell_eqp_confirm", lang).title, "Confirm selling") << lang;
    EXPECT_EQ(shown("sell_eqp_confirm", "ko").title, "판매 확인");
    EXPECT_EQ(shown("sell_eqp_confirm", "ja").title, "販売確認");
}

// One call of shown() and its expected result; {} for data or data2 means that no value is given.
struct TextCase {
    const char* id;
    const char* lang;
    PopMsgValue data;
    PopMsgValue data2;
    const char* title;
    const char* body;
    int buttons;
};

TEST_F(PopMsgCatalogTest, TitlesBodiesAndButtonSets) {
    // The price comes first and the name second. The name goes into the sentence as it stands,
    // here with its Korean particle already attached.
    const PopMsgValue goldOffer = PopMsgValue::List{20, "행운의 상자를"};
    // Numbers are printed without separators, so 200000 stays "200000", whereas "200,000 Gold" is
    // text passed in ready-made. A second value need not appear: "gold0" and the skill list leave
    // no trace in the body. Some ids put their wording in the title alone, as mail_err does in
    // English and Japanese, and conn_inapp has no title and no buttons. The last row shows that
    // values are inserted in a single pass: the "{2}" inside the first value is not replaced by
    // "x".
    const TextCase cases[] = {
        {"search_fail",
         "en",
         {},
         {},
         "Failed to find",
         "Failed to find battle opponent. Please try it later.",
         1},
        {"warning_end_arena",
         "ko",
         {},
         {},
         "메인 가기",
         "메인 화면으로 돌아갈 경우 전투내용이 저장되지 않고, 보상을 받을 수 없습니다. 계속할까요?",
         2},
        {"shop_gold_jewel_confirm", "ko", goldOffer, "gold0", "구입 확인",
         "<font color='#00F6FF'>20 보석</font>으로\n<font color='#FFCC00'>행운의 상자를 구입</font>할까요?",
         2},
        {"shop_gold_jewel_confirm", "en", PopMsgValue::List{500, "200,000 Gold"}, "gold1", "Confirm buying",
         "Would you <font color='#FFCC00'>buy the 200,000 Gold</font> for <font color='#00F6FF'>500 "
         "crystals</font>?",
         2},
        {"shop_item_confirm", "ja", PopMsgValue::List{50, "20,000 ゴールド"}, "gold2", "購入確認",
         "<font color='#00F6FF'>50 宝石</font>で<font color='#FFCC00'>20,000 ゴールドを購入</font>しますか？",
         2},
        {"confirm_gold",
         "ja",
         200000,
         {},
         "購入完了",
         "<font color='#FFCC00'>200000 ゴールドを購入</font>しました。",
         1},
        {"ex_eqp_slot_num",
         "en",
         {},
         {},
         "Slot expansion",
         "Would you expand 5 armor slots for <font color='#00F6FF'>100 crystal</font>?",
         2},
        {"buy_eqp_not_enought_slot",
         "ko",
         {},
         {},
         "구매 오류",
         "슬롯이 부족합니다.\n<font color='#00F6FF'>100보석</font>으로 갑옷 슬롯 수를 5칸 확장할까요?",
         2},
        {"not_enough_energy_buy_jewel", "en", 25, PopMsgValue::List{"upg_skill", 0, 3}, "Buy fail",
         "Not enough <font color='#FF00FF'>energy</font>.  Do you want to buy <font color='#00F6FF'>25 "
         "crystals</font>?",
         2},
        {"network_err_continue",
         "ko",
         {},
         {},
         "데이터 오류",
         "네트워크 접속이 원할하지 않습니다.\n잠시후에 다시 실행해주세요.",
         1},
        {"network_err_continue",
         "en",
         {},
         {},
         "Data error",
         "Network condition is bad. Restart after few minutes.",
         1},
        {"ver_err",
         "ko",
         "1.2.0",
         {},
         "알림",
         "새로운 버전으로 업데이트가 필요합니다.\n\"확인\"을 눌러서 확인해보세요.",
         1},
        {"ver_err", "en", {}, {}, "Check", "You need to update to new version. Press ‘OK’ to find out.", 1},
        {"sup_t_duzi",
         "en",
         {},
         {},
         "Unlock",
         "You can display video ads once or use them immediately after using <font color='#00F6FF'>10 "
         "crystals</font>.",
         3},
        {"quest_reward",
         "ko",
         "<font color='#00F6FF'>10 보석</font>",
         {},
         "퀘스트 보상 획득!",
         "<font color='#00F6FF'>10 보석</font>",
         1},
        {"mail_err", "ko", "", {}, "오류", "메일 받기에 오류가 발생했습니다.", 1},
        {"mail_err", "en", "", {}, "There was an error in receiving your mail.", "", 1},
        {"mail_err", "ja", "", {}, "メールを受信でエラーが発生しました。", "", 1},
        {"cancel_video_item",
         "ko",
         {},
         {},
         "무료 아이템",
         "동영상을 끝까지 보셔야만 아이템을 얻을 수 있습니다.",
         1},
        {"conn_inapp", "en", {}, {}, "", "Is being purchased. Please wait.", 0},
        {"not_buy", "ja", {}, {}, "Unable to buy", "Cannot buy anymore.", 1},
        {"shop_free_facebook", "ja", {}, {}, "Free crystal", "페이스북.", 2},
        {"draw_eqp", "en", "HA13", {}, "구매 완료", "(임시팝업)구매 완료. code=HA13", 1},
        {"box_reward", "ja", "<br>", {}, "補償獲得", "<br>", 1},
        // A value is shown as it is, even one that looks like a placeholder.
        {"quest_reward", "en", "{2} and {1}", "x", "Quest Rewards", "{2} and {1}", 1},
    };
    for (const auto& c : cases) {
        auto s = shown(c.id, c.lang, c.data, c.data2);
        EXPECT_EQ(s.title, c.title) << c.id << " " << c.lang;
        EXPECT_EQ(s.body, c.body) << c.id << " " << c.lang;
        EXPECT_EQ(s.buttons, c.buttons) << c.id << " " << c.lang;
    }
}

TEST_F(PopMsgCatalogTest, UnlockPriceComesFromTheKeptDinobot) {
    // The price follows the code of the record: 500 for D0007 and, below, 1000 for D0008.
    auto s = shown("buy_duzi", "en", lockedDuzi("D0007"));
    EXPECT_EQ(
        s.body,
        "You can unlock with <font color='#00F6FF'>500 crystals</font>. Do you want to turn it off now?");
    s = shown("buy_duzi", "ko", lockedDuzi("D0008"));
    EXPECT_EQ(s.body,
              "<font color='#00F6FF'>1000 보석</font>으로 잠금을 즉시 해제할 수 있습니다. 지금 해제할까요?");
    // No record given: the price is left out rather than made up.
    EXPECT_EQ(
        shown("buy_duzi", "ja").body,
        "<font color='#00F6FF'>宝石</font>としてのロックを解除することができます。今オフにしたいですか？");
}

TEST_F(PopMsgCatalogTest, ArmourDrawOffersTheCouponOnlyOnSingleDrawsWithCouponsLeft) {
    DataMgr& data = DataMgr::getInstance();
    // One normal coupon, no ultimate one and two superior ones, so single draws with and without a
    // coupon are both covered.
    data.setFree_ge(1);
    data.setFree_ee(0);
    data.setFree_je(2);
    // The index picks the draw: even numbers are single draws, odd ones draws of five. Index 0 has
    // a coupon and offers it; index 1 is the same armour, but as a draw of five it asks for 6000
    // gold in spite of that coupon. Index 2 has no coupon left and asks for its price of 1000
    // energy.
    struct Case {
        int index;
        const char* buyType;
        const char* lang;
        const char* title;
        const char* body;
    } cases[] = {
        {0, "eqp_g", "en", "Buy Normal Armor",
         "Would you buy equipment with <font color='#FF6600'>free coupon</font>?"},
        {1, "eqp_g5", "en", "Buy Normal Armor x5",
         "Would you buy the equipment for <font color='#FFCC00'>6000 golds</font>?"},
        {2, "eqp_e", "ko", "고급 갑옷 구매",
         "<font color='#FF00FF'>1000 에너지</font>로\n장비를 구매할까요?"},
        {4, "eqp_j", "ja", "最高級鎧購入",
         "<font color='#FF6600'>無料購入クーポン</font>で装備を購入しますか？"},
        {5, "eqp_j5", "ja", "最高級鎧購入 x5", "<font color='#00F6FF'>400 宝石</font>で装備を購入しますか？"},
        {3, "eqp_e5", "en", "Buy Ultimate Armor x5",
         "Would you buy the equipment for <font color='#FF00FF'>4000 energys</font>?"},
    };
    for (const auto& c : cases) {
        // The index goes in as the first value and decides the texts; the purchase name goes in as
        // the second, which the entry keeps.
        auto s = shown("buy_eqp_confirm", c.lang, c.index, c.buyType);
        EXPECT_EQ(s.title, c.title) << c.buyType;
        EXPECT_EQ(s.body, c.body) << c.buyType;
        EXPECT_EQ(s.buttons, 2);
    }
    // With the last coupon gone, the same single draw falls back to its price of 1500 gold.
    data.setFree_ge(0);
    EXPECT_EQ(shown("buy_eqp_confirm", "en", 0, "eqp_g").body,
              "Would you buy the equipment for <font color='#FFCC00'>1500 golds</font>?");
    // A draw index outside the six draws shows nothing rather than another draw's price.
    EXPECT_EQ(shown("buy_eqp_confirm", "en", 6, "eqp_g").body, "");
    // A missing index must not be read as 0, or the popup would offer the normal draw.
    EXPECT_EQ(shown("buy_eqp_confirm", "en", {}, "eqp_g").title, "");
}

TEST_F(PopMsgCatalogTest, NoticeDropsCarriageReturnsAndOffersCancelOnlyWithASecondValue) {
    // Carriage returns are dropped and line feeds stay, including the one at the end.
    auto one = shown("notice", "en", "Server check\r\nat 10:00\r\n");
    EXPECT_EQ(one.title, "Notice");
    EXPECT_EQ(one.body, "Server check\nat 10:00\n");
    EXPECT_EQ(one.buttons, 1);
    // An empty string counts as a second value; what matters is whether it is null, not whether it
    // has text.
    EXPECT_EQ(shown("notice", "ja", "x", "").buttons, 2);
    EXPECT_EQ(shown("notice", "ko", "x", "").title, "공지 사항");
}

TEST_F(PopMsgCatalogTest, TheServersNoticeNeverOpensATagInTheBody) {
    // Unlike "quest_reward", whose value may carry font tags that take effect, a notice is escaped
    // before it enters the body.
    EXPECT_EQ(shown("notice", "en", "<font color='#FF0000'>A & B</font>").body,
              "&lt;font color='#FF0000'&gt;A &amp; B&lt;/font&gt;");
}

TEST_F(PopMsgCatalogTest, ExtraSoundsAndKeptValuesOfSomeIds) {
    // The sound and the values to keep are read from the catalogue entry itself, so no text is
    // composed here.
    struct Case {
        const char* id;
        Catalog::Sound sound;
        Catalog::Keep keep;
    } cases[] = {
        {"confirm_gold", Catalog::Sound::SOUND_BUY, Catalog::Keep::NONE},
        {"mail_reward", Catalog::Sound::SOUND_DEV_UPG, Catalog::Keep::NONE},
        {"sup_t_duzi", Catalog::Sound::SOUND_WARN, Catalog::Keep::DATA},
        {"buy_duzi", Catalog::Sound::SOUND_WARN, Catalog::Keep::DATA},
        {"sell_eqp_confirm", Catalog::Sound::COMMON_WARN, Catalog::Keep::BOTH},
        {"buy_eqp_confirm", Catalog::Sound::NONE, Catalog::Keep::DATA2},
        {"notice", Catalog::Sound::COMMON_WARN, Catalog::Keep::DATA2_WHEN_GIVEN},
        {"shop_free_google", Catalog::Sound::COMMON_WARN, Catalog::Keep::DATA},
        {"ex_eqp_slot_num", Catalog::Sound::NONE, Catalog::Keep::NONE},
        {"sup_t_duzi2", Catalog::Sound::NONE, Catalog::Keep::NONE},
    };
    for (const auto& c : cases) {
        const auto* message = Catalog::find(c.id);
        // Fatal, because the lines below go through the pointer.
        ASSERT_TRUE(message) << c.id;
        EXPECT_EQ(message->sound, c.sound) << c.id;
        EXPECT_EQ(message->keep, c.keep) << c.id;
    }
    // No null check is needed, as the loop above has already asserted this id. It is an entry with
    // three buttons, and it names its own labels for two of them.
    const auto* supT = Catalog::find("sup_t_duzi");
    EXPECT_EQ(supT->okLabel, "str_ads");
    EXPECT_EQ(supT->cancelLabel, "str_buy");
}

// Reading a value as the wrong kind gives null, 0 or an empty text instead of an error, so callers
// can ask without testing the kind first.
TEST(PopMsgValueTest, ReadsEachKindAndGivesNeutralAnswersForOthers) {
    EXPECT_TRUE(PopMsgValue().isNull());
    EXPECT_TRUE(PopMsgValue(nullptr).isNull());
    // An empty shared pointer counts as null too, so a lost object looks the same as no value.
    EXPECT_TRUE(PopMsgValue(std::shared_ptr<ArenaDuziData>()).isNull());
    EXPECT_EQ(PopMsgValue(1500).text(), "1500");
    EXPECT_EQ(PopMsgValue(2.5).text(), "2.5");
    // The fraction is cut off towards zero: -7.9 gives -7 and not -8.
    EXPECT_EQ(PopMsgValue(-7.9).integer(), -7);
    EXPECT_EQ(PopMsgValue("42").number(), 42);
    // The whole string has to be a number; a leading digit is not enough.
    EXPECT_EQ(PopMsgValue("4x").number(), 0);
    EXPECT_EQ(PopMsgValue("").text(), "");
    EXPECT_FALSE(PopMsgValue("").isNull());
    PopMsgValue triple = PopMsgValue::List{"upg_power", 1, 3};
    EXPECT_EQ(triple.size(), 3u);
    EXPECT_EQ(triple.at(0).text(), "upg_power");
    EXPECT_EQ(triple.at(2).integer(), 3);
    // Reading past the end of a list, or indexing something that is no list, gives null.
    EXPECT_TRUE(triple.at(3).isNull());
    EXPECT_TRUE(PopMsgValue(5).at(0).isNull());
    EXPECT_EQ(triple.text(), "");
    // A code in a string is not looked up: duzi() answers only for a value that holds the object
    // itself.
    EXPECT_FALSE(PopMsgValue("D0001").duzi());
    EXPECT_FALSE(PopMsgValue(3).eqp());
}

}  // namespace
