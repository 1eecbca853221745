// The dinobots' balance tables: level curve, base stats, lab values and prices, battle
// tuning, display scale, armour anchors and difficulty labels.
#include <cmath>

#include "gameManager/DuziMgr.hpp"
#include "util/Lang.hpp"

namespace {

constexpr DuziMgr::UpgValueTable makeUpgValues() {
    DuziMgr::UpgValueTable table{};
    for (int lv = 0; lv <= DuziMgr::DUZI_UPG_MAX_LV; ++lv) {
        const auto at = static_cast<std::size_t>(lv);
        // Multiplying before the integer division gives the floor: level 3 adds 15 / 2 = 7, and
        // level 49 adds 245 / 2 = 122.
        table[DuziMgr::DUZI_UPG_ATT][at] = lv * 5 / 2;  // floor(2.5 L)
        table[DuziMgr::DUZI_UPG_DEF][at] = lv;
        table[DuziMgr::DUZI_UPG_STA][at] = 50 * lv;
        table[DuziMgr::DUZI_UPG_SKL][at] = lv;
    }
    return table;
}

// Level-1 values and the growth per level of attack, defence and HP.
struct StatRow {
    std::string_view code;
    double att, attStep, def, defStep, sta, staStep;
};
constexpr StatRow STAT_ROWS[] = {
    //  code    attack      defence    HP
    {"D0001", 120, 6.5, 10, 1, 2000, 95},   {"D0002", 110, 5.7, 10, 1, 2200, 110},
    {"D0003", 125, 6.8, 5, 0.5, 1750, 90},  {"D0004", 110, 5.6, 17, 1.8, 2000, 95},
    {"D0005", 120, 6.3, 7, 0.7, 2100, 110}, {"D0006", 125, 6.7, 10, 1, 1950, 90},
    {"D0007", 120, 6.7, 10, 1, 2000, 90},   {"D0008", 120, 6.3, 15, 1, 1900, 100},
};

// The data braces are filled by position, so the rows depend on the field order of
// DuziDefaultData. Swapping two int fields there would still compile and quietly give every row
// wrong values. Rows that stop at alertY keep the member defaults for the shot fields, so hasShot
// stays false.
struct TuningRow {
    std::string_view code;
    DuziMgr::DuziDefaultData data;
};
// dashDist, dashSpeed, firstAttSpeed, attSpeed, moveDist, dashDist1, dashDist2, spAttDist, spPushDist,
// skillMul, dashDuziMaxT, superDuziMaxT, alertY
constexpr TuningRow TUNING_ROWS[] = {
    {"D0001", {150, 0, 15, 60, 150, 150, 150, 200, 50, 1, 240, 720, -180}},
    {"D0002", {225, 5.5, 15, 60, 150, 60, 120, 300, 200, 4, 240, 720, -180}},
    {"D0003", {-180, 0, 15, 60, 300, 0, 0, 400, 0, 3.5, 480, 780, -230, true, 140, -150}},
    {"D0004", {450, 12, 15, 60, 150, 45, 90, 375, 0, 4.5, 360, 720, -150}},
    {"D0005", {270, 8, 15, 60, 150, 45, 90, 375, 50, 4, 360, 720, -160}},
    {"D0006", {150, 6, 15, 60, 150, 70, 70, 400, 30, 4, 360, 720, -180}},
    {"D0007", {400, 20, 15, 60, 150, 60, 225, 400, 50, 1, 360, 720, -210}},
    {"D0008", {450, 10, 15, 60, 150, 120, 225, 400, 50, 4, 360, 720, -180}},
};
// These are the same numbers as the member defaults of DuziDefaultData; a change to one has to be
// made in the other to keep them equal.
constexpr DuziMgr::DuziDefaultData TUNING_OTHER = {150, 0, 15, 60, 150, 150, 150, 150, 0, 4, 240, 720, -180};

struct EqpPosRow {
    std::string_view codes;  // every code that shares the row, space-separated
    std::string_view part;
    DuziMgr::EqpPos points;
};
// Each of the eight codes is covered by exactly three rows, one per part. A new dinobot needs all
// three, either by joining a shared row or with rows of its own.
constexpr EqpPosRow EQP_POS_ROWS[] = {
    //  codes                          part   point 0        point 1        point 2
    {"D0001 D0002 D0006 D0008", "H", {{{-240, 100}, {80, -220}, {210, -400}}}},
    {"D0001 D0002 D0006 D0008", "B", {{{-130, 100}, {-40, -150}, {-150, -350}}}},
    {"D0001 D0002 D0006 D0008", "L", {{{-260, -10}, {40, -100}, {230, -50}}}},
    {"D0003", "H", {{{-240, 100}, {80, -250}, {210, -400}}}},
    {"D0003", "B", {{{-130, 100}, {-40, -120}, {-150, -350}}}},
    {"D0003", "L", {{{-260, -10}, {20, -90}, {230, -50}}}},
    {"D0004", "H", {{{-240, 60}, {120, -130}, {210, -330}}}},
    {"D0004", "B", {{{-130, 100}, {-40, -150}, {-150, -350}}}},
    {"D0004", "L", {{{-260, -10}, {10, -70}, {230, -50}}}},
    {"D0005", "H", {{{-240, 60}, {80, -120}, {210, -340}}}},
    {"D0005", "B", {{{-130, 80}, {-40, -120}, {-150, -330}}}},
    {"D0005", "L", {{{-260, -10}, {0, -100}, {230, -50}}}},
    {"D0007", "H", {{{-240, 80}, {80, -160}, {210, -360}}}},
    {"D0007", "B", {{{-130, 50}, {-40, -90}, {-150, -290}}}},
    {"D0007", "L", {{{-260, -10}, {-20, -50}, {230, -90}}}},
};

struct LabelRow {
    std::string_view ko, ja, en;
};
constexpr LabelRow DIFFICULT_NORMAL = {"보통", "普通", "Normal"};
constexpr LabelRow DIFFICULT_HARD = {"어려움", "難しい", "Hard"};
constexpr LabelRow DIFFICULT_VERY_HARD = {"아주 어려움", "非常に難しい", "Very Hard"};

// Compares whole words, so "D000" does not match "D0001". Looking for D0006 in "D0001 D0002 D0006
// D0008" cuts off two words and matches the third. Words must be separated by exactly one space.
bool listsCode(std::string_view codes, std::string_view code) {
    while (!codes.empty()) {
        const std::size_t space = codes.find(' ');
        if (codes.substr(0, space) == code) return true;
        // The last word has no space after it. Stopping here matters because npos + 1 wraps to 0,
        // which would remove nothing and loop forever.
        if (space == std::string_view::npos) break;
        codes.remove_prefix(space + 1);
    }
    return false;
}

std::string_view inLang(const LabelRow& row, std::string_view lang) {
    if (lang == "ko") return row.ko;
    if (lang == "ja") return row.ja;
    return row.en;
}

}  // namespace

