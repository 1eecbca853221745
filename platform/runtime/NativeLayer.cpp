/*
 * Owns the single native display list and decides which text field gets the keyboard. Drawing
 * starts at the root with an identity transform; a pointer release runs a hit test, settles the
 * focus, then dispatches the touch end. The focus is a weak reference that counts only while the
 * field is still under the root, so typed events are checked against the tree each time. setFocus
 * and clearFocus also switch TextInput on and off.
 */
#include "platform/runtime/NativeLayer.hpp"

#include <cmath>
#include <vector>

#include "platform/base/GlobalState.hpp"
#include "platform/core/TextInput.hpp"
#include "platform/render/Painter.hpp"
#include "platform/runtime/NativeCanvas.hpp"
#include "platform/runtime/NativeTextField.hpp"

namespace platform {

namespace {

std::unique_ptr<NativeLayer>& layerSlot() {
    static std::unique_ptr<NativeLayer> layer;
    return layer;
}

}  // namespace

NativeLayer& NativeLayer::instance() {
    if (!layerSlot()) layerSlot() = std::make_unique<NativeLayer>();
    return *layerSlot();
}

void NativeLayer::resetForTests() {
    layerSlot() = std::make_unique<NativeLayer>();
}

void NativeLayer::render(NativeCanvas& canvas) {
    mRoot->render(canvas, 0, 0, 1, 1, 1);
}

void NativeLayer::render(Painter& painter) {
    // An empty layer asks the painter for no canvas at all; a painter may also return none, and
    // then nothing is drawn.
    if (mRoot->children().empty()) return;
    std::unique_ptr<NativeCanvas> canvas = painter.nativeCanvas();
    if (canvas) render(*canvas);
}

bool NativeLayer::pointerUp(double x, double y) {
    NativeNode* hit = mRoot->hitTest(x, y);
    if (!hit || hit == mRoot.get()) {
        // A touch anywhere else on the screen ends the typing, as on the phones.
        clearFocus();
        return false;
    }
    // The focus changes before the touch-end listeners run, so a button's listener sees the old
    // field's composition already dropped.
    if (auto* field = dynamic_cast<NativeTextField*>(hit))
        setFocus(std::static_pointer_cast<NativeTextField>(field->shared_from_this()));
    else
        clearFocus();
    hit->dispatchTouchEnd();
    return true;
}

NativeTextField* NativeLayer::focusedField() const {
    auto field = mFocus.lock();
    if (!field || !mRoot->contains(field.get())) return nullptr;
    return field.get();
}

void NativeLayer::setFocus(const std::shared_ptr<NativeTextField>& field) {
    if (!field || !mRoot->contains(field.get())) return;
    // Focusing the holder again does nothing, which keeps its composition and tells no focus-out
    // listener.
    if (focusedField() == field.get()) return;
    clearFocus();
    mFocus = field;
    // Fields stand directly on the layer's root, in output pixels.
    TextInput::setWanted(
        true, {field->x, field->y, field->width() * field->scaleX, field->height() * field->scaleY});
}

// The focus is dropped before focusLost runs, so a listener that asks finds no focus and a nested
// clearFocus cannot tell the field twice. The locked pointer keeps the field alive through the
// callback. A field already off the layer is not told.
void NativeLayer::clearFocus() {
    NativeTextField* field = focusedField();
    auto held = mFocus.lock();
    mFocus.reset();
    TextInput::setWanted(false);
    if (field) field->focusLost();
}

bool NativeLayer::textInput(const InputEvent& event) {
    NativeTextField* field = focusedField();
    if (!field) {
        // The field went away with the focus on it.
        if (TextInput::wanted()) clearFocus();
        return false;
    }
    switch (event.kind) {
        case InputEvent::Kind::TextInput:
            field->insertText(event.text);
            return true;
        case InputEvent::Kind::TextEditing:
            field->setComposition(event.text);
            return true;
        case InputEvent::Kind::KeyDown:
            if (event.keyCode == NativeTextField::KEY_BACKSPACE) {
                field->deleteBackward();
                return true;
            }
            if (event.keyCode == NativeTextField::KEY_ENTER) {
                clearFocus();
                return true;
            }
            return false;
        default:
            return false;
    }
}

namespace {
// An empty native layer.
const GlobalState::Registration NATIVE_LAYER_STATE{"NativeLayer", GlobalState::Layer::SERVICES,
                                                   [] { NativeLayer::resetForTests(); }};
}  // namespace

}  // namespace platform
