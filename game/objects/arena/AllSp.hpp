#pragma once

#include <memory>

#include "platform/display/Sprite.hpp"

class DuziAni;

/// The battle world: everything of the battlefield (background, ground marks, fighters, their
/// effects, projectiles and damage numbers), the camera's only child. The battle screen scrolls
/// it sideways by its x; it never moves itself. It knows the fighter in play on each side but
/// owns none: the actors belong to the animation cache.
class AllSp : public platform::Sprite {
  public:
    // Start places in world coordinates; every fighter starts on the ground line, y 0.
    static constexpr int MY_DUZI_SX = -170;
    static constexpr int EN_DUZI_SX = 170;

    /// At every battle start: records the fighters in play and puts each side's fighters (the
    /// partners too, when given) on that side's start place.
    void init(const std::shared_ptr<DuziAni>& my, const std::shared_ptr<DuziAni>& en,
              const std::shared_ptr<DuziAni>& myPartner = nullptr,
              const std::shared_ptr<DuziAni>& enPartner = nullptr);
    /// After a switch: the new fighter in play of that side; nothing moves.
    void setMyDuzi(const std::shared_ptr<DuziAni>& duzi) { mMyDuzi = duzi; }
    void setEnDuzi(const std::shared_ptr<DuziAni>& duzi) { mEnDuzi = duzi; }

    /// The fighters in play; none once the cache has freed them.
    std::shared_ptr<DuziAni> myDuzi() const { return mMyDuzi.lock(); }
    std::shared_ptr<DuziAni> enDuzi() const { return mEnDuzi.lock(); }

  private:
    std::weak_ptr<DuziAni> mMyDuzi;
    std::weak_ptr<DuziAni> mEnDuzi;
};

using AllSpPtr = std::shared_ptr<AllSp>;
