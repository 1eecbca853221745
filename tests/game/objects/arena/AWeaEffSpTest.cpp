#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/objects/arena/BattleEffectsTestEnv.hpp"
#include "gameManager/DataMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/arena/AWeaEff.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/random/Random.hpp"

namespace {

// The hit count a dinopower shot's animation states beside it in the asset manifest.
int manifestHits(const std::string& animation) {
    std::ifstream in(std::string(DINO_SOURCE_DIR) + "/assets/manifest/skeletons.txt");
    const std::string head = "anim PowerShoot " + animation + " ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(head, 0) != 0) continue;
        std::istringstream words(line);
        for (std::string w; words >> w;)
            if (w.rfind("hits=", 0) == 0) return std::stoi(w.substr(5));
    }
    return -1;
}

class AWeaEffSpTest : public BattleEffectsTestEnv {
  protected:
    /// Both sides' layers, every fighter of the battle given to its side's layer.
    void layers() {
        mine = lay<AWeaEffSp>(true);
        enemy = lay<AWeaEffSp>(false);
        for (const auto& f : arena().vMyDuzi()) mine->init(*f);
        for (const auto& f : arena().vEnDuzi()) enemy->init(*f);
    }

    platform::SkeletonAnimation& light() { return *arena().powerEffAni(); }

    /// What the screen shows while a dinopower shot is readied: its light on, the camera
    /// zooming in. The camera's record starts after it.
    void readyLight() {
        light().setVisible(true);
        arena().setZoom(ShakeAllSp::MAX_ZOOM);
        watchCamera();
    }

    /// One frame; true when the shot's end put the light out in it (the light is lit again, so
    /// a second end would count again).
    bool lightPutOut() {
        clockFrame();
        if (light().visible()) return false;
        light().setVisible(true);
        return true;
    }

    std::shared_ptr<AWeaEffSp> mine;
    std::shared_ptr<AWeaEffSp> enemy;
};

TEST_F(AWeaEffSpTest, BombPowerByLabLevelAndItsRoll) {
    struct Case {
        int level;
        int power;
        int least, most;
    };
    for (const Case& c :
         {Case{0, 100, 80, 119}, Case{1, 110, 88, 131}, Case{5, 150, 120, 179}, Case{19, 290, 232, 347}}) {
        SCOPED_TRACE(c.level);
        battle({team("D0001")}, {team("D0002")});
        DataMgr::getInstance().setSkillLv(DataMgr::SKILL_UPG_MISS_POW, c.level);
        layers();
        EXPECT_EQ(mine->spAtt(), c.power);
        // A stage foe has no lab: always 100.
        EXPECT_EQ(enemy->spAtt(), 100);
        platform::Random::gameplay().script({0, 0.999999});
        const AttackValue low = mine->getSpAtt();
        const AttackValue high = mine->getSpAtt();
        EXPECT_EQ(low.kind, "N");
        EXPECT_EQ(low.amount, c.least);
        EXPECT_EQ(high.amount, c.most);
        EXPECT_EQ(low.charge, 1);
    }
    // Every level of the table counts in whole numbers: 100 + 10 per level.
    for (int level = 0; level <= 19; ++level) {
        DataMgr::getInstance().setSkillLv(DataMgr::SKILL_UPG_MISS_POW, level);
        mine->init(me());
        EXPECT_EQ(mine->spAtt(), 100 + 10 * level) << level;
        int last = 0;
        for (int i = 0; i < 40; ++i) {
            platform::Random::gameplay().script({i / 40.0});
            const int amount = mine->getSpAtt().amount;
            EXPECT_GE(amount, std::max(last, mine->spAtt() * 4 / 5)) << level << " " << i;
            EXPECT_LT(amount, mine->spAtt() * 6 / 5) << level << " " << i;
            last = amount;
        }
    }
}

TEST_F(AWeaEffSpTest, AnArenaOpponentsBombPowerIsHeldToTheTable) {
    struct Case {
        nlohmann::json level;
        int power;
    };
    for (const Case& c :
         {Case{5, 150}, Case{0, 100}, Case{19, 290}, Case{99, 290}, Case{-3, 100}, Case{nullptr, 100}}) {
        SCOPED_TRACE(c.level.dump());
        battle({team("D0001"), team("D0002")}, {team("D0001"), team("D0002")});
        ArenaMgr::getInstance().setEnUserData(3, "rival", 0, {{"skillUp0", c.level}, {"skillUp1", 0}});
        layers();
        EXPECT_EQ(enemy->spAtt(), c.power);
        // The other player's dinopower shot exists in an arena battle.
        EXPECT_NE(enemy->powerShootAni(), nullptr);
    }
}

