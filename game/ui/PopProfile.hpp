#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.hpp"

namespace platform {
class Button;
class Event;
class Image;
class NativeTextField;
class Quad;
class TextField;
}  // namespace platform

class CommonBtn;
class Main;

/// The nickname popup of the title screen: a dimmed screen, a title, the runtime's native
/// one-line text field over the input bar (at most 12 characters) and OK, which creates the
/// account ("new_user_db") with the typed nickname once the field has lost focus holding a
/// text. It has no way to close itself: it stays until the title screen goes, and a refused
/// nickname leaves it open for another try.
class PopProfile : public platform::Sprite {
  public:
    static constexpr const char* TYPE_INPUT_NICK = "input_nick";
    static constexpr int NICK_MAX_CHARS = 12;
    static constexpr double OPEN_SECONDS = 0.3;

    PopProfile();
    ~PopProfile() override;

    void setMain(Main* main) { mMain = main; }
    /// Opens the popup for its type ("input_nick" is the only one); the two data arguments
    /// are not used by it.
    void init(const std::string& type, const std::string& a = "", const std::string& b = "",
              bool animate = true);
    /// Disarms everything, takes the native field off the overlay, frees the children, hides.
    void destroy();

    /// The nickname sent for a typed text: the first apostrophe, then the first double quote,
    /// then the first comma taken out; later ones stay.
    static std::string cleanNick(std::string typed);

    const std::string& type() const { return mType; }
    bool isNickFlag() const { return nickFlag; }
    bool isNickAdded() const { return mNickAddF; }
    /// The native field, none before the first opening.
    const std::shared_ptr<platform::NativeTextField>& inputField() const { return inputTxt; }
    platform::Button* okButton() const;
    platform::Button* inputButton() const { return inputBtn.get(); }
    platform::TextField* titleText() const { return titleTxt.get(); }

  private:
    void draw();
    void showNick();
    /// The field lies above the whole stage: it hides while the message box is up over the popup.
    void onEnterFrame(platform::Event& event);
    /// Places the native field over the input bar, in output pixels.
    void placeNick();
    void onInputBtn(platform::Event& event);
    void onOk(platform::Event& event);

    Main* mMain = nullptr;
    std::shared_ptr<platform::Quad> backBox;
    std::shared_ptr<platform::Image> bg;
    std::shared_ptr<platform::Image> inputBg;
    std::shared_ptr<platform::Button> inputBtn;
    std::shared_ptr<CommonBtn> okBtn;
    std::shared_ptr<platform::TextField> titleTxt;
    std::shared_ptr<platform::NativeTextField> inputTxt;
    std::string mType;
    bool nickFlag = false;
    bool mNickAddF = false;
    bool mDrawn = false;
    /// Whether the field is shown once nothing covers the popup (after its opening growth).
    bool mFieldShown = false;
};
