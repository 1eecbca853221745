#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/BattleListener.hpp"
#include "objects/arena/ShakeAllSp.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

class ACenterTxt;
class ADamageSpObj;
class AWeaEffSp;
class AllSp;
class ArenaBotInter;
class ArenaDuziEffSp;
class ArenaPauseInter;
class ArenaReadyInter;
class ArenaReseltInter;
class ArenaTopInter;
class BgObj;
class ComboObj;
class DuziAni;
class DuziBullet;
class DuziShotSp;
class Game;
class GroundSp;
struct AttackValue;
namespace platform {
class Event;
}

/// The battle screen and the referee of every battle. The root makes one, hidden, and keeps it
/// for the run. `initialize` draws it in eight steps 0.1 s apart (reporting "10%" to "90%" to
/// the root's overlay), then opens the pre-battle screen; `readyArena` sets a battle up, the
/// frame handler drives it to a knock-out, the end sequence saves it and the result panel offers
/// a rematch or a way off. `disposeTemporarily` frees everything it drew, so each visit draws
/// anew; whatever it scheduled ends with it, and a reply that comes after does nothing.
///
/// The fighters belong to the animation cache: the screen borrows them for a battle and has the
/// cache free them when it is left (the arena opponent's also at a rematch).
class InArena : public platform::Sprite, public BattleListener {
  public:
    explicit InArena(Game& game);
    ~InArena() override;

    // ---- layout and timing ----
    static constexpr double DUZI_DEFAULT_DIST = 180;
    static constexpr int CENTER_PY = 370;
    static constexpr double ARENA_DUZI_SCALE = 0.6;
    /// Screen x of the camera's resting point, and where the camera keeps the player's fighter.
    static int CENTER_PX();
    static double DUZI_OX();
    static constexpr int PLAY_READY = 0;
    static constexpr int PLAY_BATTLE = 1;
    static constexpr int PLAY_END = 2;
    static constexpr int PLAY_DIE_CHANGE = 3;
    // Frames both fighters stand still before a super, a bomb or a dinopower shot.
    static constexpr double SUPER_PAUSE_T = 35;
    static constexpr double DRAW_STEP_T = 0.1;
    // The hand-over from the pre-battle screen: white in, pre-battle screen gone, set-up.
    static constexpr double READY_FADE_T = 0.3;
    static constexpr double READY_HIDE_T = 0.6;
    static constexpr double READY_SETUP_T = 0.7;
    static constexpr double START_T = 2;
    // Seconds from a knock-out to the slow motion, the partner's entry, WIN or LOSE, the save.
    static constexpr double DIE_SLOW_T = 0.5;
    static constexpr double DIE_CHANGE_T = 1.5;
    static constexpr double DIE_RESULT_T = 2.5;
    static constexpr double DIE_SAVE_T = 5;
    static constexpr double DIE_SPEED_MUL = 0.2;
    // The camera closes this share of the gap a frame and skips steps under a pixel.
    static constexpr double CAMERA_FOLLOW = 0.05;
    static constexpr double CAMERA_MIN_STEP = 1;
    static constexpr double BG_MK_ALPHA = 0.8;
    static constexpr double BG_MK_FADE = 0.3;
    static constexpr double SUPER_CHAR_OUT = 500;
    static constexpr double SUPER_CHAR_SLIDE = 0.1;

    // ---- what the root asks ----
    /// Shows the screen, drawing it first when it is not drawn.
    void initialize();
    /// Leaves the screen: frees everything it drew and ends the winning streak.
    void disposeTemporarily();
    bool isDrawn() const { return isDraw; }
    /// The drawing step that runs next (0 to 7), 8 once drawn.
    int drawStep() const { return mDrawStep; }

    // ---- what the pre-battle screen asks ----
    /// Shows or hides the battle world and both bars together.
    void visibleBattleScreen(bool visible);
    /// The battle world shows (the pre-battle screen hides it while it is open).
    bool battleScreenVisible() const;
    /// The VS intro is over: fade to white, close the pre-battle screen, set the battle up.
    void readyArena();
    /// The fight begins, 2 s after the set-up; an arena enemy may not switch in its first
    /// cool-down.
    void startArena();
    /// A rewarded video paid a free shop buff: one not yet free, at random.
    void addFreeBuff();