// The bomb frame by frame: thrown 300 px ahead, its blast and blow on the "boom" event, gone at
// the animation's end.
TEST_F(AWeaEffSpTest, TheBombFallsBlastsAndHitsOnItsEvent) {
    battle({team("D0001")}, {team("D0002", 100, 0, 1000)}, 300);
    layers();
    const AWeaEff& bomb = *mine->misWeaEff();
    const int sta = foe().sta();
    platform::Random::gameplay().script({0.5});
    mine->fire("mis", me());
    EXPECT_EQ(bomb.attArr().amount, 80 + 20);
    EXPECT_TRUE(bomb.playing());
    EXPECT_EQ(bomb.spAni()->state().currentAnimationName(), "play_01");
    EXPECT_DOUBLE_EQ(bomb.spAni()->x(), 300);
    EXPECT_DOUBLE_EQ(bomb.spAni()->y(), 50);
    EXPECT_DOUBLE_EQ(bomb.hitQd()->x(), 300);
    EXPECT_EQ(bomb.getChildIndex(bomb.spAni().get()) + 1, bomb.getChildIndex(bomb.sHitEff().get()));
    // The box reaches from 50 px below the ground to 150 above it, 150 px either side.
    const platform::Rectangle box = bomb.hitQd()->getBounds(arena().objSp());
    EXPECT_DOUBLE_EQ(box.x, 150);
    EXPECT_DOUBLE_EQ(box.y, -150);
    EXPECT_DOUBLE_EQ(box.width, 300);
    EXPECT_DOUBLE_EQ(box.height, 200);
    int boomFrame = 0;
    int hiddenFrame = 0;
    int offFrame = 0;
    for (int frame = 1; frame <= 100; ++frame) {
        clockFrame();
        if (!boomFrame && foe().sta() != sta) boomFrame = frame;
        if (boomFrame && !hiddenFrame && !bomb.sHitEff()->visible()) hiddenFrame = frame;
        if (!offFrame && !bomb.playing()) offFrame = frame;
        if (frame < 51) {
            EXPECT_FALSE(bomb.sHitEff()->visible()) << frame;
        }
    }
    // "boom" at 0.84 s, the blast's ten frames at 16 a second, the animation's 1.2 s.
    EXPECT_EQ(boomFrame, 51);
    EXPECT_NEAR(hiddenFrame, 51 + 38, 1);
    EXPECT_NEAR(offFrame, 72, 1);
    EXPECT_EQ(foe().sta(), sta - 100);
    EXPECT_EQ(shakes(), std::vector<int>{ShakeAllSp::SHAKE_SUPER});
    EXPECT_EQ(soundsOf(SoundMgr::SOUND_MISS_S_0), 1);
    // Off the display but still on the clock, ready for the next throw.
    EXPECT_TRUE(platform::Juggler::defaultJuggler().contains(bomb.spAni().get()));
}

TEST_F(AWeaEffSpTest, TheEnemysBombIsMirroredAndHitsThePlayer) {
    battle({team("D0001", 100, 0, 1000)}, {team("D0002")}, 300);
    layers();
    const AWeaEff& bomb = *enemy->misWeaEff();
    const int sta = me().sta();
    platform::Random::gameplay().script({0});
    enemy->fire("mis", foe());
    EXPECT_DOUBLE_EQ(bomb.spAni()->x(), 0);
    EXPECT_LT(bomb.spAni()->scaleX(), 0);
    EXPECT_LT(bomb.sHitEff()->scaleX(), 0);
    clockFrame(60);
    EXPECT_EQ(me().sta(), sta - 80);
}

TEST_F(AWeaEffSpTest, ASecondBombBeforeTheBoomStartsTheFirstAgain) {
    battle({team("D0001")}, {team("D0002", 100, 0, 1000)}, 300);
    layers();
    const int sta = foe().sta();
    platform::Random::gameplay().script({0, 0.999999});
    mine->fire("mis", me());
    clockFrame(30);
    me().setX(20);
    mine->fire("mis", me());
    EXPECT_DOUBLE_EQ(mine->misWeaEff()->spAni()->x(), 320);
    EXPECT_EQ(mine->misWeaEff()->spAni()->state().getCurrent()->trackTime(), 0);
    clockFrame(100);
    EXPECT_EQ(foe().sta(), sta - 119);
    EXPECT_EQ(shakes().size(), 1u);
}

