#pragma once

#include <utility>
#include <vector>

#include "platform/display/Sprite.hpp"

/// The battle camera: the lowest layer of the battle screen, resting on the ground point under
/// the screen centre. It shakes by tables of per-frame offsets and zooms between 1.0 and 1.5
/// about its origin, so the world inside (its only child) zooms about that ground point.
/// It has no clock of its own: the battle frame loop calls `ctlZoom` and `enterHandler`.
class ShakeAllSp : public platform::Sprite {
  public:
    // Shake kinds; 0 and 3 are empty tables that end at the next update.
    static constexpr int SHAKE_RD = 1;
    static constexpr int SHAKE_SUPER = 2;
    static constexpr int SHAKE_WALK = 4;
    static constexpr int SHAKE_DT = 5;
    static constexpr int SHAKE_DEF = 6;
    static constexpr int SHAKE_POW = 7;
    static constexpr int SHAKE_SUB = 8;
    static constexpr int SHAKE_KILL = 9;
    static constexpr int SHAKE_KIND_COUNT = 10;

    static constexpr double MIN_ZOOM = 1;
    static constexpr double MAX_ZOOM = 1.5;
    static constexpr double DEFAULT_ZOOM = 1.2;
    static constexpr double ZOOM_STEP = 0.03;

    using Offset = std::pair<int, int>;

    ShakeAllSp(double centerX, double centerY);

    /// Starts a shake of that kind from its first step, replacing any running one. Kinds
    /// outside the table run as an empty one.
    void shake(int kind);
    /// One battle frame of the running shake.
    void enterHandler();
    void setSpeedMul(double speed) { mSpeedMul = speed; }
    /// One easing step of the scale toward the zoom target.
    void ctlZoom();
    /// The zoom target, held to 1.0..1.5; unless gradual the scale jumps there at once.
    void setZoom(double zoom, bool gradual = false);

    double centerX() const { return mCenterX; }
    double centerY() const { return mCenterY; }
    int shakeKind() const { return mShakeKind; }
    int shakeStep() const { return mShakeStep; }
    double zoomTarget() const { return mZoomTarget; }
    double speedMul() const { return mSpeedMul; }

    /// The offsets of a kind, frame by frame; empty outside the table.
    static const std::vector<Offset>& shakeTable(int kind);

  private:
    double mCenterX;
    double mCenterY;
    int mShakeKind = 0;
    // -1 while idle.
    int mShakeStep = -1;
    // Until the screen pushes its factor the step is a single one, as at normal speed.
    double mSpeedMul = 1;
    double mZoomTarget = MIN_ZOOM;
};

using ShakeAllSpPtr = std::shared_ptr<ShakeAllSp>;
