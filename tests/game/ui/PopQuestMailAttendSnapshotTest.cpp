// Headless pictures of the quest popup, the mailbox and the check-in popup, each over a bright
// screen, to be looked at; the checks only make sure the frames drew and the dim layer dims.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "platform/display/Quad.hpp"
#include "ui/PopAttend.hpp"
#include "ui/PopMail.hpp"
#include "ui/PopQuest.hpp"
#include "util/Lang.hpp"

namespace {

using json = nlohmann::json;
using Q = QuestMgr;

unsigned shotChannel(unsigned argb, int shift) {
    return (argb >> shift) & 0xFF;
}

class PopQuestMailAttendSnapshotTest : public ConnectTestEnv {
  protected:
    void SetUp() override {
        ConnectTestEnv::SetUp();
        auto screen = std::make_shared<platform::Quad>(800, 480, 0x8fc46a);
        stage().stage().addChildAt(screen, 0);
    }
    /// Warnings of pictures the atlases lack.
    int missingPictures() const {
        int n = 0;
        for (const auto& line : log())
            if (line.rfind("warn:", 0) == 0 && line.find("placeholder") != std::string::npos) ++n;
        return n;
    }
    void shoot(const std::string& name) {
        frame(70);
        stage().draw();
        ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() / (name + ".png")));
        // Outside the panels the screen shows at 30 %.
        EXPECT_NEAR(shotChannel(stage().pixel(10, 10), 8), 0xc4 * 0.3, 4);
        // The frame is drawn from the atlas, not the missing-picture checker.
        const unsigned panel = stage().pixel(400, 100);
        EXPECT_FALSE(shotChannel(panel, 16) > 200 && shotChannel(panel, 8) < 40 &&
                     shotChannel(panel, 0) > 200);
    }
};

TEST_F(PopQuestMailAttendSnapshotTest, TheQuestPopup) {
    json list = json::array();
    for (int d = 0; d < Q::DUZI_COUNT; ++d) list.push_back(json::object());
    Q::getInstance().init({{"upgEqp", "2100"}, {"slotEqp", "01"}, {"dayStage", "1"}, {"dayStageT", "1"}},
                          list, nullptr);
    for (const char* lang : {"en", "ko", "ja"}) {
        SCOPED_TRACE(lang);
        Lang::set(lang);
        game().popQuest()->destroy();
        game().showCustomPopup("quest");
        shoot(std::string("popquest_") + lang);
    }
    Lang::reset();
    // The base tab: coupon rewards, the longest button texts.
    game().popQuest()->destroy();
    game().showCustomPopup("quest");
    game().popQuest()->setQuestList(PopQuest::TAB_BASE);
    shoot("popquest_base_en");
    EXPECT_EQ(missingPictures(), 0);
}

TEST_F(PopQuestMailAttendSnapshotTest, TheMailbox) {
    const long long now = 1718150400;
    BoardMgr::getInstance().setSvrTime(now);
    BoardMgr::getInstance().setMailData(json::array({
        {{"idx", 1}, {"mail_type", "tuto0"}, {"ret_type", "tuto0"}, {"ret_value", 1}, {"rdate", now + 90}},
        {{"idx", 2},
         {"mail_type", "rank0"},
         {"ret_type", "jewel"},
         {"ret_value", 50},
         {"rdate", now + 90000},
         {"dcode", "D0003"}},
        {{"idx", 3},
         {"mail_type", "etc"},
         {"desc_e", "Thanks for playing <3"},
         {"ret_type", "gold"},
         {"ret_value", 5000},
         {"rdate", now + 7200}},
        {{"idx", 4}, {"mail_type", "sp0"}, {"ret_type", "ee"}, {"ret_value", 2}, {"rdate", now + 400000000}},
    }));
    game().showCustomPopup("mail");
    shoot("popmail_en");
    EXPECT_EQ(missingPictures(), 0);
}

TEST_F(PopQuestMailAttendSnapshotTest, TheCheckInPopup) {
    game().showAttend(PopAttend::Args{7, {5, 5, 10, 10, 30}, 5, 20});
    frame(70);  // today's flash has faded
    shoot("popattend_en");
    EXPECT_EQ(missingPictures(), 0);
}

}  // namespace
