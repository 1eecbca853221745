#pragma once

#include "platform/display/Sprite.hpp"

/// The tutorial's scripted dialogue, held by the root under the popup key "talk". While the
/// account is in the tutorial, the base screen's views hand their next step to it instead of
/// going on alone: `nextStep` moves the dialogue on by one line. The game brings none of its
/// own; without one, the tutorial plays as the game outside it.
class TutorialTalk : public platform::Sprite {
  public:
    virtual void nextStep() = 0;
};
