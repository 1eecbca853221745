#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/objects/arena/BattleWorldTestEnv.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "platform/display/MovieClip.hpp"

namespace {

class BgObjTest : public BattleWorldTestEnv {
  protected:
    void stageBattle(const std::string& letter) {
        ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_1ON1);
        ArenaMgr::getInstance().setBgType(letter);
    }

    // Left and right screen ends of a copy, through the world and its zoom.
    std::pair<double, double> onScreen(const platform::Image& copy) const {
        auto left = mBg->localToGlobal({copy.x(), copy.y()});
        auto right = mBg->localToGlobal({copy.x() + copy.width(), copy.y()});
        return {left.x, right.x};
    }
};

struct StageCase {
    std::string letter;
    Assets::AtlasId atlas;
    std::string group;
    std::vector<std::string> frames;  // nearest layer first
    std::vector<double> ys;
    bool smoothing;
};

TEST_F(BgObjTest, EachStageBuildsItsLayersBackToFrontFromItsOwnAtlas) {
    const std::vector<StageCase> cases = {
        {"A", Assets::BG1, "bg1", {"bgA00000", "bgA10000", "bgA20000", "bgA30000"}, {169, 124, 143, 0}, true},
        {"B", Assets::BG2, "bg2", {"bgB00000", "bgB10000", "bgB20000", "bgB30000"}, {169, 82, 98, 0}, true},
        {"C", Assets::BG3, "bg3", {"bgC00000", "bgC10000", "bgC20000", "bgC30000"}, {163, 147, 76, 0}, true},
        {"D", Assets::BG4, "bg4", {"bgD00000", "bgD10000", "bgD20000", "bgD30000"}, {81, 85, 130, 0}, false},
        {"E", Assets::BG5, "bg5", {"bgE00000", "bgE10000"}, {0, 0}, true},
        {"F", Assets::BG5, "bg5", {"bgE00000", "bgE10000"}, {0, 0}, true},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.letter);
        stageBattle(c.letter);
        mBg->init(true);
        EXPECT_EQ(mBg->bgType(), c.letter);
        EXPECT_TRUE(Assets::isAtlasBuilt(c.atlas));
        EXPECT_EQ(BgObj::atlasGroup(c.letter), c.group);
        const int layers = static_cast<int>(c.frames.size());
        ASSERT_EQ(mBg->numChildren(), 2 * layers);
        for (int i = 0; i < BgObj::LAYER_COUNT; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(mBg->hasLayer(i), i < layers);
            if (i >= layers) continue;
            auto* left = mBg->copyL(i);
            auto* right = mBg->copyR(i);
            // Farthest first, each left copy before its right copy.
            EXPECT_EQ(mBg->getChildIndex(left), 2 * (layers - 1 - i));
            EXPECT_EQ(mBg->getChildIndex(right), 2 * (layers - 1 - i) + 1);
            EXPECT_EQ(left->texture(), Assets::getFrame(Assets::getAtlas(c.atlas), c.frames[i]));
            EXPECT_EQ(left->x(), 0);
            EXPECT_EQ(right->x(), 857);
            EXPECT_EQ(left->y(), c.ys[i]);
            EXPECT_EQ(right->y(), c.ys[i]);
            EXPECT_EQ(left->smoothing(), c.smoothing);
            EXPECT_EQ(right->smoothing(), c.smoothing);
            EXPECT_EQ(mBg->wrapWidth(i), left->width() - 1);
            EXPECT_EQ(mBg->wrapWidth(i), 857);
        }
        // The sky is a frame clip held on its first frame, on no clock.
        if (layers == 4) {
            auto* sky = dynamic_cast<platform::MovieClip*>(mBg->copyL(3));
            ASSERT_NE(sky, nullptr);
            EXPECT_EQ(sky->currentFrame(), 0);
            EXPECT_FALSE(sky->isPlaying());
        }
        EXPECT_EQ(warnings().size(), 0u);
    }
}

TEST_F(BgObjTest, LeavingFreesTheStageAndItsAtlasGroupAlsoForStageF) {
    stageBattle("F");
    mBg->init(true);
    ASSERT_TRUE(Assets::isAtlasBuilt(Assets::BG5));
    mBg->destroy();
    EXPECT_FALSE(Assets::isAtlasBuilt(Assets::BG5));
    EXPECT_EQ(mBg->bgType(), "");
    EXPECT_EQ(mBg->numChildren(), 0);
    EXPECT_FALSE(mBg->hasLayer(0));
    // Destroying twice, or before anything was built, does nothing.
    mBg->destroy();
    EXPECT_EQ(mBg->numChildren(), 0);
}

TEST_F(BgObjTest, ARematchOfTheStageKeepsItsLayersAndOverlap) {
    stageBattle("B");
    mBg->init(true);
    auto* left = mBg->copyL(1);
    for (int i = 0; i < 20; ++i) {
        follow(-37);
        mBg->init(true);
    }
    EXPECT_EQ(mBg->copyL(1), left);
    for (int i = 0; i < BgObj::LAYER_COUNT; ++i) {
        EXPECT_EQ(mBg->wrapWidth(i), 857);
        EXPECT_EQ(mBg->copyL(i)->x(), 0);
        EXPECT_EQ(mBg->copyR(i)->x(), 857);
    }
    EXPECT_EQ(mBg->numChildren(), 8);
}

