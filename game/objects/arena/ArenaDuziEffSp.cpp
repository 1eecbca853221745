/*
 * Builds the skeleton effects and the ice burst up front, then restarts them by name on the
 * default juggler. ani picks an effect and sets its animation on track 0; the completion listener
 * added in build then rests it, takes it out or leaves it, according to its Ending. mEffects
 * records each skeleton that was found, and pausing, speed changes and freeing all walk that list.
 * Its records point at the member slots, so they are valid only as long as this object.
 */
#include "objects/arena/ArenaDuziEffSp.hpp"

#include "Assets.hpp"
#include "gameManager/AniMgr.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"

namespace {

// The ice burst runs at its own pace, whatever the battle's speed.
constexpr double ICE_SHOT_FPS = 30;
constexpr double ICE_SHOT_SCALE = 2;
constexpr double ICE_SHOT_Y = -100;
// Where the effects stand from the fighter's feet, forwards positive.
constexpr double FLASH_X = 120;
constexpr double FLASH_Y = -80;
constexpr double SHIELD_X = 100;
constexpr double SHIELD_Y = -80;
constexpr double FLOURISH_X = -30;
// A broken wind-up shows the shield already cracking.
constexpr double SHIELD_BREAK_SKIP = 0.3;

platform::Juggler& effClock() {
    return platform::Juggler::defaultJuggler();
}

}  // namespace

ArenaDuziEffSp::ArenaDuziEffSp(InArena& inArena) : mInArena(inArena) {
    mIceShotEff = std::make_shared<platform::MovieClip>(Assets::getFrames(Assets::getArena2(), "iceShotEff"),
                                                        ICE_SHOT_FPS);
    mIceShotEff->setLoop(false);
    mIceShotEff->setBlendMode(platform::BlendMode::ADD);
    mIceShotEff->setTouchable(false);
    mIceShotEff->setPivotX(mIceShotEff->imageWidth() / 2);
    mIceShotEff->setPivotY(mIceShotEff->imageHeight() / 2);
    mIceShotEff->setScale(ICE_SHOT_SCALE);
    mIceShotEff->setPosition(0, ICE_SHOT_Y);
    mIceShotEff->setVisible(false);
    mIceShotEff->stop();
    mIceShotEff->addEventListener(platform::Event::COMPLETE, this, &ArenaDuziEffSp::onIceShotEnd);
    addChild(mIceShotEff);

    build(mAttackAni, "BattleEffHit", 0.6, Ending::REST, true);
    build(mShieldAni, "BattleEffSkillDefenseup", 0.8, Ending::LEAVE, true);
    build(mSuperAni, "BattleEffSkillStart", 0.6, Ending::LEAVE, false);
    build(mEnergyAni, "BattleEffEnergyBuff", 0.6, Ending::LEAVE, true);
    build(mPowerupAni, "BattleEffSkillPowerup", 0.8, Ending::LEAVE, false);
    build(mDefenceupAni, "BattleEffSkillSpeedup", 1, Ending::LEAVE, true);
    build(mItemStartAni, "BattleEffItemStart", 0.8, Ending::LEAVE, true);
    build(mItemBuffAni, "BattleEffSkillBuff", 0.8, Ending::STAY, true);

    // The strike flash is the one effect that stays in the layer and on the clock.
    if (mAttackAni) {
        mAttackAni->setPosition(FLASH_X, FLASH_Y);
        addChild(mAttackAni);
        effClock().add(mAttackAni);
        mAttackAni->state().setAnimationByName(0, "none", false);
        // Posed at once: the flash's set-up pose never shows before the first frame.
        mAttackAni->advance(0);
    }
}

ArenaDuziEffSp::~ArenaDuziEffSp() {
    destroy();
}

// A skeleton that can't be had leaves its slot null and gets no record, so the later loops skip it
// and play returns early on it.
void ArenaDuziEffSp::build(platform::SkeletonAnimationPtr& slot, const char* skeleton, double scale,
                           Ending ending, bool slowed) {
    slot = AniMgr::getInstance().getBattleAni(skeleton);
    if (!slot) return;
    slot->setScale(scale);
    slot->setTouchable(false);
    platform::SkeletonAnimation* raw = slot.get();
    // The listener takes a raw pointer: a shared one, held inside the skeleton's own state, would
    // keep the skeleton alive for ever. The id is kept so destroy can detach the listener.
    const int id = slot->state().onComplete.add([this, raw, ending](int, int) { onComplete(*raw, ending); });
    mEffects.push_back({&slot, ending, slowed, id});
}

