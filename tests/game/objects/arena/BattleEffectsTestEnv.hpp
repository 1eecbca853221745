#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/screens/BattleTestEnv.hpp"
#include "objects/arena/ADamageSpObj.hpp"
#include "objects/arena/AllSp.hpp"
#include "objects/arena/ShakeAllSp.hpp"
#include "platform/animation/Juggler.hpp"

/// A battle on the real screen and fighters with effect layers of ours laid in the battle world
/// beside the screen's own, stepped frame by frame. The camera steps with the frames as the
/// screen's frame loop steps it, and what it is asked (shakes, zoom) is read off it.
class BattleEffectsTestEnv : public BattleTestEnv {
  protected:
    void TearDown() override {
        for (const auto& layer : mLayers) layer->removeFromParent(true);
        mLayers.clear();
        BattleTestEnv::TearDown();
    }

    /// A layer made with the screen and laid in the world; freed with the fixture. What the
    /// camera was asked before it is forgotten.
    template <class Layer, class... Args>
    std::shared_ptr<Layer> lay(Args&&... args) {
        auto layer = std::make_shared<Layer>(arena(), std::forward<Args>(args)...);
        arena().objSp()->addChild(layer);
        mLayers.push_back(layer);
        watchCamera();
        return layer;
    }

    ShakeAllSp& camera() { return *arena().shakeobjSp(); }

    /// Starts the camera's record afresh.
    void watchCamera() {
        mShakes.clear();
        mZooms.clear();
        mZoomTarget = arena().shakeobjSp() ? camera().zoomTarget() : 0;
    }

    /// Animation frames, each followed by the camera's step: a shake asked for since the last
    /// frame stands at its first step, a new zoom target is one asked for.
    void clockFrame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            platform::Juggler::defaultJuggler().advanceTime(FRAME);
            // A screen that was left has no camera; its fighters' clocks run on.
            if (!arena().shakeobjSp()) continue;
            if (camera().shakeStep() == 0) mShakes.push_back(camera().shakeKind());
            if (camera().zoomTarget() != mZoomTarget) mZooms.push_back(camera().zoomTarget());
            mZoomTarget = camera().zoomTarget();
            camera().ctlZoom();
            camera().enterHandler();
        }
    }

    /// The shake kinds the camera started, in order, since the layer was laid.
    const std::vector<int>& shakes() const { return mShakes; }
    /// The zoom targets the camera was given, in order.
    const std::vector<double>& zooms() const { return mZooms; }

    /// Damage numbers on screen in the screen's damage-number layer (the fixture never fades them).
    std::size_t damageNumbers() { return arena().damageSpObj()->vMoveQ().size(); }

    /// The stage point of a point in the battle world, through the real camera.
    platform::Point onScreen(double x, double y) { return arena().objSp()->localToGlobal({x, y}); }
    /// The battle-world point of a display object's origin (or a point of it).
    platform::Point inWorld(const platform::DisplayObject& object, platform::Point at = {0, 0}) {
        return arena().objSp()->globalToLocal(object.localToGlobal(at));
    }

    int soundsOf(const std::string& id) {
        int n = 0;
        for (const auto& played : sound().played()) n += played == id ? 1 : 0;
        return n;
    }

    std::vector<std::shared_ptr<platform::DisplayObject>> mLayers;
    std::vector<int> mShakes;
    std::vector<double> mZooms;
    double mZoomTarget = 0;
};
