/*
 * Keeps two lists of shared records, the player's roster and the opponents of the coming battle,
 * and answers lookups by roster index or by code. init hooks the roster up to DataMgr and SaveMgr,
 * and setDuziData then fills it. Index-based access runs through recordAt, which turns -1 into the
 * main dinobot and gives null when there is no such record, so callers test for null. Power values
 * and unlocks are worked out from these records together with account state from DataMgr and
 * battle state from ArenaMgr.
 */
#include "gameManager/DuziMgr.hpp"

#include <algorithm>
#include <cmath>

#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "platform/json/Lenient.hpp"
#include "util/Lang.hpp"
#include "util/Saturate.hpp"

namespace lenient = platform::lenient;

namespace {

struct NameRow {
    std::string_view ko, ja, en;
};
// In roster order, D0001 to D0008.
constexpr NameRow DUZI_NAMES[] = {
    {"티라노사우루스", "ティラノサウルス", "Tyrannosaurus"},
    {"트리케라톱스", "トリケラトプス", "Triceratops"},
    {"브라키오사우루스", "ブラキオサウルス", "Brachiosaurus"},
    {"안킬로사우루스", "アンキロサウルス", "Ankylosaurus"},
    {"모사사우루스", "モササウルス", "Mosasaurus"},
    {"다크 티렉스", "ダークティラノ", "Dark T-Rex"},
    {"프테라노돈", "プテラノドン", "Pteranodon"},
    {"아이언 티라노", "アイアンティラノ", "Iron T-Rex"},
};

constexpr std::string_view DESC_GET_DUZI = "desc_get_duzi";

// Battle power of the base stats at a record's level: no lab values, no armour.
int basePower(const ArenaDuziData* record) {
    if (!record) return 0;
    // Each stat becomes an int before it is weighted, so a fraction such as the 126.5 attack of
    // D0001 at level 2 is gone before the power is summed.
    const auto base = DuziMgr::getDuziStatus(record->duziCode(), record->duziLv());
    return DuziMgr::getArenaDuziPowerNum(saturateInt(base.duziAtt), saturateInt(base.duziDef),
                                         saturateInt(base.duziSta), record->duziCode());
}

}  // namespace

void DuziMgr::judgeDuziLvQuest(int level) const {
    // Calling an empty std::function throws, so without a hook the level report is simply dropped.
    if (mDuziLvQuest) mDuziLvQuest(level);
}

void DuziMgr::init() {
    vMyDuziData.clear();
    vEnDuziData.clear();
    // Both sources go through getInstance so that a manager made again later is the one asked.
    DataMgr::getInstance().setStageSource([](int duziIndex) -> std::string* {
        // The callback captures nothing and may run when no manager exists; it then reports no
        // text. The local shared_ptr ends with the call, so the raw pointer handed out does not
        // keep the record alive.
        if (!DuziMgr::hasInstance()) return nullptr;
        const auto record = DuziMgr::getInstance().recordAt(duziIndex);
        return record ? record->stageText() : nullptr;
    });
    SaveMgr::getInstance().setWornSource([](int duziIndex) {
        SaveMgr::WornItems worn;
        // With no manager, or for a slot with nothing worn, the fields of worn keep their
        // defaults.
        if (!DuziMgr::hasInstance()) return worn;
        const DuziMgr& mgr = DuziMgr::getInstance();
        if (const auto head = mgr.getMyHead(duziIndex)) worn.head = head->idx();
        if (const auto body = mgr.getMyBody(duziIndex)) worn.body = body->idx();
        if (const auto leg = mgr.getMyLeg(duziIndex)) worn.leg = leg->idx();
        return worn;
    });
}

std::string DuziMgr::getDuziName(std::string_view code, std::string_view lang) {
    const int index = findFrameForCode(code);
    if (index < 0) return {};
    // The index comes from DUZI_CODES and is not checked against this table, so DUZI_NAMES needs
    // one row per code, in the same order.
    const NameRow& row = DUZI_NAMES[index];
    if (lang == "ko") return std::string(row.ko);
    if (lang == "ja") return std::string(row.ja);
    return std::string(row.en);
}

std::string DuziMgr::getDuziName(std::string_view code) {
    return getDuziName(code, currentLang());
}

int DuziMgr::findFrameForCode(std::string_view code) {
    for (int i = 0; i < DUZI_COUNT; ++i) {
        if (DUZI_CODES[static_cast<std::size_t>(i)] == code) return i;
    }
    return -1;
}

int DuziMgr::getFrameForCode(std::string_view code) {
    const int index = findFrameForCode(code);
    // The fallback makes an unknown code look like D0001. Callers that must tell the two apart use
    // findFrameForCode, as setDuziData does.
    return index < 0 ? 0 : index;
}

