#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameManager/QuestRoot.hpp"
#include "gameManager/QuestSender.hpp"
#include "util/Singleton.hpp"

/// The quest catalogue and the state of every quest as the client sees it: account,
/// daily and per-dinobot quests, read from and written to the server's quest strings
/// (one digit per quest, "0" ready, "1" cleared, "2" rewarded). The client decides when a
/// mission is met: callers ask for a judgement after storing the value a quest depends on,
/// and the engine compares current values, so a moment missed is caught at the next
/// judgement. Per-dinobot quests always read and write the current main dinobot's entry.
///
/// Who judges what, and when (notify on unless said). These are the calls the screens and
/// the server client make; each moment has its own function below that makes exactly them.
///
///   moment (state stored just before)                 caller                 call: judged
///   game-info reply                                   server client          `init`: nothing
///   base screen entered, outside the tutorial,        base screen            `chkEnterBase`: QUEST_START,
///     after its first-visit notices                     `initialize`           then `chkQuestAll` silent
///   armour enhancement reveal ended ("upg_eqp"        base screen            `chkUpgEqpEnd`: QUEST_UPG_EQP
///     stored `myMaxUpg` and the item's experience)                             with myMaxUpg, then D to S
///   armour draw bought ("buy_eqp" TRUE, items in)     server client          `chkBuyEqp`: QUEST_DAY_DRAW
///   armour slots expanded ("ex_slot" "eqp" TRUE)      server client          `chkExSlotEqp`: QUEST_SLOT_EQP
///   lab upgrade of the main dinobot ("upg_duzi"       server client          `chkUpgDuzi(d_idx)`: that lab
///     TRUE, new level stored in the record)                                    type with the new level
///   stage battle won, before "save_stage_battle"      battle screen          `chkStageWin(firstClear)`:
///     (a first clear is recorded before the call)       `endAni3`              QUEST_STAGE on a first clear,
///                                                                              then QUEST_DAY_STAGE
///   experience of the main dinobot set (saves)        the dinobot record     `chkMainDuziLv(level)`:
///                                                       `updateExp` (hooked)   QUEST_DUZI_LV
///   arena battle saved ("save_arena_battle" TRUE,     server client          `chkArenaSaved(rWin)`:
///     tier data and wins stored)                                               QUEST_WINNING, QUEST_WIN,
///                                                                              QUEST_DAY_ARENA when won
///   arena tier rose                                   arena result panel     `chkTierUp`: QUEST_TIER
///                                                       `tierUpAni`
///   claimable quest tapped                            quest popup row        `getReward`
///   "quest_reward" TRUE                               server client          `afterGetReward`
///
/// Lab upgrades of the account's napalm bomb and dinopower levels judge nothing, and a
/// partner's experience judges nothing.
class QuestMgr : public Singleton<QuestMgr> {
  public:
    static constexpr int DUZI_COUNT = 8;

    // Quest states.
    static constexpr int QUEST_READY = 0;
    static constexpr int QUEST_CLEAR = 1;
    static constexpr int QUEST_DONE = 2;

    // Quest types (ids 1, 18 and 19 name none).
    static constexpr int QUEST_STAGE = 0;
    static constexpr int QUEST_TIER = 2;
    static constexpr int QUEST_WIN = 3;
    static constexpr int QUEST_WINNING = 4;
    static constexpr int QUEST_DUZI_LV = 5;
    static constexpr int QUEST_UPG_EQP = 6;
    static constexpr int QUEST_UPG_EQP_D = 7;
    static constexpr int QUEST_UPG_EQP_C = 8;
    static constexpr int QUEST_UPG_EQP_B = 9;
    static constexpr int QUEST_UPG_EQP_A = 10;
    static constexpr int QUEST_UPG_EQP_S = 11;
    static constexpr int QUEST_SLOT_EQP = 12;
    static constexpr int QUEST_ATT_UP = 13;
    static constexpr int QUEST_DEF_UP = 14;
    static constexpr int QUEST_STA_UP = 15;
    static constexpr int QUEST_SKL_UP = 16;
    static constexpr int QUEST_START = 17;
    static constexpr int QUEST_DAY_STAGE = 20;
    static constexpr int QUEST_DAY_ARENA = 21;
    static constexpr int QUEST_DAY_DRAW = 22;

