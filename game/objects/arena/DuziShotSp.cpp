/*
 * Moves one side's shots between three lists: two ready pools and the list in flight. `init`
 * rebuilds the pools only when the side's codes change, `fire` takes the front shot of a pool into
 * flight, and `enterHandler` steps the flying ones and sends the finished ones back through
 * `giveBack`. A shot stands in one list at a time, so the three together cover all live shots,
 * which `setSpeedMul` and `destroyAll` rely on.
 */
#include "objects/arena/DuziShotSp.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "gameManager/DuziMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "screens/InArena.hpp"

namespace {

constexpr const char* ICE_SHOT_TRAIL = "ParticleConfigIceShot";

// May return null. `buildPool` then adds no trail child but still makes the shot.
platform::ParticleSystemPtr makeIceShotTrail() {
    auto trail = platform::ParticleSystem::fromXml(Assets::create(ICE_SHOT_TRAIL).text,
                                                   Assets::getParticleTexture(ICE_SHOT_TRAIL));
    if (!trail) return nullptr;
    trail->setTouchable(false);
    trail->setEmitterPosition(0, 0);
    trail->stop();
    return trail;
}

}  // namespace

DuziShotSp::DuziShotSp(InArena& inArena, bool myFlag) : mInArena(inArena), mMyFlag(myFlag) {}

DuziShotSp::~DuziShotSp() {
    destroy();
}

void DuziShotSp::init(DuziAni& actor, DuziAni* partner) {
    if (!mBuilt) {
        mBuilt = true;
        vBulletType_ = {"", ""};
        vMoveBullet_.clear();
    }
    const bool sameMain = vBulletType_[0] == actor.duziCode();
    // Without a partner the pools match only if none was set up for one; the flag tells "no
    // partner" apart from a partner whose pool is empty.
    const bool samePartner = partner ? mHasPool1 && vBulletType_[1] == partner->duziCode() : !mHasPool1;
    if (sameMain && samePartner) return;
    // A change in either slot rebuilds both pools, so shots still in flight go as well.
    destroyAll();
    vBulletType_[0] = actor.duziCode();
    buildPool(vBullet0_, vBulletType_[0], 0);
    mHasPool1 = partner != nullptr;
    vBulletType_[1] = partner ? partner->duziCode() : "";
    if (partner) buildPool(vBullet1_, vBulletType_[1], 1);
}

void DuziShotSp::buildPool(std::deque<DuziBulletPtr>& pool, const std::string& code, int slot) {
    pool.clear();
    if (code != DuziMgr::BRACHIO) return;
    for (int i = 0; i < SHOTS_PER_ACTOR; ++i) {
        platform::ParticleSystemPtr trail = makeIceShotTrail();
        // The trail is the layer's child, beneath its shot.
        if (trail) addChild(trail);
        auto shot = std::make_shared<DuziBullet>(mMyFlag, code, trail, slot);
        shot->setY(SHOT_Y);
        shot->setVisible(false);
        shot->setTouchable(false);
        // `setSpeedMul` reaches only shots that exist, so new ones take the current factor here.
        shot->setSpeedMul(mSpeedMul);
        addChild(shot);
        pool.push_back(shot);
    }
}

void DuziShotSp::fire(DuziAni& actor) {
    // A second-slot actor shoots from the partner's pool only when the side has a partner.
    const int slot = actor.idx() == 0 ? 0 : 1;
    if (slot == 1 && !mHasPool1) return;
    std::deque<DuziBulletPtr>& pool = poolOf(slot);
    // With two shots per actor, a third launch while both are flying is dropped.
    if (pool.empty()) return;
    DuziBulletPtr shot = pool.front();
    pool.pop_front();
    shot->setPosition(actor.x() + actor.shotTx(), actor.y() + actor.shotTy());
    shot->setVisible(true);
    shot->init(actor.getAtt());
    vMoveBullet_.push_back(shot);
}

void DuziShotSp::enterHandler() {
    // The index advances only past a shot that stays. When shot 1 of three goes home, the third
    // slides into place 1 and is still stepped this frame.
    for (std::size_t i = 0; i < vMoveBullet_.size();) {
        // Held here: the hit test may end the battle, which may free the layer's lists.
        const DuziBulletPtr shot = vMoveBullet_[i];
        shot->move();
        bool home = shot->chkFlag() && mInArena.chkDuziShotAttack(mMyFlag, *shot);
        if (!home) {
            // Measured on the screen rather than in the layer, so the transforms of the parents
            // count. Exactly 1000 or -200 still flies on.
            const double screenX = shot->localToGlobal({0, 0}).x;
            home = screenX > SCREEN_RIGHT || screenX < SCREEN_LEFT;
        }
        // If the hit test emptied or changed the list, this shot is no longer at `i` and must be
        // neither erased nor pooled.
        if (i >= vMoveBullet_.size() || vMoveBullet_[i] != shot) continue;
        if (home) {
            vMoveBullet_.erase(vMoveBullet_.begin() + static_cast<std::ptrdiff_t>(i));
            giveBack(shot);
        } else {
            ++i;
        }
    }
}

void DuziShotSp::giveBack(const DuziBulletPtr& shot) {
    shot->hide();
    // Returned at the back while `fire` takes from the front, so a pool's shots take turns.
    poolOf(shot->slot()).push_back(shot);
}

void DuziShotSp::setSpeedMul(double s) {
    mSpeedMul = s;
    for (const auto* list : {&vBullet0_, &vBullet1_})
        for (const auto& shot : *list) shot->setSpeedMul(s);
    for (const auto& shot : vMoveBullet_) shot->setSpeedMul(s);
}

void DuziShotSp::destroyAll() {
    // The copy keeps the shots alive after the lists are cleared, so the lists are already empty
    // while the shots are torn down.
    std::vector<DuziBulletPtr> doomed(vMoveBullet_.begin(), vMoveBullet_.end());
    doomed.insert(doomed.end(), vBullet0_.begin(), vBullet0_.end());
    doomed.insert(doomed.end(), vBullet1_.begin(), vBullet1_.end());
    vMoveBullet_.clear();
    vBullet0_.clear();
    vBullet1_.clear();
    for (const DuziBulletPtr& shot : doomed) {
        shot->destroy();
        shot->removeFromParent(false);
        shot->dispose();
    }
}

void DuziShotSp::destroy() {
    destroyAll();
    mHasPool1 = false;
    // Forgetting the codes makes the next `init` build again even for the same actor.
    vBulletType_ = {"", ""};
    mBuilt = false;
}
