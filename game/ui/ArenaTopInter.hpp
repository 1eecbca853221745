#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gameManager/PowerGaugeDisplay.hpp"
#include "platform/display/Sprite.hpp"

class DuziAni;
class InArena;

/// The top bar of the battle screen: portraits and life bars of both sides, the pause button
/// and, in arena battles, the enemy's dinopower gauge. The battle state drives the enemy's
/// gauge; the bar keeps the ready mark and the fill it was last given, and each side's life
/// bars (slot 0 bar A, the other slot bar B) with the slot on show.
class ArenaTopInter : public platform::Sprite, public PowerGaugeDisplay {
  public:
    struct Bar {
        double ratio = 1;
        int hp = 0;
    };

    explicit ArenaTopInter(InArena* arena = nullptr) : mArena(arena) {}

    /// A battle of that type with both sides' fighters: full bars, slot 0 on show. The bar
    /// keeps no fighter.
    void init(const std::string& bType, const std::vector<std::shared_ptr<DuziAni>>& my,
              const std::vector<std::shared_ptr<DuziAni>>& en);
    void destroy() {}
    void enterHandler() {}
    void setMyLifeBar(int idx, double ratio, int hp, bool tween = true);
    void setEnemyLifeBar(int idx, double ratio, int hp, bool tween = true);
    void swapMyLifeBar(int idx) { mMyShown = idx == 0 ? 0 : 1; }
    void swapEnLifeBar(int idx) { mEnShown = idx == 0 ? 0 : 1; }

    void setPowerOn(bool on, bool tween = true) override;
    void setPowerBar(double ratio, bool tween = true) override;

    bool powerOn() const { return mPowerOn; }
    double powerBar() const { return mPowerBar; }
    const Bar& myBar(int slot) const { return mMyBars[slot == 0 ? 0 : 1]; }
    const Bar& enBar(int slot) const { return mEnBars[slot == 0 ? 0 : 1]; }
    int myShown() const { return mMyShown; }
    int enShown() const { return mEnShown; }
    InArena* arena() const { return mArena; }

  private:
    InArena* mArena;
    bool mPowerOn = false;
    double mPowerBar = 0;
    std::array<Bar, 2> mMyBars{};
    std::array<Bar, 2> mEnBars{};
    int mMyShown = 0;
    int mEnShown = 0;
};
