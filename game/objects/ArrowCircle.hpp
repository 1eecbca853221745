#pragma once

#include <array>
#include <memory>

#include "gameManager/EqpData.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/geom/Point.hpp"

namespace platform {
class Event;
class Image;
class MovieClip;
class SoundChannel;
}  // namespace platform

class DuziAni;
class GameEqpInter;

/// An armour item's picture floating by the main dinobot. In drag mode the player drags it
/// onto the dinobot and the equipment panel is told once it comes within 70 px of its part's
/// anchor; in floating mode it only hovers above the dinobot (the enhancement target, the
/// base screen's reveals). Hidden when made.
class ArrowCircle : public platform::Sprite {
  public:
    static constexpr int MODE_EQP = 0;
    static constexpr int MODE_UPG = 1;
    static constexpr double EQUIP_DISTANCE = 70;

    explicit ArrowCircle(GameEqpInter* eqpInter = nullptr);
    ~ArrowCircle() override;

    void init(const std::shared_ptr<EqpData>& item, int mode = MODE_EQP);
    /// Hides the handle, drops its listeners and stops the drag sound; safe at any time.
    void destroy();

    int arrowMode() const { return mArrowMode; }
    bool dragging() const { return touchFlag; }
    const std::shared_ptr<EqpData>& eqpData() const { return mEqpData; }
    /// The touch target, where the item stands (without the bob).
    platform::DisplayObject* inCircle() const;
    /// The part's anchor in the handle's coordinates.
    platform::Point anchor() const;
    bool soundLooping() const { return static_cast<bool>(sc); }

  private:
    void onTouch(platform::Event& event);
    void onFrame(platform::Event& event);
    platform::Point duziOrigin() const;
    void setArmed(bool on);

    GameEqpInter* mEqpInter;
    int mArrowMode = MODE_EQP;
    int mDuziIdx = 0;
    std::shared_ptr<DuziAni> mDuzi;
    std::shared_ptr<EqpData> mEqpData;
    std::shared_ptr<platform::Sprite> eqpSp;
    std::array<std::shared_ptr<platform::Image>, 3> mPartImgs;
    std::shared_ptr<platform::Image> inC;
    std::shared_ptr<platform::Image> outC;
    std::shared_ptr<platform::Sprite> arrowSp;
    std::array<std::shared_ptr<platform::Image>, 4> vArrow;
    double mDx = 0;
    double mDy = 0;
    double mEx = 0;
    double mEy = -180;
    double mTnum = 0;
    double mTy = 0;
    double outCN = 0.004;
    bool touchFlag = false;
    platform::Point mTouchPos;
    std::shared_ptr<platform::SoundChannel> sc;
    bool mArmed = false;
};
