#include "platform/core/TextInput.hpp"

#include "platform/base/GlobalState.hpp"

namespace platform {

namespace {
bool gWanted = false;
const GlobalState::Registration TEXT_INPUT_STATE{"TextInput", GlobalState::Layer::SERVICES,
                                                 [] { gWanted = false; }};
}  // namespace

void TextInput::setWanted(bool on) {
    gWanted = on;
}

bool TextInput::wanted() {
    return gWanted;
}

}  // namespace platform
