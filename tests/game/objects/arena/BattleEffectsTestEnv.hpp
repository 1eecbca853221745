#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/screens/BattleTestEnv.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "objects/arena/ShakeAllSp.hpp"
#include "platform/animation/Juggler.hpp"

/// A battle on the real screen and fighters with effect layers of ours laid in the battle world
/// beside them (the screen's own space), stepped frame by frame.
class BattleEffectsTestEnv : public BattleTestEnv {
  protected:
    static constexpr double READIED_ZOOM = 1.6;

    void TearDown() override {
        for (const auto& layer : mLayers) layer->removeFromParent(true);
        mLayers.clear();
        BattleTestEnv::TearDown();
    }

    /// A layer made with the screen and laid in the world; freed with the fixture.
    template <class Layer, class... Args>
    std::shared_ptr<Layer> lay(Args&&... args) {
        auto layer = std::make_shared<Layer>(arena(), std::forward<Args>(args)...);
        arena().addChild(layer);
        mLayers.push_back(layer);
        return layer;
    }

    /// Frames of the animation clock alone; after each, what the effects asked of the screen
    /// is read off the screen itself: a shake started, a new zoom target, the dinopower light
    /// put out.
    void clockFrame(int count = 1) {
        InArena& screen = arena();
        for (int i = 0; i < count; ++i) {
            // Each battle is drawn anew: what the last one asked is forgotten with it.
            if (screen.shakeobjSp() && (mCamera.expired() || mCamera.lock().get() != screen.shakeobjSp())) {
                mCamera = screen.shakeobjSp()->shared_from_this();
                mScreenCalls.clear();
                mLit = false;
                mZoom = screen.shakeobjSp()->zoomTarget();
            }
            // A shot plays zoomed in, under the light the screen lit when it was readied.
            if (screen.powerEffAni() && !mLit && shotPlays()) {
                mLit = true;
                screen.powerEffAni()->setVisible(true);
                screen.setZoom(READIED_ZOOM);
                mZoom = screen.shakeobjSp()->zoomTarget();
            }
            platform::Juggler::defaultJuggler().advanceTime(FRAME);
            if (ShakeAllSp* camera = screen.shakeobjSp()) {
                if (const int kind = camera->shakeKind()) {
                    mScreenCalls.push_back({"shake", std::to_string(kind)});
                    camera->shake(0);
                }
                if (camera->zoomTarget() != mZoom) {
                    mZoom = camera->zoomTarget();
                    mScreenCalls.push_back({"setZoom", std::to_string(mZoom)});
                }
            }
            if (mLit && !screen.powerEffAni()->visible()) {
                mLit = false;
                mScreenCalls.push_back({"hidePowerEffAni", ""});
            }
        }
    }

    bool shotPlays() {
        std::vector<AWeaEffSp*> all = {arena().myWeaEffSp(), arena().enWeaEffSp()};
        for (const auto& layer : mLayers) all.push_back(dynamic_cast<AWeaEffSp*>(layer.get()));
        for (AWeaEffSp* weapons : all)
            if (weapons && firedWeapon(*weapons).rfind("power", 0) == 0) return true;
        return false;
    }

    /// The details of the screen's requests of one kind ("shake", "setZoom",
    /// "hidePowerEffAni"), in the order the frames saw them.
    std::vector<std::string> screenCalls(const std::string& call) const {
        std::vector<std::string> out;
        for (const auto& [name, detail] : mScreenCalls)
            if (name == call) out.push_back(detail);
        return out;
    }

    int soundsOf(const std::string& id) {
        int n = 0;
        for (const auto& played : sound().played()) n += played == id ? 1 : 0;
        return n;
    }

    std::vector<std::shared_ptr<platform::DisplayObject>> mLayers;
    std::vector<std::pair<std::string, std::string>> mScreenCalls;
    std::weak_ptr<platform::DisplayObject> mCamera;
    bool mLit = false;
    double mZoom = 0;
};
