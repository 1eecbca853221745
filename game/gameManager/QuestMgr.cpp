/*
 * Tracks each quest as ready, cleared or claimed and moves it along as the player advances. One
 * constant table describes the quest types; the states are single numbers for quests without
 * missions and vectors for the rest, kept for the account or for each dinobot. The functions for
 * game moments call chkQuest, which judges the ready quests and, when asked to notify, shows
 * toasts and reports to the server. A claim takes two steps: getReward sends the request and
 * afterGetReward marks the quest claimed. init supplies the server's states; the root and the
 * sender may be null.
 */
#include "gameManager/QuestMgr.hpp"

#include <span>

#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "platform/json/Lenient.hpp"
#include "util/Lang.hpp"

namespace lenient = platform::lenient;

namespace {

using Q = QuestMgr;
using Group = QuestMgr::Group;
using Scope = QuestMgr::Scope;

// One row per quest type, so that counting, judging, saving and claiming can share their loops.
// missions and rewards are indexed by quest and need count entries, and a row with empty missions
// is a single quest whose state is one number.
struct TypeInfo {
    int type;
    int count;
    Scope scope;
    Group group;
    // Key of the type's string in the game-info lists and the upload; daily types name
    // their digit, and their validity key is this key followed by "T".
    std::string_view key;
    std::span<const int> missions;  // empty for the daily types and QUEST_START
    std::span<const QuestMgr::QuestReward> rewards;
};

// The span points at the reward passed in, so that must be an object that lives as long as the
// table, not a temporary.
constexpr std::span<const Q::QuestReward> single(const Q::QuestReward& reward) {
    return {&reward, 1};
}

// In the quest popup's listing order.
const TypeInfo TYPES[] = {
    {Q::QUEST_DAY_STAGE, 1, Scope::Daily, Group::Common, "dayStage", {}, single(Q::DAY_REWARD)},
    {Q::QUEST_DAY_ARENA, 1, Scope::Daily, Group::Common, "dayArena", {}, single(Q::DAY_REWARD)},
    {Q::QUEST_DAY_DRAW, 1, Scope::Daily, Group::Common, "dayDraw", {}, single(Q::DAY_REWARD)},
    {Q::QUEST_UPG_EQP, Q::QUEST_UPG_EQP_NUM, Scope::Account, Group::Common, "upgEqp",
     Q::QUEST_UPG_EQP_MISSION, Q::QUEST_UPG_EQP_REWARD},
    {Q::QUEST_SLOT_EQP, Q::QUEST_SLOT_NUM, Scope::Account, Group::Common, "slotEqp", Q::QUEST_SLOT_MISSION,
     Q::QUEST_SLOT_REWARD},
    {Q::QUEST_START, 1, Scope::PerDuzi, Group::Story, "st", {}, single(Q::START_REWARD)},
    {Q::QUEST_STAGE, Q::QUEST_STAGE_NUM, Scope::PerDuzi, Group::Story, "stage", Q::QUEST_STAGE_MISSION,
     Q::QUEST_STAGE_REWARD},
    {Q::QUEST_TIER, Q::QUEST_TIER_NUM, Scope::PerDuzi, Group::Battle, "tier", Q::QUEST_TIER_MISSION,
     Q::QUEST_TIER_REWARD},
    {Q::QUEST_WIN, Q::QUEST_WIN_NUM, Scope::PerDuzi, Group::Battle, "win", Q::QUEST_WIN_MISSION,
     Q::QUEST_WIN_REWARD},
    {Q::QUEST_WINNING, Q::QUEST_WINNING_NUM, Scope::PerDuzi, Group::Battle, "winning",
     Q::QUEST_WINNING_MISSION, Q::QUEST_WINNING_REWARD},
    {Q::QUEST_DUZI_LV, Q::QUEST_DUZI_LV_NUM, Scope::PerDuzi, Group::Base, "duziLv", Q::QUEST_DUZI_LV_MISSION,
     Q::QUEST_DUZI_LV_REWARD},
    {Q::QUEST_UPG_EQP_D, Q::QUEST_UPG_EQP_D_NUM, Scope::PerDuzi, Group::Base, "upgEqpD",
     Q::QUEST_UPG_EQP_D_MISSION, Q::QUEST_UPG_EQP_D_REWARD},
    {Q::QUEST_UPG_EQP_C, Q::QUEST_UPG_EQP_C_NUM, Scope::PerDuzi, Group::Base, "upgEqpC",
     Q::QUEST_UPG_EQP_C_MISSION, Q::QUEST_UPG_EQP_C_REWARD},
    {Q::QUEST_UPG_EQP_B, Q::QUEST_UPG_EQP_B_NUM, Scope::PerDuzi, Group::Base, "upgEqpB",
     Q::QUEST_UPG_EQP_B_MISSION, Q::QUEST_UPG_EQP_B_REWARD},
    {Q::QUEST_UPG_EQP_A, Q::QUEST_UPG_EQP_A_NUM, Scope::PerDuzi, Group::Base, "upgEqpA",
     Q::QUEST_UPG_EQP_A_MISSION, Q::QUEST_UPG_EQP_A_REWARD},
    {Q::QUEST_UPG_EQP_S, Q::QUEST_UPG_EQP_S_NUM, Scope::PerDuzi, Group::Base, "upgEqpS",
     Q::QUEST_UPG_EQP_S_MISSION, Q::QUEST_UPG_EQP_S_REWARD},
    {Q::QUEST_ATT_UP, Q::QUEST_ATT_UP_NUM, Scope::PerDuzi, Group::Base, "attUp", Q::QUEST_DUZI_UP_MISSION,
     Q::QUEST_DUZI_UP_REWARD},
    {Q::QUEST_DEF_UP, Q::QUEST_DEF_UP_NUM, Scope::PerDuzi, Group::Base, "defUp", Q::QUEST_DUZI_UP_MISSION,
     Q::QUEST_DUZI_UP_REWARD},
    {Q::QUEST_STA_UP, Q::QUEST_STA_UP_NUM, Scope::PerDuzi, Group::Base, "staUp", Q::QUEST_DUZI_UP_MISSION,
     Q::QUEST_DUZI_UP_REWARD},
    {Q::QUEST_SKL_UP, Q::QUEST_SKL_UP_NUM, Scope::PerDuzi, Group::Base, "sklUp", Q::QUEST_DUZI_UP_MISSION,
     Q::QUEST_DUZI_UP_REWARD},
};

const TypeInfo* findType(int type) {
    for (const auto& info : TYPES) {
        if (info.type == type) return &info;
    }
    return nullptr;
}

bool isSingle(const TypeInfo& info) {
    return info.missions.empty();
}

// The index a quest of this type is stored under, or -1 when there is no such quest.
int slotOf(const TypeInfo& info, int index) {
    if (isSingle(info)) return 0;
    return index >= 0 && index < info.count ? index : -1;
}

// The letter of an armour-grade type, "" for the other types.
std::string_view gradeOf(int type) {
    switch (type) {
        case Q::QUEST_UPG_EQP_D:
            return "D";
        case Q::QUEST_UPG_EQP_C:
            return "C";
        case Q::QUEST_UPG_EQP_B:
            return "B";
        case Q::QUEST_UPG_EQP_A:
            return "A";
        case Q::QUEST_UPG_EQP_S:
            return "S";
        default:
            return "";
    }
}

// These types report a clearing to the server at once; the others wait for the next
// upload or for the claim, whose string carries their states.
bool uploadsAtOnce(int type) {
    return type == Q::QUEST_TIER || type == Q::QUEST_WIN || type == Q::QUEST_WINNING ||
           !gradeOf(type).empty();
}

// A stored state outside the three known ones reads as ready: the mission is judged again.
int knownState(long long value) {
    return value == Q::QUEST_CLEAR || value == Q::QUEST_DONE ? static_cast<int>(value) : Q::QUEST_READY;
}

constexpr std::array<int, 5> GRADE_TYPES = {Q::QUEST_UPG_EQP_D, Q::QUEST_UPG_EQP_C, Q::QUEST_UPG_EQP_B,
                                            Q::QUEST_UPG_EQP_A, Q::QUEST_UPG_EQP_S};

}  // namespace

