#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/RootTestEnv.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "objects/arena/AllSp.hpp"
#include "objects/arena/BgObj.hpp"
#include "objects/arena/ShakeAllSp.hpp"
#include "screens/InArena.hpp"
#include "ui/ArenaPauseInter.hpp"

namespace {

unsigned channel(unsigned argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// The battle's layers laid over the root as the battle screen lays them out: the camera and
// world with the background, the banner and the pause panel above.
class BattleSnapshotTest : public RootTestEnv {
  protected:
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame();
        camera = std::make_shared<ShakeAllSp>(400, 370);
        world = std::make_shared<AllSp>();
        camera->addChild(world);
        bg = std::make_shared<BgObj>();
        bg->setPivotY(370);
        bg->setX(-400);
        world->addChild(bg);
        stage().stage().addChild(camera);
        banner = std::make_shared<ACenterTxt>();
        banner->setPosition(400, 240);
        stage().stage().addChild(banner);
    }
    void TearDown() override {
        banner->destroy();
        bg->destroy();
        camera->removeFromParent(true);
        banner->removeFromParent(true);
        RootTestEnv::TearDown();
    }

    void showStage(const std::string& letter) {
        ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_1ON1);
        ArenaMgr::getInstance().setBgType(letter);
        bg->init(true);
        camera->setZoom(ShakeAllSp::DEFAULT_ZOOM);
    }
    void snapshot(const std::string& name) {
        stage().draw();
        ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() / name));
    }
    // The mean colour of a strip of the sky, as r, g, b.
    std::array<double, 3> skyColour() {
        std::array<double, 3> sum{};
        int n = 0;
        for (int x = 20; x < 780; x += 20)
            for (int y = 20; y < 80; y += 10, ++n)
                for (int c = 0; c < 3; ++c) sum[c] += channel(stage().pixel(x, y), 16 - 8 * c);
        for (double& v : sum) v /= n;
        return sum;
    }

    std::shared_ptr<ShakeAllSp> camera;
    std::shared_ptr<AllSp> world;
    std::shared_ptr<BgObj> bg;
    std::shared_ptr<ACenterTxt> banner;
};

// Two stages with a banner over each, zoomed as a battle starts and scrolled a little.
TEST_F(BattleSnapshotTest, TwoStagesWithABannerOverThem) {
    showStage("A");
    world->setX(-120);
    bg->moveBattleBg(-120);
    banner->init(ACenterTxt::TXT_WIN);
    frame(30);
    snapshot("battle_bg_A_win.png");
    const auto skyA = skyColour();
    // The word stands in the middle, drawn from its frame, not the missing-picture checker.
    const unsigned word = stage().pixel(400, 240);
    EXPECT_FALSE(channel(word, 16) > 200 && channel(word, 8) < 40 && channel(word, 0) > 200);

    showStage("D");
    world->setX(0);
    banner->init(ACenterTxt::TXT_READY);
    frame(40);
    snapshot("battle_bg_D_ready.png");
    const auto skyD = skyColour();
    // A's sky is a daylight blue, D's a dark volcanic red.
    EXPECT_GT(skyA[2], skyA[0] + 40);
    EXPECT_GT(skyD[0], skyD[2] + 20);
    EXPECT_LT(skyD[0] + skyD[1] + skyD[2], skyA[0] + skyA[1] + skyA[2] - 150);

    for (const char* letter : {"B", "C", "E"}) {
        showStage(letter);
        banner->setVisible(false);
        snapshot(std::string("battle_bg_") + letter + ".png");
    }
    EXPECT_EQ(warnings().size(), 0u);
}

TEST_F(BattleSnapshotTest, ThePausePanelOverTheFight) {
    showStage("C");
    auto panel = std::make_shared<ArenaPauseInter>(*game().inArena());
    panel->setPosition(400, 240);
    stage().stage().addChild(panel);
    platform::Random::cosmetic().script({0.3});
    panel->init();
    snapshot("battle_pause.png");
    // The fight shows through the cover at a tenth of its light.
    const unsigned corner = stage().pixel(10, 10);
    EXPECT_LT(channel(corner, 16) + channel(corner, 8) + channel(corner, 0), 3u * 40);
    EXPECT_FALSE(panel->tipTxt().text().empty());
    panel->destroy();
    panel->removeFromParent(true);
    EXPECT_EQ(warnings().size(), 0u);
}

}  // namespace