// Arena battles draw A to E from the cosmetic stream: a repeat keeps the layers, another
// letter frees the old group and builds the new one.
TEST_F(BgObjTest, ArenaBattlesDrawALetterAtEveryStart) {
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_2ON2);
    ArenaMgr::getInstance().setBgType("F");
    platform::Random::cosmetic().script({0.5, 0.41, 0.0, 0.999, 0.2});
    mBg->init(true);
    EXPECT_EQ(mBg->bgType(), "C");
    auto* kept = mBg->copyL(0);
    mBg->init(true);  // 0.41 is C again
    EXPECT_EQ(mBg->copyL(0), kept);
    EXPECT_TRUE(Assets::isAtlasBuilt(Assets::BG3));
    mBg->init(true);
    EXPECT_EQ(mBg->bgType(), "A");
    EXPECT_FALSE(Assets::isAtlasBuilt(Assets::BG3));
    EXPECT_TRUE(Assets::isAtlasBuilt(Assets::BG1));
    mBg->init(true);
    EXPECT_EQ(mBg->bgType(), "E");
    EXPECT_FALSE(Assets::isAtlasBuilt(Assets::BG1));
    EXPECT_EQ(mBg->numChildren(), 4);
    mBg->init(true);
    EXPECT_EQ(mBg->bgType(), "B");
    EXPECT_FALSE(Assets::isAtlasBuilt(Assets::BG5));
    EXPECT_EQ(mBg->numChildren(), 8);
    EXPECT_EQ(platform::Random::cosmetic().scriptedLeft(), 0u);
}

TEST_F(BgObjTest, InitWithoutReloadOnlyPutsTheCopiesBack) {
    stageBattle("A");
    mBg->init(true);
    follow(25);
    ArenaMgr::getInstance().setBgType("D");
    mBg->init(false);
    EXPECT_EQ(mBg->bgType(), "A");
    EXPECT_EQ(mBg->copyL(3)->x(), 0);
    EXPECT_EQ(mBg->copyR(3)->x(), 857);
}

// Each layer shifts back by its share of the world's move: on screen the nearest moves with
// the world, the sky at a fifth of it.
TEST_F(BgObjTest, LayersShiftBackByTheirParallaxShare) {
    stageBattle("A");
    mBg->init(true);
    const double factors[] = {0, 0.3, 0.5, 0.8};
    for (double dx : {12.0, -30.0}) {
        SCOPED_TRACE(dx);
        std::vector<double> before;
        std::vector<double> screenBefore;
        for (int i = 0; i < 4; ++i) {
            before.push_back(mBg->copyL(i)->x());
            screenBefore.push_back(onScreen(*mBg->copyL(i)).first);
        }
        follow(dx);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(mBg->copyL(i)->x(), before[i] - dx * factors[i]);
            // The copies keep their overlap, whichever of them leapfrogged.
            EXPECT_DOUBLE_EQ(std::abs(mBg->copyR(i)->x() - mBg->copyL(i)->x()), 857);
            EXPECT_NEAR(onScreen(*mBg->copyL(i)).first - screenBefore[i], dx * (1 - factors[i]), 1e-9);
        }
    }
    EXPECT_EQ(BgObj::PARALLAX[1], 0.3);
}

// The copy that scrolled off one edge jumps to the other side of its partner, one copy per
// call, and the pair keeps its one-pixel overlap.
TEST_F(BgObjTest, TheCopyThatLeavesTheScreenLeapfrogsItsPartner) {
    stageBattle("A");
    mBg->init(true);
    auto* left = mBg->copyL(0);
    auto* right = mBg->copyR(0);
    // Moving left: the left copy's right end passes the left screen edge at a move of 857.
    follow(-857);
    EXPECT_EQ(left->x(), 0);
    follow(-1);
    EXPECT_EQ(left->x(), 857 + 857);
    EXPECT_EQ(right->x(), 857);
    // Back right: the copy now on the right leaves past the right edge (its left end beyond 800).
    follow(50);
    EXPECT_EQ(left->x(), 0);
    EXPECT_EQ(right->x(), 857);
    // A still world never leapfrogs.
    follow(0);
    EXPECT_EQ(left->x(), 0);
}

TEST_F(BgObjTest, ALongTravelKeepsTheScreenCoveredAtEveryZoom) {
    for (bool wide : {false, true}) {
        for (double zoom : {1.0, 1.2, 1.5}) {
            SCOPED_TRACE(std::to_string(wide) + " " + std::to_string(zoom));
            mBg->destroy();
            buildWorld(wide);
            stageBattle("C");
            mBg->init(true);
            mCamera->setZoom(zoom);
            const double width = StageMetrics::STAGE_WIDTH();
            for (int step = 0; step < 1200; ++step) {
                const double dx = step < 600 ? -13.0 : 17.0;
                std::vector<double> xs;
                for (int i = 0; i < 4; ++i)
                    xs.push_back(mBg->copyL(i)->x()), xs.push_back(mBg->copyR(i)->x());
                follow(dx);
                for (int i = 0; i < 4; ++i) {
                    auto a = onScreen(*mBg->copyL(i));
                    auto b = onScreen(*mBg->copyR(i));
                    if (a.first > b.first) std::swap(a, b);
                    ASSERT_LE(a.first, 0) << "step " << step << " layer " << i;
                    ASSERT_GE(b.second, width) << "step " << step << " layer " << i;
                    ASSERT_LT(b.first, a.second) << "step " << step << " layer " << i;
                    // At most one copy of the layer jumped.
                    const double shift = -dx * BgObj::PARALLAX[i];
                    int jumped = (mBg->copyL(i)->x() != xs[2 * i] + shift) +
                                 (mBg->copyR(i)->x() != xs[2 * i + 1] + shift);
                    ASSERT_LE(jumped, 1);
                    ASSERT_NEAR(std::abs(mBg->copyR(i)->x() - mBg->copyL(i)->x()), 857, 1e-6);
                }
            }
        }
    }
}

}  // namespace
