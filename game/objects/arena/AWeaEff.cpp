/*
 * Turns a fire request into one play of a skeleton animation and lets the events inside that
 * animation drive the rest. The constructor looks up the kind's table row and builds the skeleton,
 * plus a blast clip or a hit box where the kind has one. A fire notes the actor, places the
 * pictures and starts the track; the events then shake the camera, play sounds and pass hits to
 * the battle screen. On completion the skeleton leaves the display but is kept for the next fire.
 */
#include "objects/arena/AWeaEff.hpp"

#include <cmath>
#include <utility>

#include "Assets.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "objects/arena/ShakeAllSp.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "screens/InArena.hpp"

namespace {

// How each effect is built: its skeleton's scale, its hit box (none for the dinopower shot)
// and where it lands from the firing dinobot, forwards positive.
struct WeaEffRow {
    const char* kind;
    double scale;
    double boxW, boxH;
    double tx, ty;
};

constexpr WeaEffRow WEA_EFFECTS[] = {
    {"mis", 0.5, 300, 200, 300, 50},   {"power", 0.7, 0, 0, 50, -100},     {"D0003", 0.1, 300, 200, 200, 10},
    {"D0005", 0.8, 400, 200, 200, 50}, {"D0008", 0.95, 400, 200, 250, 50},
};

const WeaEffRow* weaEffRow(const std::string& kind) {
    for (const WeaEffRow& row : WEA_EFFECTS)
        if (kind == row.kind) return &row;
    return nullptr;
}

// A kind that is neither the bomb nor the dinopower shot is passed on as a dinobot code. The
// result is tested for null wherever it is used, and fire does nothing without a skeleton.
platform::SkeletonAnimationPtr weaEffSkeleton(const std::string& kind) {
    AniMgr& cache = AniMgr::getInstance();
    if (kind == "mis") return cache.getBattleAni("BattleEffMissile");
    if (kind == "power") return cache.getPowerShootAni("PowerShoot");
    return cache.getDuziSkillAni(kind);
}

void playEffSound(const char* id) {
    SoundMgr::getInstance().playSound(id);
}

}  // namespace

AWeaEff::AWeaEff(InArena& inArena, AWeaEffSp& weaEffSp, bool myFlag, const std::string& kind,
                 std::string role)
    : mInArena(inArena), mWeaEffSp(weaEffSp), mMyFlag(myFlag), mKind(kind), mRole(std::move(role)) {
    setTouchable(false);
    const WeaEffRow* row = weaEffRow(kind);
    // An unknown kind leaves the effect empty: no skeleton, blast or box, so every fire returns at
    // once.
    if (!row) return;
    const double facing = myFlag ? 1 : -1;
    mTx = row->tx * facing;
    mTy = row->ty;
    mSpAni = weaEffSkeleton(kind);
    if (mSpAni) {
        mSpAni->setScale(row->scale);
        // Set after the uniform scale, so that the minus sign which mirrors the enemy side is not
        // overwritten.
        mSpAni->setScaleX(row->scale * facing);
        mSpAni->setTouchable(false);
        // Both handlers capture a bare this, so their ids are kept and destroy removes them before
        // the skeleton is let go.
        mEventId = mSpAni->state().onEvent.add(
            [this](int, const platform::SkeletonEvent& event) { onEvent(event.name()); });
        mCompleteId = mSpAni->state().onComplete.add([this](int, int) { onComplete(); });
        platform::Juggler::defaultJuggler().add(mSpAni);
    }
    if (kind == "mis") {
        mSHitEff =
            std::make_shared<platform::MovieClip>(Assets::getFrames(Assets::getArena2(), "boom1"), BLAST_FPS);
        mSHitEff->setLoop(false);
        mSHitEff->setPivotX(mSHitEff->imageWidth() / 2);
        mSHitEff->setPivotY(mSHitEff->imageHeight() - BLAST_PIVOT_UP);
        mSHitEff->setScale(BLAST_SCALE);
        mSHitEff->setScaleX(BLAST_SCALE * facing);
        mSHitEff->setBlendMode(platform::BlendMode::ADD);
        mSHitEff->setTouchable(false);
        mSHitEff->stop();
        mSHitEff->setVisible(false);
        mSHitEff->addEventListener(platform::Event::COMPLETE, this, &AWeaEff::onBlastEnd);
        addChild(mSHitEff);
        platform::Juggler::defaultJuggler().add(mSHitEff);
    }
    // The box hangs from its bottom centre, which fire puts at the landing point. For the player's
    // bomb (300 x 200, offset 300, 50) it covers x + 150 to x + 450 and y - 150 to y + 50 from the
    // actor. It is drawn at alpha 0 and serves only as an area for the hit test.
    if (row->boxW > 0) {
        mHitQd = std::make_shared<platform::Quad>(row->boxW, row->boxH);
        mHitQd->setPivotX(row->boxW / 2);
        mHitQd->setPivotY(row->boxH);
        mHitQd->setAlpha(0);
        mHitQd->setTouchable(false);
        addChild(mHitQd);
    }
}

