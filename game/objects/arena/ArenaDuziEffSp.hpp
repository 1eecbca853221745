#pragma once

#include <string>
#include <vector>

#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

class InArena;

/// One side's layer of the short effects that belong to its fighter's body: the strike flashes
/// ("att_01", "att_02"), the shield and its break, the super flash, the burst of a landing ice
/// shot and the buff flourishes, each played by name with `ani`. Everything is built once with
/// the layer and reused; a finished effect leaves the layer and the animation clock, except the
/// strike flash, which rests on "none". The layer stands at its active fighter's x on the
/// ground line; the enemy's copy is mirrored by its maker, so every offset points forwards.
class ArenaDuziEffSp : public platform::Sprite {
  public:
    explicit ArenaDuziEffSp(InArena& inArena);
    ~ArenaDuziEffSp() override;

    /// Nothing further: everything was built with the layer.
    void init() {}
    /// Plays one effect by name; unknown names (and "buff_ani") do nothing.
    void ani(const std::string& name);
    /// The active fighter stands at x; playing effects move with it.
    void movePos(double fighterX) { setX(fighterX); }
    /// Holds the strike flash, energy, item, defence-up, buff and shield skeletons; the super
    /// flash, the attack-up and the ice burst play on.
    void pauseGame();
    void continueGame() { setSpeedMul(mSpeedMul); }
    void setSpeedMul(double s);
    double speedMul() const { return mSpeedMul; }
    /// Frees every effect; the layer plays nothing afterwards.
    void destroy();

    InArena& inArena() const { return mInArena; }
    const platform::MovieClipPtr& iceShotEff() const { return mIceShotEff; }
    const platform::SkeletonAnimationPtr& attackAni() const { return mAttackAni; }
    const platform::SkeletonAnimationPtr& shieldAni() const { return mShieldAni; }
    const platform::SkeletonAnimationPtr& superAni() const { return mSuperAni; }
    const platform::SkeletonAnimationPtr& energyAni() const { return mEnergyAni; }
    const platform::SkeletonAnimationPtr& powerupAni() const { return mPowerupAni; }
    const platform::SkeletonAnimationPtr& defenceupAni() const { return mDefenceupAni; }
    const platform::SkeletonAnimationPtr& itemStartAni() const { return mItemStartAni; }
    const platform::SkeletonAnimationPtr& itemBuffAni() const { return mItemBuffAni; }

  private:
    enum class Ending { REST, LEAVE, STAY };
    struct Effect {
        platform::SkeletonAnimationPtr* ani;
        Ending ending;
        bool slowed;
        int completeId = 0;
    };

    void build(platform::SkeletonAnimationPtr& slot, const char* skeleton, double scale, Ending ending,
               bool slowed);
    void onComplete(platform::SkeletonAnimation& ani, Ending ending);
    void onIceShotEnd(platform::Event& event);
    /// On top of the layer and on the clock, placed (when asked), animation started once.
    void play(const platform::SkeletonAnimationPtr& ani, const char* animation, bool place = false,
              double x = 0, double y = 0, bool resetAfter = false);
    void playIceShot();

    InArena& mInArena;
    double mSpeedMul = 1;
    platform::MovieClipPtr mIceShotEff;
    platform::SkeletonAnimationPtr mAttackAni;
    platform::SkeletonAnimationPtr mShieldAni;
    platform::SkeletonAnimationPtr mSuperAni;
    platform::SkeletonAnimationPtr mEnergyAni;
    platform::SkeletonAnimationPtr mPowerupAni;
    platform::SkeletonAnimationPtr mDefenceupAni;
    platform::SkeletonAnimationPtr mItemStartAni;
    platform::SkeletonAnimationPtr mItemBuffAni;
    std::vector<Effect> mEffects;
};