QuestMgr::QuestMgr() {
    // The vectors get their full length here, so lookups are valid before init has read the
    // server's states.
    resetStates();
}

// ---- Catalogue ----

bool QuestMgr::isQuestType(int type) {
    return findType(type) != nullptr;
}

int QuestMgr::getQuestNum(int type) {
    const TypeInfo* info = findType(type);
    return info ? info->count : 0;
}

std::optional<QuestMgr::Group> QuestMgr::getQuestGroup(int type) {
    const TypeInfo* info = findType(type);
    if (!info) return std::nullopt;
    return info->group;
}

std::optional<QuestMgr::Scope> QuestMgr::getQuestScope(int type) {
    const TypeInfo* info = findType(type);
    if (!info) return std::nullopt;
    return info->scope;
}

int QuestMgr::getQuestMission(int type, int index) {
    const TypeInfo* info = findType(type);
    if (!info || isSingle(*info) || slotOf(*info, index) < 0) return -1;
    return info->missions[static_cast<std::size_t>(index)];
}

std::optional<QuestMgr::QuestReward> QuestMgr::getQuestReward(int type, int index) {
    const TypeInfo* info = findType(type);
    if (!info) return std::nullopt;
    const int slot = slotOf(*info, index);
    if (slot < 0) return std::nullopt;
    return info->rewards[static_cast<std::size_t>(slot)];
}

