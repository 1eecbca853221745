/*
 * Keeps each dinobot's armour as a list of shared items and answers questions about them from
 * constant tables. The server's list replaces the inventories as a whole; draws, rewards and sales
 * then change them item by item. Reads and changes for one dinobot go through slotOf, which turns
 * -1 into the main dinobot and an index outside the roster into no list. The level, price and name
 * functions are static and depend only on their arguments, except that the short getEqpName reads
 * the current language.
 */
#include "gameManager/EqpMgr.hpp"

#include <algorithm>
#include <cstdio>

#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "platform/json/Lenient.hpp"
#include "util/Lang.hpp"
#include "util/ReplyValue.hpp"
#include "util/Saturate.hpp"

namespace lenient = platform::lenient;

using reply::intAt;

namespace {

// A letter's position here is its column in every per-grade table, so D is 0 and S is 4; changing
// the order would shift all levels and prices.
constexpr std::string_view GRADES = "DCBAS";

// An item as the server lists it; the attack percent of every item source is 0.
EqpMgr::EqpPtr makeItem(const nlohmann::json& entry, int exp, bool isNew) {
    return std::make_shared<EqpData>(intAt(entry, "idx"), lenient::textAt(entry, "code"), intAt(entry, "att"),
                                     intAt(entry, "def"), intAt(entry, "sta"), intAt(entry, "spd"),
                                     intAt(entry, "ctd"), intAt(entry, "ctp"), 0, exp, isNew);
}

struct NameWords {
    std::string_view head, body, leg, red, yellow, blue;
};
constexpr NameWords NAME_KO = {"급 머리", "급 몸", "급 다리", " - 레드", " - 옐로우", " - 블루"};
constexpr NameWords NAME_JA = {"等級頭", "等級体", "等級足鎧", " - 赤", " - 黄", " - 青"};
constexpr NameWords NAME_EN = {" level Head", " level Body", " level Leg", " - Red", " - Yellow", " - Blue"};

// Experience at which a known grade reaches `lv` (1 to 20).
int threshold(int gradeOrder, int lv) {
    return EqpMgr::EQP_EXP_TABLE[static_cast<std::size_t>(lv - 1)][static_cast<std::size_t>(gradeOrder)];
}

// An unknown grade has order 0 and so reads the D column.
int byGrade(const std::array<int, EqpMgr::GRADE_COUNT>& table, const EqpData& item) {
    return table[static_cast<std::size_t>(item.gradeOrder())];
}

}  // namespace

void EqpMgr::init() {
    for (auto& list : mInventories) list.clear();
}

void EqpMgr::setUserEqpData(const nlohmann::json& eqpList) {
    if (!eqpList.is_array()) return;
    // New objects are built below, so an item pointer taken before a reload no longer matches any
    // inventory entry by address.
    for (auto& list : mInventories) list.clear();
    for (const auto& entry : eqpList) {
        const std::string owner = lenient::textAt(entry, "duzi_code");
        for (int i = 0; i < DUZI_COUNT; ++i) {
            if (DuziMgr::DUZI_CODES[static_cast<std::size_t>(i)] != owner) continue;
            mInventories[static_cast<std::size_t>(i)].push_back(makeItem(entry, intAt(entry, "exp"), false));
        }
    }
}

int EqpMgr::slotOf(int duziIndex) {
    // The range test below also covers the main dinobot's index, so a value outside the roster
    // ends as -1 here too.
    if (duziIndex == -1) duziIndex = DataMgr::getInstance().getUserDuzi();
    return duziIndex >= 0 && duziIndex < DUZI_COUNT ? duziIndex : -1;
}

EqpMgr::EqpList* EqpMgr::inventory(int duziIndex) {
    const int slot = slotOf(duziIndex);
    return slot < 0 ? nullptr : &mInventories[static_cast<std::size_t>(slot)];
}

const EqpMgr::EqpList* EqpMgr::inventory(int duziIndex) const {
    const int slot = slotOf(duziIndex);
    return slot < 0 ? nullptr : &mInventories[static_cast<std::size_t>(slot)];
}

const EqpMgr::EqpList& EqpMgr::getEqpDataAll(int duziIndex) const {
    // Shared by all failed lookups, so that the returned reference stays valid after the call.
    static const EqpList none;
    const EqpList* list = inventory(duziIndex);
    return list ? *list : none;
}

