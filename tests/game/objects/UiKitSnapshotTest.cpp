/*
 * Draws one screen holding the shared widgets together, saves it as a picture and probes a few
 * pixels and values. The screen is built first, then a button is pressed, a frame is run and the
 * result is drawn, and only then are pixels read. The picture itself is not compared with anything
 * here, so the checks at the end are what can fail.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/UiTestEnv.hpp"
#include "objects/CommonBtn.hpp"
#include "objects/NumObj.hpp"
#include "objects/SlotNumObj.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/text/TextField.hpp"
#include "support/HeadlessStage.hpp"

namespace {

using UiKitSnapshotTest = UiTestEnv;

constexpr std::uint32_t kUiKitBackdrop = 0x283040;

// Makes a left-aligned line of text. At x 20 its width of 760 ends at 780, inside the 800 wide
// backdrop.
std::shared_ptr<platform::TextField> caption(const std::string& text, double x, double y) {
    auto field = std::make_shared<platform::TextField>(760, 24, text, "godo", 16, 0xFFFFFF);
    field->setHAlign(platform::HAlign::LEFT);
    field->setPosition(x, y);
    return field;
}

// A popup-like screen: both button skins (one held down), digit displays in four styles with
// hidden and shown zeros and an out-of-range value, the slot counter, and a missing frame.
TEST_F(UiKitSnapshotTest, ButtonsDigitsAndAPlaceholder) {
    testsupport::HeadlessStage h;
    auto& stage = h.stage();
    // Added first so that it lies behind everything else; the pixel checks below rely on its
    // colour showing wherever no widget is.
    stage.addChild(std::make_shared<platform::Quad>(800, 480, kUiKitBackdrop));

    stage.addChild(caption("CommonBtn: light, dark, pressed, long label", 20, 16));
    auto ok = std::make_shared<CommonBtn>(CommonBtn::STR_OK);
    ok->setPosition(100, 80);
    auto cancel = std::make_shared<CommonBtn>(CommonBtn::STR_CANCEL, CommonBtn::TYPE_DARK);
    cancel->setPosition(270, 80);
    auto pressed = std::make_shared<CommonBtn>(CommonBtn::STR_CLOSE);
    pressed->setPosition(440, 80);
    auto winning = std::make_shared<CommonBtn>(CommonBtn::STR_WINNING, CommonBtn::TYPE_DARK);
    winning->setPosition(610, 80);
    for (const auto& b : {ok, cancel, pressed, winning}) stage.addChild(b);
    // Each language is set just before its button is built and reset before anything is drawn, so
    // only these two constructions run under it.
    Lang::set("ko");
    auto korean = std::make_shared<CommonBtn>(CommonBtn::STR_STAGE);
    korean->setPosition(100, 150);
    Lang::set("ja");
    auto japanese = std::make_shared<CommonBtn>(CommonBtn::STR_REMATCH, CommonBtn::TYPE_DARK);
    japanese->setPosition(270, 150);
    Lang::reset();
    stage.addChild(korean);
    stage.addChild(japanese);

    stage.addChild(caption("NumObj: GYM 1234567 left / RWB 00042 / CWB 1500 on 3 places / BBSS -7", 20, 196));
    auto gold = std::make_shared<NumObj>(8, NumObj::GYM, false, NumObj::LEFT);
    gold->setNum(1234567);
    gold->setPosition(20, 230);
    auto result = std::make_shared<NumObj>(5, NumObj::RWB, true);
    result->setNum(42);
    result->setPosition(240, 230);
    auto rank = std::make_shared<NumObj>(3, NumObj::CWB, false, NumObj::CENTER);
    rank->setNum(1500);
    rank->setPosition(460, 230);
    auto life = std::make_shared<NumObj>(5, NumObj::BBSS, false, NumObj::CENTER);
    life->setNum(-7);
    life->setPosition(600, 230);
    for (const auto& n : {gold, result, rank, life}) stage.addChild(n);

    stage.addChild(caption("SlotNumObj B and S, and a frame the atlas lacks", 20, 320));
    auto slot = std::make_shared<SlotNumObj>();
    slot->updateSlotNum("37/50");
    slot->setPosition(20, 360);
    auto small = std::make_shared<SlotNumObj>("S");
    small->updateSlotNum("8/20");
    small->setPosition(160, 366);
    // The frame name is one the atlas does not have, which makes the lookup fall back to the
    // placeholder picture and log a warning.
    auto missing =
        std::make_shared<platform::Image>(Assets::getFrame(Assets::getPopupCommon(), "noSuchFrame0000"));
    missing->setPosition(360, 360);
    stage.addChild(slot);
    stage.addChild(small);
    stage.addChild(missing);

    h.down(440, 80);  // holds the third button down
    // The press has to pass through a frame before the button reports itself as down, and the
    // drawing must follow that for the picture to show it.
    h.frame();
    ASSERT_TRUE(pressed->isDown());
    h.draw();
    ASSERT_TRUE(h.framework().snapshot(testsupport::outputDir() / "uikit_widgets.png"));

    // The image starts at (360, 360), so this probe lies 2 units inside it and the next one 10
    // units across. The mask drops the alpha byte and leaves only the colour.
    EXPECT_EQ(h.pixel(362, 362) & 0xFFFFFF, 0xFF00FFu);      // the placeholder's magenta corner
    EXPECT_EQ(h.pixel(370, 362) & 0xFFFFFF, 0x000000u);      // and its black square
    EXPECT_NE(h.pixel(100, 80) & 0xFFFFFF, kUiKitBackdrop);  // the light button's face
    EXPECT_EQ(h.pixel(5, 470) & 0xFFFFFF, kUiKitBackdrop);
    EXPECT_EQ(warningsAbout("noSuchFrame0000"), 1);
    EXPECT_EQ(rank->shownValue(), 999);
    EXPECT_EQ(life->shownValue(), 0);

    // Lets go of the button and runs a frame before the stage is emptied, so no touch is still
    // held on a removed widget.
    h.up(440, 80);
    h.frame();
    stage.removeChildren(0, -1, true);
}

}  // namespace
