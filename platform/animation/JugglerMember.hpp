#pragma once

namespace platform {

class Juggler;

/// Something that keeps a pointer to the clock it is on (tweens): it hears when the clock
/// lets it go, so it never touches a clock that has been purged or destroyed.
class JugglerMember {
  public:
    virtual ~JugglerMember() = default;
    virtual void removedFromJuggler(Juggler* juggler) = 0;
};

}  // namespace platform
