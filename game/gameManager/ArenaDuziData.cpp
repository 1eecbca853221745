/*
 * Fills a dinobot record from one of three sources and derives its battle stats. An own dinobot is
 * computed from experience, labs and worn armour, and is recomputed from those inputs whenever
 * they change. Another player's record takes its stats ready-made within limits, and a computer
 * opponent's are the base stats times a stage factor, so neither goes through updateDuziStatus,
 * which would overwrite them. Base stats and factors are handled as whole tenths to keep binary
 * rounding out of the results.
 */
#include "gameManager/ArenaDuziData.hpp"

#include <algorithm>
#include <cmath>

#include "gameManager/ArenaMgr.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "platform/json/Lenient.hpp"
#include "util/ReplyValue.hpp"
#include "util/Saturate.hpp"

namespace lenient = platform::lenient;
using reply::intAt;

namespace {

// Lab levels arrive from the server and from other players' uploads; the tables end at 49.
int labLevel(int level) {
    return std::clamp(level, 0, DuziMgr::DUZI_UPG_MAX_LV);
}

// Another player's stats are held where no dinobot of ours can reach past them: no negative
// stat, HP and damage within the seven digits a damage number shows, and percentages that
// keep every roll, critical and charge inside an int.
constexpr int OTHER_STAT_MAX = 999999;
constexpr int OTHER_STA_MAX = 9999999;
constexpr int OTHER_PERCENT_MAX = 1000;

int otherStat(int value, int most) {
    return std::clamp(value, 0, most);
}

// The base stats are written in tenths (6.7 per level, 1.8 per level...), so a real base
// is within rounding of a whole number of tenths.
long long tenthsOf(double value) {
    // Written as a negated comparison so that NaN, which fails every comparison, also gives 0. The
    // bound keeps the product with 10 inside a long long.
    if (!(std::fabs(value) < 1.0e15)) return 0;
    return std::llround(value * 10);
}

// Whole part of a base stat, exactly as its decimal value reads.
int wholeOf(double value) {
    // A base that comes out as 19.999999999999996 rounds to 200 tenths and reads as 20, where a
    // plain cast would give 19.
    return saturateInt(tenthsOf(value) / 10);
}

// Armour that carries just a code for drawing, with zero for every number. An empty code means the
// part is bare and gives null.
ArenaDuziData::EqpPtr looksOnly(const std::string& code) {
    if (code.empty()) return nullptr;
    return std::make_shared<EqpData>(0, code, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Armour code and stage factor (in tenths) of the computer opponent of a stage.
struct CpuLooks {
    std::string armour;
    int factorTenths = 10;
};

// Difficulty counts from 0 but the codes count from 1, so stage "B" at difficulty 1 gives "HC12"
// and 11 tenths. Stage F has one fixed code for every difficulty. In D, E and F the factor also
// rises with the opponent's level. An unknown stage yields no armour and a factor of 1.
CpuLooks cpuLooks(std::string_view stage, int difficulty, int lv) {
    const std::string suffix = std::to_string(difficulty + 1);
    if (stage == "A") return {"HD1" + suffix, 10};
    if (stage == "B") return {"HC1" + suffix, 11};
    if (stage == "C") return {"HB1" + suffix, 12};
    if (stage == "D") return {"HA1" + suffix, lv > 20 ? 14 : 13};
    if (stage == "E") return {"HS1" + suffix, lv >= 30 ? 16 : 14};
    if (stage == "F") return {"HS14", lv > 35 ? 18 : 15};
    return {};
}

// A worn item from the device file: an id of -1, an id missing from the dinobot's inventory,
// or an item of another part leaves the part empty.
ArenaDuziData::EqpPtr wornItem(const SaveMgr::ObjectRecord& file, std::string_view key, int index,
                               std::string_view type) {
    const int id = SaveMgr::getSavedEqpId(file, key, index);
    if (id == -1) return nullptr;
    auto item = EqpMgr::getInstance().getEqpDataByIdx(index, id);
    if (!item || item->type() != type) return nullptr;
    return item;
}

// Reals that are whole go out as integers, the way the server has always received them.
nlohmann::ordered_json realValue(double value) {
    // Below 9.0e15 a double still holds every whole number exactly, so the cast loses nothing.
    // Fractions, larger values and non-finite ones stay doubles.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15) {
        return static_cast<long long>(value);
    }
    return value;
}

}  // namespace

// Tenths times tenths gives hundredths: 2570 x 1.4 becomes 25700 x 14 = 359800, and dividing by
// 100 gives 3598.
int ArenaDuziData::floorTimes(double base, double factor) {
    // On the exact hundredths: in double, 2570 x 1.4 gives 3597.9999999999995 where the
    // stage table means 3598.
    const long long hundredths = tenthsOf(base) * tenthsOf(factor);
    long long whole = hundredths / 100;
    // Integer division truncates toward zero, so a negative product with a remainder needs one
    // step down to be a floor: -150 hundredths gives -1, then -2.
    if (hundredths % 100 != 0 && hundredths < 0) --whole;
    return saturateInt(whole);
}

void ArenaDuziData::resetToDefaults() {
    *this = ArenaDuziData();
}

// The stats come last because they are computed from the level, labs and armour set before them.
// The reset at the start clears whatever an earlier use of the record left, such as armour.
void ArenaDuziData::initUserData(int index, const nlohmann::json& entry) {
    resetToDefaults();
    mDuziCode = lenient::textAt(entry, "dcode");
    mDuziExp = intAt(entry, "exp");
    mDuziLv = DuziMgr::calcDuziLv(mDuziExp);
    mVDuziUpgLv[DuziMgr::DUZI_UPG_ATT] = labLevel(intAt(entry, "a_lv"));
    mVDuziUpgLv[DuziMgr::DUZI_UPG_DEF] = labLevel(intAt(entry, "d_lv"));
    mVDuziUpgLv[DuziMgr::DUZI_UPG_STA] = labLevel(intAt(entry, "h_lv"));
    mVDuziUpgLv[DuziMgr::DUZI_UPG_SKL] = labLevel(intAt(entry, "s_lv"));

    mLockBuyPrice = 0;
    mLockOpenValue = 1;
    mLockFlag = lenient::isYes(entry, "lockf", "Y");
    // Price and open value differ from 0 and 1 just for a locked dinobot of one of these four
    // codes; any other locked code keeps the defaults.
    if (mLockFlag) {
        if (mDuziCode == DuziMgr::MOSA) {
            mLockBuyPrice = 100;
            mLockOpenValue = 2;
        } else if (mDuziCode == DuziMgr::PTERA) {
            mLockBuyPrice = 500;
            mLockOpenValue = 8;
        } else if (mDuziCode == DuziMgr::IRON_TREX) {
            mLockBuyPrice = 1000;
            mLockOpenValue = 15;
        } else if (mDuziCode == DuziMgr::DARK_TREX) {
            mLockBuyPrice = 1000;
            mLockOpenValue = -1;
        }
    }

    mSupT = lenient::intAt(entry, "sup_t");
    mStage = lenient::textAt(entry, "stage");
    if (mStage.empty()) mStage = std::string(STAGE_NONE_CLEARED);

    // Without a local file all three parts stay empty, as the reset left them.
    if (const auto file = SaveMgr::getInstance().loadEqpLocal()) {
        mEqpH = wornItem(*file, SaveMgr::EQP_KEY_HEAD, index, "H");
        mEqpB = wornItem(*file, SaveMgr::EQP_KEY_BODY, index, "B");
        mEqpL = wornItem(*file, SaveMgr::EQP_KEY_LEG, index, "L");
    }
    updateDuziStatus();
}

// The sender's totals already include labs and armour, so armour comes in without stats and
// nothing is added here. Of the labs, just the special attack level is read; the other three stay
// 0.
void ArenaDuziData::initEnUserData(const nlohmann::json& saveObj) {
    resetToDefaults();
    mDuziCode = lenient::textAt(saveObj, "dcode");
    mEqpH = looksOnly(lenient::textAt(saveObj, "eqpH"));
    mEqpB = looksOnly(lenient::textAt(saveObj, "eqpB"));
    mEqpL = looksOnly(lenient::textAt(saveObj, "eqpL"));
    mDuziLv = otherStat(intAt(saveObj, "lv"), DuziMgr::DUZI_MAX_LV);
    mDuziAtt = otherStat(intAt(saveObj, "att"), OTHER_STAT_MAX);
    mDuziDef = otherStat(intAt(saveObj, "def"), OTHER_STAT_MAX);
    mDuziSta = otherStat(intAt(saveObj, "sta"), OTHER_STA_MAX);
    mDuziSpd = otherStat(intAt(saveObj, "spd"), OTHER_PERCENT_MAX);
    mDuziCtd = otherStat(intAt(saveObj, "ctd"), OTHER_PERCENT_MAX);
    mDuziCtp = otherStat(intAt(saveObj, "ctp"), OTHER_PERCENT_MAX);
    mVDuziUpgLv[DuziMgr::DUZI_UPG_SKL] = labLevel(intAt(saveObj, "skill"));
}

void ArenaDuziData::initCpuData(std::string_view stage, int difficulty) {
    resetToDefaults();
    const ArenaMgr& arena = ArenaMgr::getInstance();
    mDuziCode = arena.getStageDuziCode(stage).value_or("");
    // The level must be known before the looks are chosen, since the factor depends on it. With
    // D0003 as the main dinobot, stage D at difficulty 2 gives 18 + 4 = 22, which is above 20 and
    // so takes factor 14.
    mDuziLv = arena.getGuideLv(stage) + 2 * difficulty;

    const CpuLooks looks = cpuLooks(stage, difficulty, mDuziLv);
    // One code dresses all three parts.
    mEqpH = looksOnly(looks.armour);
    mEqpB = looksOnly(looks.armour);
    mEqpL = looksOnly(looks.armour);

    // A stage outside the table leaves the code empty, and the lookup is made with that empty
    // code.
    const auto base = DuziMgr::getDuziStatus(mDuziCode, mDuziLv);
    const double factor = looks.factorTenths / 10.0;
    mDuziAtt = floorTimes(base.duziAtt, factor);
    mDuziDef = floorTimes(base.duziDef, factor);
    mDuziSta = floorTimes(base.duziSta, factor);
    mDuziSpd = floorTimes(base.duziSpd, factor);
    mDuziCtd = floorTimes(base.duziCtd, factor);
    mDuziCtp = floorTimes(base.duziCtp, factor);
    mVDuziUpgLv[DuziMgr::DUZI_UPG_SKL] = 10;
}

// Starts from the base values on every call, so repeated calls do not pile up bonuses. Each part
// gives its main stat alone, head to attack, body to defence and leg to HP, while speed and the
// two critical values are summed over all three.
void ArenaDuziData::updateDuziStatus() {
    const auto base = DuziMgr::getDuziStatus(mDuziCode, mDuziLv);
    long long att = wholeOf(base.duziAtt) + getDuziUpgValue(DuziMgr::DUZI_UPG_ATT);
    long long def = wholeOf(base.duziDef) + getDuziUpgValue(DuziMgr::DUZI_UPG_DEF);
    long long sta = wholeOf(base.duziSta) + getDuziUpgValue(DuziMgr::DUZI_UPG_STA);
    double spd = base.duziSpd;
    double ctd = base.duziCtd;
    double ctp = base.duziCtp;
    if (mEqpH) att += mEqpH->att();
    if (mEqpB) def += mEqpB->def();
    if (mEqpL) sta += mEqpL->sta();
    for (const EqpData* item : {mEqpH.get(), mEqpB.get(), mEqpL.get()}) {
        if (!item) continue;
        spd += item->spd();
        ctd += item->ctd();
        ctp += item->ctp();
    }
    // Armour is added in long long and the totals are brought back to int here, so a large item
    // cannot wrap a stat around.
    mDuziAtt = saturateInt(att);
    mDuziDef = saturateInt(def);
    mDuziSta = saturateInt(sta);
    mDuziSpd = spd;
    mDuziCtd = ctd;
    mDuziCtp = ctp;
}

void ArenaDuziData::updateExp(int exp) {
    mDuziExp = exp;
    mDuziLv = DuziMgr::calcDuziLv(exp);
    if (DuziMgr::hasInstance()) {
        const DuziMgr& mgr = DuziMgr::getInstance();
        // Compares addresses, not codes: the quest is judged for the very object the manager holds
        // as main dinobot, not for a partner or a copy.
        if (mgr.getMyDuziData().get() == this) mgr.judgeDuziLvQuest(mDuziLv);
    }
    updateDuziStatus();
}

// Writes the keys that initEnUserData reads back. Attack, defence and HP go out as final totals,
// which is why the armour needs no more than its code.
nlohmann::ordered_json ArenaDuziData::getSaveObj() const {
    const auto codeOf = [](const EqpPtr& item) { return item ? item->code() : std::string(); };
    nlohmann::ordered_json obj;
    obj["dcode"] = mDuziCode;
    obj["lv"] = mDuziLv;
    obj["att"] = mDuziAtt;
    obj["def"] = mDuziDef;
    obj["sta"] = mDuziSta;
    obj["spd"] = realValue(mDuziSpd);
    obj["ctd"] = realValue(mDuziCtd);
    obj["ctp"] = realValue(mDuziCtp);
    obj["eqpH"] = codeOf(mEqpH);
    obj["eqpB"] = codeOf(mEqpB);
    obj["eqpL"] = codeOf(mEqpL);
    obj["skill"] = mVDuziUpgLv[DuziMgr::DUZI_UPG_SKL];
    return obj;
}

// A stamp of 1000 at server time 5000 leaves 1000 + 10800 - 5000 = 6800 seconds. The result turns
// negative once the rest is over, and it is not clamped.
long long ArenaDuziData::getLeftSubT() const {
    return mSupT + ArenaMgr::SUP_TIME - BoardMgr::getInstance().getSvrTime();
}

int ArenaDuziData::getDuziUpLv(int kind) const {
    if (kind < 0 || kind >= LAB_KINDS) return 0;
    return mVDuziUpgLv[static_cast<std::size_t>(kind)];
}

void ArenaDuziData::setDuziUpLv(int kind, int level) {
    if (kind < 0 || kind >= LAB_KINDS) return;
    mVDuziUpgLv[static_cast<std::size_t>(kind)] = labLevel(level);
}

// A level given by the caller goes to the table lookup as it is, without the clamp that stored
// levels get.
int ArenaDuziData::getDuziUpgValue(int kind, int level) const {
    return DuziMgr::getDuziUpgValue(kind, level == -1 ? getDuziUpLv(kind) : level);
}

// Higher speed means a shorter wait: at speed 125 the period is 80 percent of DUZI_ATT_SPEED,
// rounded down. The fallback to 100 avoids a division by zero, which another player's record can
// bring since its speed may be 0.
int ArenaDuziData::getDuziAttCooltime() const {
    const double speed = mDuziSpd > 0 ? mDuziSpd : 100;
    return saturateInt(std::floor(DUZI_ATT_SPEED * 100 / speed));
}
