/*
 * Checks the slot counter's two looks and the life of its plus button's callback. The first test
 * compares art, text box and font for each size, and the second sends taps through a headless
 * stage while init and hide arm and disarm the button.
 */
#include <gtest/gtest.h>

#include "game/UiTestEnv.hpp"
#include "objects/SlotNumObj.hpp"
#include "support/HeadlessStage.hpp"

namespace {

using SlotNumObjTest = UiTestEnv;

TEST_F(SlotNumObjTest, TheTwoSizes) {
    const auto game = Assets::getGame();
    struct Case {
        const char* size;
        const char* up;
        const char* down;
        double w, h;
        bool shrinks;
    };
    const Case cases[] = {
        {"B", "slotBtn0000", "slotBtn0001", 62, 30, true},
        {"S", "slotBtnS0000", "slotBtnS0001", 80, 20, false},
        {"", "slotBtnS0000", "slotBtnS0001", 80, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        SlotNumObj slot(c.size);
        EXPECT_EQ(slot.plusBtn().upState(), game->getTexture(c.up));
        EXPECT_EQ(slot.plusBtn().downState(), game->getTexture(c.down));
        EXPECT_EQ(slot.txt().width(), c.w);
        EXPECT_EQ(slot.txt().height(), c.h);
        EXPECT_EQ(slot.txt().autoScale(), c.shrinks);
        EXPECT_EQ(slot.txt().text(), "10/10");
        EXPECT_EQ(slot.txt().fontName(), "godo");
        EXPECT_EQ(slot.txt().fontSize(), 16);
        EXPECT_TRUE(slot.txt().bold());
        EXPECT_EQ(slot.txt().color(), 0xFFFFFFu);
    }
    EXPECT_EQ(SlotNumObj().size(), "B");
    EXPECT_TRUE(warnings().empty());
}

TEST_F(SlotNumObjTest, ThePlusButtonCallsOnlyTheLatestCallbackUntilHidden) {
    testsupport::HeadlessStage h;
    auto slot = std::make_shared<SlotNumObj>();
    slot->setPosition(300, 200);
    h.stage().addChild(slot);
    auto& plus = slot->plusBtn();
    // The slot sits directly on the stage, so its position plus the button's own offset and half
    // its size gives the button's centre in stage units.
    const double px = 300 + plus.x() + plus.width() / 2;
    const double py = 200 + plus.y() + plus.height() / 2;

    int first = 0, second = 0;
    h.tap(px, py);  // not armed yet
    slot->init([&] { ++first; });
    h.tap(px, py);
    slot->init([&] { ++second; });
    h.tap(px, py);
    h.tap(px, py);
    // A count of 1 shows that the second init replaced the first callback; had both stayed, it
    // would be 3.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    slot->hide();
    h.tap(px, py);
    EXPECT_EQ(second, 2);
    // hide disarms the button but leaves the slot itself on show.
    EXPECT_TRUE(slot->visible());
    slot->init([&] { ++second; });
    h.tap(px, py);
    EXPECT_EQ(second, 3);

    slot->updateSlotNum("37/50");
    EXPECT_EQ(slot->txt().text(), "37/50");
    h.stage().removeChildren(0, -1, true);
}

}  // namespace
