#pragma once

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/text/TextField.hpp"

namespace platform {

class Event;

/// A button from an up picture and an optional down picture. While pressed it shows the down
/// picture, or shrinks about its centre when it has none (switchable). It dispatches a bubbling
/// "triggered" event when a touch that began on it ends over it.
class Button : public DisplayObjectContainer {
  public:
    explicit Button(TexturePtr upState, const std::string& text = "", TexturePtr downState = nullptr);
    ~Button() override;

    /// Scale while pressed; 1 switches the shrink off.
    double scaleWhenDown() const { return mScaleWhenDown; }
    void setScaleWhenDown(double s) { mScaleWhenDown = s; }
    bool enabled() const { return mEnabled; }
    void setEnabled(bool on);
    /// Disabled buttons are drawn at this alpha.
    void setAlphaWhenDisabled(double a) { mAlphaWhenDisabled = a; }

    void setUpState(TexturePtr texture);
    void setDownState(TexturePtr texture);
    const TexturePtr& upState() const { return mUpState; }
    const TexturePtr& downState() const { return mDownState; }

    /// Labels and marks drawn over the picture, pressed with it.
    Sprite& overlay() { return *mOverlay; }
    const std::string& text() const;
    void setText(const std::string& text);
    /// The label, created on first use.
    TextField& textField();

    bool isDown() const { return mIsDown; }

    void render(Painter& painter, double parentAlpha) override;

  private:
    void onTouch(Event& event);
    void setDown(bool down);

    TexturePtr mUpState;
    TexturePtr mDownState;
    std::shared_ptr<Sprite> mContents;
    std::shared_ptr<Image> mBackground;
    std::shared_ptr<Sprite> mOverlay;
    std::shared_ptr<TextField> mTextField;
    double mScaleWhenDown = 0.9;
    double mAlphaWhenDisabled = 0.5;
    bool mEnabled = true;
    bool mIsDown = false;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace platform
