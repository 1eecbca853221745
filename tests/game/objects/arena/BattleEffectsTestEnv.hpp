#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/screens/BattleTestEnv.hpp"
#include "platform/animation/Juggler.hpp"

/// A battle on the real screen and fighters with effect layers of ours laid in the battle world
/// beside them (the screen's own space), stepped frame by frame.
class BattleEffectsTestEnv : public BattleTestEnv {
  protected:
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

    static void clockFrame(int count = 1) {
        for (int i = 0; i < count; ++i) platform::Juggler::defaultJuggler().advanceTime(FRAME);
    }

    /// The details of the screen's requests of one kind ("shake", "setZoom"), in order.
    std::vector<std::string> screenCalls(const std::string& call) const {
        std::vector<std::string> out;
        for (const auto& c : const_cast<BattleEffectsTestEnv*>(this)->arena().fighterCalls())
            if (c.call == call) out.push_back(c.detail);
        return out;
    }

    int soundsOf(const std::string& id) {
        int n = 0;
        for (const auto& played : sound().played()) n += played == id ? 1 : 0;
        return n;
    }

    std::vector<std::shared_ptr<platform::DisplayObject>> mLayers;
};