// The initialiser is a constant expression, so the table is ready before any start-up code that
// runs in other source files.
const DuziMgr::UpgValueTable DuziMgr::DUZI_UPG_VALUE = makeUpgValues();

int DuziMgr::calcDuziLv(int exp) {
    for (int lv = 1; lv <= DUZI_MAX_LV; ++lv) {
        // Entry lv is the first total that belongs to the next level: 99 gives level 1, 100 gives
        // 2 and 220 gives 3. A negative total gives 1. From 725800 on no entry is larger, and the
        // level stays at 60.
        if (exp < DUZI_EXP_TABLE[static_cast<std::size_t>(lv)]) return lv;
    }
    return DUZI_MAX_LV;
}

DuziMgr::DuziStatus DuziMgr::getDuziStatus(std::string_view code, int lv) {
    DuziStatus status;
    for (const auto& row : STAT_ROWS) {
        if (row.code != code) continue;
        // Level 1 has zero steps and so yields the row's own values. D0001 at level 60 has 59
        // steps: attack 120 + 6.5 x 59 = 503.5, defence 69, HP 7605. The level is not clamped
        // here, so callers must pass one in range.
        const double steps = lv - 1;
        status.duziAtt = row.att + row.attStep * steps;
        status.duziDef = row.def + row.defStep * steps;
        status.duziSta = row.sta + row.staStep * steps;
    }
    return status;
}

int DuziMgr::getDuziUpgPrice(int kind, int lv) {
    // The upper bound is one tighter than in getDuziUpgValue: there are 49 prices, for levels 0 to
    // 48, but 50 values, for levels 0 to 49. The kind is only range-checked, since the price is
    // shared. Level 8 costs 6000 gold (-6000) and level 9 costs 200 energy.
    if (kind < 0 || kind >= DUZI_UP_SLOT_NUM || lv < 0 || lv >= DUZI_UPG_MAX_LV) return 0;
    return DUZI_UPG_PRICE[static_cast<std::size_t>(lv)];
}

int DuziMgr::getDuziUpgValue(int kind, int lv) {
    if (kind < 0 || kind >= DUZI_UP_SLOT_NUM || lv < 0 || lv > DUZI_UPG_MAX_LV) return 0;
    return DUZI_UPG_VALUE[static_cast<std::size_t>(kind)][static_cast<std::size_t>(lv)];
}

DuziMgr::DuziDefaultData DuziMgr::getDuziDefaultData(std::string_view code) {
    for (const auto& row : TUNING_ROWS) {
        if (row.code == code) return row.data;
    }
    return TUNING_OTHER;
}

double DuziMgr::getDuziScale(std::string_view code) {
    if (code == DuziMgr::TRICERA) return 0.9;
    if (code == DuziMgr::DARK_TREX) return 1.22;
    if (code == DuziMgr::PTERA) return 1.3;
    if (code == DuziMgr::IRON_TREX) return 0.95;
    return 1;
}

std::optional<DuziMgr::EqpPos> DuziMgr::getDuziEqpPos(std::string_view code, std::string_view part) {
    if (code.empty()) return std::nullopt;
    for (const auto& row : EQP_POS_ROWS) {
        // Both part and code must match. D0008 with "H" finds the first row through its shared
        // code list, and the points are returned as a copy.
        if (row.part == part && listsCode(row.codes, code)) return row.points;
    }
    return std::nullopt;
}

std::string DuziMgr::getDuziDifficult(std::string_view code, std::string_view lang) {
    const int index = findFrameForCode(code);
    if (index < 0) return {};
    // The bands follow the roster index: D0001 to D0004 are Normal, D0005 to D0007 Hard and D0008
    // Very Hard. The roster order therefore decides the label.
    const LabelRow& row = index <= 3 ? DIFFICULT_NORMAL : index <= 6 ? DIFFICULT_HARD : DIFFICULT_VERY_HARD;
    return std::string(inLang(row, lang));
}

std::string DuziMgr::getDuziDifficult(std::string_view code) {
    return getDuziDifficult(code, currentLang());
}
