#pragma once

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "objects/arena/ADamageObj.hpp"
#include "platform/display/Sprite.hpp"

/// The damage numbers of the battle world: a fixed pool of 20 entries made up front, so a hit
/// allocates nothing. A shown entry rises 60 px with an overshoot and fades, one step a
/// battle frame; with every entry on screen a further hit shows no number.
class ADamageSpObj : public platform::Sprite {
  public:
    static constexpr std::string_view DAMAGE_MY = "MY";
    static constexpr std::string_view DAMAGE_ENEMY = "EN";
    static constexpr std::string_view DAMAGE_CRI = "CR";
    static constexpr std::string_view DAMAGE_MISS = "MS";
    static constexpr int POOL_SIZE = 20;
    static constexpr double CRI_RAISE = 20;
    static constexpr double RISE = 60;
    static constexpr double RISE_TIME = 0.3;
    static constexpr double FADE_STEP = 0.03;

    ADamageSpObj();
    ~ADamageSpObj() override;

    /// Shows one entry at a world point (a critical one 20 px higher); nothing when none is free.
    void show(std::string_view kind, double x, double y, int amount = -1);
    /// One fade step of every entry on screen; faded ones go back to the free queue.
    void enterHandler();
    /// Frees every entry.
    void destroy();

    const std::deque<ADamageObjPtr>& vObjQ() const { return mVObjQ; }
    const std::vector<ADamageObjPtr>& vMoveQ() const { return mVMoveQ; }

  private:
    std::deque<ADamageObjPtr> mVObjQ;
    std::vector<ADamageObjPtr> mVMoveQ;
};
