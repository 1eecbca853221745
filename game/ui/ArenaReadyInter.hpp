#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/geom/Point.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"
#include "platform/text/TextField.hpp"
#include "ui/ArenaArrowBtn.hpp"
#include "ui/ReadyDuziBuffIcon.hpp"
#include "ui/ReadyDuziStatus.hpp"

class DuziAni;
class Game;
class InArena;
namespace platform {
class Event;
}

/// The VS screen between entering a battle and its fight: the player's side, the three shop
/// buffs and the free one a rewarded video pays, and one action button ("Start Battle" in a
/// stage battle, "Search for opponents" in an arena battle). Once the purchase or the search
/// has gone through (or at once, for a stage battle with no buff chosen) `readyBattle` reveals
/// the enemy side and plays the VS intro; 4 s after the intro begins the battle screen takes
/// over (`readyArena`). The buff states live in `BuffMgr`; the actors and the loading skeleton
/// are borrowed from the animation cache and only detached here.
///
/// Everything the screen schedules ends when it is hidden or destroyed, and a reply or a video
/// that comes back when the screen no longer waits for it changes nothing.
class ArenaReadyInter : public platform::Sprite {
  public:
    /// Fighters' places: x from the stage's centre, y the ground line.
    static constexpr platform::Point MY_DUZI_CEN_POS{-220, 380};
    static constexpr platform::Point EN_DUZI_CEN_POS{220, 380};
    static constexpr platform::Point MY_DUZI_BOT_POS{-350, 380};
    static constexpr platform::Point MY_DUZI_TOP_POS{-200, 380};
    static constexpr platform::Point EN_DUZI_BOT_POS{350, 380};
    static constexpr platform::Point EN_DUZI_TOP_POS{200, 380};
    static constexpr double FRONT_SCALE = 0.9;
    static constexpr double REAR_SCALE = 0.7;
    static constexpr double REAR_BRIGHTNESS = 0.8;

    // Timings in seconds.
    static constexpr double COVER_FADE = 0.3;
    static constexpr double ARENA_STEP = 0.1;
    static constexpr double INTRO_WAIT = 0.3;
    static constexpr double INTRO_SLIDE = 0.3;
    static constexpr double VS_PLAY_WAIT = 0.3;
    static constexpr double HAND_OVER = 4;

    // Where the layers stand.
    static constexpr double EN_LAYER_OUT_X = 600;
    static constexpr double EN_LAYER_REVEAL_X = 500;
    static constexpr double MENU_SLIDE = 500;
    static constexpr double DESC_SHIFT = 60;
    static constexpr double LOADING_Y = 229;
    static constexpr double VS_Y = 240;
    static constexpr double VS_START_Y = 550;

    enum class Phase {
        HIDDEN,     // built, or after `hide`
        OPEN,       // buffs and buttons live; a request may be on its way
        LEAVING,    // the close button was pressed; the battle screen is being left
        REVEALING,  // the enemy side is being built
        INTRO,      // the VS intro plays until the battle screen takes over
    };

    ArenaReadyInter(InArena& arena, Game& game);
    ~ArenaReadyInter() override;

    /// Opens the screen for the battle type `ArenaMgr` holds.
    void init();
    /// Redraws the three buff buttons and judges the free-buff offer (a video ready now).
    void updateBuffBtn();
    /// Builds and reveals the enemy side, then plays the VS intro. Only while open.
    void readyBattle();
    /// Closes the screen and shows the battle world again.
    void hide();
    /// Frees the screen's own parts; the borrowed actors and skeleton are only detached.
    void destroy();

    Phase phase() const { return mPhase; }
    bool isOpen() const { return mPhase == Phase::OPEN; }
    /// True from a start or search request until the next opening or reveal.
    bool awaitingReply() const { return mAwaitingReply; }
    bool isArena() const { return mArenaBattle; }

    /// The nick line of a side: the nick shown as written (markup escaped), then the wins.
    static std::string nickLine(const std::string& nick, int wins);
    /// The action button's lower line of an arena battle: the streak's next win.
    static std::string streakLine(int winninNum);

    // The parts, for the battle screen and for tests.
    const std::vector<std::shared_ptr<DuziAni>>& vMyDuzi() const { return mVMyDuzi; }
    const std::vector<std::shared_ptr<DuziAni>>& vEnDuzi() const { return mVEnDuzi; }
    ReadyDuziStatus& myDuziStatsB() { return *mMyDuziStatsB; }
    ReadyDuziStatus& myDuziStatsT() { return *mMyDuziStatsT; }
    ReadyDuziStatus& enDuziStatsB() { return *mEnDuziStatsB; }
    ReadyDuziStatus& enDuziStatsT() { return *mEnDuziStatsT; }
    ReadyDuziBuffIcon& buffBtn(int type) { return *mBuffBtns.at(static_cast<std::size_t>(type)); }
    platform::Button& freeBuffBtn() { return *mFreeBuffBtn; }
    platform::TextField& freeBuffTxt() { return *mFreeBuffTxt; }
    platform::TextField& buffDescTxt() { return *mBuffDescTxt; }
    ArenaArrowBtn& battleBtn() { return *mBattleBtn; }
    platform::Button& backBtn() { return *mBackBtn; }
    platform::TextField& titleTxt() { return *mTitleTxt; }
    platform::MovieClip& myPlate() { return *mMyPlate; }
    platform::MovieClip& enPlate() { return *mEnPlate; }
    platform::MovieClip& myTierMark() { return *mMyTierMark; }
    platform::MovieClip& enTierMark() { return *mEnTierMark; }
    platform::TextField& myNickTxt() { return *mMyNickTxt; }
    platform::TextField& enNickTxt() { return *mEnNickTxt; }
    platform::Sprite& menuLayer() { return *mMenuLayer; }
    platform::Sprite& enLayer() { return *mEnLayer; }
    platform::Image& vsEff() { return *mVsEff; }
    platform::MovieClip& vsTxt() { return *mVsTxt; }
    platform::Quad& cover() { return *mCover; }
    const platform::SkeletonAnimationPtr& loadingAni() const { return mLoadingAni; }
    bool buttonsArmed() const { return mButtonsArmed; }