    // Quests per type.
    static constexpr int QUEST_STAGE_NUM = 16;
    static constexpr int QUEST_TIER_NUM = 4;
    static constexpr int QUEST_WIN_NUM = 10;
    static constexpr int QUEST_WINNING_NUM = 10;
    static constexpr int QUEST_DUZI_LV_NUM = 10;
    static constexpr int QUEST_UPG_EQP_NUM = 6;
    static constexpr int QUEST_UPG_EQP_D_NUM = 4;
    static constexpr int QUEST_UPG_EQP_C_NUM = 4;
    static constexpr int QUEST_UPG_EQP_B_NUM = 4;
    static constexpr int QUEST_UPG_EQP_A_NUM = 4;
    static constexpr int QUEST_UPG_EQP_S_NUM = 4;
    static constexpr int QUEST_SLOT_NUM = 4;
    static constexpr int QUEST_ATT_UP_NUM = 9;
    static constexpr int QUEST_DEF_UP_NUM = 9;
    static constexpr int QUEST_STA_UP_NUM = 9;
    static constexpr int QUEST_SKL_UP_NUM = 9;

    // Reward types.
    static constexpr int REWARD_GOLD = 0;
    static constexpr int REWARD_ENERGY = 1;
    static constexpr int REWARD_CRYSTAL = 2;
    static constexpr int REWARD_EQP_COUPON1 = 3;  // normal draw coupon, free_ge
    static constexpr int REWARD_EQP_COUPON2 = 4;  // ultimate draw coupon, free_ee
    static constexpr int REWARD_EQP_COUPON3 = 5;  // superior draw coupon, free_je
    static constexpr int REWARD_START_EQP = 6;    // normal armour set for the current dinobot

    static constexpr std::string_view DESC_QUEST = "desc_quest";
    static constexpr std::string_view TOP_MSG = "topMsg";
    static constexpr std::string_view MSG_BUY_MAX_SLOT = "buy_max_slot";
    static constexpr std::string_view SOUND_DEV_UPG = "SOUND_DEV_UPG";
    // The start set puts three items into the dinobot's armour.
    static constexpr int START_EQP_SLOTS = 3;

    struct QuestReward {
        int type = REWARD_GOLD;
        int amount = 0;
        bool operator==(const QuestReward&) const = default;
    };

    // Groups, in the order of the quest popup's tabs.
    enum class Group { Common, Story, Battle, Base };
    enum class Scope { Account, Daily, PerDuzi };

    // ---- Missions and rewards, index by index ----

    static constexpr QuestReward DAY_REWARD = {REWARD_GOLD, 1000};  // each of the three daily quests
    static constexpr QuestReward START_REWARD = {REWARD_START_EQP, 1};

    // Mission i is the stage-clear position i: 3 x stage + difficulty for A to E, 15 for F.
    static constexpr std::array<int, QUEST_STAGE_NUM> QUEST_STAGE_MISSION = {
        0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    };
    static constexpr std::array<QuestReward, QUEST_STAGE_NUM> QUEST_STAGE_REWARD = {{
        {REWARD_GOLD, 500},     // A Normal
        {REWARD_ENERGY, 50},    // A Hard
        {REWARD_CRYSTAL, 10},   // A Very Hard
        {REWARD_GOLD, 1500},    // B Normal
        {REWARD_ENERGY, 150},   // B Hard
        {REWARD_CRYSTAL, 30},   // B Very Hard
        {REWARD_GOLD, 3500},    // C Normal
        {REWARD_ENERGY, 350},   // C Hard
        {REWARD_CRYSTAL, 60},   // C Very Hard
        {REWARD_GOLD, 6000},    // D Normal
        {REWARD_ENERGY, 600},   // D Hard
        {REWARD_CRYSTAL, 100},  // D Very Hard
        {REWARD_GOLD, 7500},    // E Normal
        {REWARD_ENERGY, 750},   // E Hard
        {REWARD_CRYSTAL, 130},  // E Very Hard
        {REWARD_CRYSTAL, 160},  // F
    }};

    // Tier index; Bronze (0) has no quest.
    static constexpr std::array<int, QUEST_TIER_NUM> QUEST_TIER_MISSION = {1, 2, 3, 4};
    static constexpr std::array<QuestReward, QUEST_TIER_NUM> QUEST_TIER_REWARD = {{
        {REWARD_CRYSTAL, 50},   // Silver
        {REWARD_CRYSTAL, 100},  // Gold
        {REWARD_CRYSTAL, 200},  // Diamond
        {REWARD_CRYSTAL, 300},  // Master
    }};

