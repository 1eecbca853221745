#pragma once

#include <array>

#include "util/Singleton.hpp"

/// The three pre-battle shop buffs (attack, defence, HP) between the pre-battle screen,
/// the crystal charge and the battle that applies them. A chosen buff costs 5 crystals;
/// one granted by a rewarded video costs nothing.
class BuffMgr : public Singleton<BuffMgr> {
  public:
    static constexpr int SHOP_BUFF_ATT = 0;
    static constexpr int SHOP_BUFF_DEF = 1;
    static constexpr int SHOP_BUFF_STA = 2;
    static constexpr int SHOP_BUFF_NUM = 3;

    static constexpr int BUFF_DEACTIVE = 0;
    static constexpr int BUFF_ACTIVE = 1;
    static constexpr int BUFF_IN_USE = 2;

    static constexpr int SHOP_BUFF_PRICE = 5;

    BuffMgr() = default;

    /// On every entry to the base screen: all buffs off the first time, unchanged later.
    void init();
    /// Chosen buffs go back to off; buffs granted free stay.
    void initShopBuff();
    int getShopBuff(int buff) const;
    void setShopBuff(int buff, int state);
    /// Whether the crystals held pay for one more chosen buff; the argument plays no part.
    bool chkShopBuffCash(int buff) const;
    /// Crystals the chosen buffs cost: 5 each.
    int getShopBuffCach() const;

  private:
    int activeCount() const;

    bool mCreated = false;
    std::array<int, SHOP_BUFF_NUM> mStates{};
};