TEST_F(AWeaEffSpTest, APauseStopsTheBlastWhichStartsAgainOnResume) {
    battle({team("D0001")}, {team("D0002")}, 300);
    layers();
    const AWeaEff& bomb = *mine->misWeaEff();
    mine->fire("mis", me());
    clockFrame(55);
    ASSERT_TRUE(bomb.sHitEff()->visible());
    ASSERT_GT(bomb.sHitEff()->currentFrame(), 0);
    mine->pauseGame();
    EXPECT_FALSE(bomb.sHitEff()->isPlaying());
    EXPECT_EQ(bomb.sHitEff()->currentFrame(), 0);
    EXPECT_EQ(bomb.spAni()->timeScale(), 0);
    clockFrame(20);
    EXPECT_EQ(bomb.sHitEff()->currentFrame(), 0);
    EXPECT_TRUE(bomb.playing());
    // Back in the slow motion: a quarter of the blast's rate.
    mine->continueGame(0.2);
    EXPECT_TRUE(bomb.sHitEff()->isPlaying());
    EXPECT_EQ(bomb.sHitEff()->fps(), 4);
    EXPECT_DOUBLE_EQ(bomb.spAni()->timeScale(), 0.2);
    clockFrame(16);
    EXPECT_EQ(bomb.sHitEff()->currentFrame(), 1);
}

// Each dinopower shot deals as many hits as its animation states in the manifest, then ends the
// screen's dinopower state.
TEST_F(AWeaEffSpTest, EachDinopowerShotDealsItsManifestHitCount) {
    struct Case {
        const char* name;
        const char* animation;
        int upgradeLevel;
        int perHit;
    };
    for (const Case& c : {Case{"power1", "play_01", 0, 10}, Case{"power2", "play_02", 0, 10},
                          Case{"power3", "play_03", 0, 10}, Case{"power3", "play_03", 4, 12}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.upgradeLevel));
        const int hits = manifestHits(c.animation);
        ASSERT_GT(hits, 0);
        battle({team("D0001")}, {team("D0002", 100, 0, 1000)}, 300);
        DataMgr::getInstance().setPowerLv(DataMgr::POWER_ATT_UP, c.upgradeLevel);
        layers();
        readyLight();
        sound().clearLog();
        platform::Random::gameplay().script(std::vector<double>(static_cast<std::size_t>(hits), 0.5));
        mine->fire(c.name, me());
        EXPECT_EQ(mine->powerShootAni()->spAni()->state().currentAnimationName(), c.animation);
        EXPECT_EQ(soundsOf(SoundMgr::SOUND_POWER_READY), 1);
        std::vector<int> drops;
        int shakeRd = 0;
        int powerShoot = 0;
        int ended = 0;
        int ends = 0;
        int last = foe().sta();
        for (int frame = 1; frame <= 150; ++frame) {
            const bool out = lightPutOut();
            if (foe().sta() != last) drops.push_back(last - foe().sta());
            last = foe().sta();
            if (!shakeRd && !shakes().empty()) shakeRd = frame;
            if (!powerShoot && soundsOf(SoundMgr::SOUND_POWER_SHOOT)) powerShoot = frame;
            if (out && !ended) ended = frame;
            ends += out ? 1 : 0;
        }
        EXPECT_EQ(drops, std::vector<int>(static_cast<std::size_t>(hits), c.perHit));
        EXPECT_EQ(ends, 1);
        EXPECT_GT(ended, 0);
        // The light's shake first with its star, the shot's sound half a second later; at the
        // end the kill shake and the zoom eased back.
        EXPECT_EQ(shakes(), (std::vector<int>{ShakeAllSp::SHAKE_RD, ShakeAllSp::SHAKE_KILL}));
        EXPECT_EQ(powerShoot, shakeRd + 30);
        EXPECT_EQ(soundsOf(SoundMgr::SOUND_STAR), 1);
        ASSERT_EQ(zooms().size(), 1u);
        EXPECT_DOUBLE_EQ(zooms()[0], ShakeAllSp::DEFAULT_ZOOM);
        EXPECT_DOUBLE_EQ(camera().scaleX(), ShakeAllSp::DEFAULT_ZOOM);
    }
}

