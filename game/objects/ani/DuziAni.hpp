#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/EqpData.hpp"
#include "objects/ani/AttackValue.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/geom/Point.hpp"
#include "platform/skeleton/Atlas.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

class AlertObj;
class ArenaDuziEffSp;
class InArena;
class InGame;

/// The animated dinobot: one skeleton of one dinobot code, with the mark shown over it while it
/// winds up its super and four invisible boxes the battle tests hits with. Every screen borrows
/// the same cached actor from AniMgr, turns it (`setDir`, then `setNscale`) and arms it with
/// `init`; `ani` plays a state and the skeleton's events drive the battle screen, the base
/// screen's menus, sounds and the armour of the wing frames. The origin is the dinobot's feet.
///
/// The Mosasaurus carries three extra skeletons for its super (two behind, one in front); they
/// face and run at the speed the dinobot skeleton does.
class DuziAni : public platform::Sprite {
  public:
    using DataPtr = std::shared_ptr<ArenaDuziData>;
    using EqpPtr = std::shared_ptr<EqpData>;

    static constexpr int ARENA_STATUS_NONE = 0;
    static constexpr int ARENA_STATUS_ACTIVE = 1;
    static constexpr int ARENA_STATUS_DEACTIVE = 2;
    static constexpr int ARENA_STATUS_CHANGE_READY = 3;
    static constexpr int ARENA_STATUS_CHANGE_OUT = 4;
    static constexpr int ARENA_STATUS_CHANGE_IN = 5;
    static constexpr int ARENA_STATUS_DIE = 6;

    static constexpr int DUZI_MOVE_SPEED = 3;
    static constexpr double DUZI_CRI_PER = 0.02;
    static constexpr double DUZI_CRI_DAM = 1.5;

    // Sizes of the boxes; the reach boxes take their widths from the dinobot's tuning.
    static constexpr double HIT_W = 200;
    static constexpr double HIT_H = 140;
    static constexpr double ATT_W = 170;
    static constexpr double REACH_H = 150;
    static constexpr double ALERT_X = 70;
    static constexpr double EX_SCALE = 0.6;

    /// Built by AniMgr only; the actor owns the atlas from here on.
    static std::shared_ptr<DuziAni> create(const std::string& code, platform::SkeletonAnimationPtr skeleton,
                                           platform::AtlasPtr atlas = nullptr);
    DuziAni(const std::string& code, platform::SkeletonAnimationPtr skeleton, platform::AtlasPtr atlas);

    /// Arms the actor (first call only: skeletons on the animation clock, handlers attached),
    /// then applies the time factor, the status, the idle, the record (none keeps the bound
    /// one) and its armour. Screens call it every time they show the actor.
    void init(int status = ARENA_STATUS_NONE, DataPtr data = nullptr);
    /// Builds the alert mark's picture.
    void makeAlert();
    /// Detaches the handlers, takes the skeletons off the clock and frees the mark's picture;
    /// nothing when not armed. The next `init` arms the actor again.
    void destroyEvent();
    /// Frees the skeletons, the atlas and every child; only AniMgr calls it.
    void destroy();
    bool destroyed() const { return mDestroyed; }

    void active(bool on);
    void setBrightnese(double v);
    void visibleShadow(bool on);
    /// The origin in stage coordinates.
    platform::Point getGlobalPos() const;
    void setGame(InGame* inGame) { mInGame = inGame; }
    /// The battle screen and the side's effect layer the battle binds at its start.
    void setArena(InArena* inArena) { mInArena = inArena; }
    void setDuziEffSp(ArenaDuziEffSp* layer);
    const std::string& getNowAni() const { return mNowAni; }
    /// Time scale of every skeleton of the actor and the recorded battle factor.
    void setSpeedMul(double m);
    double speedMul() const { return mSpeedMul; }
    /// Freezes every skeleton of the actor (time scale 0) and lets them run on at `speedMul`.
    void pauseGame();
    void continueGame();
    /// Plays a state (AniMgr::ANI_*): every call first closes the dodge window.
    void ani(const std::string& name);

    // Armour looks.
    /// Dresses head, body and leg from the bound record, in that order.
    void changeMyEqpAll();
    /// Dresses the slots of one part ("H", "B" or "L") with the item, or empties them.
    void changeMyEqp(const std::string& part, const EqpPtr& item);
    /// The wing frame "1" to "4" on both sides, with the leg armour's pieces unless bare.
    void changeWingCustom(const std::string& frame, bool bare = false);

    // Facing and scale: screens set the facing first; it shows at the next scale set.
    double nscale() const { return mNscale; }
    void setNscale(double s);
    int dir() const { return mDir; }
    void setDir(int d) { mDir = d; }
    int arenaStatus() const { return mArenaStatus; }
    void setArenaStatus(int status);
    int idx() const { return mIdx; }
    void setIdx(int i) { mIdx = i; }

