/*
 * Keeps one process-wide record of whether text input is wanted and where, for others to poll; the
 * registered reset returns it to off with a default rectangle.
 */
#include "platform/core/TextInput.hpp"

#include "platform/base/GlobalState.hpp"

namespace platform {

namespace {
bool gWanted = false;
Rectangle gArea;
const GlobalState::Registration TEXT_INPUT_STATE{"TextInput", GlobalState::Layer::SERVICES, [] {
                                                     gWanted = false;
                                                     gArea = {};
                                                 }};
}  // namespace

void TextInput::setWanted(bool on, const Rectangle& area) {
    gWanted = on;
    gArea = area;
}

bool TextInput::wanted() {
    return gWanted;
}

// Returns a reference to the shared rectangle, so a later setWanted changes what the caller sees.
const Rectangle& TextInput::area() {
    return gArea;
}

}  // namespace platform
