#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "objects/arena/DuziBullet.hpp"
#include "platform/display/Sprite.hpp"

class DuziAni;
class InArena;

/// One side's projectile layer in the battle world. It keeps two ready ice shots per
/// Brachiosaurus of the side (pool 0 for the first slot, pool 1 for the partner), launches one
/// when the battle screen asks (`fire`), steps the shots in flight once a battle frame, has the
/// screen test each armed shot against the defender and takes a shot home when it hits or
/// leaves the screen. Other dinobots have empty pools. Everything is built at the set-up and
/// reused: a launch and a return only move a shot between lists.
class DuziShotSp : public platform::Sprite {
  public:
    // A shot whose screen x leaves this range has flown past everything.
    static constexpr double SCREEN_LEFT = -200;
    static constexpr double SCREEN_RIGHT = 1000;
    static constexpr int SHOTS_PER_ACTOR = 2;
    static constexpr double SHOT_Y = -100;

    DuziShotSp(InArena& inArena, bool myFlag);
    ~DuziShotSp() override;

    /// At every battle set-up: builds the pools for the side's actor (and partner), or keeps
    /// them when the codes are those they were built for.
    void init(DuziAni& actor, DuziAni* partner = nullptr);
    /// Launches a shot of the actor's pool from its muzzle; nothing when that pool is empty.
    void fire(DuziAni& actor);
    /// One battle frame of every shot in flight, in launch order.
    void enterHandler();
    /// Passes the factor to every shot, pooled or in flight.
    void setSpeedMul(double s);
    /// Frees every shot; the next `init` starts afresh.
    void destroy();

    bool myFlag() const { return mMyFlag; }
    const std::array<std::string, 2>& vBulletType() const { return vBulletType_; }
    const std::deque<DuziBulletPtr>& vBullet0() const { return vBullet0_; }
    const std::deque<DuziBulletPtr>& vBullet1() const { return vBullet1_; }
    const std::vector<DuziBulletPtr>& vMoveBullet() const { return vMoveBullet_; }
    bool hasPartnerPool() const { return mHasPool1; }
    double speedMul() const { return mSpeedMul; }

  private:
    void buildPool(std::deque<DuziBulletPtr>& pool, const std::string& code, int slot);
    void destroyAll();
    /// Home to the pool it was taken from, whatever its code.
    void giveBack(const DuziBulletPtr& shot);
    std::deque<DuziBulletPtr>& poolOf(int slot) { return slot == 0 ? vBullet0_ : vBullet1_; }

    InArena& mInArena;
    bool mMyFlag;
    bool mBuilt = false;
    bool mHasPool1 = false;
    std::array<std::string, 2> vBulletType_{};
    std::deque<DuziBulletPtr> vBullet0_;
    std::deque<DuziBulletPtr> vBullet1_;
    std::vector<DuziBulletPtr> vMoveBullet_;
    double mSpeedMul = 1;
};
