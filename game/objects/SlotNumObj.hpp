#pragma once

#include <functional>
#include <string>

#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/text/TextField.hpp"

namespace platform {
class Event;
}

/// The armour list's slot counter: a small panel with a text such as "37/50" and a plus
/// button that starts a slot expansion. Size "B" is the large panel (its text shrinks to fit);
/// any other letter gives the small one.
class SlotNumObj : public platform::Sprite {
  public:
    explicit SlotNumObj(std::string size = "B");
    ~SlotNumObj() override;

    /// Keeps the callback (replacing an earlier one) and arms the plus button once; each tap
    /// on it calls the callback.
    void init(std::function<void()> onPlus);
    /// Disarms the plus button; the panel stays visible.
    void hide();
    void updateSlotNum(const std::string& text);

    const std::string& size() const { return mSize; }
    platform::TextField& txt() { return *mTxt; }
    platform::Button& plusBtn() { return *mPlusBtn; }
    bool armed() const { return mArmed; }

  private:
    void onPlus(platform::Event& event);

    std::string mSize;
    std::shared_ptr<platform::Image> mBg;
    std::shared_ptr<platform::TextField> mTxt;
    std::shared_ptr<platform::Button> mPlusBtn;
    std::function<void()> mOnPlus;
    bool mArmed = false;
};

using SlotNumObjPtr = std::shared_ptr<SlotNumObj>;