    // ---- what the server client tells ----
    /// The buff purchase or the opponent search went through: the enemy side is revealed.
    void afterSearchStartBattle() override;
    /// The save was accepted: what the battle won locally is written, the result panel opens.
    void afterSaveBattle() override;
    /// The save did not reach the server: the message's OK asks again with the same battle.
    void retrySaveBattle();
    /// A save was sent and has had no answer yet.
    bool saveWaiting() const { return mSaveWaiting; }

    // ---- what the result panel asks ----
    void reinitArena();
    void gotoGame();
    void gotoSelectStage();

    // ---- what the actors ask ----
    /// True while the battle is decided or a knocked-out fighter is being replaced.
    bool chkGameover() const;
    /// A fighter was knocked out: the battle ends, or an arena partner comes in after a pause.
    void dieDuzi(bool mine, int idx);
    DuziAni* getMyDuzi() const { return mMyDuzi; }
    DuziAni* getEnDuzi() const { return mEnDuzi; }

    // What the fighters' skeleton events ask of the battle.
    // Shake kinds of the battle world.
    static constexpr int SHAKE_RD = ShakeAllSp::SHAKE_RD;
    static constexpr int SHAKE_SUPER = ShakeAllSp::SHAKE_SUPER;
    static constexpr int SHAKE_DT = ShakeAllSp::SHAKE_DT;
    static constexpr int SHAKE_KILL = ShakeAllSp::SHAKE_KILL;
    void shake(int kind);
    void setZoom(double zoom);
    /// A normal blow of the attacker with its effect list ([name] or [name, value] entries).
    void duziAttack(DuziAni& attacker, const nlohmann::json& effectList);
    void duziDashAttack(DuziAni& attacker, const std::string& event);
    void duziRangeAttack(DuziAni& attacker);
    void chkDuziSuperAttack(DuziAni& attacker, const std::string& event);
    void showGroundEff(const std::string& kind, DuziAni& actor);
    void fireDuziWeapon(bool mine, const std::string& kind, DuziAni& actor);
    /// An armed shot meets the defender of its side's opponent: true when the hit landed (the
    /// shot goes home); a refused hit disarms the shot, which flies on.
    bool chkDuziShotAttack(bool mine, DuziBullet& shot);
    /// A weapon effect's blow ("mis", "meteo_1", "meteo_2") with its box and stored value.
    void duziWeaponAttack(bool mine, const platform::DisplayObject& box, const std::string& kind,
                          const AttackValue& attack);
    /// The dark mask over the field, shown through a super or a dinopower shot.
    void showBgMk();
    void hideBgMk();
    void centerTxtAni(int kind);

    // ---- the battle in play ----
    int playStatus() const { return mPlayStatus; }
    bool pauseFlag() const { return mPauseFlag; }
    bool isPaused() const { return mPauseFlag; }
    /// The player paused; the fight freezes. Only while the battle runs without a super pause
    /// or a dinopower of the player's (or the enemy's readied one).
    bool pauseGame();
    void continueGame();
    bool winFlag() const { return mWinFlag; }
    const std::vector<std::shared_ptr<DuziAni>>& vMyDuzi() const { return mVMyDuzi; }
    const std::vector<std::shared_ptr<DuziAni>>& vEnDuzi() const { return mVEnDuzi; }
    int duziCnt() const { return mDuziCnt; }
    double speedMul() const { return mSpeedMul; }
    /// Stores the factor and pushes it to everything that scales by it.
    void setSpeedMul(double m);
    double mySuperPauseT() const { return mMySuperPauseT; }
    double enSuperPauseT() const { return mEnSuperPauseT; }
    bool readyDuziPowerFlag() const { return mReadyDuziPowerFlag; }
    bool usedDuziPowerFlag() const { return mUsedDuziPowerFlag; }
    bool enReadyDuziPowerFlag() const { return mEnReadyDuziPowerFlag; }
    bool enUsedDuziPowerFlag() const { return mEnUsedDuziPowerFlag; }
    bool superWeaponFlag() const { return mSuperWeaponFlag; }
    bool enSuperWeaponFlag() const { return mEnSuperWeaponFlag; }
    bool frameHandlerAttached() const { return mFrameAttached; }

