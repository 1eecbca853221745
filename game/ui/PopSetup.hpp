#pragma once

#include <memory>
#include <string>

#include "platform/display/Button.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/text/TextField.hpp"

class Game;

/// The settings popup: built once by the root, hidden. `init` opens it over the shared
/// background (borrowed at the bottom, with its animation) and reads afresh what it shows: the
/// nickname, the account number and the two sound switches. A switch tap is saved on the device
/// at once by the sound manager; logout and reset go through their confirmations in the message
/// box, whose OK actions do the work. `destroy` closes it silently; `reinitBg` borrows the
/// background again when the help popup that took it closes.
class PopSetup : public platform::Sprite {
  public:
    explicit PopSetup(Game& game);
    ~PopSetup() override;

    void init();
    void destroy();
    void reinitBg();

    platform::Button& nickBtn() { return *mNickBtn; }
    platform::Button& musicBtn() { return *mMusicBtn; }
    platform::Button& effBtn() { return *mEffBtn; }
    platform::Button& gcmBtn() { return *mGcmBtn; }
    platform::Button& listBtn() { return *mListBtn; }
    platform::Button& helpBtn() { return *mHelpBtn; }
    platform::Button& okBtn() { return *mOkBtn; }
    platform::Button& logoutBtn() { return *mLogoutBtn; }
    platform::Button& initBtn() { return *mInitBtn; }
    const platform::TextField& nickTxt() const { return *mNickTxt; }
    const platform::TextField& custnoTxt() const { return *mCustnoTxt; }
    /// True while the switch shows its on picture.
    bool musicShownOn() const { return mMusicOn; }
    bool effShownOn() const { return mEffOn; }
    bool armed() const { return mArmed; }

    /// The frame offset of the player's language in the language-specific art: ko 0, en 2, ja 4.
    static int langOffset();

  private:
    using Handler = void (PopSetup::*)(platform::Event&);
    struct Wire {
        platform::Button* button;
        Handler handler;
    };

    void arm(bool on);
    void showSwitch(platform::Button& button, const std::string& name, bool on);
    void onNick(platform::Event& event);
    void onMusic(platform::Event& event);
    void onEff(platform::Event& event);
    void onGcm(platform::Event& event);
    void onList(platform::Event& event);
    void onHelp(platform::Event& event);
    void onOk(platform::Event& event);
    void onLogout(platform::Event& event);
    void onInit(platform::Event& event);

    Game& mGame;
    std::shared_ptr<platform::Button> mNickBtn;
    std::shared_ptr<platform::Button> mMusicBtn;
    std::shared_ptr<platform::Button> mEffBtn;
    std::shared_ptr<platform::Button> mGcmBtn;
    std::shared_ptr<platform::Button> mListBtn;
    std::shared_ptr<platform::Button> mHelpBtn;
    std::shared_ptr<platform::Button> mOkBtn;
    std::shared_ptr<platform::Button> mLogoutBtn;
    std::shared_ptr<platform::Button> mInitBtn;
    std::shared_ptr<platform::TextField> mNickTxt;
    std::shared_ptr<platform::TextField> mCustnoTxt;
    bool mMusicOn = true;
    bool mEffOn = true;
    bool mArmed = false;
};
