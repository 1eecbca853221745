#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "custom/InGameConst.hpp"
#include "gameManager/EqpData.hpp"

/// One dinobot: code, level, experience, worn armour, six stats, lab levels, partner rest
/// stamp, lock data and stage-clear text. The same record serves the player's own dinobots,
/// the computer opponent of a stage battle and the two dinobots of another player; each kind
/// has its own initialiser. Setters only store: whoever changes level, labs or armour of an
/// own dinobot runs `updateDuziStatus` afterwards.
class ArenaDuziData {
  public:
    using EqpPtr = std::shared_ptr<EqpData>;

    // Attack period at attack speed 100, in frames.
    static constexpr int DUZI_ATT_SPEED = InGameConst::DUZI_ATT_SPEED;
    static constexpr int LAB_KINDS = 4;
    static constexpr std::string_view STAGE_NONE_CLEARED = "0000000000000000";

    ArenaDuziData() = default;

    /// An own dinobot from a game-info `duzi_list` entry; `index` (0 to 7) keys its armour
    /// inventory and the worn-armour file, whose items are looked up by id.
    void initUserData(int index, const nlohmann::json& entry);
    /// Another player's dinobot from a team save object: stats as sent, looks-only armour.
    void initEnUserData(const nlohmann::json& saveObj);
    /// The computer opponent of a stage ("A" to "F") and difficulty (0 to 2) for the main dinobot.
    void initCpuData(std::string_view stage, int difficulty);

    /// Own dinobots: base stats at the level, plus lab values, plus worn armour.
    void updateDuziStatus();
    /// New total experience after a battle; the level follows, and the dinobot-level quest
    /// is judged when this is the main dinobot's record.
    void updateExp(int exp);

    /// The team save object {dcode, lv, att, def, sta, spd, ctd, ctp, eqpH, eqpB, eqpL, skill},
    /// keys in that order, armour as its code or "" when none.
    nlohmann::ordered_json getSaveObj() const;

    /// Seconds of partner rest left against the server clock; above 0 it may not be chosen.
    long long getLeftSubT() const;

    /// Lab level of a kind (0 attack, 1 defence, 2 HP, 3 special attack); 0 for another kind.
    int getDuziUpLv(int kind) const;
    /// Stores a lab level, held within 0 to 49; another kind changes nothing.
    void setDuziUpLv(int kind, int level);
    /// What the lab adds for that kind at a level (-1: the record's own level).
    int getDuziUpgValue(int kind, int level = -1) const;
    /// floor(DUZI_ATT_SPEED x 100 / attack speed); a speed of 0 or less reads as 100.
    int getDuziAttCooltime() const;

    /// floor(base x factor) for the balance tables' values, which have at most one decimal:
    /// taken on their decimal values, so 2570 x 1.4 is 3598 (double arithmetic gives 3597).
    static int floorTimes(double base, double factor);

    const std::string& duziCode() const { return mDuziCode; }
    int duziLv() const { return mDuziLv; }
    int duziExp() const { return mDuziExp; }
    int duziAtt() const { return mDuziAtt; }
    int duziSta() const { return mDuziSta; }
    int duziDef() const { return mDuziDef; }
    double duziSpd() const { return mDuziSpd; }
    double duziCtp() const { return mDuziCtp; }
    double duziCtd() const { return mDuziCtd; }
    int lockOpenValue() const { return mLockOpenValue; }
    int lockBuyPrice() const { return mLockBuyPrice; }

    const EqpPtr& eqpH() const { return mEqpH; }
    const EqpPtr& eqpB() const { return mEqpB; }
    const EqpPtr& eqpL() const { return mEqpL; }
    void setEqpH(EqpPtr item) { mEqpH = std::move(item); }
    void setEqpB(EqpPtr item) { mEqpB = std::move(item); }
    void setEqpL(EqpPtr item) { mEqpL = std::move(item); }
    bool lockFlag() const { return mLockFlag; }
    void setLockFlag(bool locked) { mLockFlag = locked; }
    const std::string& stage() const { return mStage; }
    void setStage(std::string stage) { mStage = std::move(stage); }
    /// The stage text itself, for the account state's stage-clear reads and writes.
    std::string* stageText() { return &mStage; }
    long long sup_t() const { return mSupT; }
    void setSup_t(long long serverSeconds) { mSupT = serverSeconds; }

  private:
    void resetToDefaults();

    std::string mDuziCode;
    int mDuziLv = 1;
    int mDuziExp = 0;
    EqpPtr mEqpH;
    EqpPtr mEqpB;
    EqpPtr mEqpL;
    int mDuziAtt = 0;
    int mDuziSta = 0;
    int mDuziDef = 0;
    double mDuziSpd = 100;
    double mDuziCtp = 100;
    double mDuziCtd = 100;
    long long mSupT = 0;
    bool mLockFlag = false;
    int mLockOpenValue = 1;
    int mLockBuyPrice = 0;
    std::array<int, LAB_KINDS> mVDuziUpgLv{};
    std::string mStage;
};
