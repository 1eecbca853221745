#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/NavigationEvent.hpp"
#include "gameManager/QuestRoot.hpp"
#include "net/ConnectView.hpp"
#include "net/PopupListener.hpp"
#include "net/StartUpListener.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/text/TextField.hpp"
#include "ui/PopAttend.hpp"

class Main;
class Intro;
class InSelect;
class InSelectSub;
class InGame;
class InStage;
class InArena;
class PopSetup;
class PopRank;
class PopVip;
class PopHelp;
class TopInter;
class PopQuest;
class PopMail;
class PopReward;
class PopImgNotice;
class CenterTxt;
class InterBg;
class InterLoading;
class TopMsgBar;
class TutorialTalk;

/// The root of the display tree. Added to the stage, it builds every screen and popup once,
/// hidden, in their stacking order, with the shared overlays (transition overlay, shared
/// background, centre banner, top message bar, busy mark), and keeps them for the run.
///
/// It runs every screen change that reaches it as a bubbling "changeScreen": the overlay at
/// once, the source screen and its atlas groups freed 0.2 s later, the target's `initialize`
/// 0.3 s after that; the target removes the overlay with `hideInterload` when it has drawn.
/// One change runs at a time: a change asked for meanwhile waits and runs after it (or is
/// dropped when it repeats a change already running or waiting, or when, by its turn, its
/// source is no longer the screen on show), so no screen is freed or initialised twice.
/// A change may be parked while an interstitial is on screen; `backChangeScreen` resumes it.
/// It is also what the quest engine asks of the screens around it, and where the server client
/// shows its work: the root hands the client its screens' listeners and takes them back when
/// it goes.
class Game : public platform::Sprite,
             public QuestRoot,
             public ConnectView,
             public StartUpListener,
             public PopupListener {
  public:
    /// Answers true when it has just put an interstitial on screen (the change is then parked
    /// until `backChangeScreen`). The ad manager installs it; without one no change is parked.
    using InterstitialGate = std::function<bool()>;

    static constexpr double CLEANUP_DELAY = 0.2;
    static constexpr double TARGET_DELAY = 0.3;
    static constexpr double INTRO_HIDE_DELAY = 0.1;
    /// Radians the busy mark's arrow turns each display frame.
    static constexpr double MK_SPIN_STEP = 0.05;

    Game();
    ~Game() override;
    void dispose() override;

    // ---- start-up ----
    /// Shows the title screen (without the overlay) and starts the managers and the tips;
    /// called once by the start-up when the logo time is over.
    void init();
    /// Keeps the entry object and hands it to the title screen.
    void setMain(Main* main);
    Main* main() const { return mMain; }
    /// True once the screens and popups are built (on the first arrival on the stage).
    bool isBuilt() const { return mBuilt; }

    /// The app went to the background or came back: only the music pauses and resumes.
    void pauseGame();
    void continueGame();

    // ---- screen changes ----
    /// Resumes the change parked behind an interstitial; the ad manager calls it when the ad
    /// closes and also when it fails to show, so the overlay never stays up. Nothing when
    /// nothing is parked.
    void backChangeScreen();
    /// The screen being entered has drawn: the overlay fades out and the change ends.
    void hideInterload();
    /// The percent text of the overlay, reported by the screen being entered.
    void setLoadingStr(const std::string& text);
    /// "Intro" at start, then the target of the last change to call its `initialize`.
    const std::string& getNowScreen() const { return mNowScreen; }
    /// The id waiting for an interstitial (with "NoAd" appended), or "".
    const std::string& tempChangeScreen() const { return mTempChangeScreen; }
    /// True from a change's first stage until its target has drawn (parked included).
    bool isChanging() const { return mPhase != Phase::IDLE; }
    /// Ids of the changes waiting for the running one, in order.
    std::vector<std::string> waitingChanges() const;
    void setInterstitialGate(InterstitialGate gate) { mInterstitialGate = std::move(gate); }

    /// Back to the title screen from the base or battle screen; nothing on other screens.
    void gotoIntro();
    /// Closes the side popups and brings the base screen back to its main panel.
    void gotoMainMenu();

    // ---- busy mark ----
    /// The dim layer (which takes every touch) and the turning arrow; the text stays hidden.
    void showMk() override;
    void hideMk() override;
    /// Shows a text on the mark, leaving the arrow and the dim layer as they are.
    void setMkStr(const std::string& text) override;
    bool isMkShown() const;

    // ---- popups and screens by key ----
    /// Opens a popup that needs no values by its key: "setup", "rank", "vip", "help" (with no
    /// topic), "quest", "mail". The keys whose popups need values ("topMsg", "attend",
    /// "notice_img_data") open nothing this way; every other key ("newgame", "list") neither.
    void showCustomPopup(const std::string& key);
    /// The same with a notice, as the quest engine and the roster send it: "topMsg" shows it
    /// on the top message bar; any other key opens as it does without one.
    void showCustomPopup(const std::string& key, const std::vector<std::string>& message) override;
    /// The popups that open with values, one call a key with its values' types.
    /// "help" scrolled to a topic ("rank", "vip"; "" for the top).
    void showHelp(const std::string& topic);
    /// "topMsg": a notice on the top message bar.
    void showTopMsg(const std::vector<std::string>& notice);
    /// "attend": the check-in popup with one check-in's values.
    void showAttend(const PopAttend::Args& args);
    /// "notice_img_data": an image notice, its picture file name and the data of its link.
    void showNoticeImgData(const std::string& file, const std::string& link);
    /// "top", "mail", "quest", "rank", "vip", "setup", and "talk" once a dialogue is set; none
    /// for any other key.
    platform::DisplayObjectPtr getCustomPopup(const std::string& key) const;
    /// "game", "arena", "select", "selectSub"; none for any other key.
    platform::DisplayObjectPtr getScreen(const std::string& key) const;
    const std::shared_ptr<InterBg>& getInterBg() const { return mInterBg; }
    void showTopInter(bool animate, int mainType = -1);
    void hideTopInter(bool animate);
    void showCenterTxt(int frame);

    // ---- the quest engine's needs ----
    /// The base screen's quest mark (the screen ignores it while it is torn down).
    void updateQuestNewMark() override;
    /// Opens a message of the message box.
    void showMessage(const std::string& id) override;
    void showMessage(const std::string& id, const std::string& data) override;
    void playSound(const std::string& id) override;

    // ---- what the server client's replies ask of the root ----
    void showReward(int icon, const std::string& text) override;
    /// The ad manager sets itself up from the version check's values.
    void versionChecked(const nlohmann::json& result) override;
    void accountReset() override;
    void showAttend(const CheckIn& checkIn) override;
    void showVipLevelUp() override;

    // ---- what later parts bring in ----
    /// Puts a message box in the message box's place in the stacking order (above the
    /// check-in popup, below the image notice), centred on the stage, instead of the one there
    /// (the root puts the game's `PopMsg` there when it is built).
    void setMessageBox(platform::DisplayObjectPtr box);
    /// Puts the house-ad banner on top of everything.
    void setHouseAdBanner(platform::DisplayObjectPtr banner);
    /// Puts a tutorial dialogue under the popup key "talk", on top of the popups (none takes
    /// the one there away).
    void setTalkPopup(std::shared_ptr<TutorialTalk> talk);
    const std::shared_ptr<TutorialTalk>& talkPopup() const { return mTalk; }

    // ---- the objects themselves ----
    const std::shared_ptr<Intro>& intro() const { return mIntro; }
    const std::shared_ptr<InSelect>& inSelect() const { return mInSelect; }
    const std::shared_ptr<InSelectSub>& inSelectSub() const { return mInSelectSub; }
    const std::shared_ptr<InGame>& inGame() const { return mInGame; }
    const std::shared_ptr<InStage>& inStage() const { return mInStage; }
    const std::shared_ptr<InArena>& inArena() const { return mInArena; }
    const std::shared_ptr<PopSetup>& popSetup() const { return mPopSetup; }
    const std::shared_ptr<PopRank>& popRank() const { return mPopRank; }
    const std::shared_ptr<PopVip>& popVip() const { return mPopVip; }
    const std::shared_ptr<PopHelp>& popHelp() const { return mPopHelp; }
    const std::shared_ptr<TopInter>& topInter() const { return mTopInter; }
    const std::shared_ptr<PopQuest>& popQuest() const { return mPopQuest; }
    const std::shared_ptr<PopMail>& popMail() const { return mPopMail; }
    const std::shared_ptr<PopReward>& popReward() const { return mPopReward; }
    const std::shared_ptr<PopAttend>& popAttend() const { return mPopAttend; }
    const std::shared_ptr<PopImgNotice>& popImgNotice() const { return mPopImgNotice; }
    const std::shared_ptr<CenterTxt>& centerTxt() const { return mCenterTxt; }
    const std::shared_ptr<InterLoading>& interLoading() const { return mInterLoading; }
    const std::shared_ptr<TopMsgBar>& topMsgBar() const { return mTopMsgBar; }
    const platform::QuadPtr& mkDim() const { return mMkDim; }
    const platform::ImagePtr& mkSpinner() const { return mMkSpinner; }
    const platform::TextFieldPtr& mkText() const { return mMkText; }
    const platform::SpritePtr& messageBoxLayer() const { return mMsgBoxLayer; }

  private:
    enum class Phase { IDLE, PARKED, CLEANUP, TARGET, DRAWING };
    using ParamsPtr = std::shared_ptr<NavigationEvent::Params>;

    void onAddedToStage(platform::Event& event);
    void initScreens();
    void onChangeScreen(platform::Event& event);
    void requestChange(const ParamsPtr& params);
    void startChange(const ParamsPtr& params);
    void disposeScreen(const ParamsPtr& params);
    void enterTarget(const ParamsPtr& params);
    void endChange();
    void runWaiting();
    bool repeatsPending(const std::string& id) const;
    void onMkFrame(platform::Event& event);
    void unhookManagers();
    /// Hands the server client the view and the listeners; `unhookManagers` takes them back.
    void hookConnect();

    Main* mMain = nullptr;
    bool mBuilt = false;

    std::shared_ptr<Intro> mIntro;
    std::shared_ptr<InSelect> mInSelect;
    std::shared_ptr<InSelectSub> mInSelectSub;
    std::shared_ptr<InGame> mInGame;
    std::shared_ptr<InStage> mInStage;
    std::shared_ptr<InArena> mInArena;
    std::shared_ptr<PopSetup> mPopSetup;
    std::shared_ptr<PopRank> mPopRank;
    std::shared_ptr<PopVip> mPopVip;
    std::shared_ptr<PopHelp> mPopHelp;
    std::shared_ptr<TopInter> mTopInter;
    std::shared_ptr<PopQuest> mPopQuest;
    std::shared_ptr<PopMail> mPopMail;
    std::shared_ptr<PopReward> mPopReward;
    std::shared_ptr<PopAttend> mPopAttend;
    platform::SpritePtr mMsgBoxLayer;
    std::shared_ptr<PopImgNotice> mPopImgNotice;
    std::shared_ptr<CenterTxt> mCenterTxt;
    platform::QuadPtr mMkDim;
    std::shared_ptr<InterBg> mInterBg;
    std::shared_ptr<InterLoading> mInterLoading;
    platform::ImagePtr mMkSpinner;
    platform::TextFieldPtr mMkText;
    std::shared_ptr<TopMsgBar> mTopMsgBar;
    /// The banner is the run's one banner: the tree holds it, the root only finds it again.
    std::weak_ptr<platform::DisplayObject> mHouseAd;
    std::shared_ptr<TutorialTalk> mTalk;

    std::string mNowScreen = "Intro";
    std::string mTempChangeScreen;
    Phase mPhase = Phase::IDLE;
    ParamsPtr mRunning;
    std::deque<ParamsPtr> mWaiting;
    InterstitialGate mInterstitialGate;
    bool mAskingGate = false;
    bool mResumeAsked = false;
};
