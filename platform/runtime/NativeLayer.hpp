#pragma once

#include <memory>

#include "platform/core/InputEvent.hpp"
#include "platform/runtime/NativeNode.hpp"

namespace platform {

class NativeCanvas;
class NativeTextField;
class Painter;

/// The runtime's own display list, drawn above the display framework's output in output
/// pixels (the start logo and the exit popup live here). The frame loop draws it after the
/// stage and hands it pointer releases in output pixels.
class NativeLayer {
  public:
    static NativeLayer& instance();
    static void resetForTests();

    /// The root group: add objects to it.
    NativeNode& root() { return *mRoot; }
    const NativeNodePtr& rootPtr() const { return mRoot; }

    void render(NativeCanvas& canvas);
    /// Draws with a painter, over its whole output (no letterbox clip).
    void render(Painter& painter);

    /// A pointer release at output pixels: the topmost touchable object there hears a touch
    /// end, then its parents. True when an object was hit.
    bool pointerUp(double x, double y);

    /// The text field holding the keyboard focus, or none (also once it left the layer).
    NativeTextField* focusedField() const;
    /// Moves the focus to a field on the layer; the field that held it hears its focus-out.
    void setFocus(const std::shared_ptr<NativeTextField>& field);
    void clearFocus();
    /// Typing and composition go to the focused field; Backspace deletes, Enter ends the
    /// focus. True when a field took the event.
    bool textInput(const InputEvent& event);

  private:
    NativeNodePtr mRoot = std::make_shared<NativeNode>();
    std::weak_ptr<NativeTextField> mFocus;
};

}  // namespace platform
