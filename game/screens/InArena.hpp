#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/BattleListener.hpp"
#include "objects/arena/ShakeAllSp.hpp"
#include "platform/display/Sprite.hpp"

class ACenterTxt;
class ADamageSpObj;
class ArenaBotInter;
class ArenaDuziEffSp;
class ArenaReseltInter;
class ArenaTopInter;
class ComboObj;
class DuziAni;
class Game;

/// The battle screen: built once by the root, hidden. `initialize` draws it (in steps
/// 0.1 s apart reporting "10%" to "90%" to the root, then "100%") and shows it; the
/// root's transition overlay stays up until the screen calls `hideInterload`.
/// `disposeTemporarily` hides it and frees everything it drew, so every visit draws anew.
class InArena : public platform::Sprite, public BattleListener {
  public:
    explicit InArena(Game& game);

    void initialize();
    void disposeTemporarily();
    bool isDrawn() const { return mDrawn; }
    /// A rewarded video paid a free pre-battle buff; the pre-battle screen spends it.
    void addFreeBuff() { ++mFreeBuffs; }
    int freeBuffs() const { return mFreeBuffs; }

    // What the fighters' skeleton events ask of the battle.
    // Shake kinds of the battle world.
    static constexpr int SHAKE_RD = ShakeAllSp::SHAKE_RD;
    static constexpr int SHAKE_SUPER = ShakeAllSp::SHAKE_SUPER;
    static constexpr int SHAKE_DT = ShakeAllSp::SHAKE_DT;
    void shake(int kind);
    /// A normal blow of the attacker with its effect list ([name] or [name, value] entries).
    void duziAttack(DuziAni& attacker, const nlohmann::json& effects);
    void duziDashAttack(DuziAni& attacker, const std::string& event);
    void duziRangeAttack(DuziAni& attacker);
    void chkDuziSuperAttack(DuziAni& attacker, const std::string& event);
    void showGroundEff(const std::string& kind, DuziAni& actor);
    void fireDuziWeapon(bool mine, const std::string& kind, DuziAni& actor);
    void hideBgMk();

    // The battle in play. The set-up and the frame loop drive these; actions and hits read them.
    static constexpr double DUZI_DEFAULT_DIST = 180;
    static constexpr int PLAY_READY = 0;
    static constexpr int PLAY_BATTLE = 1;
    static constexpr int PLAY_END = 2;
    static constexpr int PLAY_DIE_CHANGE = 3;
    static constexpr double ARENA_DUZI_SCALE = 0.6;
    // Frames both fighters stand still before a super, a bomb or a dinopower shot.
    static constexpr double SUPER_PAUSE_T = 35;
    // Seconds from an arena knock-out to the slow motion and to the partner's entry.
    static constexpr double DIE_SLOW_T = 0.5;
    static constexpr double DIE_CHANGE_T = 1.5;
    static constexpr double DIE_SPEED_MUL = 0.2;

    using DuziPtr = std::shared_ptr<DuziAni>;
    /// Sets the fighters of a battle up: position 0 of each list fights, a position 1 is benched.
    /// Each gets its facing and scale, its battle stats, its status, place and alert mark; the
    /// lists' sizes must match (one or two). Play starts in the ready state.
    void initFighters(std::vector<DuziPtr> my, std::vector<DuziPtr> en);
    /// The fight begins; an arena enemy may not switch in its first cool-down.
    void startArena();
    int playStatus() const { return mPlayStatus; }
    bool pauseFlag() const { return mPauseFlag; }
    bool isPaused() const { return mPauseFlag; }
    /// The player paused; the fighters freeze. Only while the battle runs without a super pause
    /// or a dinopower of the player's (or the enemy's readied one).
    bool pauseGame();
    void continueGame();
    bool winFlag() const { return mWinFlag; }
    /// True while the battle is decided or a knocked-out fighter is being replaced.
    bool chkGameover() const;
    DuziAni* getMyDuzi() const { return mMyDuzi; }
    DuziAni* getEnDuzi() const { return mEnDuzi; }
    const std::vector<DuziPtr>& vMyDuzi() const { return mVMyDuzi; }
    const std::vector<DuziPtr>& vEnDuzi() const { return mVEnDuzi; }
    int duziCnt() const { return static_cast<int>(mVMyDuzi.size()); }
    double speedMul() const { return mSpeedMul; }
    /// Pushes the battle's speed factor to every fighter and both combo counters.
    void setSpeedMul(double m);
    double mySuperPauseT() const { return mMySuperPauseT; }
    double enSuperPauseT() const { return mEnSuperPauseT; }
    bool readyDuziPowerFlag() const { return mReadyDuziPowerFlag; }
    bool usedDuziPowerFlag() const { return _usedDuziPowerFlag; }
    bool enReadyDuziPowerFlag() const { return mEnReadyDuziPowerFlag; }
    bool enUsedDuziPowerFlag() const { return _enUsedDuziPowerFlag; }
    bool superWeaponFlag() const { return mSuperWeaponFlag; }
    bool enSuperWeaponFlag() const { return mEnSuperWeaponFlag; }
    /// The fighters' layer and each side's effect layer, made with the first fighters.
    platform::Sprite* duziSp() const { return mDuziSp.get(); }
    ArenaDuziEffSp* myDuziEffSp() const { return mMyDuziEffSp.get(); }
    ArenaDuziEffSp* enDuziEffSp() const { return mEnDuziEffSp.get(); }
    ComboObj& myComboObj() { return *mMyComboObj; }
    ComboObj& enComboObj() { return *mEnComboObj; }

