#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/BattleListener.hpp"
#include "platform/display/Sprite.hpp"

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
    static constexpr int SHAKE_RD = 1;
    static constexpr int SHAKE_SUPER = 2;
    static constexpr int SHAKE_DT = 5;
    void shake(int kind);
    /// A normal blow of the attacker with its effect list ([name] or [name, value] entries).
    void duziAttack(DuziAni& attacker, const nlohmann::json& effects);
    void duziDashAttack(DuziAni& attacker, const std::string& event);
    void duziRangeAttack(DuziAni& attacker);
    void chkDuziSuperAttack(DuziAni& attacker, const std::string& event);
    void showGroundEff(const std::string& kind, DuziAni& actor);
    void fireDuziWeapon(bool mine, const std::string& kind, DuziAni& actor);
    void readyEnWeapon();
    void hideBgMk();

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
    void afterSaveBattle() override { ++mSaveBattleCount; }
    int saveBattleCount() const { return mSaveBattleCount; }

  private:
    void note(const char* call, const DuziAni* actor, std::string detail = "");

    std::vector<FighterCall> mFighterCalls;
    Game& mGame;
    bool mDrawn = false;
    int mStartBattleCount = 0;
    int mSaveBattleCount = 0;
    int mFreeBuffs = 0;
};