void ArenaDuziEffSp::onComplete(platform::SkeletonAnimation& ani, Ending ending) {
    if (ending == Ending::REST) {
        // "none" completes too, so without this test each completion of it would set it again.
        if (ani.state().currentAnimationName() != "none") ani.state().setAnimationByName(0, "none", false);
    } else if (ending == Ending::LEAVE) {
        // Only the clock and the layer let go here; the member slot still owns the skeleton, ready
        // for the next play.
        effClock().remove(&ani);
        ani.removeFromParent(false);
    }
}

// Only hides the clip: it stays a child, so playIceShot just has to show and rewind it.
void ArenaDuziEffSp::onIceShotEnd(platform::Event&) {
    mIceShotEff->setVisible(false);
}

void ArenaDuziEffSp::play(const platform::SkeletonAnimationPtr& ani, const char* animation, bool place,
                          double x, double y, bool resetAfter) {
    if (!ani) return;
    addChild(ani);
    effClock().add(ani);
    if (place) ani->setPosition(x, y);
    ani->state().setAnimationByName(0, animation, false);
    // Clears whatever pose the last animation left, so parts the new one doesn't key start from
    // their set-up values.
    if (resetAfter) ani->skeleton().setToSetupPose();
}

void ArenaDuziEffSp::playIceShot() {
    if (!mIceShotEff) return;
    mIceShotEff->setVisible(true);
    // The clip doesn't loop and ends on its last frame, so each burst has to be rewound before it
    // plays.
    mIceShotEff->setCurrentFrame(0);
    mIceShotEff->play();
    effClock().add(mIceShotEff);
}

void ArenaDuziEffSp::ani(const std::string& name) {
    if (name == "iceShotEff") return playIceShot();
    if (name == "att_01" || name == "att_02") {
        // No addChild or clock call is needed, as the constructor did both and REST never undoes
        // them. A new strike replaces the one still running on track 0.
        if (mAttackAni)
            mAttackAni->state().setAnimationByName(0, name == "att_01" ? "play_01" : "play_02", false);
        return;
    }
    if (name == "shield" || name == "shield_break") {
        if (!mShieldAni) return;
        addChild(mShieldAni);
        effClock().add(mShieldAni);
        mShieldAni->setPosition(SHIELD_X, SHIELD_Y);
        mShieldAni->skeleton().setToSetupPose();
        mShieldAni->state().setAnimationByName(0, name == "shield" ? "play_02" : "play_03", false);
        // This must come after the animation is set: the skip then moves the new "play_03", not
        // the track that ran before.
        if (name == "shield_break") mShieldAni->advance(SHIELD_BREAK_SKIP);
        return;
    }
    if (name == "super") return play(mSuperAni, "play_01");
    // "meat" and "levelup" share one skeleton, so starting either cuts the other short.
    if (name == "meat") return play(mEnergyAni, "play_01");
    if (name == "levelup") return play(mEnergyAni, "play_02");
    // The buff flourishes stand a little behind the fighter and start from their set-up pose.
    if (name == "att_up") return play(mPowerupAni, "play_01", true, FLOURISH_X, 0, true);
    if (name == "def_up") return play(mDefenceupAni, "play_01", true, FLOURISH_X, 0, true);
    if (name == "gold_up" || name == "drop_up")
        return play(mItemStartAni, "play_03", true, FLOURISH_X, 0, true);
    if (name == "exp_up" || name == "speed_up")
        return play(mItemStartAni, "play_04", true, FLOURISH_X, 0, true);
}

// mSpeedMul is left alone, so continueGame can bring back the old speed: at 0.5 the scales go 0.5,
// 0, 0.5.
void ArenaDuziEffSp::pauseGame() {
    for (const Effect& e : mEffects)
        if (e.slowed && *e.ani) (*e.ani)->setTimeScale(0);
}

void ArenaDuziEffSp::setSpeedMul(double s) {
    mSpeedMul = s;
    for (const Effect& e : mEffects)
        if (e.slowed && *e.ani) (*e.ani)->setTimeScale(s);
}

// Also run by the destructor. After a first call the slots are null and the list is empty, so a
// second finds nothing to free, and ani falls through its null tests.
void ArenaDuziEffSp::destroy() {
    platform::Tween::killOwnedBy(this);
    if (mIceShotEff) {
        effClock().remove(mIceShotEff.get());
        mIceShotEff->removeEventListener(platform::Event::COMPLETE, this, &ArenaDuziEffSp::onIceShotEnd);
        mIceShotEff->removeFromParent(false);
        mIceShotEff->dispose();
        mIceShotEff.reset();
    }
    for (const Effect& e : mEffects) {
        // A reference to the member slot itself, so the reset below empties the member and not a
        // copy.
        platform::SkeletonAnimationPtr& ani = *e.ani;
        ani->state().onComplete.remove(e.completeId);
        effClock().remove(ani.get());
        ani->removeFromParent(false);
        ani->dispose();
        ani.reset();
    }
    mEffects.clear();
}
