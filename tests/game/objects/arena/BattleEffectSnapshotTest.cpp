#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/objects/arena/BattleEffectsTestEnv.hpp"
#include "objects/arena/AWeaEff.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "objects/arena/DuziShotSp.hpp"
#include "platform/display/Quad.hpp"
#include "platform/random/Random.hpp"
#include "support/HeadlessStage.hpp"

namespace {

unsigned pixelChannel(unsigned argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// The battle world with its fighters and our layers, as the screen's camera shows it once it
// has come to rest on the player's fighter.
class BattleEffectSnapshotTest : public BattleEffectsTestEnv {
  protected:
    void show() {
        backdrop = std::make_shared<platform::Quad>(800, 480, 0x30405a);
        stage().stage().addChild(backdrop);
        for (int i = 0; i < 300; ++i) arena().moveBg();
        arena().setVisible(true);
        stage().stage().addChild(game().inArena());
    }
    void TearDown() override {
        if (backdrop) backdrop->removeFromParent(true);
        arena().removeFromParent(false);
        BattleEffectsTestEnv::TearDown();
    }
    void snapshot(const std::string& name) {
        stage().draw();
        ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() / name));
    }
    // Not the missing-picture checker: no strong magenta anywhere in the box.
    bool noChecker(int x0, int y0, int x1, int y1) {
        for (int x = x0; x < x1; x += 2)
            for (int y = y0; y < y1; y += 2) {
                const unsigned p = stage().pixel(x, y);
                if (pixelChannel(p, 16) > 200 && pixelChannel(p, 8) < 40 && pixelChannel(p, 0) > 200)
                    return false;
            }
        return true;
    }

    std::shared_ptr<platform::Quad> backdrop;
};

TEST_F(BattleEffectSnapshotTest, AnIceShotInFlightAndItsBurst) {
    battle({team("D0003")}, {team("D0001", 100, 0, 5000)}, 420);
    show();
    // Each side's effect layer stands where its fighter does, as the fighters' steps keep it.
    arena().myDuziEffSp()->movePos(me().x());
    arena().enDuziEffSp()->movePos(foe().x());
    auto shots = lay<DuziShotSp>(true);
    shots->init(me());
    shots->fire(me());
    for (int i = 0; i < 9; ++i) {
        shots->enterHandler();
        clockFrame();
    }
    const DuziBulletPtr shot = shots->vMoveBullet().front();
    snapshot("battle_ice_shot.png");
    const platform::Point at = shot->localToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(at.x, onScreen(140 + 9 * 12, shot->y()).x);
    // The shot's picture is an icy white-blue where it flies, brighter than the backdrop.
    const unsigned p = stage().pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(pixelChannel(p, 0), 150u);
    EXPECT_GT(pixelChannel(p, 0), pixelChannel(p, 16));
    EXPECT_TRUE(noChecker(static_cast<int>(at.x) - 60, static_cast<int>(at.y) - 30,
                          static_cast<int>(at.x) + 40, static_cast<int>(at.y) + 30));
    // On until it lands; the burst on the defender, two frames in.
    while (!shots->vMoveBullet().empty()) {
        shots->enterHandler();
        clockFrame();
    }
    clockFrame(2);
    const auto& burst = arena().enDuziEffSp()->iceShotEff();
    ASSERT_TRUE(burst->visible());
    snapshot("battle_ice_shot_burst.png");
    const platform::Point centre = inWorld(*burst, {burst->pivotX(), burst->pivotY()});
    EXPECT_DOUBLE_EQ(centre.x, 420);
    EXPECT_DOUBLE_EQ(centre.y, -100);
    EXPECT_EQ(warnings().size(), 0u);
}

TEST_F(BattleEffectSnapshotTest, ANapalmBombMidBlast) {
    battle({team("D0001")}, {team("D0002", 100, 0, 5000)}, 300);
    show();
    auto weapons = lay<AWeaEffSp>(true);
    weapons->init(me());
    platform::Random::gameplay().script({0.5});
    weapons->fire("mis", me());
    clockFrame(40);
    snapshot("battle_bomb_falling.png");
    clockFrame(16);  // five frames past the "boom"
    const AWeaEff& bomb = *weapons->misWeaEff();
    ASSERT_TRUE(bomb.sHitEff()->visible());
    snapshot("battle_bomb_blast.png");
    // The blast is drawn additively in hot colours where it lands, 300 px ahead of the thrower.
    const platform::Point blast = onScreen(300, -60);
    const unsigned p = stage().pixel(static_cast<int>(blast.x), static_cast<int>(blast.y));
    EXPECT_GT(pixelChannel(p, 16), 200u);
    EXPECT_GT(pixelChannel(p, 8), 150u);
    const platform::Point from = onScreen(200, -200);
    const platform::Point to = onScreen(400, 0);
    EXPECT_TRUE(noChecker(static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x),
                          static_cast<int>(to.y)));
    EXPECT_EQ(warnings().size(), 0u);
}

}  // namespace