// ---- Quest strings ----

std::string QuestMgr::writeQuestStr(const std::vector<int>& states) {
    std::string text;
    text.reserve(states.size());
    // knownState limits each value to one of three, so each quest takes exactly one character. The
    // digits must stay 0, 1 and 2 for readQuestStr to give the same states back.
    for (const int state : states) text.push_back(static_cast<char>('0' + knownState(state)));
    return text;
}

std::vector<int> QuestMgr::readQuestStr(std::string_view text, int count) {
    // The result has count entries whatever the text's length: missing and unknown characters read
    // as ready, extra ones are dropped. With count 4, "12" gives clear, done, ready, ready.
    std::vector<int> states(static_cast<std::size_t>(std::max(count, 0)), QUEST_READY);
    for (std::size_t i = 0; i < states.size() && i < text.size(); ++i) {
        if (text[i] == '1')
            states[i] = QUEST_CLEAR;
        else if (text[i] == '2')
            states[i] = QUEST_DONE;
    }
    return states;
}

// Sets each vector to its type's count, which chkQuest relies on when it indexes up to that count
// without a bounds check.
void QuestMgr::resetStates() {
    upgEqpQuestState.assign(QUEST_UPG_EQP_NUM, QUEST_READY);
    slotEqpQuestState.assign(QUEST_SLOT_NUM, QUEST_READY);
    dayArenaQuestState = dayStageQuestState = dayDrawQuestState = QUEST_READY;
    for (int d = 0; d < DUZI_COUNT; ++d) {
        vDuziQuestState[static_cast<std::size_t>(d)].st = QUEST_READY;
        for (const auto& info : TYPES) {
            if (info.scope == Scope::PerDuzi && !isSingle(info)) {
                if (States* states = statesOf(info.type, d))
                    states->assign(static_cast<std::size_t>(info.count), QUEST_READY);
            }
        }
    }
}

