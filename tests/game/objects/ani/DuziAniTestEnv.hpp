#pragma once

#include <memory>
#include <string>

#include "game/RootTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/EqpData.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Juggler.hpp"

/// Actors over the generated dinobot skeletons, stepped on the animation clock by hand, over
/// the root environment or one built on it (the battle's, with the server client).
template <class Base>
class DuziAniTestEnvOf : public Base {
  protected:
    static constexpr double FRAME = 1.0 / 60;

    void TearDown() override {
        AniMgr::getInstance().removeMyDuziAll();
        AniMgr::getInstance().removeEnDuzi();
        Base::TearDown();
    }

    /// Frames of the animation clock, enough to cover that many seconds.
    static void step(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) platform::Juggler::defaultJuggler().advanceTime(FRAME);
    }

    static std::shared_ptr<EqpData> item(const std::string& code) {
        return std::make_shared<EqpData>(0, code, 0, 0, 0, 0, 0, 0, 0, 0);
    }

    static std::shared_ptr<ArenaDuziData> record(const std::string& head = "", const std::string& body = "",
                                                 const std::string& leg = "") {
        auto data = std::make_shared<ArenaDuziData>();
        if (!head.empty()) data->setEqpH(item(head));
        if (!body.empty()) data->setEqpB(item(body));
        if (!leg.empty()) data->setEqpL(item(leg));
        return data;
    }

    static std::shared_ptr<DuziAni> actor(const std::string& code) {
        return AniMgr::getInstance().getMyDuzi(code);
    }

    static std::string current(const DuziAni& a) { return a.skeletonAni()->state().currentAnimationName(0); }

    static std::string attachmentOf(const DuziAni& a, const std::string& slot) {
        platform::Slot* s = a.skeletonAni()->skeleton().findSlot(slot);
        if (!s || !s->attachment()) return "";
        return s->attachment()->name();
    }
};

using DuziAniTestEnv = DuziAniTestEnvOf<RootTestEnv>;
