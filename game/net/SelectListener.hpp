#pragma once

/// What the roster replies tell the dinobot selection screens. Each member does nothing unless
/// overridden; a screen that is not drawn ignores them.
class SelectListener {
  public:
    virtual ~SelectListener() = default;

    /// A dinobot was unlocked: the icons and the description are redrawn.
    virtual void updateDuziSlot() {}
    /// The server took the new main dinobot.
    virtual void afterAni() {}
};