AWeaEff::~AWeaEff() {
    destroy();
}

// Being a child of this effect is the playing flag itself: fire adds the skeleton, while
// onComplete, stop and destroy take it off.
bool AWeaEff::playing() const {
    return mSpAni && mSpAni->parent() == this;
}

// The name must fit the kind this effect was built for; otherwise nothing changes, not even the
// stored attack value. The attack value is taken now, so the bomb is rolled once per fire and a
// later change to the actor does not alter a hit already on its way.
void AWeaEff::fire(const std::string& name, DuziAni& actor) {
    if (!mSpAni) return;
    std::string animation;
    if (name == "mis" && mKind == "mis") {
        animation = "play_01";
        mAttArr = mWeaEffSp.getSpAtt();
    } else if ((name == "power1" || name == "power2" || name == "power3") && mKind == "power") {
        // The last character picks the animation: "power2" gives "play_02".
        animation = "play_0" + name.substr(5);
        playEffSound(SoundMgr::SOUND_POWER_READY);
    } else if (name == "meteo" && mKind == DuziMgr::BRACHIO) {
        animation = "boom";
        mAttArr = actor.getAtt();
    } else if (name == "super" && (mKind == DuziMgr::MOSA || mKind == DuziMgr::IRON_TREX)) {
        animation = mKind == DuziMgr::MOSA ? "skill_02" : "play_01";
        mAttArr = actor.getSkillAtt();
    } else {
        return;
    }
    // The weak pointer tells whether the actor still exists, and the raw one gives access to its
    // destroyed flag.
    mActor = actor.weak_from_this();
    mActorRaw = &actor;
    const double px = actor.x() + mTx;
    const double py = actor.y() + mTy;
    // An animation sets only what it has keys for, so the pose left by the previous play is
    // cleared first.
    mSpAni->skeleton().setToSetupPose();
    // The bomb's skeleton lies directly beneath its blast.
    if (mSHitEff)
        addChildAt(mSpAni, getChildIndex(mSHitEff.get()));
    else
        addChild(mSpAni);
    mSpAni->setPosition(px, py);
    if (mSHitEff) mSHitEff->setPosition(px, py);
    if (mHitQd) mHitQd->setPosition(px, py);
    mSpAni->state().setAnimationByName(0, animation, false);
}

// The order of the tests matters: the raw pointer is followed only once the weak one shows that
// the object is still alive. Before the first fire the weak pointer is empty, which counts as
// gone.
bool AWeaEff::actorGone() const {
    return mActor.expired() || (mActorRaw && mActorRaw->destroyed());
}

// Ends the current play but keeps the skeleton, the blast and their handlers, so the effect can be
// fired again. Destroy is the step that frees them.
void AWeaEff::stop() {
    platform::Tween::killOwnedBy(this);
    if (mSpAni) {
        mSpAni->state().clearTrack(0);
        mSpAni->removeFromParent(false);
    }
    if (mSHitEff) {
        mSHitEff->stop();
        mSHitEff->setVisible(false);
    }
}

void AWeaEff::report(const char* kind) {
    // The dinopower shot has no box and reports nothing here; its hits go through the power calls
    // in onEvent.
    if (mHitQd) mInArena.duziWeaponAttack(mMyFlag, *mHitQd, kind, mAttArr);
}

