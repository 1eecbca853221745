// Headless pictures of the settings, VIP, help, ranking and image-notice popups in each state
// they are built for, written to the test-output folder to be looked at.
#include <gtest/gtest.h>

#include <string>

#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/RankMgr.hpp"
#include "platform/net/Picture.hpp"
#include "support/HeadlessStage.hpp"
#include "ui/PopHelp.hpp"
#include "ui/PopImgNotice.hpp"
#include "ui/PopRank.hpp"
#include "ui/PopRankSlot.hpp"
#include "ui/PopSetup.hpp"
#include "ui/PopVip.hpp"
#include "ui/SelectTierObj.hpp"
#include "util/Lang.hpp"

namespace {

// The fixture opens a session as far as the game screen before a test runs: the roster and account
// go in first, then the two screen changes are completed in order, and the tier figures are set
// last.
class SidePopupsSnapshotTest : public ConnectTestEnv {
  protected:
    void SetUp() override {
        ConnectTestEnv::SetUp();
        game().init();
        DuziMgr::getInstance().setDuziData(rosterList());
        SaveMgr::getInstance().setCustno(CUSTNO);
        SaveMgr::getInstance().setNick("Rexy");
        completeChange("introToSelect");
        completeChange("selectToGame");
        DataMgr::getInstance().setTierData(2, 420, 1000, 3, 1, "N", "Y");
    }
    // Two frames run before the capture, so a popup just opened gets a chance to be laid out and
    // drawn. The ASSERT leaves only this helper: after a failed picture the test itself goes on to
    // its next step.
    void shoot(const std::string& name) {
        frame(2);
        ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() / (name + ".png")));
    }
    // Builds rows already in ranking order, as the score falls by 37 a row: 9000 for i = 0, 8593
    // for i = 11. Nicknames repeat after five rows and codes after eight, so row 8 has D0001
    // again.
    static nlohmann::json entries(int count) {
        nlohmann::json list = nlohmann::json::array();
        const char* nicks[] = {"Rexy", "<b>Boss</b>", "Tricera99", "다이노킹", "Ptera"};
        for (int i = 0; i < count; ++i)
            list.push_back({{"nick", nicks[i % 5]},
                            {"dcode", "D000" + std::to_string(i % 8 + 1)},
                            {"score", 9000 - 37 * i},
                            {"custno", "PUB" + std::to_string(i)},
                            {"win", 40 - i},
                            {"tier", 2}});
        return list;
    }
};

TEST_F(SidePopupsSnapshotTest, SettingsVipAndHelp) {
    // Set before the popup opens, so that it can pick up the zero volume while it is being built.
    SoundMgr::getInstance().setMVolume(0);
    game().showCustomPopup("setup");
    shoot("pop_setup");
    game().gotoMainMenu();

    // The purchase figure has to be in place before the level is worked out from it, and both
    // before the popup is shown.
    DataMgr::getInstance().setBuyVip(5);
    DataMgr::getInstance().calcVipLv();
    game().showCustomPopup("vip");
    shoot("pop_vip");
    game().showHelp("vip");
    shoot("pop_help_vip");
    game().gotoMainMenu();
    game().showCustomPopup("help");
    shoot("pop_help_top");
}

TEST_F(SidePopupsSnapshotTest, RankingListSelectorAndPair) {
    game().showCustomPopup("rank");
    answer("TRUE", {{"rank_tier", 2}, {"total_rank", entries(12)}, {"my_tier", 2}, {"my_rank", 2}});
    shoot("pop_rank_list");
    PopRank& rank = *game().popRank();
    tapOn(rank.tierObj().mainBtn());
    shoot("pop_rank_selector");
    // The second tap on the same button puts the selector away, leaving the list free for the tap
    // on a slot.
    tapOn(rank.tierObj().mainBtn());
    // Index 1 is the second row, made with i = 1 and so with code D0002, the same code the reply
    // below gives for the first of the pair.
    tapOn(rank.vRankSlot()[1]->duziBtn());
    nlohmann::json pair = {{"dcode", "D0002"}, {"lv", 12},   {"att", 300}, {"def", 40},
                           {"sta", 5000},      {"spd", 100}, {"ctd", 150}, {"ctp", 10},
                           {"eqpH", "HS12"},   {"eqpB", ""}, {"eqpL", ""}, {"skill", 2}};
    nlohmann::json partner = pair;
    partner["dcode"] = "D0005";
    answer("TRUE", {{"duzi0", pair}, {"duzi1", partner}});
    frame(40);
    shoot("pop_rank_pair");
}

TEST_F(SidePopupsSnapshotTest, ImageNotice) {
    platform::Settings::instance().set("server.notice_image_url", "http://notice.test/upload/notice/");
    game().showNoticeImgData("event.png", "");
    // Taken before the image request is answered, hence the waiting state.
    shoot("pop_img_notice_waiting");
    platform::Picture picture;
    picture.width = 360;
    picture.height = 240;
    // Rows go on the outside because the pixels are appended row by row, four bytes each: 360 x
    // 240 x 4 = 345600 bytes.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Integer division keeps the value inside a byte: x = 180 gives 127 and the last
            // column, 359, gives 254.
            picture.rgba.push_back(static_cast<std::uint8_t>(x * 255 / picture.width));
            picture.rgba.push_back(static_cast<std::uint8_t>(y * 255 / picture.height));
            picture.rgba.push_back(200);
            picture.rgba.push_back(255);
        }
    ASSERT_TRUE(fake().respondNext(200, picture.encodePng()));
    shoot("pop_img_notice");
}

}  // namespace

namespace {

// The popups whose texts and art change with the language, in Korean and Japanese.
class SidePopupsLanguageSnapshotTest : public RootTestEnv {};

TEST_F(SidePopupsLanguageSnapshotTest, SettingsVipAndHelpInKoreanAndJapanese) {
    for (const char* lang : {"ko", "ja"}) {
        SCOPED_TRACE(lang);
        // The language is set before the game is rebuilt, so that texts and art chosen during
        // construction follow it too.
        Lang::set(lang);
        dropGame();
        makeGame();
        for (const char* key : {"setup", "vip", "help"}) {
            game().showCustomPopup(key);
            frame(2);
            ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() /
                                                     ("pop_" + std::string(key) + "_" + lang + ".png")));
            game().gotoMainMenu();
        }
    }
}

}  // namespace