// Creates all eight records first, then fills them by code and not by list position. A list
// holding only D0003 fills slot 2, and the last loop initialises the other seven from an entry
// with nothing but their code. Anything that is not an array leaves all eight to that last loop.
void DuziMgr::setDuziData(const nlohmann::json& duziList) {
    vMyDuziData.clear();
    for (int i = 0; i < DUZI_COUNT; ++i) vMyDuziData.push_back(std::make_shared<ArenaDuziData>());

    std::array<bool, DUZI_COUNT> filled{};
    if (duziList.is_array()) {
        // Entries after the eighth are not read, and an entry with a stray code still uses up one
        // of the eight. If a code occurs twice, the later entry initialises the same record again.
        const std::size_t count = std::min<std::size_t>(duziList.size(), DUZI_COUNT);
        for (std::size_t n = 0; n < count; ++n) {
            const auto& entry = duziList[n];
            // Only a code of the eight chooses a record: a stray one must not overwrite D0001.
            const int index = findFrameForCode(lenient::textAt(entry, "dcode"));
            if (index < 0) continue;
            vMyDuziData[static_cast<std::size_t>(index)]->initUserData(index, entry);
            filled[static_cast<std::size_t>(index)] = true;
        }
    }
    // A dinobot the list left out still gets a record of its own code, bare and at level 1.
    for (int i = 0; i < DUZI_COUNT; ++i) {
        if (filled[static_cast<std::size_t>(i)]) continue;
        const nlohmann::json entry = {{"dcode", std::string(DUZI_CODES[static_cast<std::size_t>(i)])}};
        vMyDuziData[static_cast<std::size_t>(i)]->initUserData(i, entry);
    }
}

DuziMgr::DuziPtr DuziMgr::recordAt(int index) const {
    if (index == -1) index = DataMgr::getInstance().getUserDuzi();
    // The index that replaced -1 is checked as well, so a main index outside the roster, or an
    // empty roster, gives null.
    if (index < 0 || static_cast<std::size_t>(index) >= vMyDuziData.size()) return nullptr;
    return vMyDuziData[static_cast<std::size_t>(index)];
}

DuziMgr::DuziPtr DuziMgr::getMyDuziData(int index) const {
    return recordAt(index);
}

DuziMgr::DuziPtr DuziMgr::getMySubDuziData() const {
    return recordAt(DataMgr::getInstance().getSubDuzi());
}

DuziMgr::DuziPtr DuziMgr::getMyDuziDataForCode(std::string_view code) const {
    for (const auto& record : vMyDuziData) {
        if (record->duziCode() == code) return record;
    }
    return nullptr;
}

int DuziMgr::getDuziLv(int index) const {
    const auto record = recordAt(index);
    return record ? record->duziLv() : 0;
}

double DuziMgr::getExpPer(int index) const {
    const auto record = recordAt(index);
    if (!record) return 0;
    // The clamp keeps both lv - 1 and lv inside the 61-entry table. At level 2 with 130 experience
    // the bounds are 100 and 220, giving 30 / 120 = 0.25. The table rises at every step, so the
    // divisor is never zero. The result itself is not clamped: at level 60 it passes 1 once
    // experience exceeds 725800.
    const int lv = std::clamp(record->duziLv(), 1, DUZI_MAX_LV);
    const double from = DUZI_EXP_TABLE[static_cast<std::size_t>(lv - 1)];
    const double to = DUZI_EXP_TABLE[static_cast<std::size_t>(lv)];
    return (record->duziExp() - from) / (to - from);
}

DuziMgr::EqpPtr DuziMgr::getMyHead(int index) const {
    const auto record = recordAt(index);
    return record ? record->eqpH() : nullptr;
}

DuziMgr::EqpPtr DuziMgr::getMyBody(int index) const {
    const auto record = recordAt(index);
    return record ? record->eqpB() : nullptr;
}

DuziMgr::EqpPtr DuziMgr::getMyLeg(int index) const {
    const auto record = recordAt(index);
    return record ? record->eqpL() : nullptr;
}

void DuziMgr::setMyHead(EqpPtr item, int index) {
    // When the index has no record, the item is dropped without any report; the body and leg
    // setters do the same.
    if (const auto record = recordAt(index)) record->setEqpH(std::move(item));
}

void DuziMgr::setMyBody(EqpPtr item, int index) {
    if (const auto record = recordAt(index)) record->setEqpB(std::move(item));
}

void DuziMgr::setMyLeg(EqpPtr item, int index) {
    if (const auto record = recordAt(index)) record->setEqpL(std::move(item));
}

void DuziMgr::updateDuziStatus() {
    if (const auto record = recordAt(-1)) record->updateDuziStatus();
}

void DuziMgr::updateMyDuziExp(int mainExp, int subExp) {
    if (const auto main = getMyDuziData()) main->updateExp(mainExp);
    // A total of 0 is a real value and is applied; a negative one leaves the partner untouched.
    if (subExp > -1) {
        if (const auto sub = getMySubDuziData()) sub->updateExp(subExp);
    }
}

