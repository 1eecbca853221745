#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ui/PopMsgTestEnv.hpp"
#include "platform/display/Quad.hpp"

namespace {

using PopMsgSnapshotTest = PopMsgTestEnv;

unsigned channel(unsigned argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// The box over a bright screen, once per language: the dim layer darkens the screen around
// the panel, and the panel carries the title, the coloured body and the two buttons.
TEST_F(PopMsgSnapshotTest, ABoxInEachLanguage) {
    auto screen = std::make_shared<platform::Quad>(800, 480, 0x8fc46a);
    stage().stage().addChildAt(screen, 0);
    for (const char* lang : {"ko", "ja", "en"}) {
        SCOPED_TRACE(lang);
        Lang::set(lang);
        box().init("shop_gold_jewel_confirm",
                   PopMsgValue::List{500, std::string(lang) == "ko"   ? "골드 200,000을"
                                          : std::string(lang) == "ja" ? "200,000 ゴールド"
                                                                      : "200,000 Gold"},
                   "gold1");
        settle();
        stage().draw();
        ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() /
                                                 ("popmsg_" + std::string(lang) + ".png")));

        // Outside the panel the screen shows at 30 %.
        unsigned dimmed = stage().pixel(20, 20);
        EXPECT_NEAR(channel(dimmed, 8), 0xc4 * 0.3, 4);
        // The panel is drawn from its frame, not the missing-picture checker.
        unsigned panel = stage().pixel(400, 200);
        EXPECT_FALSE(channel(panel, 16) > 200 && channel(panel, 8) < 40 && channel(panel, 0) > 200);
        // The title is written in its yellow somewhere on its line.
        bool yellow = false;
        for (int x = 250; x < 550 && !yellow; ++x)
            for (int y = 122; y < 158 && !yellow; ++y) {
                unsigned p = stage().pixel(x, y);
                yellow = channel(p, 16) > 200 && channel(p, 8) > 170 && channel(p, 0) < 90;
            }
        EXPECT_TRUE(yellow);
        box().destroy();
    }
    Lang::reset();

    // The resting partner's message: relabelled buttons and the close button.
    box().init("sup_t_duzi");
    settle();
    stage().draw();
    ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() / "popmsg_sup_t_duzi.png"));
    auto close = box().xBtn().getBounds(&stage().stage());
    EXPECT_TRUE(box().xBtn().visible());
    EXPECT_GT(close.width, 0);
}

}  // namespace
