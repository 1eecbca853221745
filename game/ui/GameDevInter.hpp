#pragma once

#include <array>

#include "platform/display/Sprite.hpp"

class InGame;

/// The lab view of the base screen: the main dinobot's four lab kinds, the napalm bomb's two
/// and the dinopower's two, each card at its level. Made by the base screen's drawing and freed
/// with it; the base screen forwards the upgrade replies to it.
class GameDevInter : public platform::Sprite {
  public:
    /// The three card rows, by the upgrade action they send.
    enum Row { ROW_DUZI, ROW_SKILL, ROW_POWER, ROW_COUNT };

    explicit GameDevInter(InGame& inGame);

    /// Shows the panel with its cards read from the managers.
    void init();
    void hide(bool animate = true);
    void destroy();

    void afterUpgDuzi(int index, int level);
    void afterUpgSkill(int index, int level);
    void afterUpgPower(int index, int level);

    bool isShown() const { return mShown; }
    /// The level a card shows; -1 outside the rows.
    int cardLevel(Row row, int index) const;

  private:
    void readLevels();
    void setLevel(Row row, int index, int level);

    [[maybe_unused]] InGame& mInGame;
    bool mShown = false;
    // Four dinobot kinds; two slots each for the bomb and the dinopower.
    std::array<std::array<int, 4>, ROW_COUNT> mLevels{};
};
