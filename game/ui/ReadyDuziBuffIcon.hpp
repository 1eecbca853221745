#pragma once

#include <memory>

#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"

namespace platform {
class Event;
}

/// One shop buff of the pre-battle screen (attack, defence or HP): a button that toggles the
/// buff between offered and chosen while the crystals held pay for every chosen one, and shows
/// the buff's state in `BuffMgr` (lit or dim icon, price label) as of its last redraw. A buff
/// in use (granted free) cannot be given back. Nothing is charged here.
class ReadyDuziBuffIcon : public platform::Sprite {
  public:
    static constexpr double NAME_Y = 60;
    static constexpr double LABEL_Y = 75;
    static constexpr double LABEL_SHIFT = 5;

    /// The price label's frames by language (Korean, English, Japanese) and state.
    static int labelFrame(int state, const std::string& lang);
    static int iconFrame(int state);

    /// Built unarmed for a buff type (`BuffMgr::SHOP_BUFF_ATT` to `SHOP_BUFF_STA`).
    explicit ReadyDuziBuffIcon(int type);
    ~ReadyDuziBuffIcon() override;

    /// Arms the button (once, however often called) and redraws it.
    void init();
    void destroy();
    /// Shows the state `BuffMgr` holds for this buff.
    void updateBtn();

    int type() const { return mType; }
    bool armed() const { return mArmed; }
    platform::Button& btn() { return *mBtn; }
    platform::MovieClip& icon() { return *mIcon; }
    platform::MovieClip& label() { return *mLabel; }
    platform::Image& nameImg() { return *mName; }

  private:
    void onTap(platform::Event& event);

    int mType;
    bool mArmed = false;
    platform::ButtonPtr mBtn;
    std::shared_ptr<platform::MovieClip> mIcon;
    platform::ImagePtr mName;
    std::shared_ptr<platform::MovieClip> mLabel;
};

using ReadyDuziBuffIconPtr = std::shared_ptr<ReadyDuziBuffIcon>;
