#pragma once

/// What the account state pushes its currency totals to: the top resource bar of the
/// base screen. A bar that is hidden may ignore the push and read the totals when shown.
class CurrencyDisplay {
  public:
    virtual ~CurrencyDisplay() = default;
    virtual void setGold(int value, bool animate) = 0;
    virtual void setJewel(int value, bool animate) = 0;
    virtual void setEnergy(int value, bool animate) = 0;
};