    // The layers, for the objects that report into them and for tests.
    ShakeAllSp* shakeobjSp() const { return mShakeobjSp.get(); }
    AllSp* objSp() const { return mObjSp.get(); }
    BgObj* bgObj() const { return mBgObj.get(); }
    platform::Quad* bgMk() const { return mBgMk.get(); }
    GroundSp* groundSp() const { return mGroundSp.get(); }
    platform::SkeletonAnimation* powerEffAni() const { return mPowerEffAni.get(); }
    platform::Sprite* duziSp() const { return mDuziSp.get(); }
    DuziShotSp* myDuziShotSp() const { return mMyDuziShotSp.get(); }
    DuziShotSp* enDuziShotSp() const { return mEnDuziShotSp.get(); }
    ArenaDuziEffSp* myDuziEffSp() const { return mMyDuziEffSp.get(); }
    ArenaDuziEffSp* enDuziEffSp() const { return mEnDuziEffSp.get(); }
    AWeaEffSp* myWeaEffSp() const { return mMyWeaEffSp.get(); }
    AWeaEffSp* enWeaEffSp() const { return mEnWeaEffSp.get(); }
    ADamageSpObj* damageSpObj() const { return mDamageSpObj.get(); }
    platform::Quad* exSkillMask() const { return mExSkillMask.get(); }
    ComboObj& myComboObj() { return *mMyComboObj; }
    ComboObj& enComboObj() { return *mEnComboObj; }
    platform::MovieClip* mySpCharImg() const { return mMySpCharImg.get(); }
    platform::MovieClip* enSpCharImg() const { return mEnSpCharImg.get(); }
    ArenaBotInter* botInter() const { return mBotInter.get(); }
    ArenaTopInter* topInter() const { return mTopInter.get(); }
    ArenaBotInter* arenaBotInter() const { return mBotInter.get(); }
    ArenaTopInter* arenaTopInter() const { return mTopInter.get(); }
    ArenaReseltInter* resultInter() const { return mResultInter.get(); }
    ArenaReadyInter* readyInter() const { return mReadyInter.get(); }
    ACenterTxt* centerTxt() const { return mCenterTxt.get(); }
    platform::Quad* topQd() const { return mTopQd.get(); }
    platform::SkeletonAnimation* lastEff() const { return mLastEff.get(); }
    ArenaPauseInter* pauseInter() const { return mPauseInter.get(); }

    /// The frame handler: the super pauses, the dinopower shot, shake and combo, the fighters
    /// and the camera, cool-downs, bars, damage numbers and projectiles, in that order.
    void enterHandler();

    /// The opponent of a fighter in play stands in its reach and has HP.
    bool chkDuziAttackDist(const DuziAni& dino) const;
    /// Starts a super pause of one side: both fighters in play freeze for 35 frames.
    void showSuperEffect(bool mine = true, bool portrait = true);
    /// The fighter at idx leaves for the bench and its partner comes in from behind it.
    void actChangeDuzi(bool mine, int idx);
    /// A fighter's HP changed (damage or bench regeneration).
    void updateLifeBar(bool mine, int idx);
    void showDamageObj(const std::string& kind, int amount, double x, double y);
    /// A landed hit counts for the attacking side: the enemy's fighter hit counts for the player.
    void incCombo(bool damagedMine);
    void resetCombo(bool damagedMine);
    /// One step of the camera follow.
    void moveBg();

    // The player's actions (the bottom bar's buttons) and the enemy's (its AI). Each tests the
    // battle first and the fighter last; a refusal changes nothing.
    bool actDash();
    bool readySuper();
    bool readyWeapon();
    bool changeMyDuzi();
    void useDuziPower();
    bool actEnDash();
    bool readyEnSuper();
    bool readyEnWeapon();
    bool changeEnDuzi();
    bool enUseDuziPower();

    // The dinopower shot's hits and its end, raised by the shot's effect.
    void hitDuziPower(double share);
    void enHitDuziPower(double share);
    void offDuziPower();
    void enOffDuziPower();