void QuestMgr::init(const nlohmann::json& cquestList, const nlohmann::json& questList, QuestRoot* root) {
    mRoot = root;
    resetStates();

    // A daily digit counts only while the server marks it valid for today.
    const auto daily = [&cquestList](std::string_view key) {
        // A stored 1 with "dayStageT" at "0" therefore reads as ready, and an earlier day's result
        // is forgotten.
        if (lenient::textAt(cquestList, std::string(key) + "T") != "1") return QUEST_READY;
        return knownState(lenient::intAt(cquestList, key));
    };
    dayStageQuestState = daily("dayStage");
    dayArenaQuestState = daily("dayArena");
    dayDrawQuestState = daily("dayDraw");
    upgEqpQuestState = readQuestStr(lenient::textAt(cquestList, "upgEqp"), QUEST_UPG_EQP_NUM);
    slotEqpQuestState = readQuestStr(lenient::textAt(cquestList, "slotEqp"), QUEST_SLOT_NUM);

    static const nlohmann::json none;
    for (int d = 0; d < DUZI_COUNT; ++d) {
        const auto at = static_cast<std::size_t>(d);
        // A missing entry is replaced by a null value, so a short list never leads to an index
        // past its end.
        const nlohmann::json& entry = questList.is_array() && at < questList.size() ? questList[at] : none;
        vDuziQuestState[at].st = knownState(lenient::intAt(entry, "st"));
        for (const auto& info : TYPES) {
            if (info.scope == Scope::PerDuzi && !isSingle(info)) {
                if (States* states = statesOf(info.type, d))
                    *states = readQuestStr(lenient::textAt(entry, info.key), info.count);
            }
        }
    }

    // The main dinobot's record reports its level changes here from now on.
    DuziMgr::getInstance().setDuziLvQuestHook([](int level) {
        // The hook can outlast this object, so it asks for the instance at call time and captures
        // nothing.
        if (QuestMgr::hasInstance()) QuestMgr::getInstance().chkMainDuziLv(level);
    });
}

// ---- State access ----

int QuestMgr::mainDuzi() {
    const int d = DataMgr::getInstance().getUserDuzi();
    // An index outside the roster falls back to 0, because the result is used directly to index
    // vDuziQuestState.
    return d >= 0 && d < DUZI_COUNT ? d : 0;
}

QuestMgr::States* QuestMgr::statesOf(int type, int duzi) {
    // A negative duzi means the main dinobot. The record is picked before the type is looked at,
    // so duzi must lie within the roster even for the account types, which ignore it.
    DuziQuests& quests = vDuziQuestState[static_cast<std::size_t>(duzi < 0 ? mainDuzi() : duzi)];
    switch (type) {
        case QUEST_UPG_EQP:
            return &upgEqpQuestState;
        case QUEST_SLOT_EQP:
            return &slotEqpQuestState;
        case QUEST_STAGE:
            return &quests.stage;
        case QUEST_TIER:
            return &quests.tier;
        case QUEST_WIN:
            return &quests.win;
        case QUEST_WINNING:
            return &quests.winning;
        case QUEST_DUZI_LV:
            return &quests.duziLv;
        case QUEST_UPG_EQP_D:
            return &quests.upgEqpD;
        case QUEST_UPG_EQP_C:
            return &quests.upgEqpC;
        case QUEST_UPG_EQP_B:
            return &quests.upgEqpB;
        case QUEST_UPG_EQP_A:
            return &quests.upgEqpA;
        case QUEST_UPG_EQP_S:
            return &quests.upgEqpS;
        case QUEST_ATT_UP:
            return &quests.attUp;
        case QUEST_DEF_UP:
            return &quests.defUp;
        case QUEST_STA_UP:
            return &quests.staUp;
        case QUEST_SKL_UP:
            return &quests.sklUp;
        default:
            return nullptr;
    }
}

const QuestMgr::States* QuestMgr::statesOf(int type, int duzi) const {
    return const_cast<QuestMgr*>(this)->statesOf(type, duzi);
}

int* QuestMgr::singleStateOf(int type) {
    switch (type) {
        case QUEST_DAY_STAGE:
            return &dayStageQuestState;
        case QUEST_DAY_ARENA:
            return &dayArenaQuestState;
        case QUEST_DAY_DRAW:
            return &dayDrawQuestState;
        case QUEST_START:
            // Unlike the daily states, the start quest is kept per dinobot, so this address
            // depends on which one is main now.
            return &vDuziQuestState[static_cast<std::size_t>(mainDuzi())].st;
        default:
            return nullptr;
    }
}