EqpMgr::EqpList EqpMgr::getEqpDataType(int duziIndex, std::string_view type, const EqpData* excluded) const {
    EqpList result;
    const EqpList* list = inventory(duziIndex);
    if (!list) return result;
    const DuziMgr& duzi = DuziMgr::getInstance();
    // Worn items are recognised by address, which works because the dinobot records hold the same
    // objects as the inventory; a null here matches no item.
    const EqpData* worn[] = {duzi.getMyHead(duziIndex).get(), duzi.getMyBody(duziIndex).get(),
                             duzi.getMyLeg(duziIndex).get()};
    for (const auto& item : *list) {
        if (!type.empty() && item->type() != type) continue;
        if (excluded) {
            if (item->type() != excluded->type() || item.get() == excluded) continue;
            if (std::find(std::begin(worn), std::end(worn), item.get()) != std::end(worn)) continue;
        }
        result.push_back(item);
    }
    // Stable, so items equal in type, grade and level keep their inventory order. Only the new
    // list is sorted; the inventory itself stays as it was.
    std::stable_sort(result.begin(), result.end(), [](const EqpPtr& a, const EqpPtr& b) {
        if (a->typeOrder() != b->typeOrder()) return a->typeOrder() > b->typeOrder();
        if (a->gradeOrder() != b->gradeOrder()) return a->gradeOrder() > b->gradeOrder();
        return a->lv() > b->lv();
    });
    return result;
}

EqpMgr::EqpPtr EqpMgr::getEqpDataByIdx(int duziIndex, int idx) const {
    const EqpList* list = inventory(duziIndex);
    if (!list) return nullptr;
    for (const auto& item : *list) {
        if (item->idx() == idx) return item;
    }
    return nullptr;
}

EqpMgr::EqpPtr EqpMgr::inputBuyEqp(int duziIndex, const nlohmann::json& entry) {
    EqpList* list = inventory(duziIndex);
    if (!list) return nullptr;
    list->push_back(makeItem(entry, 0, true));
    return list->back();
}

void EqpMgr::removeSellEqp(int duziIndex, int idx) {
    EqpList* list = inventory(duziIndex);
    if (!list) return;
    auto found =
        std::find_if(list->begin(), list->end(), [idx](const EqpPtr& item) { return item->idx() == idx; });
    // Erasing drops only the inventory's share of the item; another holder of the pointer keeps
    // the object alive.
    if (found != list->end()) list->erase(found);
}

bool EqpMgr::getNewFlagEqp(int duziIndex) const {
    const EqpList* list = inventory(duziIndex);
    return list &&
           std::any_of(list->begin(), list->end(), [](const EqpPtr& item) { return item->newFlag(); });
}

void EqpMgr::unsetNewFlagEqp(int duziIndex) {
    EqpList* list = inventory(duziIndex);
    if (!list) return;
    for (auto& item : *list) item->setNewFlag(false);
}

bool EqpMgr::chkSlotMax(int added, int duziIndex) const {
    // The size is widened to a signed type first, so a negative count cannot wrap. With a limit of
    // 100, 98 items plus 2 give false and plus 3 give true.
    return static_cast<long long>(getEqpDataAll(duziIndex).size()) + added > SLOT_EQP_MAX;
}

bool EqpMgr::chkSlotRoom(int added, int duziIndex) const {
    return static_cast<long long>(getEqpDataAll(duziIndex).size()) + added <=
           DataMgr::getInstance().slotEqp();
}

std::string EqpMgr::getSlotStr(int duziIndex) const {
    return std::to_string(getEqpDataAll(duziIndex).size()) + "/" +
           std::to_string(DataMgr::getInstance().slotEqp());
}

std::string EqpMgr::getEqpName(const EqpData* item, std::string_view lang) {
    if (!item) return {};
    const NameWords& words = lang == "ko" ? NAME_KO : lang == "ja" ? NAME_JA : NAME_EN;
    std::string_view part;
    if (item->type() == "H") {
        part = words.head;
    } else if (item->type() == "B") {
        part = words.body;
    } else if (item->type() == "L") {
        part = words.leg;
    } else {
        return {};
    }
    // Every colour other than 1 and 2 is named blue, a missing one included.
    const std::string_view colour = item->color() == "1"   ? words.red
                                    : item->color() == "2" ? words.yellow
                                                           : words.blue;
    std::string name = item->grade();
    name += part;
    name += colour;
    return name;
}

std::string EqpMgr::getEqpName(const EqpData* item) {
    return getEqpName(item, currentLang());
}

int EqpMgr::getEqpImgFrm(std::string_view code) {
    const std::string colour = EqpData::codeChar(code, 3);
    int offset = 0;
    if (colour == "2") {
        offset = 1;
    } else if (colour == "3") {
        offset = 2;
    } else if (colour == "4") {
        offset = 3;
    }
    // Grade "B" with colour "3" gives 2 * 3 + 2 = 8.
    return gradeOrderOf(EqpData::codeChar(code, 1)) * 3 + offset;
}

