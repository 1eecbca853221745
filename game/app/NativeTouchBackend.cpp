/*
 * Polls the wrapped backend and shows each new event to the native layer too.
 */
#include "app/NativeTouchBackend.hpp"

#include "platform/runtime/NativeLayer.hpp"

NativeTouchBackend::NativeTouchBackend(std::unique_ptr<platform::Backend> inner) : mInner(std::move(inner)) {}

void NativeTouchBackend::pollInput(std::vector<platform::InputEvent>& out) {
    // Events the caller already had in the list lie before this index and are not forwarded.
    std::size_t from = out.size();
    mInner->pollInput(out);
    for (std::size_t i = from; i < out.size(); ++i) {
        const auto& e = out[i];
        if (e.kind == platform::InputEvent::Kind::PointerUp && !e.inStageUnits)
            platform::NativeLayer::instance().pointerUp(e.x, e.y);
        else
            platform::NativeLayer::instance().textInput(e);
    }
}