const int* QuestMgr::singleStateOf(int type) const {
    return const_cast<QuestMgr*>(this)->singleStateOf(type);
}

int QuestMgr::getQuestState(int type, int index) const {
    if (const int* state = singleStateOf(type)) return *state;
    const States* states = statesOf(type);
    // A quest that does not exist reads as done, so it can neither be claimed nor light a badge.
    if (!states || index < 0 || static_cast<std::size_t>(index) >= states->size()) return QUEST_DONE;
    return (*states)[static_cast<std::size_t>(index)];
}

// Writes the account's two strings and the main dinobot's, each under the key init reads it from.
// The daily states are left out.
nlohmann::ordered_json QuestMgr::getSaveObj() const {
    nlohmann::ordered_json obj;
    obj["upgEqp"] = writeQuestStr(upgEqpQuestState);
    obj["slotEqp"] = writeQuestStr(slotEqpQuestState);
    obj["st"] = writeQuestStr({vDuziQuestState[static_cast<std::size_t>(mainDuzi())].st});
    for (const auto& info : TYPES) {
        if (info.scope != Scope::PerDuzi || isSingle(info)) continue;
        if (const States* states = statesOf(info.type)) obj[std::string(info.key)] = writeQuestStr(*states);
    }
    return obj;
}

std::string QuestMgr::getSaveTempStr(int type, int index) const {
    const TypeInfo* info = findType(type);
    if (!info || info->scope == Scope::Daily) return "";
    if (type == QUEST_START) return writeQuestStr({QUEST_DONE});
    const States* stored = statesOf(type);
    if (!stored) return "";
    // The change is made on a copy: the stored state becomes done only in afterGetReward. "110"
    // with index 0 gives "210", while the quest itself still reads as clear.
    States states = *stored;
    if (index >= 0 && static_cast<std::size_t>(index) < states.size())
        states[static_cast<std::size_t>(index)] = QUEST_DONE;
    return writeQuestStr(states);
}

// ---- Judging ----

bool QuestMgr::missionMet(int type, int index, int value) const {
    // The value counts only for plain targets. Stage missions are looked up in DataMgr and
    // armour-grade missions in the main dinobot's inventory, so their callers may pass 0.
    const int mission = getQuestMission(type, index);
    if (type == QUEST_STAGE) return DataMgr::getInstance().getQuestStageClear(mainDuzi(), mission);
    if (const std::string_view grade = gradeOf(type); !grade.empty()) {
        return EqpMgr::getInstance().chkEqpQuest(grade, mission);
    }
    return value >= mission;
}

int QuestMgr::chkSingleQuest(int type, bool notify) {
    int* state = singleStateOf(type);
    // Only the first event counts: after it the state is no longer ready and later calls do
    // nothing.
    if (!state || *state != QUEST_READY) return -1;
    *state = QUEST_CLEAR;
    if (!notify) return -1;
    toastQuestClear(type);
    if (type == QUEST_START) {
        uploadQuests();
    } else if (const TypeInfo* info = findType(type); info && mSender) {
        // A daily quest is reported by its own key, because getSaveObj does not contain the daily
        // states.
        mSender->updateDayQuestState(std::string(info->key), QUEST_CLEAR);
    }
    return -1;
}

int QuestMgr::chkQuest(int type, int value, bool notify) {
    const TypeInfo* info = findType(type);
    if (!info) return -1;
    // Single quests clear without a mission and never refresh the base screen's mark.
    if (isSingle(*info)) return chkSingleQuest(type, notify);

    States* states = statesOf(type);
    if (!states) return -1;
    // One call may clear several quests. If missions of 5, 10 and 20 were all ready, a value of 12
    // would clear the first two and return 1, the highest index.
    int highest = -1;
    for (int i = 0; i < info->count; ++i) {
        auto& state = (*states)[static_cast<std::size_t>(i)];
        // Cleared and claimed quests are skipped, so a value that later drops takes nothing back.
        if (state != QUEST_READY || !missionMet(type, i, value)) continue;
        state = QUEST_CLEAR;
        highest = i;
        if (notify) toastQuestClear(type, i);
    }
    if (highest < 0) return -1;
    if (notify && uploadsAtOnce(type)) uploadQuests();
    if (mRoot) mRoot->updateQuestNewMark();
    return highest;
}