    const std::string& duziCode() const { return mDuziCode; }
    const DataPtr& duziData() const { return mDuziData; }
    bool initFlag() const { return mInitFlag; }
    const platform::SkeletonAnimationPtr& skeletonAni() const { return mSkeleton; }
    const platform::AtlasPtr& atlas() const { return mAtlas; }
    const platform::SkeletonAnimationPtr& botExAni1() const { return mBotExAni1; }
    const platform::SkeletonAnimationPtr& botExAni2() const { return mBotExAni2; }
    const platform::SkeletonAnimationPtr& topExAni1() const { return mTopExAni1; }
    const std::shared_ptr<AlertObj>& alertMark() const { return mAlertMark; }
    const std::shared_ptr<platform::Quad>& hitQd() const { return mHitQd; }
    const std::shared_ptr<platform::Quad>& attQd() const { return mAttQd; }
    const std::shared_ptr<platform::Quad>& attMoveQd() const { return mAttMoveQd; }
    const std::shared_ptr<platform::Quad>& spAttQd() const { return mSpAttQd; }
    double oriscale() const { return mOriscale; }

    // Per-code tuning, read once at construction; the signed values follow the facing.
    int duziDashDist() const { return mDuziDashDist; }
    double dashSpeed() const { return mDashSpeed; }
    int firstAttSpeed() const { return DUZI_FIRST_ATT_SPEED; }
    int attSpeed() const { return DUZI_ATT_SPEED; }
    int moveDist() const { return mMoveDist; }
    int dashDist1() const { return mDashDist1; }
    int dashDist2() const { return mDashDist2; }
    int spAttDist() const { return mSpAttDist; }
    int spPushDist() const { return mSpPushDist; }
    double duziSkillMul() const { return mDuziSkillMul; }
    int dashDuziMaxT() const { return mDashDuziMaxT; }
    int superDuziMaxT() const { return mSuperDuziMaxT; }
    int shotTx() const { return mShotTx; }
    int shotTy() const { return mShotTy; }
    double moveSpeed() const { return mMoveSpeed; }

    // Fighting. The battle screen sets every fighter up before each battle and steps it once a
    // frame while the battle runs; actions that cannot start return false and change nothing.
    /// Battle stats from the bound record: shop buffs for the player's side, the skill lab
    /// level for the player's and an arena enemy's, critical chance and multiplier, a clean
    /// slate of modes and flags. `autoAi` hands the fighter to the enemy AI.
    void initArenaDuzi(InArena* screen, bool my = true, bool autoAi = false);
    /// Fighting mode: idle, first blow after the short wait. Leaving it walks on, or idles once
    /// the battle is decided.
    void initAutoAttack();
    void endAutoAttack();
    /// One frame of the fighter by its arena status.
    void enterHandler();
    bool actDash();
    /// The dash stops where the fighter stands for the rest of its animation.
    void stopDash();
    bool readySuper();
    void actSuper();
    /// Asks the fighter to leave for the bench at its next free moment.
    bool readyChange();
    /// Starts a switch slide (in or out) towards pos.
    void actChange(int status, double pos);
    /// A normal blow, only from the idle.
    void actAttack();
    void showAlertMark();
    void hideAlertMark();
    /// Plays an animation on the side's effect layer, when one is bound.
    void duziEffAni(const std::string& name);

    // Damage.
    /// A normal roll on the battle attack, times m, with its critical draw.
    AttackValue getAtt(double m = 1);
    /// A skill roll on the skill attack, times m; never critical.
    AttackValue getSkillAtt(double m = 1);
    /// Takes a hit with its effect list ([name] or [name, value] entries). True when it landed
    /// (even for no damage), false when refused: battle decided, no HP, dodging, in the super.
    bool damageAttack(const std::string& kind, int amount, const nlohmann::json& effects, double charge);
    bool damageAttack(const AttackValue& value, const nlohmann::json& effects) {
        return damageAttack(value.kind, value.amount, effects, value.charge);
    }