    // Arena wins.
    static constexpr std::array<int, QUEST_WIN_NUM> QUEST_WIN_MISSION = {5,   10,  30,  50,  100,
                                                                         200, 350, 500, 700, 1000};
    static constexpr std::array<QuestReward, QUEST_WIN_NUM> QUEST_WIN_REWARD = {{
        {REWARD_GOLD, 1000},
        {REWARD_ENERGY, 200},
        {REWARD_CRYSTAL, 20},
        {REWARD_GOLD, 5000},
        {REWARD_ENERGY, 1000},
        {REWARD_ENERGY, 2500},
        {REWARD_CRYSTAL, 60},
        {REWARD_CRYSTAL, 100},
        {REWARD_CRYSTAL, 150},
        {REWARD_CRYSTAL, 200},
    }};

    // Arena winning streak.
    static constexpr std::array<int, QUEST_WINNING_NUM> QUEST_WINNING_MISSION = {2,  5,  7,  10, 15,
                                                                                 20, 25, 30, 40, 50};
    static constexpr std::array<QuestReward, QUEST_WINNING_NUM> QUEST_WINNING_REWARD = {{
        {REWARD_GOLD, 1000},
        {REWARD_GOLD, 2000},
        {REWARD_ENERGY, 500},
        {REWARD_CRYSTAL, 20},
        {REWARD_ENERGY, 1200},
        {REWARD_CRYSTAL, 50},
        {REWARD_ENERGY, 2500},
        {REWARD_CRYSTAL, 100},
        {REWARD_CRYSTAL, 150},
        {REWARD_CRYSTAL, 200},
    }};

    // Dinobot level.
    static constexpr std::array<int, QUEST_DUZI_LV_NUM> QUEST_DUZI_LV_MISSION = {5,  10, 15, 20, 25,
                                                                                 30, 35, 40, 45, 50};
    static constexpr std::array<QuestReward, QUEST_DUZI_LV_NUM> QUEST_DUZI_LV_REWARD = {{
        {REWARD_EQP_COUPON1, 1},
        {REWARD_EQP_COUPON1, 2},
        {REWARD_EQP_COUPON1, 3},
        {REWARD_EQP_COUPON2, 1},
        {REWARD_EQP_COUPON2, 2},
        {REWARD_EQP_COUPON2, 3},
        {REWARD_EQP_COUPON2, 4},
        {REWARD_EQP_COUPON3, 1},
        {REWARD_EQP_COUPON3, 2},
        {REWARD_EQP_COUPON3, 3},
    }};

    // Armour enhancements done by the account (the server's count).
    static constexpr std::array<int, QUEST_UPG_EQP_NUM> QUEST_UPG_EQP_MISSION = {1, 10, 20, 50, 100, 200};
    static constexpr std::array<QuestReward, QUEST_UPG_EQP_NUM> QUEST_UPG_EQP_REWARD = {{
        {REWARD_GOLD, 2000},
        {REWARD_GOLD, 4000},
        {REWARD_GOLD, 8000},
        {REWARD_GOLD, 20000},
        {REWARD_CRYSTAL, 50},
        {REWARD_CRYSTAL, 80},
    }};

    // Armour item level, one list per grade.
    static constexpr std::array<int, QUEST_UPG_EQP_D_NUM> QUEST_UPG_EQP_D_MISSION = {5, 10, 15, 20};
    static constexpr std::array<int, QUEST_UPG_EQP_C_NUM> QUEST_UPG_EQP_C_MISSION = {5, 10, 15, 20};
    static constexpr std::array<int, QUEST_UPG_EQP_B_NUM> QUEST_UPG_EQP_B_MISSION = {5, 10, 15, 20};
    static constexpr std::array<int, QUEST_UPG_EQP_A_NUM> QUEST_UPG_EQP_A_MISSION = {5, 10, 15, 20};
    static constexpr std::array<int, QUEST_UPG_EQP_S_NUM> QUEST_UPG_EQP_S_MISSION = {5, 10, 15, 20};
    //                                                                   level 5                level 10 level
    //                                                                   15               level 20
    static constexpr std::array<QuestReward, 4> QUEST_UPG_EQP_D_REWARD = {
        {{REWARD_GOLD, 2000}, {REWARD_GOLD, 3000}, {REWARD_GOLD, 4000}, {REWARD_GOLD, 5000}}};
    static constexpr std::array<QuestReward, 4> QUEST_UPG_EQP_C_REWARD = {
        {{REWARD_GOLD, 5000}, {REWARD_GOLD, 8000}, {REWARD_ENERGY, 500}, {REWARD_ENERGY, 1000}}};
    static constexpr std::array<QuestReward, 4> QUEST_UPG_EQP_B_REWARD = {
        {{REWARD_ENERGY, 1000}, {REWARD_ENERGY, 1500}, {REWARD_ENERGY, 2000}, {REWARD_ENERGY, 2500}}};
    static constexpr std::array<QuestReward, 4> QUEST_UPG_EQP_A_REWARD = {
        {{REWARD_CRYSTAL, 50}, {REWARD_CRYSTAL, 70}, {REWARD_CRYSTAL, 100}, {REWARD_CRYSTAL, 150}}};
    static constexpr std::array<QuestReward, 4> QUEST_UPG_EQP_S_REWARD = {
        {{REWARD_CRYSTAL, 100}, {REWARD_CRYSTAL, 150}, {REWARD_CRYSTAL, 200}, {REWARD_CRYSTAL, 250}}};

