#pragma once

#include <memory>
#include <string>

#include "net/StartUpListener.hpp"
#include "platform/display/Sprite.hpp"

namespace platform {
class Button;
class Event;
class Image;
class MovieClip;
class ParticleSystem;
class TextField;
}  // namespace platform

class Game;
class Main;
class PopProfile;

/// The title screen: built once by the root and drawn anew on every visit. It animates the
/// title, then polls the account state the start-up leaves in `SaveMgr` until it can offer a
/// way in: a tap anywhere with an account on the device, New Game (the nickname popup) when the
/// server knows no account for it, Continue when it knows one. Once the game info has come,
/// the screen hears it from the server client and leaves for the dinobot selection.
/// `disposeTemporarily` frees everything it drew, its delayed calls and clock entries too.
class Intro : public platform::Sprite, public StartUpListener {
  public:
    /// The blink's phase step per display frame, in radians.
    static constexpr double ANG_PLUS = 0.06;
    /// Times of the title animation and the polls, in seconds.
    static constexpr double INTRO_ANI_DELAY = 0.5;
    static constexpr double TITLE_ANI_DELAY = 0.68;
    static constexpr double TITLE_SLIDE = 0.3;
    static constexpr double FIRST_POLL_DELAY = 0.7;
    static constexpr double POLL_RETRY = 0.1;
    static constexpr double POLL_AFTER_RESET = 0.3;
    static constexpr double FADE_IN = 0.3;
    static constexpr int CHK_AND_GO_MAX = 5;
    static constexpr double CHK_AND_GO_RETRY = 1.0;

    explicit Intro(Game& game);
    ~Intro() override;

    /// The entry object, kept for the nickname popup.
    void setMain(Main* main) { mMain = main; }
    Main* main() const { return mMain; }

    void initialize();
    void disposeTemporarily();
    /// The game info is in: leave for the dinobot selection (tried up to five times, 1 s apart,
    /// while an ad is still loading).
    void chkAndGoGame();
    /// The game info the tap asked for was refused: the tap is offered again.
    void gameInfoRefused() override;
    /// The game info is in: while the screen is drawn, `chkAndGoGame`.
    void gameInfoLoaded() override;

    bool isDrawn() const { return mIsDraw; }
    int chkAndGoCnt() const { return mChkAndGoCnt; }
    /// How many times the account state was polled since the last `initialize`.
    int pollCount() const { return mPollCount; }
    /// True while a tap on the background loads the game.
    bool isTapArmed() const { return mTapArmed; }

    // The drawn parts, for the root's tests; none while not drawn.
    platform::Image* bgImage() const { return bg.get(); }
    platform::Image* titleImage() const { return title.get(); }
    platform::Button* moreGameButton() const { return moreGameBtn.get(); }
    platform::Button* newGameButton() const { return newGameBtn.get(); }
    platform::Button* continueButton() const { return continueBtn.get(); }
    platform::Image* tapStartImage() const { return tapStart.get(); }
    platform::TextField* versionText() const { return verTxt.get(); }
    PopProfile* popProfile() const { return profilePop.get(); }

    /// "Ver. KUV1.0.0": the publisher code and the version text, with no blank between.
    static std::string versionString();

  private:
    void drawScreen();
    void introAni();
    void titleAni();
    void chkStartBtn();
    void startBlink();
    void stopBlink();
    void armTap();
    void onBgTouch(platform::Event& event);
    void onButton(platform::Event& event);
    void fadeIn(platform::DisplayObject& object);

    [[maybe_unused]] Game& mGame;
    Main* mMain = nullptr;

    std::shared_ptr<platform::Image> bg;
    std::shared_ptr<platform::Image> title;
    std::shared_ptr<platform::MovieClip> titleEffB;
    std::shared_ptr<platform::Button> moreGameBtn;
    std::shared_ptr<platform::Button> newGameBtn;
    std::shared_ptr<platform::Button> continueBtn;
    std::shared_ptr<platform::Image> tapStart;
    std::shared_ptr<platform::TextField> verTxt;
    std::shared_ptr<platform::ParticleSystem> particle1;
    std::shared_ptr<platform::ParticleSystem> particle2;
    std::shared_ptr<PopProfile> profilePop;

    double mAng = 0;
    double mAngPlus = ANG_PLUS;
    int mChkAndGoCnt = 0;
    bool mIsDraw = false;

    int mPollCount = 0;
    bool mTapArmed = false;
    bool mBlinking = false;
};
