/*
 * Covers the popup button from its parts to its behaviour: the label text and font picked by
 * language, the up and down textures picked by skin, the layout, and the trigger sent when a touch
 * ends over it. Most tests build a button and read it back without a stage. The touch test puts
 * one on a headless stage, where each press, move or release is followed by a frame before the
 * result is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/UiTestEnv.hpp"
#include "objects/CommonBtn.hpp"
#include "platform/events/Event.hpp"
#include "support/HeadlessStage.hpp"

namespace {

using CommonBtnTest = UiTestEnv;

struct LabelCase {
    const char* id;
    const char* ko;
    const char* ja;
    const char* en;
};

TEST_F(CommonBtnTest, LabelsInEveryLanguage) {
    const LabelCase cases[] = {
        {"str_ok", "확 인", "確認", "O K"},
        {"str_close", "닫 기", "閉じる", "Close"},
        {"str_cancel", "취 소", "キャンセル", "Cancel"},
        {"str_main", "메인 가기", "メインへ", "Main"},
        {"str_continue", "계 속", "続き", "Continue"},
        {"str_stage", "스테이지 선택", "ステージ選択", "Stage selection"},
        {"str_rematch", "다시 대결", "もう一度対決", "Rematch"},
        {"str_winning", "연승 도전", "連勝挑戦", "Winning Challenge"},
        {"str_receice", "받기", "受信する", "Receive"},
        {"str_stop_view", "그만 보기", "ストップ見る", "Stop Show"},
        {"str_more_box", "한번 더!", "もう一つ", "One More!"},
        {"str_unlock", "즉시 사용", "すぐに使用", "Unlock"},
        {"str_ads", "광고 보기", "広告を表示", "View ads"},
        {"str_buy", "보석 사용", "宝石を使用", "Use crystal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // French stands for a language with no label of its own and must fall back to the English
        // text.
        const std::pair<const char*, const char*> langs[] = {
            {"ko", c.ko}, {"ja", c.ja}, {"en", c.en}, {"fr", c.en}};
        for (const auto& [lang, text] : langs) {
            // The language is set before the button is made, since the label is read straight
            // after construction with no relabelling between.
            Lang::set(lang);
            CommonBtn btn(c.id);
            EXPECT_EQ(btn.txt().text(), text) << lang;
        }
    }
}

// A known id is looked up, while any other string becomes the label unchanged, so a misspelt id
// shows up on the button instead of failing.
TEST_F(CommonBtnTest, SetStrRelabelsAndShowsOtherStringsAsTheyAre) {
    CommonBtn btn(CommonBtn::STR_OK);
    EXPECT_EQ(btn.txt().text(), "O K");
    btn.setStr(CommonBtn::STR_RECEIVE);
    EXPECT_EQ(btn.txt().text(), "Receive");
    btn.setStr("str_receive");  // not the id: the id is spelled "str_receice"
    EXPECT_EQ(btn.txt().text(), "str_receive");
    btn.setStr("");
    EXPECT_EQ(btn.txt().text(), "");
}

TEST_F(CommonBtnTest, SkinsFromThePopupAtlas) {
    const auto atlas = Assets::getPopupCommon();
    // Only the exact text "type_light" gives the light skin. A different case, a part of the name
    // or an empty string all end in the dark one, yet leaving the argument out gives light.
    const std::pair<std::string, bool> cases[] = {
        {"type_light", true}, {"type_dark", false}, {"type_Light", false}, {"", false}, {"light", false}};
    for (const auto& [skin, light] : cases) {
        SCOPED_TRACE(skin);
        CommonBtn btn(CommonBtn::STR_OK, skin);
        EXPECT_EQ(btn.upState(), atlas->getTexture(light ? "commonBtn0000" : "CommonBtnB0000"));
        EXPECT_EQ(btn.downState(), atlas->getTexture(light ? "commonBtn0001" : "CommonBtnB0001"));
    }
    CommonBtn byDefault(CommonBtn::STR_OK);
    EXPECT_EQ(byDefault.upState(), atlas->getTexture("commonBtn0000"));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(CommonBtnTest, CentredWithItsLabelOnTheOverlay) {
    CommonBtn btn(CommonBtn::STR_CLOSE);
    const double w = btn.upState()->width();
    const double h = btn.upState()->height();
    EXPECT_EQ(w, 150);
    EXPECT_EQ(h, 56);
    EXPECT_EQ(btn.pivotX(), w / 2);
    EXPECT_EQ(btn.pivotY(), h / 2);

    auto& txt = btn.txt();
    EXPECT_EQ(txt.parent(), &btn.overlay());
    // With the 150 x 56 texture this puts the 130 wide field at x 10, leaving 10 on either side,
    // and at y 11, two above the true middle of 13.
    EXPECT_EQ(txt.x(), w / 2 - 65);
    EXPECT_EQ(txt.y(), h / 2 - 15 - 2);
    EXPECT_EQ(txt.width(), 130);
    EXPECT_EQ(txt.height(), 30);
    EXPECT_EQ(txt.fontSize(), 20);
    EXPECT_EQ(txt.color(), 0xFFFFFFu);
    EXPECT_TRUE(txt.bold());
    EXPECT_TRUE(txt.autoScale());
    EXPECT_FALSE(txt.touchable());
    EXPECT_TRUE(btn.text().empty());  // no framework label
}

TEST_F(CommonBtnTest, JapaneseUsesVerdanaAndEveryOtherLanguageGodo) {
    const std::pair<const char*, const char*> cases[] = {
        {"ja", "Verdana"}, {"ko", "godo"}, {"en", "godo"}, {"zh", "godo"}};
    for (const auto& [lang, font] : cases) {
        Lang::set(lang);
        CommonBtn btn(CommonBtn::STR_OK);
        EXPECT_EQ(btn.txt().fontName(), font) << lang;
    }
}

// The nominal size is 20, and auto-scaling lowers only the effective size until the text fits the
// 130 x 30 field. A short label keeps the full 20.
TEST_F(CommonBtnTest, ALongLabelShrinksToFitTheField) {
    CommonBtn btn(CommonBtn::STR_WINNING);
    EXPECT_LT(btn.txt().effectiveFontSize(), 20);
    const auto bounds = btn.txt().textBounds();
    EXPECT_LE(bounds.width, 130);
    EXPECT_LE(bounds.height, 30);
    CommonBtn shortOne(CommonBtn::STR_OK);
    EXPECT_EQ(shortOne.txt().effectiveFontSize(), 20);
}

TEST_F(CommonBtnTest, TriggersWhenATouchEndsOverItAndShowsThePressedFrame) {
    testsupport::HeadlessStage h;
    auto btn = std::make_shared<CommonBtn>(CommonBtn::STR_OK);
    // The pivot is at the middle, so the button covers x 325 to 475 and y 212 to 268.
    btn->setPosition(400, 240);  // its centre
    h.stage().addChild(btn);
    int triggered = 0;
    btn->addEventListener(platform::Event::TRIGGERED, this, [&](platform::Event&) { ++triggered; });

    h.down(460, 260);  // near the right edge of the 150 x 56 button
    h.frame();
    EXPECT_TRUE(btn->isDown());
    h.up(460, 260);
    h.frame();
    EXPECT_FALSE(btn->isDown());
    EXPECT_EQ(triggered, 1);

    // Released away from the button: no trigger.
    h.down(400, 240);
    h.frame();
    // The press began on the button, but (600, 400) lies well outside it, so the count must stay
    // at 1.
    h.move(600, 400);
    h.frame();
    h.up(600, 400);
    h.frame();
    EXPECT_EQ(triggered, 1);

    // Pressed outside: nothing.
    h.tap(320, 240);
    EXPECT_EQ(triggered, 1);
    // The listener holds `triggered` by reference, so it is removed before that local goes out of
    // scope; the tap after it proves the removal took effect.
    btn->removeEventListener(platform::Event::TRIGGERED, this);
    h.tap(400, 240);
    EXPECT_EQ(triggered, 1);
    h.stage().removeChildren(0, -1, true);
}

}  // namespace