TEST_F(AWeaEffSpTest, TheEnemysDinopowerShotHitsThePlayerByOnePercent) {
    battle({team("D0001", 100, 0, 2000), team("D0002")}, {team("D0001"), team("D0002")}, 300);
    layers();
    const int hits = manifestHits("play_02");
    platform::Random::gameplay().script(std::vector<double>(static_cast<std::size_t>(hits), 0.5));
    const int sta = me().sta();
    readyLight();
    enemy->fire("power2", foe());
    int ends = 0;
    for (int frame = 1; frame <= 150; ++frame) ends += lightPutOut() ? 1 : 0;
    EXPECT_EQ(me().sta(), sta - hits * me().msta() / 100);
    EXPECT_EQ(ends, 1);
}

TEST_F(AWeaEffSpTest, AStageFoeHasNoDinopowerShot) {
    battle({team("D0001")}, {team("D0002")}, 300);
    layers();
    EXPECT_NE(mine->powerShootAni(), nullptr);
    EXPECT_EQ(enemy->powerShootAni(), nullptr);
    const int sta = me().sta();
    enemy->fire("power1", foe());
    enemy->fire("bolt", foe());
    clockFrame(150);
    EXPECT_EQ(me().sta(), sta);
    EXPECT_EQ(soundsOf(SoundMgr::SOUND_POWER_READY), 0);
}

TEST_F(AWeaEffSpTest, PerSlotEffectsFollowTheSidesTeam) {
    battle({team("D0003"), team("D0008")}, {team("D0001", 100, 0, 5000), team("D0002")}, 300);
    layers();
    EXPECT_NE(mine->duziDashWeaEff(0), nullptr);
    EXPECT_EQ(mine->duziSuperWeaEff(0), nullptr);
    EXPECT_EQ(mine->duziDashWeaEff(1), nullptr);
    EXPECT_NE(mine->duziSuperWeaEff(1), nullptr);
    EXPECT_EQ(mine->dcodeArr(), (std::vector<std::string>{"D0003", "D0008"}));
    EXPECT_TRUE(enemy->dcodeArr().empty());
    DuziAni& partner = *arena().vMyDuzi()[1];
    mine->fire("super", me());     // a Brachiosaurus has no super effect
    mine->fire("meteo", partner);  // nor an Iron T-Rex a meteor
    EXPECT_FALSE(mine->duziDashWeaEff(0)->playing());
    EXPECT_FALSE(mine->duziSuperWeaEff(1)->playing());
    mine->fire("meteo", me());
    EXPECT_EQ(mine->duziDashWeaEff(0)->spAni()->state().currentAnimationName(), "boom");
    EXPECT_DOUBLE_EQ(mine->duziDashWeaEff(0)->spAni()->x(), 200);
    EXPECT_DOUBLE_EQ(mine->duziDashWeaEff(0)->spAni()->y(), 10);
    partner.setX(10);
    mine->fire("super", partner);
    EXPECT_EQ(mine->duziSuperWeaEff(1)->spAni()->state().currentAnimationName(), "play_01");
    EXPECT_DOUBLE_EQ(mine->duziSuperWeaEff(1)->spAni()->x(), 260);
    // A rematch frees the per-slot effects and their skill atlases; the bomb lives on.
    const auto bomb = mine->misWeaEff();
    mine->destroyEff();
    enemy->destroyEff();
    EXPECT_EQ(mine->duziDashWeaEff(0), nullptr);
    EXPECT_FALSE(AniMgr::getInstance().isSetLoaded("D0003Skill"));
    EXPECT_FALSE(AniMgr::getInstance().isSetLoaded("D0008Skill"));
    EXPECT_EQ(mine->misWeaEff(), bomb);
    mine->init(me());
    EXPECT_NE(mine->duziDashWeaEff(0), nullptr);
    EXPECT_EQ(mine->dcodeArr(), (std::vector<std::string>{"D0003", "D0008"}));
}

