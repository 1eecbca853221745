#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/NativeNode.hpp"

namespace platform {

class TextField;

/// The runtime's one-line text field, drawn on the native layer above the stage in output
/// pixels: a white box with the text centred in it, the input method's composition shown
/// underlined after it while it is typed, and a caret while it has the focus. A touch on it
/// gives it the keyboard focus (`NativeLayer`); a touch elsewhere on the screen, Enter or
/// `blur` takes the focus away and tells the focus-out listeners. Typed text beyond
/// `maxChars` characters (code points; 0: no limit) is dropped; every change by typing tells
/// the change listeners, `setText` tells no one.
class NativeTextField : public NativeNode {
  public:
    using Listener = std::function<void(NativeTextField& field)>;

    static constexpr int KEY_BACKSPACE = 8;
    static constexpr int KEY_ENTER = 13;

    NativeTextField(double width, double height);
    ~NativeTextField() override;
    static std::shared_ptr<NativeTextField> create(double width, double height) {
        return std::make_shared<NativeTextField>(width, height);
    }

    double width() const { return mWidth; }
    double height() const { return mHeight; }
    void setSize(double width, double height);
    int maxChars() const { return mMaxChars; }
    void setMaxChars(int count);
    void setFont(const std::string& fontName, int size, bool bold);
    int fontSize() const { return mFontSize; }

    const std::string& text() const { return mText; }
    void setText(const std::string& text);
    /// What the input method is composing, not yet part of the text.
    const std::string& composition() const { return mComposition; }

    bool hasFocus() const;
    /// Takes the keyboard focus (and asks for the soft keyboard).
    void focus();
    /// Gives the focus up; focus-out listeners hear it when it was held.
    void blur();

    /// Typing: appends text up to the limit; the composition ends.
    void insertText(const std::string& utf8);
    void setComposition(const std::string& utf8);
    void deleteBackward();

    void addChangeListener(Listener listener) { mOnChange.push_back(std::move(listener)); }
    void addFocusOutListener(Listener listener) { mOnFocusOut.push_back(std::move(listener)); }
    void removeListeners();

    /// Called by the native layer when the focus leaves this field.
    void focusLost();

    /// The number of characters (code points) of a UTF-8 text.
    static int charCount(const std::string& utf8);

  protected:
    void drawSelf(NativeCanvas& canvas, double ox, double oy, double sx, double sy, double alpha) override;
    std::optional<Rectangle> selfBounds() const override;

  private:
    void changed();
    void restamp();

    double mWidth;
    double mHeight;
    int mMaxChars = 0;
    int mFontSize = 18;
    bool mBold = false;
    std::string mFontName;
    std::string mText;
    std::string mComposition;
    std::unique_ptr<TextField> mStamp;
    std::unique_ptr<TextField> mComposeStamp;
    std::vector<Listener> mOnChange;
    std::vector<Listener> mOnFocusOut;
};

}  // namespace platform