void AWeaEff::onEvent(const std::string& name) {
    // Tested at each event, because the actor can go between the fire and the moment the animation
    // reaches its hit.
    if (actorGone()) return stop();
    if (name == "boom") {
        if (mSHitEff) {
            mSHitEff->setVisible(true);
            mSHitEff->setCurrentFrame(0);
            mSHitEff->play();
        }
        mInArena.shake(ShakeAllSp::SHAKE_SUPER);
        playEffSound(SoundMgr::SOUND_MISS_S_0);
        report("mis");
    } else if (name == "meteo_1") {
        mInArena.shake(ShakeAllSp::SHAKE_DT);
        playEffSound(SoundMgr::SOUND_MISS_1);
        report("meteo_1");
    } else if (name == "meteo_2") {
        mInArena.shake(ShakeAllSp::SHAKE_SUPER);
        playEffSound(SoundMgr::SOUND_MISS_S_0);
        report("meteo_2");
    } else if (name == "power_hit_1" || name == "power_hit_2" || name == "power_hit_3") {
        if (mMyFlag) {
            // 1 % of the victim's HP, raised by the lab's dinopower attack percentage; one division,
            // so that 20 % gives exactly the share 1.2 % stands for.
            const int upgrade = DataMgr::getInstance().getPowerNowPer(DataMgr::POWER_ATT_UP);
            mInArena.hitDuziPower((100 + upgrade) / 10000.0);
        } else {
            // The enemy's shot takes the plain 1 %; the upgrade percentage is applied only to the
            // player's.
            mInArena.enHitDuziPower(POWER_SHARE);
        }
    } else if (name == "end_power") {
        if (mMyFlag)
            mInArena.offDuziPower();
        else
            mInArena.enOffDuziPower();
    } else if (name == "shake_rd") {
        mInArena.shake(ShakeAllSp::SHAKE_RD);
        playEffSound(SoundMgr::SOUND_STAR);
        // Owned by this effect, so stop and destroy also cancel a sound that is still waiting.
        platform::Tween::delayedCall(
            POWER_SHOOT_DELAY, [] { playEffSound(SoundMgr::SOUND_POWER_SHOOT); }, this);
    } else if (name == "shake_super") {
        mInArena.shake(ShakeAllSp::SHAKE_KILL);
        mInArena.setZoom(ShakeAllSp::DEFAULT_ZOOM);
    } else if (name == "sound_eff0") {
        playEffSound(SoundMgr::SOUND_WAVE_0);
    } else if (name == "sound_eff1") {
        playEffSound(SoundMgr::SOUND_WAVE_1);
    }
}

void AWeaEff::onComplete() {
    // Off the display, still on the clock: ready for the next fire.
    if (mSpAni) mSpAni->removeFromParent(false);
}

void AWeaEff::onBlastEnd(platform::Event&) {
    mSHitEff->setVisible(false);
}

// The skeleton takes the factor as its time scale, but the blast clip needs a frame rate. At 0 the
// clip is stopped instead of being given a rate of 0. Otherwise the rate is rounded up: 0.3 gives
// 4.8, so 5 frames a second. Only a visible blast is set playing again, so a change of speed does
// not start an idle one.
void AWeaEff::setSpeedMul(double s) {
    mSpeedMul = s;
    if (mSpAni) mSpAni->setTimeScale(s);
    if (!mSHitEff) return;
    if (s == 0) {
        mSHitEff->stop();
        return;
    }
    mSHitEff->setFps(std::ceil(BLAST_FPS * s));
    if (mSHitEff->visible()) mSHitEff->play();
}

// Each pointer is reset once its object is freed, so the destructor's call after an earlier
// destroy finds nothing left to free.
void AWeaEff::destroy() {
    platform::Tween::killOwnedBy(this);
    platform::Juggler& clock = platform::Juggler::defaultJuggler();
    if (mSpAni) {
        mSpAni->state().onEvent.remove(mEventId);
        mSpAni->state().onComplete.remove(mCompleteId);
        clock.remove(mSpAni.get());
        mSpAni->removeFromParent(false);
        mSpAni->dispose();
        mSpAni.reset();
    }
    if (mSHitEff) {
        mSHitEff->removeEventListener(platform::Event::COMPLETE, this, &AWeaEff::onBlastEnd);
        clock.remove(mSHitEff.get());
        mSHitEff->removeFromParent(false);
        mSHitEff->dispose();
        mSHitEff.reset();
    }
    if (mHitQd) {
        mHitQd->removeFromParent(false);
        mHitQd->dispose();
        mHitQd.reset();
    }
    mActor.reset();
    mActorRaw = nullptr;
}