std::string EqpMgr::getEqpThumbName(const EqpData* item, int duziIndex) {
    if (!item) return {};
    std::string name;
    if (item->type() == "H") {
        name = "thumbHead";
    } else if (item->type() == "B") {
        name = "thumbBody";
    } else if (item->type() == "L") {
        name = "thumbLeg";
    } else {
        return {};
    }
    char frame[8];
    std::snprintf(frame, sizeof frame, "%04d", getEqpImgFrm(item->code()));
    // The dinobot index is written as given, so -1 is not turned into the main dinobot here.
    return name + std::to_string(duziIndex) + frame;
}

int EqpMgr::gradeOrderOf(std::string_view grade) {
    if (grade.size() != 1) return 0;
    const std::size_t at = GRADES.find(grade[0]);
    // Unknown letters share 0 with D; callers that must tell them apart ask isKnownGrade first.
    return at == std::string_view::npos ? 0 : static_cast<int>(at);
}

bool EqpMgr::isKnownGrade(std::string_view grade) {
    return grade.size() == 1 && GRADES.find(grade[0]) != std::string_view::npos;
}

int EqpMgr::getLvForExp(std::string_view grade, int exp) {
    // Grades come from other players' uploads too: without a table the item stays at level 1.
    if (!isKnownGrade(grade)) return 1;
    // Climbs while the next level's total is reached and stops at the top level, so threshold is
    // never asked past the table. Grade C with 150 experience passes 70 and 144 but not 222, which
    // gives level 3.
    const int order = gradeOrderOf(grade);
    int lv = 1;
    while (lv < EQP_MAX_LV && exp >= threshold(order, lv + 1)) ++lv;
    return lv;
}

double EqpMgr::getExpPer(std::string_view grade, int lv, int exp) {
    if (!isKnownGrade(grade) || lv < 1 || lv >= EQP_MAX_LV) return 0;
    const int order = gradeOrderOf(grade);
    const double from = threshold(order, lv);
    // Grade D at level 2 with 23 experience gives (23 - 15) / (31 - 15) = 0.5. The result is not
    // clamped, so experience that does not belong to lv falls outside 0 to 1.
    return (exp - from) / (threshold(order, lv + 1) - from);
}

int EqpMgr::getExpForLvup(const EqpData& item) {
    if (!isKnownGrade(item.grade()) || item.lv() >= EQP_MAX_LV) return 0;
    // Never below 0: an item of an unknown type keeps level 1 whatever its experience.
    const long long missing =
        static_cast<long long>(threshold(item.gradeOrder(), item.lv() + 1)) - item.exp();
    return saturateInt(std::max(0LL, missing));
}

bool EqpMgr::isMaxLv(const EqpData& item) {
    const std::string& type = item.type();
    return (type == "H" || type == "B" || type == "L") && item.lv() == EQP_MAX_LV;
}

int EqpMgr::getStatusForLv(const EqpData& item) {
    // Level 1 has no bonus. A grade A head at level 5 gets 5 * 4 = 20 attack.
    const int steps = item.lv() - 1;
    if (item.type() == "H") return byGrade(H_UP_STATUS, item) * steps;
    if (item.type() == "B") return byGrade(B_UP_STATUS, item) * steps;
    if (item.type() == "L") return byGrade(L_UP_STATUS, item) * steps;
    return 0;
}

int EqpMgr::getUpgMatPrice(const EqpData& item) {
    return byGrade(UPG_MAT_PRICE, item);
}

int EqpMgr::getUpgMatExp(const EqpData& item) {
    // Base value plus a step for each level above the first: grade B at level 3 gives 200 + 60 * 2
    // = 320.
    return byGrade(UPG_MAT_EXP, item) + byGrade(UPG_MAT_EXP_PLUS, item) * (item.lv() - 1);
}

int EqpMgr::getSellPrice(const EqpData& item) {
    return byGrade(SELL_PRICE, item) + byGrade(SELL_PRICE_PLUS, item) * (item.lv() - 1);
}

int EqpMgr::getEvolPrice(const EqpData& item) {
    return byGrade(EVOL_PRICE, item);
}

bool EqpMgr::chkEqpQuest(std::string_view grade, int lv) const {
    // Looks at the main dinobot's whole inventory, worn or not, and needs one item to meet grade
    // and level together.
    for (const auto& item : getEqpDataAll(-1)) {
        if (item->grade() == grade && item->lv() >= lv) return true;
    }
    return false;
}