int DuziMgr::getArenaDuziPowerNum(int att, int def, int sta, std::string_view code) {
    const double attMul = code == BRACHIO ? 23 : 20;
    // The sum is done in double, so large stats cannot overflow before saturateInt limits the
    // result. D0001 at level 1 gives 120 x 20 + 10 x 30 + 2000 x 1.1 = 4900, and D0003 gives 125 x
    // 23 + 5 x 30 + 1750 x 1.1 = 4950.
    return saturateInt(std::floor(att * attMul + def * 30.0 + sta * 1.1));
}

int DuziMgr::mainPower() const {
    // The temporary shared_ptrs live until the end of the statement, so the raw pointers stay
    // valid during both calls. A missing record counts as 0.
    return basePower(getMyDuziData().get()) + basePower(getMySubDuziData().get());
}

int DuziMgr::getMySmmr() const {
    // Widened before the addition so that the sum is limited instead of overflowing. D0001 and
    // D0003 at level 1 with a rating of 1000 give 4900 + 4950 + 1000 = 10850, and a streak of 3
    // lifts the B value to 13850.
    return saturateInt(static_cast<long long>(mainPower()) + DataMgr::getInstance().mmr());
}

int DuziMgr::getMyBmmr() const {
    return saturateInt(static_cast<long long>(getMySmmr()) + ArenaMgr::getInstance().winninNum() * 1000LL);
}

void DuziMgr::makeEnArenaDuziData(const nlohmann::json& duzi0, const nlohmann::json& duzi1) {
    vEnDuziData.clear();
    // ArenaMgr must already hold the battle type, and for a stage battle the stage and difficulty
    // too, because they are read here once.
    const ArenaMgr& arena = ArenaMgr::getInstance();
    if (arena.getBType() == ArenaMgr::BTYPE_1ON1) {
        auto cpu = std::make_shared<ArenaDuziData>();
        cpu->initCpuData(arena.bgType(), arena.difficulty());
        vEnDuziData.push_back(cpu);
        // The battle takes the opponent's actor through the partner index, so it is set here.
        DataMgr::getInstance().setSubDuzi(getFrameForCode(cpu->duziCode()));
        // A stage battle leaves one opponent, so getEnDuziData(1) is null, and the cache hook is
        // not called.
        return;
    }
    for (const nlohmann::json* saveObj : {&duzi0, &duzi1}) {
        auto record = std::make_shared<ArenaDuziData>();
        record->initEnUserData(*saveObj);
        vEnDuziData.push_back(record);
    }
    if (mEnDuziCache) mEnDuziCache(vEnDuziData[0]->duziCode(), vEnDuziData[1]->duziCode());
}

DuziMgr::DuziPtr DuziMgr::getEnDuziData(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= vEnDuziData.size()) return nullptr;
    return vEnDuziData[static_cast<std::size_t>(index)];
}

bool DuziMgr::chkDuziUnlock(ArenaDuziData& record) const {
    // Values of 1 or less carry no VIP condition. Without this test they would pass the check
    // below even at internal level 0. A value of 4 needs internal level 3.
    if (!record.lockFlag() || record.lockOpenValue() <= 1) return false;
    // The condition is the VIP level as the player sees it, one above the internal level.
    if (DataMgr::getInstance().vipLv() < record.lockOpenValue() - 1) return false;
    record.setLockFlag(false);
    return true;
}

void DuziMgr::chkDuziUnlockAlert() {
    for (const std::string_view code : {MOSA, PTERA, IRON_TREX}) {
        const auto record = getMyDuziDataForCode(code);
        // The unlock clears the lock flag, so a repeated call does not announce the same dinobot
        // again while its flag stays cleared. The unlock also happens when no message hook is set.
        if (!record || !chkDuziUnlock(*record)) continue;
        if (mShowTopMsg) mShowTopMsg("topMsg", {std::string(DESC_GET_DUZI), std::string(code)});
    }
}

bool DuziMgr::chkDarkTUnlock() {
    const auto dark = getMyDuziDataForCode(DARK_TREX);
    // True is returned only by the call that does the unlocking; an already unlocked D0006 gives
    // false.
    if (!dark || !dark->lockFlag()) return false;
    // The stages whose computer opponent is D0006, by the dinobot that fights there.
    struct Clear {
        std::string_view stage;
        int duziIndex;
    };
    constexpr Clear CLEARS[] = {{"F", 0}, {"F", 1}, {"F", 2}, {"F", 3}, {"D", 4}, {"E", 7}};
    const DataMgr& data = DataMgr::getInstance();
    for (const auto& clear : CLEARS) {
        // The clear state is compared as text, so any value other than "1" counts as not cleared.
        // One match in the list is enough, for example stage "D" with dinobot index 4.
        if (data.getStageClear(clear.stage, 0, clear.duziIndex) != "1") continue;
        dark->setLockFlag(false);
        return true;
    }
    return false;
}
