#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "objects/ani/AttackValue.hpp"
#include "objects/arena/AWeaEff.hpp"
#include "platform/display/Sprite.hpp"

class DuziAni;
class InArena;

/// One side's layer of weapon and skill effects: the napalm bomb, the dinopower shot (the
/// player's side always, the enemy's only in an arena battle, since a stage foe never gains
/// dinopower), and per dinobot slot the Brachiosaurus's dash meteor or the super of the
/// Mosasaurus and the Iron T-Rex. It holds the side's bomb power and rolls the bomb's damage.
/// Fire names: "mis", "power1" to "power3", "meteo", "super"; others do nothing.
class AWeaEffSp : public platform::Sprite {
  public:
    static constexpr int BASE_SP_ATT = 100;

    AWeaEffSp(InArena& inArena, bool myFlag);
    ~AWeaEffSp() override;

    /// Once per actor at the set-up, after its slot is set: the side's bomb power and the
    /// actor's own effect.
    void init(DuziAni& actor);
    void fire(const std::string& name, DuziAni& actor);
    /// A fresh bomb roll: a normal hit of 80 % to 120 % of the bomb power, charge 1.
    AttackValue getSpAtt();
    void setSpeedMul(double s);
    void pauseGame() { setSpeedMul(0); }
    void continueGame(double s) { setSpeedMul(s); }
    /// Frees the per-actor effects and the skill atlases of their codes.
    void destroyEff();
    /// `destroyEff`, then the bomb and the dinopower shot.
    void destroy();

    bool myFlag() const { return mMyFlag; }
    int spAtt() const { return mSpAtt; }
    double speedMul() const { return mSpeedMul; }
    const AWeaEffPtr& misWeaEff() const { return mMisWeaEff; }
    const AWeaEffPtr& powerShootAni() const { return mPowerShootAni; }
    const AWeaEffPtr& duziDashWeaEff(int slot) const { return _duziDashWeaEff[slot == 0 ? 0 : 1]; }
    const AWeaEffPtr& duziSuperWeaEff(int slot) const { return _duziSuperWeaEff[slot == 0 ? 0 : 1]; }
    const std::vector<std::string>& dcodeArr() const { return mDcodeArr; }

  private:
    AWeaEffPtr make(const std::string& kind, const std::string& role);
    static void free(AWeaEffPtr& effect);
    int bombPercent() const;

    InArena& mInArena;
    bool mMyFlag;
    AWeaEffPtr mMisWeaEff;
    AWeaEffPtr mPowerShootAni;
    std::array<AWeaEffPtr, 2> _duziDashWeaEff{};
    std::array<AWeaEffPtr, 2> _duziSuperWeaEff{};
    std::vector<std::string> mDcodeArr;
    int mSpAtt = BASE_SP_ATT;
    double mSpeedMul = 1;
};