  private:
    // Drawing.
    void drawGame();
    void draw1();
    void draw2();
    void draw3();
    void draw4();
    void draw5();
    void draw6();
    void draw7();
    void nextDrawStep(int step);
    void placeBgMk();
    // Set-up.
    void initArena();
    void takeFighters();
    void armFighters();
    void attachFrameHandler();
    void detachFrameHandler();
    void onEnterFrame(platform::Event& event);
    // The end sequence.
    void endAni1();
    void endAni2();
    void endAni2_2(bool mine, int idx);
    void endAni3();
    void sendSave();
    void showLastEff();
    void dropEnemies();
    void clearBattle();

    /// The two boxes' bounds meet in the screen's space; boxes that only touch do not.
    bool boxesMeet(const platform::DisplayObject& a, const platform::DisplayObject& b) const;
    /// Whom an actor's blow reaches: the enemy's fighter in play for the player's, else the player's.
    DuziAni* defenderOf(const DuziAni& attacker) const;
    bool calm() const;
    bool noPower() const;
    bool canAct(const DuziAni* fighter) const;
    static bool hasHp(const DuziAni* fighter);
    static bool staggered(const DuziAni& fighter);
    void endSuperPause(bool mine);
    void actSuper();
    void actEnSuper();
    void pauseAllAni();
    void continueAllAni();
    void showMySuperChar();
    void showEnSuperChar();
    void hideMySuperChar();
    void hideEnSuperChar();
    void powerHit(DuziAni* victim, double share, double away);
    void offPower(bool mine);
    void readyPowerLight();
    void toTop(DuziAni& fighter);

    Game& mGame;
    bool isDraw = false;
    int mDrawStep = 0;
    std::string mBType;
    // Set while the player's first clear of this stage waits for the server's acceptance.
    bool mFirstClear = false;
    bool mSaveWaiting = false;
    bool mFrameAttached = false;

    std::vector<std::shared_ptr<DuziAni>> mVMyDuzi;
    std::vector<std::shared_ptr<DuziAni>> mVEnDuzi;
    DuziAni* mMyDuzi = nullptr;
    DuziAni* mEnDuzi = nullptr;
    int mDuziCnt = 0;
    int mPlayStatus = PLAY_READY;
    double mSpeedMul = 1;
    bool mPauseFlag = false;
    bool mWinFlag = false;
    double mMySuperPauseT = 0;
    double mEnSuperPauseT = 0;
    bool mReadyDuziPowerFlag = false;
    bool mUsedDuziPowerFlag = false;
    bool mEnReadyDuziPowerFlag = false;
    bool mEnUsedDuziPowerFlag = false;
    bool mSuperWeaponFlag = false;
    bool mEnSuperWeaponFlag = false;

    std::shared_ptr<ShakeAllSp> mShakeobjSp;
    std::shared_ptr<AllSp> mObjSp;
    std::shared_ptr<BgObj> mBgObj;
    std::shared_ptr<platform::Quad> mBgMk;
    std::shared_ptr<GroundSp> mGroundSp;
    platform::SkeletonAnimationPtr mPowerEffAni;
    std::shared_ptr<platform::Sprite> mDuziSp;
    std::shared_ptr<DuziShotSp> mMyDuziShotSp;
    std::shared_ptr<DuziShotSp> mEnDuziShotSp;
    std::shared_ptr<ArenaDuziEffSp> mMyDuziEffSp;
    std::shared_ptr<ArenaDuziEffSp> mEnDuziEffSp;
    std::shared_ptr<AWeaEffSp> mMyWeaEffSp;
    std::shared_ptr<AWeaEffSp> mEnWeaEffSp;
    std::shared_ptr<ADamageSpObj> mDamageSpObj;
    std::shared_ptr<platform::Quad> mExSkillMask;
    std::shared_ptr<ComboObj> mMyComboObj;
    std::shared_ptr<ComboObj> mEnComboObj;
    platform::MovieClipPtr mMySpCharImg;
    platform::MovieClipPtr mEnSpCharImg;
    std::shared_ptr<ArenaBotInter> mBotInter;
    std::shared_ptr<ArenaTopInter> mTopInter;
    std::shared_ptr<ArenaReseltInter> mResultInter;
    std::shared_ptr<ArenaReadyInter> mReadyInter;
    std::shared_ptr<ACenterTxt> mCenterTxt;
    std::shared_ptr<platform::Quad> mTopQd;
    platform::SkeletonAnimationPtr mLastEff;
    int mLastEffCompleteId = 0;
    std::shared_ptr<ArenaPauseInter> mPauseInter;
};
