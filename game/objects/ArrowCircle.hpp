#pragma once

#include "platform/display/Sprite.hpp"

class GameEqpInter;

/// An armour item's picture; the base screen's reveals float one above the dinobot's place
/// (made without an equipment panel). Hidden when made.
class ArrowCircle : public platform::Sprite {
  public:
    explicit ArrowCircle(GameEqpInter* eqpInter = nullptr);

    /// Takes the item down.
    void destroy();

  private:
    [[maybe_unused]] GameEqpInter* mEqpInter;
};
