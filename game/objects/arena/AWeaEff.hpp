#pragma once

#include <memory>
#include <string>

#include "objects/ani/AttackValue.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

class AWeaEffSp;
class DuziAni;
class InArena;

/// One reusable weapon or skill effect of a side: the napalm bomb ("mis", with its blast), the
/// dinopower shot ("power"), or the dash meteor or super of a dinobot code ("D0003", "D0005",
/// "D0008"). Fired, its skeleton plays once in front of the firing dinobot, where the dinobot
/// stood then; the skeleton's events shake the camera, play sounds and report hits (with the
/// attack value stored at the fire) to the battle screen. An effect whose dinobot is freed
/// stops and reports nothing more. The enemy side's effects are mirrored.
class AWeaEff : public platform::Sprite {
  public:
    static constexpr double BLAST_FPS = 16;
    static constexpr double BLAST_SCALE = 6;
    static constexpr double BLAST_PIVOT_UP = 30;
    static constexpr double POWER_SHOOT_DELAY = 0.5;
    static constexpr double POWER_SHARE = 0.01;

    AWeaEff(InArena& inArena, AWeaEffSp& weaEffSp, bool myFlag, const std::string& kind, std::string role);
    ~AWeaEff() override;

    /// Plays the effect for the actor (see the layer for the names); a name that is not this
    /// effect's does nothing.
    void fire(const std::string& name, DuziAni& actor);
    void setSpeedMul(double s);
    /// Detaches the handlers, cancels what it scheduled, takes its pictures off the clock and frees them.
    void destroy();

    const std::string& kind() const { return mKind; }
    const std::string& role() const { return mRole; }
    const platform::SkeletonAnimationPtr& spAni() const { return mSpAni; }
    const platform::MovieClipPtr& sHitEff() const { return mSHitEff; }
    const std::shared_ptr<platform::Quad>& hitQd() const { return mHitQd; }
    const AttackValue& attArr() const { return mAttArr; }
    double tx() const { return mTx; }
    double ty() const { return mTy; }
    double speedMul() const { return mSpeedMul; }
    /// The skeleton is in the effect: an animation plays.
    bool playing() const;

  private:
    void onEvent(const std::string& name);
    void onComplete();
    void onBlastEnd(platform::Event& event);
    void stop();
    bool actorGone() const;
    void report(const char* kind);

    InArena& mInArena;
    AWeaEffSp& mWeaEffSp;
    bool mMyFlag;
    std::string mKind;
    std::string mRole;
    platform::SkeletonAnimationPtr mSpAni;
    platform::MovieClipPtr mSHitEff;
    std::shared_ptr<platform::Quad> mHitQd;
    AttackValue mAttArr;
    double mTx = 0;
    double mTy = 0;
    double mSpeedMul = 1;
    int mEventId = 0;
    int mCompleteId = 0;
    // The dinobot of the last fire, watched so that a freed one ends the effect.
    std::weak_ptr<platform::DisplayObject> mActor;
    const DuziAni* mActorRaw = nullptr;
};

using AWeaEffPtr = std::shared_ptr<AWeaEff>;
