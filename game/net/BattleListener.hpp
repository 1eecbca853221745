#pragma once

/// What the battle replies tell the battle screens. Each member does nothing unless overridden.
class BattleListener {
  public:
    virtual ~BattleListener() = default;

    /// The opponent search or the stage-buff purchase went through: the battle may start.
    virtual void afterSearchStartBattle() {}
    /// The battle's outcome is saved.
    virtual void afterSaveBattle() {}
};