    /// One battle frame: the super pauses and their ends, the dinopower shot, the combo fades,
    /// the fighters (only while the battle runs) and the cool-downs.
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
    /// A fighter was knocked out: the battle ends, or an arena partner comes in after a pause.
    void dieDuzi(bool mine, int idx);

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

    /// One request of a fighter, in the order received: the member, the fighter and its detail.
    struct FighterCall {
        std::string call;
        const DuziAni* actor = nullptr;
        std::string detail;
    };
    const std::vector<FighterCall>& fighterCalls() const { return mFighterCalls; }
    /// The opponent search or the buff purchase went through: the pre-battle screen builds the
    /// opponents' display and starts the battle.
    void afterSearchStartBattle() override { ++mStartBattleCount; }
    int startBattleCount() const { return mStartBattleCount; }
    /// The battle's outcome is saved: the result panel opens.
    void afterSaveBattle() override;
    int saveBattleCount() const { return mSaveBattleCount; }

    // The heads-up display: the damage numbers over the fighters, both combo counters and the
    // top and bottom bars. Drawn with the first fighters of a visit, set again for every
    // battle, freed when the screen is left.
    ArenaTopInter* arenaTopInter() const { return mArenaTopInter.get(); }
    ArenaBotInter* arenaBotInter() const { return mArenaBotInter.get(); }
    ADamageSpObj* damageSpObj() const { return mADamageSpObj.get(); }

    // ---- the result panel and the ways on from it (InArenaResult.cpp) ----
    /// Plays a centre banner over the panels (the result panel's TIER UP).
    void centerTxtAni(int kind);
    /// The next battle on this screen: the panel hides and the battle state is reset; an arena
    /// opponent's actors go, the next opponent brings its own.
    void reinitArena();
    /// Leaves for the base screen or for the stage map.
    void gotoGame();
    void gotoSelectStage();
    ArenaReseltInter* resultInter() const { return mResultInter.get(); }
    ACenterTxt* centerTxt() const { return mCenterTxt.get(); }

  private:
    void drawHud();
    void stackHud();
    void initHud();
    /// The bars' and the damage numbers' steps of an ordinary frame; while a dinopower shot
    /// plays only the damage numbers'.
    void stepHud(bool shotPlays);
    void disposeHud();
    void showHudLifeBar(bool mine, int idx, const DuziAni& fighter);
    void showHudDamage(const std::string& kind, int amount, double x, double y);
    void swapHudLifeBar(bool mine, int comingIn);

    void note(const char* call, const DuziAni* actor, std::string detail = "");
    bool calm() const;
    bool noPower() const;
    bool canAct(const DuziAni* fighter) const;
    static bool hasHp(const DuziAni* fighter);
    static bool staggered(const DuziAni& fighter);
    void endSuperPause(bool mine);
    void pauseAllAni();
    void continueAllAni();
    void powerHit(DuziAni* victim, double share, double away);
    void offPower(bool mine);
    void endDieChange(bool mine, int idx);
    void toTop(DuziAni& fighter);
    void clearBattle();
    void drawResult();
    void disposeResult();

    std::vector<FighterCall> mFighterCalls;
    std::vector<DuziPtr> mVMyDuzi;
    std::vector<DuziPtr> mVEnDuzi;
    DuziAni* mMyDuzi = nullptr;
    DuziAni* mEnDuzi = nullptr;
    std::shared_ptr<platform::Sprite> mDuziSp;
    std::shared_ptr<ArenaDuziEffSp> mMyDuziEffSp;
    std::shared_ptr<ArenaDuziEffSp> mEnDuziEffSp;
    std::shared_ptr<ComboObj> mMyComboObj;
    std::shared_ptr<ComboObj> mEnComboObj;
    int mPlayStatus = PLAY_READY;
    double mSpeedMul = 1;
    bool mPauseFlag = false;
    bool mWinFlag = false;
    double mMySuperPauseT = 0;
    double mEnSuperPauseT = 0;
    bool mReadyDuziPowerFlag = false;
    bool _usedDuziPowerFlag = false;
    bool mEnReadyDuziPowerFlag = false;
    bool _enUsedDuziPowerFlag = false;
    bool mSuperWeaponFlag = false;
    bool mEnSuperWeaponFlag = false;
    Game& mGame;
    bool mDrawn = false;
    int mStartBattleCount = 0;
    int mSaveBattleCount = 0;
    int mFreeBuffs = 0;
    std::shared_ptr<ADamageSpObj> mADamageSpObj;
    std::shared_ptr<ArenaTopInter> mArenaTopInter;
    std::shared_ptr<ArenaBotInter> mArenaBotInter;

    // The result panel and the centre banner above it.
    std::shared_ptr<ArenaReseltInter> mResultInter;
    std::shared_ptr<ACenterTxt> mCenterTxt;
};
