#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/geom/Point.hpp"

/// The stage picture behind the battle, the world's first child: two to four horizontal
/// layers (layer 0 the nearest, the ground strip; layer 3 the farthest, the sky), each two
/// copies side by side that leapfrog each other as the camera travels, so the screen stays
/// covered. Layers shift back by their parallax share of every world move. Only the atlas
/// group of the stage on show is held; changing the stage or `destroy` frees it.
class BgObj : public platform::Sprite {
  public:
    static constexpr int LAYER_COUNT = 4;
    static constexpr double BG_WIDTH = 858;
    // A right copy starts one pixel inside its left copy, so no seam shows between them.
    static constexpr double BG_OVERLAP_FIX = -1;
    static constexpr double RIGHT_START_X = BG_WIDTH + BG_OVERLAP_FIX;
    /// The share of each world move a layer is shifted back, nearest layer first: on screen
    /// the layers move at 1, 0.7, 0.5 and 0.2 of the camera's move.
    static constexpr std::array<double, LAYER_COUNT> PARALLAX = {0, 0.3, 0.5, 0.8};
    /// The letters an arena battle draws from (never "F").
    static constexpr const char* ARENA_LETTERS = "ABCDE";

    BgObj() = default;
    ~BgObj() override;

    /// At the drawing of a stage battle and at every battle start: with reload, picks the
    /// letter (the stage's in a stage battle, a random one of A to E in an arena battle) and
    /// builds it when it differs from the one built; then every copy goes to its start place.
    void init(bool reload = true);
    /// Scrolls the layers after the world moved by dx px.
    void moveBattleBg(double dx);
    /// Frees the pictures and the atlas group of the built stage.
    void destroy();

    /// The letter built, "" while none is.
    const std::string& bgType() const { return mBgType; }
    bool hasLayer(int layer) const;
    /// The copies of a layer as first placed (either may be on either side after scrolling).
    platform::Image* copyL(int layer) const;
    platform::Image* copyR(int layer) const;
    /// A layer's wrap width: its picture's width minus one.
    double wrapWidth(int layer) const;
    int stageWidth() const { return mStageWidth; }

    /// The atlas group that holds a letter's pictures ("bg1" for A ... "bg5" for E and F).
    static std::string atlasGroup(const std::string& letter);

  private:
    struct Layer {
        platform::ImagePtr left;
        platform::ImagePtr right;
        double wrap;
    };

    void build(const std::string& letter);
    void leapfrog(Layer& layer, double dx);
    double screenX(const platform::Image& copy, double localOffset);

    std::array<Layer, LAYER_COUNT> mLayers{};
    std::string mBgType;
    int mStageWidth = 800;
    // Scrolling makes nothing: one point serves every coordinate test.
    platform::Point mRp{};
};

using BgObjPtr = std::shared_ptr<BgObj>;
