#pragma once

#include <memory>

#include "gameManager/EqpData.hpp"
#include "platform/display/Sprite.hpp"

namespace platform {
class Image;
class MovieClip;
}  // namespace platform

class NumObj;

/// One cell of the armour grid, centred on its position: the item's thumbnail with its grade,
/// level and main stat, the blinking in-use mark of a worn item, the material mark of the
/// enhancement mode and the lock cover of a slot the player has not bought.
class GameEqpSlot : public platform::Sprite {
  public:
    static constexpr double SIZE = 92;

    GameEqpSlot();
    ~GameEqpSlot() override;

    void destroy();
    void setUnlock(bool locked);
    /// Keeps the item (or none) and shows its thumbnail; `update` redraws the rest.
    void setEqpData(const std::shared_ptr<EqpData>& item);
    void update();
    void setSelect(bool on);
    /// The blink of the in-use mark; only a worn cell follows it.
    void setUsedAlpha(double value);

    const std::shared_ptr<EqpData>& eqpData() const { return mEqpData; }
    bool selectedFlag() const { return mSelectedFlag; }
    bool usedFlag() const { return mUsedFlag; }
    bool locked() const;
    bool newMarkShown() const;
    /// The main stat the cover shows (head attack, body defence, leg HP) and the level.
    long long statusValue() const;
    long long lvValue() const;
    platform::Image* usedLabel() const { return usedTxt.get(); }
    /// The grade, level, stat and new mark drawn over the thumbnail.
    platform::Sprite* cover() const { return coverSp.get(); }

  private:
    std::shared_ptr<platform::Image> usedBg;
    std::shared_ptr<platform::Image> normalBg;
    std::shared_ptr<platform::Image> selectedBg;
    std::shared_ptr<platform::Image> effBg;
    std::shared_ptr<platform::Image> eqpImg;
    std::shared_ptr<platform::Sprite> coverSp;
    std::shared_ptr<platform::MovieClip> gradeMark;
    std::shared_ptr<NumObj> lvNumObj;
    std::shared_ptr<platform::MovieClip> statusTxt;
    std::shared_ptr<NumObj> statusNum;
    std::shared_ptr<platform::MovieClip> newMark;
    std::shared_ptr<platform::Image> usedTxt;
    std::shared_ptr<platform::Image> unlockBg;
    bool mUsedFlag = false;
    bool mSelectedFlag = false;
    std::shared_ptr<EqpData> mEqpData;
    int mDuziIdx = 0;
};

using GameEqpSlotPtr = std::shared_ptr<GameEqpSlot>;