  private:
    // Layout of the 800-wide stage; the wide stage shifts it by WIDTH_FIX. A plate in each half
    // holds one caption in its middle, or a pair's front caption at its outer end and the rear
    // one inside.
    static constexpr double BASE_WIDTH = 800;
    static constexpr double STAGE_HEIGHT = 480;
    static constexpr double BG_WIDTH = 880;
    static constexpr double TITLE_Y = 6;
    static constexpr double PLATE_Y = 378;
    static constexpr double TIER_X = 12;
    static constexpr double TIER_Y = 6;
    static constexpr double NICK_X = 58;
    static constexpr double NICK_Y = 10;
    static constexpr double NICK_WIDTH = 310;
    static constexpr double NICK_HEIGHT = 30;
    static constexpr double BUFF_BOX_X = 490;
    static constexpr double BUFF_BOX_Y = 64;
    static constexpr double BUFF_TITLE_Y = 72;
    static constexpr double BUFF_BTN_X = 502;
    static constexpr double BUFF_BTN_STEP = 96;
    static constexpr double BUFF_BTN_Y = 104;
    static constexpr double FREE_BTN_X = 500;
    static constexpr double FREE_BTN_Y = 256;
    static constexpr double DESC_X = 620;
    static constexpr double DESC_Y = 250;
    static constexpr double DESC_WIDTH = 170;
    static constexpr double DESC_HEIGHT = 56;
    static constexpr double BATTLE_BTN_X = 650;
    static constexpr double BATTLE_BTN_Y = 400;
    static constexpr double BACK_BTN_MARGIN = 6;
    static constexpr double PLATE_MARGIN = 10;
    static constexpr double PLATE_WIDTH = 380;
    static constexpr double CAPTION_ONE_Y = 446;
    static constexpr double CAPTION_TWO_Y = 456;
    static constexpr double CAPTION_OUTER_X = 107;
    static constexpr double CAPTION_INNER_X = 293;

    static double enCaptionX(double fromRight);
    void buildSide(bool mine);
    void buildMenu();
    void openLoading();
    void layOutMine();
    std::shared_ptr<DuziAni> placeDuzi(bool mine, const std::shared_ptr<DuziAni>& actor, platform::Point pos,
                                       bool front, const std::shared_ptr<ArenaDuziData>& record);
    void armButtons();
    void disarmButtons();
    void disarmBuffs();
    void detachActors();
    void stopSchedules();

    void onBattle(platform::Event& event);
    void onBack(platform::Event& event);
    void onFreeBuff(platform::Event& event);

    // The reveal and the intro.
    void revealStage();
    void revealArenaMain();
    void revealArenaPartner();
    void revealArenaHeader();
    void startBattle();
    void playVs();
    void handOver();

    InArena& mArena;
    Game& mGame;
    Phase mPhase = Phase::HIDDEN;
    bool mArenaBattle = false;
    bool mAwaitingReply = false;
    bool mButtonsArmed = false;
    bool mDestroyed = false;

    std::vector<std::shared_ptr<DuziAni>> mVMyDuzi;
    std::vector<std::shared_ptr<DuziAni>> mVEnDuzi;

    platform::ImagePtr mBg;
    platform::SkeletonAnimationPtr mLoadingAni;
    platform::ImagePtr mVsEff;
    platform::ImagePtr mTitleBg;
    platform::TextFieldPtr mTitleTxt;
    platform::SpritePtr mMyDuziSp;
    platform::SpritePtr mMyInfo;
    platform::SpritePtr mEnLayer;
    platform::SpritePtr mEnDuziSp;
    platform::SpritePtr mMenuLayer;
    std::shared_ptr<platform::MovieClip> mMyPlate;
    std::shared_ptr<platform::MovieClip> mEnPlate;
    std::shared_ptr<platform::MovieClip> mMyTierMark;
    std::shared_ptr<platform::MovieClip> mEnTierMark;
    platform::TextFieldPtr mMyNickTxt;
    platform::TextFieldPtr mEnNickTxt;
    ReadyDuziStatusPtr mMyDuziStatsB;
    ReadyDuziStatusPtr mMyDuziStatsT;
    ReadyDuziStatusPtr mEnDuziStatsB;
    ReadyDuziStatusPtr mEnDuziStatsT;
    std::array<ReadyDuziBuffIconPtr, 3> mBuffBtns;
    platform::ImagePtr mBuffBox;
    platform::ImagePtr mBuffTitle;
    platform::ButtonPtr mFreeBuffBtn;
    platform::TextFieldPtr mFreeBuffTxt;
    platform::TextFieldPtr mBuffDescTxt;
    ArenaArrowBtnPtr mBattleBtn;
    platform::ButtonPtr mBackBtn;
    std::shared_ptr<platform::MovieClip> mVsTxt;
    platform::QuadPtr mCover;
    double mDescX = 0;
};

using ArenaReadyInterPtr = std::shared_ptr<ArenaReadyInter>;