void QuestMgr::chkQuestAll() {
    const DataMgr& data = DataMgr::getInstance();
    // No call here passes notify, so progress made elsewhere is caught up without toasts.
    chkQuest(QUEST_UPG_EQP, data.myMaxUpg());
    chkQuest(QUEST_SLOT_EQP, data.slotEqp());
    chkQuest(QUEST_START);
    chkQuest(QUEST_STAGE);
    chkQuest(QUEST_TIER, data.tier());
    chkQuest(QUEST_WIN, data.win());
    // There is no streak before the first battle set-up of the run.
    if (ArenaMgr::getInstance().hasWinninNum()) chkQuest(QUEST_WINNING, ArenaMgr::getInstance().winninNum());
    chkQuest(QUEST_DUZI_LV, DuziMgr::getInstance().getDuziLv());
    bool gradeCleared = false;
    // chkQuest stands on the left of the or, since behind it a first success would skip the
    // remaining grades.
    for (const int type : GRADE_TYPES) gradeCleared = chkQuest(type) >= 0 || gradeCleared;
    const auto record = DuziMgr::getInstance().getMyDuziData();
    for (int kind = 0; kind < DuziMgr::DUZI_UP_SLOT_NUM; ++kind) {
        // The dinobot upgrade types must be numbered in a row from QUEST_ATT_UP, in the order of
        // kind.
        chkQuest(QUEST_ATT_UP + kind, record ? record->getDuziUpLv(kind) : 0);
    }
    // The silent checks above upload nothing, so the armour grades get one upload here for all of
    // them.
    if (gradeCleared) uploadQuests();
}

void QuestMgr::toastQuestClear(int type, int index) {
    if (!mRoot) return;
    std::string text = Lang::isKorean()     ? "퀘스트 클리어!!\n"
                       : Lang::isJapanese() ? "クエスト成功!!\n"
                                            : "Clear quest!!\n";
    text += getQuestTitle(type, index);
    mRoot->showCustomPopup(std::string(TOP_MSG), {std::string(DESC_QUEST), text});
}

void QuestMgr::uploadQuests() {
    if (mSender) mSender->updateQuestState();
}

// ---- Moments ----

void QuestMgr::chkEnterBase() {
    // This has to come before chkQuestAll, whose silent check would otherwise clear the start
    // quest without toast or upload.
    chkQuest(QUEST_START, 0, true);
    chkQuestAll();
}

void QuestMgr::chkUpgEqpEnd() {
    chkQuest(QUEST_UPG_EQP, DataMgr::getInstance().myMaxUpg(), true);
    // All grades are judged, as chkEqpQuest searches the inventory and does not depend on which
    // item was enhanced.
    for (const int type : GRADE_TYPES) chkQuest(type, 0, true);
}

void QuestMgr::chkBuyEqp() {
    chkQuest(QUEST_DAY_DRAW, 0, true);
}

void QuestMgr::chkExSlotEqp() {
    chkQuest(QUEST_SLOT_EQP, DataMgr::getInstance().slotEqp(), true);
}

void QuestMgr::chkUpgDuzi(int kind) {
    // Keeps QUEST_ATT_UP + kind from reaching a type number outside the upgrade quests.
    if (kind < 0 || kind >= DuziMgr::DUZI_UP_SLOT_NUM) return;
    const auto record = DuziMgr::getInstance().getMyDuziData();
    chkQuest(QUEST_ATT_UP + kind, record ? record->getDuziUpLv(kind) : 0, true);
}

void QuestMgr::chkStageWin(bool firstClear) {
    // missionMet asks DataMgr for the cleared stages, so the win must be recorded there first. The
    // daily quest counts repeated stages as well.
    if (firstClear) chkQuest(QUEST_STAGE, 0, true);
    chkQuest(QUEST_DAY_STAGE, 0, true);
}