    // Armour slot capacity of the account (20 before any expansion, 5 more per expansion).
    static constexpr std::array<int, QUEST_SLOT_NUM> QUEST_SLOT_MISSION = {25, 30, 50, 80};
    static constexpr std::array<QuestReward, QUEST_SLOT_NUM> QUEST_SLOT_REWARD = {{
        {REWARD_ENERGY, 500},
        {REWARD_CRYSTAL, 10},
        {REWARD_CRYSTAL, 50},
        {REWARD_CRYSTAL, 100},
    }};

    // Lab level of one kind; the four lab types share both lists.
    static constexpr std::array<int, QUEST_ATT_UP_NUM> QUEST_DUZI_UP_MISSION = {5,  10, 15, 20, 25,
                                                                                30, 35, 40, 45};
    static constexpr std::array<QuestReward, QUEST_ATT_UP_NUM> QUEST_DUZI_UP_REWARD = {{
        {REWARD_EQP_COUPON1, 1},
        {REWARD_EQP_COUPON2, 1},
        {REWARD_EQP_COUPON3, 1},
        {REWARD_EQP_COUPON1, 3},
        {REWARD_EQP_COUPON2, 2},
        {REWARD_EQP_COUPON2, 3},
        {REWARD_EQP_COUPON3, 2},
        {REWARD_EQP_COUPON2, 4},
        {REWARD_EQP_COUPON3, 3},
    }};

    /// Every quest type, in the quest popup's listing order (group by group).
    static constexpr std::array<int, 20> QUEST_TYPE_ORDER = {
        QUEST_DAY_STAGE, QUEST_DAY_ARENA, QUEST_DAY_DRAW,  QUEST_UPG_EQP,   QUEST_SLOT_EQP,  // common
        QUEST_START,     QUEST_STAGE,                                                        // story
        QUEST_TIER,      QUEST_WIN,       QUEST_WINNING,                                     // battle
        QUEST_DUZI_LV,   QUEST_UPG_EQP_D, QUEST_UPG_EQP_C, QUEST_UPG_EQP_B, QUEST_UPG_EQP_A,
        QUEST_UPG_EQP_S,  // base
        QUEST_ATT_UP,    QUEST_DEF_UP,    QUEST_STA_UP,    QUEST_SKL_UP,
    };

    QuestMgr();

    // ---- Catalogue ----

    static bool isQuestType(int type);
    /// Quests of a type; 0 for a type not in the catalogue.
    static int getQuestNum(int type);
    /// Group and scope of a catalogue type; none for another.
    static std::optional<Group> getQuestGroup(int type);
    static std::optional<Scope> getQuestScope(int type);
    /// The mission of a quest; -1 for the daily types, QUEST_START and anything outside the catalogue.
    static int getQuestMission(int type, int index);
    /// The reward of a quest; none outside the catalogue. Single-quest types ignore the index.
    static std::optional<QuestReward> getQuestReward(int type, int index);
    /// Title in the player's language; "" outside the catalogue.
    static std::string getQuestTitle(int type, int index);
    /// Reward text in the player's language ("500Golds", "Normal Armor coupon x2"); "" outside the catalogue.
    static std::string getQuestRewardStr(int type, int index);

    // ---- State ----