TEST_F(AWeaEffSpTest, TheMeteorStrikesTwiceAndTheMosasaurusSuperMakesWaves) {
    battle({team("D0003")}, {team("D0001", 100, 0, 5000)}, 300);
    layers();
    const int sta = foe().sta();
    mine->fire("meteo", me());
    const AttackValue roll = mine->duziDashWeaEff(0)->attArr();
    std::vector<std::pair<int, int>> drops;  // frame, HP lost
    int last = sta;
    for (int frame = 1; frame <= 70; ++frame) {
        clockFrame();
        if (foe().sta() != last) drops.emplace_back(frame, last - foe().sta());
        last = foe().sta();
    }
    // At 0.3 s two fifths of the roll, at 0.6 s the whole of it.
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_NEAR(drops[0].first, 18, 1);
    EXPECT_EQ(drops[0].second, roll.amount * 2 / 5);
    EXPECT_NEAR(drops[1].first, 36, 1);
    EXPECT_EQ(drops[1].second, roll.amount);
    EXPECT_EQ(shakes(), (std::vector<int>{ShakeAllSp::SHAKE_DT, ShakeAllSp::SHAKE_SUPER}));
    EXPECT_EQ(soundsOf(SoundMgr::SOUND_MISS_1), 1);
    EXPECT_FALSE(mine->duziDashWeaEff(0)->playing());

    battle({team("D0005")}, {team("D0001", 100, 0, 5000)}, 300);
    layers();
    sound().clearLog();
    mine->fire("super", me());
    EXPECT_EQ(mine->duziSuperWeaEff(0)->spAni()->state().currentAnimationName(), "skill_02");
    clockFrame(80);
    EXPECT_EQ(soundsOf(SoundMgr::SOUND_WAVE_0), 1);
    EXPECT_EQ(soundsOf(SoundMgr::SOUND_WAVE_1), 1);
}

// A blow whose box misses, and any blow on a defender without HP, reaches nobody.
TEST_F(AWeaEffSpTest, WeaponBlowsNeedTheBoxAndADefenderWithHp) {
    struct Case {
        double gap;
        int sta;
        bool lands;
    };
    for (const Case& c : {Case{300, 1000, true}, Case{700, 1000, false}, Case{300, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.gap) + " " + std::to_string(c.sta));
        battle({team("D0001")}, {team("D0002", 100, 0, 1000)}, c.gap);
        foe().setSta(c.sta);
        layers();
        const std::size_t numbers = damageNumbers();
        mine->fire("mis", me());
        clockFrame(80);
        EXPECT_EQ(foe().sta() < c.sta, c.lands);
        EXPECT_EQ(damageNumbers() - numbers, c.lands ? 1u : 0u);
        // The blast shows and shakes wherever it falls.
        EXPECT_EQ(shakes().size(), 1u);
    }
}

// Torn down with everything in flight: nothing fires, sounds or stays scheduled afterwards.
TEST_F(AWeaEffSpTest, DestroyedMidEffectLeavesNothingScheduled) {
    battle({team("D0003")}, {team("D0001", 100, 0, 5000)}, 300);
    const int onClock = platform::Juggler::defaultJuggler().numObjects();
    const int pending = platform::Tween::pendingCount();
    layers();
    readyLight();
    mine->fire("mis", me());
    mine->fire("power3", me());
    mine->fire("meteo", me());
    clockFrame(10);  // past the light's shake: its sound waits on a delayed call
    ASSERT_EQ(soundsOf(SoundMgr::SOUND_STAR), 1);
    ASSERT_GT(platform::Tween::pendingCount(), pending);
    const int sta = foe().sta();
    const auto bomb = std::weak_ptr<AWeaEff>(mine->misWeaEff());
    mine->destroy();
    enemy->destroy();
    EXPECT_EQ(platform::Tween::pendingCount(), pending);
    EXPECT_EQ(platform::Juggler::defaultJuggler().numObjects(), onClock);
    EXPECT_EQ(mine->numChildren(), 0);
    mine->fire("mis", me());
    clockFrame(150);
    EXPECT_EQ(foe().sta(), sta);
    EXPECT_EQ(soundsOf(SoundMgr::SOUND_POWER_SHOOT), 0);
    // The shot never ended: the light the readying lit stays on.
    EXPECT_TRUE(light().visible());
    mine->removeFromParent(true);
    mine.reset();
    EXPECT_TRUE(bomb.expired());
}

// An effect whose dinobot is freed mid-flight stops and deals nothing more: an arena opponent's,
// whose actors the cache frees at a rematch.
TEST_F(AWeaEffSpTest, AnEffectWhoseDinobotIsFreedStops) {
    for (const bool freed : {false, true}) {
        SCOPED_TRACE(freed);
        battle({team("D0001", 100, 0, 5000), team("D0002")}, {team("D0003"), team("D0002")}, 300);
        layers();
        const int sta = me().sta();
        enemy->fire("meteo", foe());
        EXPECT_DOUBLE_EQ(enemy->duziDashWeaEff(0)->spAni()->x(), 100);
        clockFrame(10);
        if (freed) AniMgr::getInstance().removeEnDuzi();
        clockFrame(60);
        EXPECT_EQ(me().sta() < sta, !freed);
        EXPECT_FALSE(enemy->duziDashWeaEff(0)->playing());
    }
}

}  // namespace