    // Battle fields; the fighting rules set them.
    int att() const { return mAtt; }
    int sta() const { return mSta; }
    int msta() const { return mMsta; }
    bool myFlag() const { return mMyFlag; }
    void setMyFlag(bool on) { mMyFlag = on; }
    bool autoFlag() const { return mAutoFlag; }
    void setAutoFlag(bool on) { mAutoFlag = on; }
    bool missFlag() const { return mMissFlag; }
    bool superFlag() const { return mSuperFlag; }
    void setSuperFlag(bool on) { mSuperFlag = on; }
    bool iceFlag() const { return mIceFlag; }
    bool shockFlag() const { return mShockFlag; }
    bool readyFlag() const { return mReadyFlag; }
    double readyT() const { return mReadyT; }
    bool battleFlag() const { return mBattleFlag; }
    bool getSuperFlag() const { return mSuperFlag; }
    double actT() const { return mActT; }
    double duziDashSpeed() const { return mDuziDashSpeed; }
    double duziDashX() const { return mDuziDashX; }
    double pushDist() const { return mPushDist; }
    double changePos() const { return mChangePos; }
    int def() const { return mDef; }
    double ctp() const { return mCtp; }
    double ctd() const { return mCtd; }
    double duziSkillAtt() const { return mDuziSkillAtt; }
    bool normalComboDamageFlag() const { return mNormalComboDamageFlag; }
    /// HP now; the battle screen and the tests set it to stage a fight.
    void setSta(int sta) { mSta = sta; }

  private:
    // Fighting steps.
    void fightStep();
    void walkStep();
    void autoAttackStep();
    void correctionDuziDist();
    void faceOpponent();
    DuziAni* opponent() const;
    void dashStep();
    void pushStep();
    void readyStep();
    void slideInStep();
    void slideOutStep();
    void benchStep();
    void enemyChoice();
    void normalAttack();
    void cancelReady();
    void applyEffect(const nlohmann::json& entry);
    /// The hit tint: the ice blue held, the shock blue or the white flash fading back.
    void flashTint(bool white = false);
    void knockOut();

    void onEvent(const std::string& name);
    void onComplete();
    void resetStep();
    void applyExtras(const std::function<void(platform::SkeletonAnimation&)>& step);
    bool dashCode() const;

    std::string mDuziCode;
    platform::SkeletonAnimationPtr mSkeleton;
    platform::AtlasPtr mAtlas;
    double mOriscale = 1;
    double mNscale = 1;
    int mDir = 1;
    DataPtr mDuziData;
    InGame* mInGame = nullptr;
    InArena* mInArena = nullptr;
    // The layer lives for one visit of the battle screen and the actor for the run: held weakly,
    // so an actor posing elsewhere later never reaches a freed layer.
    ArenaDuziEffSp* mDuziEffSp = nullptr;
    std::weak_ptr<const void> mDuziEffSpLife;
    ArenaDuziEffSp* duziEffSp() const { return mDuziEffSpLife.expired() ? nullptr : mDuziEffSp; }
    platform::Slot* closeEyesSlot = nullptr;
    platform::Slot* shadowSlot = nullptr;
    platform::Slot* tailSlot = nullptr;
    platform::SkeletonAnimationPtr mBotExAni1;
    platform::SkeletonAnimationPtr mBotExAni2;
    platform::SkeletonAnimationPtr mTopExAni1;
    std::shared_ptr<AlertObj> mAlertMark;
    std::shared_ptr<platform::Quad> mHitQd;
    std::shared_ptr<platform::Quad> mAttQd;
    std::shared_ptr<platform::Quad> mAttMoveQd;
    std::shared_ptr<platform::Quad> mSpAttQd;
    std::string mNowAni;
    bool mInitFlag = false;
    bool mDestroyed = false;
    double mSpeedMul = 1;
    int mIdx = 0;
    int mArenaStatus = ARENA_STATUS_NONE;
    int mEventId = 0;
    int mCompleteId = 0;

    int mDuziDashDist = 0;
    double mDashSpeed = 0;
    int DUZI_FIRST_ATT_SPEED = 15;
    int DUZI_ATT_SPEED = 60;
    int mMoveDist = 0;
    int mDashDist1 = 0;
    int mDashDist2 = 0;
    int mSpAttDist = 0;
    int mSpPushDist = 0;
    double mDuziSkillMul = 1;
    int mDashDuziMaxT = 0;
    int mSuperDuziMaxT = 0;
    int mShotTx = 0;
    int mShotTy = 0;
    double mMoveSpeed = DUZI_MOVE_SPEED;

    int mAtt = 0;
    int mDef = 0;
    int mSta = 0;
    int mMsta = 0;
    bool mMyFlag = false;
    bool mAutoFlag = false;
    bool mMissFlag = false;
    bool mSuperFlag = false;
    bool mIceFlag = false;
    bool mShockFlag = false;
    bool mReadyFlag = false;
    double mReadyT = 0;
    bool mBattleFlag = false;
    double mActT = 0;
    double mDuziDashSpeed = 0;
    double mDuziDashX = 0;
    double mPushDist = 0;
    double mChangePos = 0;
    double mCtp = 0;
    double mCtd = 0;
    double mDuziSkillAtt = 0;
    bool mNormalComboDamageFlag = false;
};
