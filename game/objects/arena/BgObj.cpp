#include "objects/arena/BgObj.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Assets.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/random/Random.hpp"
#include "util/StageMetrics.hpp"

namespace {

// One layer of a stage: the frame (a frame sequence for layer 3) and its y.
struct BgLayerSpec {
    const char* frame;
    double y;
};

// One stage's pictures, nearest layer first; layers 2 and 3 have no frame on stages E and F.
struct BgStageSpec {
    char letter;
    Assets::AtlasId atlas;
    const char* group;
    std::array<BgLayerSpec, BgObj::LAYER_COUNT> layers;
    bool smoothing;
};

// clang-format off
constexpr std::array<BgStageSpec, 6> BG_STAGES = {{
    //          atlas        group   layer 0               layer 1               layer 2               layer 3       smoothing
    {'A', Assets::BG1, "bg1", {{{"bgA00000", 169}, {"bgA10000", 124}, {"bgA20000", 143}, {"bgA3", 0}}}, true},
    {'B', Assets::BG2, "bg2", {{{"bgB00000", 169}, {"bgB10000", 82},  {"bgB20000", 98},  {"bgB3", 0}}}, true},
    {'C', Assets::BG3, "bg3", {{{"bgC00000", 163}, {"bgC10000", 147}, {"bgC20000", 76},  {"bgC3", 0}}}, true},
    {'D', Assets::BG4, "bg4", {{{"bgD00000", 81},  {"bgD10000", 85},  {"bgD20000", 130}, {"bgD3", 0}}}, false},
    {'E', Assets::BG5, "bg5", {{{"bgE00000", 0},   {"bgE10000", 0},   {nullptr, 0},      {nullptr, 0}}}, true},
    {'F', Assets::BG5, "bg5", {{{"bgE00000", 0},   {"bgE10000", 0},   {nullptr, 0},      {nullptr, 0}}}, true},
}};
// clang-format on

const BgStageSpec* bgStage(const std::string& letter) {
    if (letter.size() != 1) return nullptr;
    for (const auto& stage : BG_STAGES)
        if (stage.letter == letter[0]) return &stage;
    return nullptr;
}

// The farthest layer is a frame sequence shown on its first frame and never played.
constexpr int BG_SKY_LAYER = 3;

}  // namespace

BgObj::~BgObj() = default;

std::string BgObj::atlasGroup(const std::string& letter) {
    const BgStageSpec* stage = bgStage(letter);
    return stage ? stage->group : "";
}

void BgObj::init(bool reload) {
    mStageWidth = StageMetrics::STAGE_WIDTH();
    if (reload) {
        ArenaMgr& arena = ArenaMgr::getInstance();
        std::string letter;
        if (arena.isArenaBattle()) {
            const std::string_view letters = ARENA_LETTERS;
            auto pick = static_cast<size_t>(std::floor(platform::Random::cosmetic().next() * letters.size()));
            letter = std::string(1, letters[std::min(pick, letters.size() - 1)]);
        } else {
            letter = arena.bgType();
        }
        if (letter != mBgType) {
            destroy();
            build(letter);
        }
    }
    for (auto& layer : mLayers) {
        if (!layer.left) continue;
        layer.left->setX(0);
        layer.right->setX(RIGHT_START_X);
    }
}

void BgObj::build(const std::string& letter) {
    const BgStageSpec* stage = bgStage(letter);
    // A letter outside the table builds nothing: the battle shows its dimmed world without a picture.
    if (!stage) return;
    const auto atlas = Assets::getAtlas(stage->atlas);
    // Children back to front: the farthest layer first, each left copy before its right copy.
    for (int i = LAYER_COUNT - 1; i >= 0; --i) {
        const BgLayerSpec& spec = stage->layers[static_cast<size_t>(i)];
        if (!spec.frame) continue;
        Layer& layer = mLayers[static_cast<size_t>(i)];
        for (platform::ImagePtr* copy : {&layer.left, &layer.right}) {
            if (i == BG_SKY_LAYER) {
                auto clip = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, spec.frame));
                clip->pause();
                *copy = clip;
            } else {
                *copy = std::make_shared<platform::Image>(Assets::getFrame(atlas, spec.frame));
            }
            (*copy)->setY(spec.y);
            (*copy)->setSmoothing(stage->smoothing);
            (*copy)->setTouchable(false);
            addChild(*copy);
        }
        layer.wrap = layer.left->width() - 1;
    }
    mBgType = letter;
}

void BgObj::destroy() {
    for (auto& layer : mLayers) {
        for (platform::ImagePtr* copy : {&layer.left, &layer.right})
            if (*copy) {
                (*copy)->removeFromParent(true);
                copy->reset();
            }
        layer.wrap = 0;
    }
    if (!mBgType.empty()) Assets::removeTextureAtlas(atlasGroup(mBgType));
    mBgType.clear();
}

bool BgObj::hasLayer(int layer) const {
    return layer >= 0 && layer < LAYER_COUNT && mLayers[static_cast<size_t>(layer)].left != nullptr;
}

platform::Image* BgObj::copyL(int layer) const {
    return hasLayer(layer) ? mLayers[static_cast<size_t>(layer)].left.get() : nullptr;
}

platform::Image* BgObj::copyR(int layer) const {
    return hasLayer(layer) ? mLayers[static_cast<size_t>(layer)].right.get() : nullptr;
}

double BgObj::wrapWidth(int layer) const {
    return hasLayer(layer) ? mLayers[static_cast<size_t>(layer)].wrap : 0;
}

void BgObj::moveBattleBg(double dx) {
    for (int i = 0; i < LAYER_COUNT; ++i) {
        Layer& layer = mLayers[static_cast<size_t>(i)];
        if (!layer.left) continue;
        const double shift = -dx * PARALLAX[static_cast<size_t>(i)];
        if (shift != 0) {
            layer.left->setX(layer.left->x() + shift);
            layer.right->setX(layer.right->x() + shift);
        }
        leapfrog(layer, dx);
    }
}

double BgObj::screenX(const platform::Image& copy, double localOffset) {
    // The test runs in screen space, through the world container and whatever zoom it has.
    mRp.x = copy.x() + localOffset;
    mRp.y = copy.y();
    mRp = localToGlobal(mRp);
    return mRp.x;
}

void BgObj::leapfrog(Layer& layer, double dx) {
    // At most one copy moves per call: the scroll of one frame never passes a whole picture.
    const double w = layer.wrap;
    if (dx > 0) {
        if (screenX(*layer.left, 0) > mStageWidth)
            layer.left->setX(layer.right->x() - w);
        else if (screenX(*layer.right, 0) > mStageWidth)
            layer.right->setX(layer.left->x() - w);
    } else if (dx < 0) {
        if (screenX(*layer.left, w) < 0)
            layer.left->setX(layer.right->x() + w);
        else if (screenX(*layer.right, w) < 0)
            layer.right->setX(layer.left->x() + w);
    }
}