    /// Replaces every state from the game-info reply's `cquest_list` object and its
    /// `quest_list` of eight entries (entry i is roster position i), and keeps the root.
    /// Missing or malformed strings read as all ready. From then on the roster reports the
    /// main dinobot's level changes here (`chkMainDuziLv`).
    void init(const nlohmann::json& cquestList, const nlohmann::json& questList, QuestRoot* root);
    /// The root given by `init`; none before it, or once that root has gone.
    QuestRoot* root() const { return mRoot; }
    /// Forgets the root when it is this one: a root that goes must not be called back.
    void forgetRoot(const QuestRoot* root) {
        if (mRoot == root) mRoot = nullptr;
    }
    /// The server client that posts the quest requests (not owned; it lives for the run).
    void setSender(QuestSender* sender) { mSender = sender; }

    /// State of a quest on the current main dinobot; QUEST_DONE outside the catalogue.
    /// The daily types and QUEST_START ignore the index.
    int getQuestState(int type, int index = 0) const;

    /// `quest_data` of "update_quest": the account strings and the main dinobot's strings.
    nlohmann::ordered_json getSaveObj() const;
    /// `qstr` of "quest_reward": the type's full string with that index written as rewarded,
    /// "2" for QUEST_START, "" for the daily types; the state itself does not change.
    std::string getSaveTempStr(int type, int index) const;

    /// Quest string of a state list: one digit per state, in index order.
    static std::string writeQuestStr(const std::vector<int>& states);
    /// States of a quest string for a type of `count` quests: character i is the state of
    /// index i, missing characters read ready, extra ones are ignored, and any character
    /// but "1" and "2" reads ready.
    static std::vector<int> readQuestStr(std::string_view text, int count);

    // ---- Judging ----

    /// Judges one type against the current value (see the table above for who passes what).
    /// Gives the highest index turned cleared by this call, or -1; the daily types and
    /// QUEST_START always give -1.
    int chkQuest(int type, int value = 0, bool notify = false);
    /// Judges every non-daily type silently from the account and roster state.
    void chkQuestAll();
    /// Announces one quest in the top message bar.
    void toastQuestClear(int type, int index = 0);

    // The moments of the table above.
    void chkEnterBase();
    void chkUpgEqpEnd();
    void chkBuyEqp();
    void chkExSlotEqp();
    /// `kind` is the lab kind of the upgrade: 0 attack, 1 defence, 2 HP, 3 special attack.
    void chkUpgDuzi(int kind);
    void chkStageWin(bool firstClear);
    void chkMainDuziLv(int level);
    void chkArenaSaved(bool won);
    void chkTierUp();

    // ---- Badges ----

    /// The base screen's quest mark: story, battle or base; the common group never lights it.
    bool chkClear() const;
    bool chkClearCommon() const;
    bool chkClearStory() const;
    bool chkClearBattle() const;
    bool chkClearBase() const;

    // ---- Claims ----

    /// Starts the claim of a cleared quest; anything else is ignored.
    void getReward(int type, int index);
    /// The server granted the claim: sound, and the quest is rewarded.
    void afterGetReward(int type, int index);

  private:
    using States = std::vector<int>;

    struct DuziQuests {
        int st = QUEST_READY;
        States stage, tier, win, winning, duziLv;
        States upgEqpD, upgEqpC, upgEqpB, upgEqpA, upgEqpS;
        States attUp, defUp, staUp, sklUp;
    };

    static int mainDuzi();
    /// The per-type states of the account or of one dinobot (-1: the main one); null for
    /// the single-quest types and anything outside the catalogue.
    States* statesOf(int type, int duzi = -1);
    const States* statesOf(int type, int duzi = -1) const;
    int* singleStateOf(int type);
    const int* singleStateOf(int type) const;
    bool anyClear(std::initializer_list<int> types) const;
    bool missionMet(int type, int index, int value) const;
    int chkSingleQuest(int type, bool notify);
    void uploadQuests();
    void resetStates();

    QuestRoot* mRoot = nullptr;
    QuestSender* mSender = nullptr;

    // Account.
    States upgEqpQuestState;
    States slotEqpQuestState;
    // Daily.
    int dayArenaQuestState = QUEST_READY;
    int dayStageQuestState = QUEST_READY;
    int dayDrawQuestState = QUEST_READY;
    // Per dinobot, by roster position.
    std::array<DuziQuests, DUZI_COUNT> vDuziQuestState;
};
