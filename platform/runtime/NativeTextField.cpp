/*
 * Holds typed text and a pending composition as UTF-8 and shows them through two TextField stamps,
 * one for the text alone and one for text plus composition. An edit to either string must be
 * followed by restamp, or the picture goes stale. Typing and deletion go through changed, which
 * also tells the listeners. The focus itself lives in NativeLayer, which calls focusLost here when
 * it takes the focus away.
 */
#include "platform/runtime/NativeTextField.hpp"

#include <algorithm>

#include "platform/runtime/NativeCanvas.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/text/TextField.hpp"

namespace platform {

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The first `count` characters of a UTF-8 text.
std::string firstChars(const std::string& utf8, int count) {
    std::size_t i = 0;
    int seen = 0;
    while (i < utf8.size()) {
        if (!isContinuation(static_cast<unsigned char>(utf8[i]))) {
            // Stops only at the start of a character, so none is cut: 2 characters of "aéb" are
            // the 3 bytes of "aé".
            if (seen == count) break;
            ++seen;
        }
        ++i;
    }
    return utf8.substr(0, i);
}

}  // namespace

NativeTextField::NativeTextField(double width, double height)
    : mWidth(width),
      mHeight(height),
      mStamp(std::make_unique<TextField>(width, height)),
      mComposeStamp(std::make_unique<TextField>(width, height)) {
    mComposeStamp->setColor(0x3060C0);
    restamp();
}

NativeTextField::~NativeTextField() = default;

int NativeTextField::charCount(const std::string& utf8) {
    return static_cast<int>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return !isContinuation(static_cast<unsigned char>(c)); }));
}

void NativeTextField::setSize(double width, double height) {
    mWidth = width;
    mHeight = height;
    mStamp->setWidth(width);
    mStamp->setHeight(height);
    mComposeStamp->setWidth(width);
    mComposeStamp->setHeight(height);
}

void NativeTextField::setMaxChars(int count) {
    // A negative limit becomes 0, no limit. Text already held is not cut until the next setText or
    // insertText.
    mMaxChars = std::max(0, count);
}

void NativeTextField::setFont(const std::string& fontName, int size, bool bold) {
    mFontName = fontName;
    mFontSize = size;
    mBold = bold;
    for (TextField* stamp : {mStamp.get(), mComposeStamp.get()}) {
        stamp->setFontName(fontName);
        stamp->setFontSize(size);
        stamp->setBold(bold);
    }
}

void NativeTextField::setText(const std::string& text) {
    mText = mMaxChars > 0 ? firstChars(text, mMaxChars) : text;
    mComposition.clear();
    restamp();
}

bool NativeTextField::hasFocus() const {
    return NativeLayer::instance().focusedField() == this;
}

void NativeTextField::focus() {
    NativeLayer::instance().setFocus(std::static_pointer_cast<NativeTextField>(shared_from_this()));
}

void NativeTextField::blur() {
    // Without the check, blurring this field would take the focus from another one.
    if (hasFocus()) NativeLayer::instance().clearFocus();
}

void NativeTextField::insertText(const std::string& utf8) {
    mComposition.clear();
    std::string next = mText + utf8;
    if (mMaxChars > 0) next = firstChars(next, mMaxChars);
    // Nothing was added, as with a full field, so no change is told; the restamp still takes the
    // dropped composition off the picture.
    if (next == mText) {
        restamp();
        return;
    }
    mText = std::move(next);
    changed();
}

void NativeTextField::setComposition(const std::string& utf8) {
    // A full field takes no composition: what it would become is dropped anyway.
    mComposition = mMaxChars > 0 && charCount(mText) >= mMaxChars ? std::string() : utf8;
    restamp();
}

void NativeTextField::deleteBackward() {
    // While a composition is pending, backspace leaves the typed text alone.
    if (!mComposition.empty() || mText.empty()) return;
    // Steps back to the character's first byte: for "aé", 3 bytes, end goes from 2 to 1 and the
    // erase leaves "a".
    std::size_t end = mText.size() - 1;
    while (end > 0 && isContinuation(static_cast<unsigned char>(mText[end]))) --end;
    mText.erase(end);
    changed();
}

void NativeTextField::removeListeners() {
    mOnChange.clear();
    mOnFocusOut.clear();
}

void NativeTextField::focusLost() {
    mComposition.clear();
    restamp();
    // A listener may drop its own listeners.
    auto listeners = mOnFocusOut;
    for (auto& listener : listeners) listener(*this);
}

void NativeTextField::changed() {
    restamp();
    // Runs over a copy, so a listener may call removeListeners.
    auto listeners = mOnChange;
    for (auto& listener : listeners) listener(*this);
}

void NativeTextField::restamp() {
    mStamp->setText(mText);
    mComposeStamp->setText(mComposition.empty() ? std::string() : mText + mComposition);
}

void NativeTextField::drawSelf(NativeCanvas& canvas, double ox, double oy, double sx, double sy,
                               double alpha) {
    const Rectangle box{ox, oy, mWidth * sx, mHeight * sy};
    canvas.fillRect(box, 0x808080, alpha);
    canvas.fillRect({box.x + sx, box.y + sy, box.width - 2 * sx, box.height - 2 * sy}, 0xFFFFFF, alpha);
    canvas.pushClip(box);
    // The composed text is drawn whole in its own colour over the typed text's place.
    TextField& shown = mComposition.empty() ? *mStamp : *mComposeStamp;
    if (const TexturePtr& picture = shown.texture())
        canvas.drawTexture(*picture, {ox, oy, picture->width() * sx, picture->height() * sy}, alpha, true);
    const Rectangle ink = shown.textBounds();
    // The underline takes the composition's share of the ink width by character count, set against
    // the right edge: 60 units of ink with 4 typed and 2 composed characters give 20.
    if (!mComposition.empty()) {
        canvas.fillRect(
            {ox + ink.right() * sx -
                 ink.width * sx * charCount(mComposition) / std::max(1, charCount(mText + mComposition)),
             oy + (ink.bottom() + 1) * sy,
             ink.width * sx * charCount(mComposition) / std::max(1, charCount(mText + mComposition)),
             std::max(1.0, sy)},
            0x3060C0, alpha);
    }
    if (hasFocus()) {
        // An empty field has no ink to follow, so the caret stands in the middle of the box.
        const double caretX = mText.empty() && mComposition.empty() ? mWidth / 2 : ink.right() + 1;
        canvas.fillRect({ox + caretX * sx, oy + 4 * sy, std::max(1.0, sx), (mHeight - 8) * sy}, 0x202020,
                        alpha);
    }
    canvas.popClip();
}

std::optional<Rectangle> NativeTextField::selfBounds() const {
    return Rectangle{0, 0, mWidth, mHeight};
}

}  // namespace platform