void QuestMgr::chkMainDuziLv(int level) {
    chkQuest(QUEST_DUZI_LV, level, true);
}

void QuestMgr::chkArenaSaved(bool won) {
    // The streak and the win total are read as they stand, so both must be updated before this
    // call. They are judged after a loss too; only the daily quest needs a win.
    chkQuest(QUEST_WINNING, ArenaMgr::getInstance().winninNum(), true);
    chkQuest(QUEST_WIN, DataMgr::getInstance().win(), true);
    if (won) chkQuest(QUEST_DAY_ARENA, 0, true);
}

void QuestMgr::chkTierUp() {
    chkQuest(QUEST_TIER, DataMgr::getInstance().tier(), true);
}

// ---- Badges ----

bool QuestMgr::anyClear(std::initializer_list<int> types) const {
    for (const int type : types) {
        // An unknown type has a count of 0 and adds nothing. Clear means reached but not yet
        // claimed, so claimed quests light no badge.
        for (int i = 0; i < getQuestNum(type); ++i) {
            if (getQuestState(type, i) == QUEST_CLEAR) return true;
        }
    }
    return false;
}

bool QuestMgr::chkClear() const {
    // Combines the groups kept per dinobot; the account and daily quests answer only to
    // chkClearCommon.
    return chkClearStory() || chkClearBattle() || chkClearBase();
}

bool QuestMgr::chkClearCommon() const {
    // The lists in these functions repeat the groups of the TYPES table, so a new type has to be
    // added in both places.
    return anyClear({QUEST_DAY_STAGE, QUEST_DAY_ARENA, QUEST_DAY_DRAW, QUEST_UPG_EQP, QUEST_SLOT_EQP});
}

bool QuestMgr::chkClearStory() const {
    return anyClear({QUEST_START, QUEST_STAGE});
}

bool QuestMgr::chkClearBattle() const {
    return anyClear({QUEST_TIER, QUEST_WIN, QUEST_WINNING});
}

bool QuestMgr::chkClearBase() const {
    return anyClear({QUEST_DUZI_LV, QUEST_UPG_EQP_D, QUEST_UPG_EQP_C, QUEST_UPG_EQP_B, QUEST_UPG_EQP_A,
                     QUEST_UPG_EQP_S, QUEST_ATT_UP, QUEST_DEF_UP, QUEST_STA_UP, QUEST_SKL_UP});
}

// ---- Claims ----

void QuestMgr::getReward(int type, int index) {
    const TypeInfo* info = findType(type);
    // Only a cleared quest is requested, which also stops a second claim once the first is marked
    // done.
    if (!info || getQuestState(type, index) != QUEST_CLEAR) return;
    if (type == QUEST_START) {
        // The start set arrives as three new items: refuse it before the server is asked.
        const auto owned = EqpMgr::getInstance().getEqpDataAll().size();
        // With 18 items and 20 slots, 18 + 3 = 21 is refused. A negative slot count is raised to
        // 0, since the cast would turn it into a huge number.
        if (owned + START_EQP_SLOTS >
            static_cast<std::size_t>(std::max(DataMgr::getInstance().slotEqp(), 0))) {
            if (mRoot) mRoot->showMessage(std::string(MSG_BUY_MAX_SLOT));
            return;
        }
    }
    if (mSender) mSender->getQuestReward(type, slotOf(*info, index));
}

void QuestMgr::afterGetReward(int type, int index) {
    const TypeInfo* info = findType(type);
    // The index is checked here because the vector below is indexed without a test.
    if (!info || slotOf(*info, index) < 0) return;
    if (mRoot) mRoot->playSound(std::string(SOUND_DEV_UPG));
    if (int* state = singleStateOf(type)) {
        *state = QUEST_DONE;
        return;
    }
    if (States* states = statesOf(type)) (*states)[static_cast<std::size_t>(index)] = QUEST_DONE;
}
