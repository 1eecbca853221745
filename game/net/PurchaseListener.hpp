#pragma once

#include <string>
#include <vector>

/// What the purchase, upgrade and balance replies hand to the screen that sells them (the base
/// screen and its panels). The managers already hold the new state when a member runs. Each
/// member does nothing unless overridden.
class PurchaseListener {
  public:
    virtual ~PurchaseListener() = default;

    /// A draw came in: its buy type and the ids of the main dinobot's new items, in the order
    /// drawn.
    virtual void buyAfterEqp(const std::string& /*buyType*/, const std::vector<int>& /*idxList*/) {}
    /// An item of the main dinobot was sold.
    virtual void sellDuziEqp() {}
    /// An enhancement came in: its result ("NORMAL", "GOOD", "GREAT"), the item, the
    /// experience it gained and the ids of the materials used up.
    virtual void afterUpgEqp(const std::string& /*succMode*/, int /*upgIdx*/, int /*upgExp*/,
                             const std::vector<int>& /*matIdxList*/) {}
    virtual void afterExSlot(const std::string& /*slotType*/) {}
    /// A chest was opened: what it gave, the action the reply answers ("open_box" offers the
    /// video for a second opening, "open_box_re" does not) and the chest.
    virtual void afterOpenBox(int /*upGold*/, int /*upEnergy*/, int /*upJewel*/, int /*upGe*/, int /*upEe*/,
                              const std::string& /*flag*/, const std::string& /*boxType*/) {}
    /// A lab level went up: the slot and its new level.
    virtual void afterUpgDuzi(int /*slot*/, int /*level*/) {}
    virtual void afterUpgSkill(int /*slot*/, int /*level*/) {}
    virtual void afterUpgPower(int /*slot*/, int /*level*/) {}
    /// A rewarded video's crystals came in: the free-offer mark may change.
    virtual void updateFreeNewMark() {}
    /// The balances after a store purchase or an offerwall came in.
    virtual void updateAfterInapp() {}
};
