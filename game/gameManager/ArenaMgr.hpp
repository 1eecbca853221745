#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "util/Singleton.hpp"

class PowerGaugeDisplay;

/// The battle state that outlives every screen: battle type, the stage and difficulty chosen
/// on the stage map, the skill cool-downs, dinopower gauges and napalm bombs of both sides,
/// the arena opponent's header, the rewards and the arena winning streak, and the stage
/// tables: titles, the recommended level of each stage and the computer's dinobot on it, the
/// stage map's unlock scroll and the first-clear marker.
class ArenaMgr : public Singleton<ArenaMgr> {
  public:
    static constexpr std::string_view BTYPE_1ON1 = "btype_1on1";
    static constexpr std::string_view BTYPE_2ON2 = "btype_2on2";
    // A partner rests three hours after an arena search marked it.
    static constexpr int SUP_TIME = 60 * 60 * 3;

    // Skill slots; they index both sides' cool-downs and the bottom bar's buttons.
    static constexpr int SKILL_DASH = 0;
    static constexpr int SKILL_SUPER = 1;
    static constexpr int SKILL_WEAPON = 2;
    static constexpr int SKILL_CHANGE = 3;
    static constexpr int SKILL_SLOT_NUM = 4;

    // Cool-down lengths in frames set by `initArena`, player then enemy, by slot. Dash and
    // super take the acting dinobot's own length at every use; bomb and switch keep these.
    static constexpr std::array<int, SKILL_SLOT_NUM> MY_START_MAX_T = {240, 240, 180, 240};
    static constexpr std::array<int, SKILL_SLOT_NUM> EN_START_MAX_T = {480, 480, 180, 240};
    // A running cool-down loses one frame per battle frame, whatever the slow motion does.
    static constexpr int speedMul = 1;

    // Dinopower: a gauge of 20 s x 60 frames x 100, a base gain of 5000 per unit of charge,
    // and the fill ratios where levels 1, 2 and 3 begin.
    static constexpr int DUZI_POWER_MAX = 20 * 60 * 100;
    static constexpr int duziIncDefaultP = 5000;
    static constexpr double DUZI_POWER_TIER0 = 0.5;
    static constexpr double DUZI_POWER_TIER1 = 0.8;
    static constexpr double DUZI_POWER_TIER2 = 1;

    // A stage battle's computer opponent carries three bombs.
    static constexpr int STAGE_EN_MISS_NUM = 3;
    // The arena opponent's header: tier 0 (Bronze) to 4 (Master).
    static constexpr int TIER_MAX = 4;

    static constexpr std::string_view STAGE_LETTERS = "ABCDEF";
    static constexpr int STAGE_COUNT = 6;
    static constexpr int DUZI_COUNT = 8;

    // Recommended level by the player's dinobot (rows D0001 to D0008) and stage (A to F).
    static constexpr std::array<std::array<int, STAGE_COUNT>, DUZI_COUNT> GUIDE_LV = {{
        //  A   B   C   D   E   F
        {1, 5, 10, 15, 20, 25},   // D0001
        {1, 5, 10, 15, 20, 25},   // D0002
        {1, 6, 12, 18, 24, 30},   // D0003
        {1, 6, 12, 18, 24, 30},   // D0004
        {1, 7, 14, 21, 28, 35},   // D0005
        {1, 8, 16, 24, 30, 38},   // D0006
        {1, 8, 16, 24, 30, 38},   // D0007
        {1, 10, 20, 30, 40, 50},  // D0008
    }};

    // The computer's dinobot by the player's dinobot (rows D0001 to D0008) and stage (A to F).
    static constexpr std::array<std::array<std::string_view, STAGE_COUNT>, DUZI_COUNT> STAGE_DUZI_CODE = {{
        //  A        B        C        D        E        F
        {"D0002", "D0003", "D0004", "D0005", "D0007", "D0006"},  // D0001
        {"D0001", "D0004", "D0003", "D0007", "D0005", "D0006"},  // D0002
        {"D0004", "D0005", "D0007", "D0001", "D0002", "D0006"},  // D0003
        {"D0003", "D0007", "D0005", "D0002", "D0001", "D0006"},  // D0004
        {"D0007", "D0001", "D0004", "D0006", "D0003", "D0008"},  // D0005
        {"D0003", "D0007", "D0002", "D0004", "D0001", "D0008"},  // D0006
        {"D0005", "D0002", "D0001", "D0003", "D0004", "D0008"},  // D0007
        {"D0003", "D0004", "D0005", "D0007", "D0006", "D0001"},  // D0008
    }};

    ArenaMgr() = default;

    /// Sets the battle type for every battle until the base screen sets it again, clears both
    /// sides' cool-downs (lengths back to the start table) and empties the gauges; the first
    /// call brings the battle counters (bombs, rewards, the winning streak) into being, all 0.
    void initArena(std::string_view type);
    const std::string& getBType() const { return mBType; }
    bool isArenaBattle() const { return mBType != BTYPE_1ON1; }

    /// The bars of the battle being set up; the gauges are shown on them until the next set-up.
    void setArenaBotInter(std::weak_ptr<PowerGaugeDisplay> bar) { mArenaBotInter = std::move(bar); }
    void setArenaTopInter(std::weak_ptr<PowerGaugeDisplay> bar) { mArenaTopInter = std::move(bar); }

    /// At every battle start and rematch: the bombs (the player's from the bomb-count lab, a
    /// stage enemy's 3, an arena enemy's as its header set them), the gauges with the gain of
    /// the dinopower lab as it stands now, and every cool-down to 0 (lengths kept).
    void reinitArenaData();
    /// One battle frame of both sides' cool-downs. The frame loop skips it during a super
    /// pause and a dinopower shot; slow motion does not slow it.
    void enterHandler();

    // Cool-downs by slot (SKILL_DASH to SKILL_CHANGE; another slot is never ready and never
    // starts). A use with a length above -1 makes it the slot's length first.
    bool chkMySkillActive(int slot) const;
    bool chkEnSkillActive(int slot) const;
    void useMySkill(int slot, int max = -1);
    void useEnSkill(int slot, int max = -1);
    /// Remaining over full length of the player's slot: 1 right after a use, 0 when ready.
    double getMySkillBtnScale(int slot) const;
    const std::array<int, SKILL_SLOT_NUM>& vMyDuziT() const { return mVMyDuziT; }
    const std::array<int, SKILL_SLOT_NUM>& vEnDuziT() const { return mVEnDuziT; }
    const std::array<int, SKILL_SLOT_NUM>& vMyDuziMaxT() const { return mVMyDuziMaxT; }
    const std::array<int, SKILL_SLOT_NUM>& vEnDuziMaxT() const { return mVEnDuziMaxT; }

    // Dinopower gauges, one per side (a switch keeps it).
    /// Empties both gauges; the player's gain follows the dinopower-gain lab, the enemy's is
    /// always the base gain.
    void initDuziPower();
    /// Credits a landed hit's charge to the player's (mine) or the enemy's gauge and shows it
    /// on that side's bar; a full gauge, and the enemy's in a stage battle, take nothing.
    void incDuziPower(bool mine, double charge);
    /// 0 below half a gauge, 1 from half, 2 from 0.8, 3 when full.
    int getDuziPowerLevel(bool mine = true) const;
    /// A dinopower shot empties the whole gauge, whatever its level.
    void useDuziPower();
    void useEnDuziPower();
    int myDuziPower() const { return mMyDuziPower; }
    int enDuziPower() const { return mEnDuziPower; }
    int myDuziPowerMax() const { return mMyDuziPowerMax; }
    int enDuziPowerMax() const { return mEnDuziPowerMax; }
    int duziIncP() const { return mDuziIncP; }
    int enDuziIncP() const { return mEnDuziIncP; }

    // Napalm bombs left; 0 while the counters do not exist yet.
    int getMyMissNum() const { return mCounters ? mCounters->myMissNum : 0; }
    int getEnMissNum() const { return mCounters ? mCounters->enMisNum : 0; }
    void decMyMissNum();
    void decEnMissNum();

    /// The arena opponent's header from a search reply: tier, nickname, wins and its lab
    /// levels `dev` ({skillUp0, skillUp1, ...}; a missing or non-numeric field counts 0). The
    /// tier and the levels are held to their tables; the enemy gets 2 bombs plus its
    /// bomb-count level. Its dinopower levels do not enter the battle.
    void setEnUserData(int tier, std::string nick, int win, const nlohmann::json& dev);
    int enTier() const { return mEnTier; }
    const std::string& enNick() const { return mEnNick; }
    int enWin() const { return mEnWin; }
    int enSkillUp0() const { return mEnSkillUp0; }

    const std::string& bgType() const { return mBgType; }
    void setBgType(std::string letter) { mBgType = std::move(letter); }
    int difficulty() const { return mDifficulty; }
    void setDifficulty(int difficulty) { mDifficulty = difficulty; }

    /// Recommended level of a stage ("" for the current one) for the main dinobot; 1 outside the table.
    int getGuideLv(std::string_view bg = "") const;
    /// The computer's dinobot on a stage for the main dinobot; none outside the table.
    std::optional<std::string> getStageDuziCode(std::string_view bg) const;

    /// Title of a stage ("" for the current one) in a stage battle, "" for a letter outside A
    /// to F; the arena's title for any other battle type ("" for the current one).
    std::string getTitleTxt(std::string_view bg = "", std::string_view type = "") const;
    /// The stage map's scroll after a first clear of that stage: the next card comes into view.
    static int getStageUnlockPos(std::string_view bg);
    /// The first clear just made, for the stage map's unlock animation; "" and -1 once used.
    void initClearAni(std::string bg, int diff);
    const std::string& stageAniBg() const { return mStageAniBg; }
    int stageAniDifficulty() const { return mStageAniDifficulty; }

    /// Title of a stage-clear position (3 x stage + difficulty for A to E, 15 for F) in the
    /// player's language: the stage's name and the difficulty word, the third word for F;
    /// "" outside 0 to 15.
    static std::string getQuestStageTiele(int index);

    // Rewards. All arithmetic in doubles with the design's factors, each result made whole.
    /// At every battle start: rewards to 0 and a snapshot of the player's standing for the
    /// result panel (both dinobots' experience, VIP level and points, tier and tier points).
    void initReward();
    /// A stage battle's reward by stage, difficulty and main dinobot; a tenth when lost, and
    /// the VIP points only when won.
    void calcStageReward(bool win);
    /// An arena battle's reward by the player's tier, a tenth when lost, the winning streak's
    /// bonus on gold and energy when won, then the bonus of a stronger opponent's tier; the
    /// streak then rises or ends.
    void calcArenaReward(bool win);
    /// The base reward with the bonus of the VIP level at the moment of the call.
    int getRewardGold() const;
    int getRewardEnergy() const;
    int getRewardExp() const;
    /// The streak's percent on the battle just ended: 0 for a first win, 5 more a win up to 50;
    /// -5 after a loss.
    int getWinningBonus() const;

    // Counters, 0 while they do not exist yet.
    int rGold() const { return mCounters ? mCounters->rGold : 0; }
    int rEnergy() const { return mCounters ? mCounters->rEnergy : 0; }
    int rExp() const { return mCounters ? mCounters->rExp : 0; }
    int rVip() const { return mCounters ? mCounters->rVip : 0; }
    int sTierPoint() const { return mCounters ? mCounters->sTierPoint : 0; }
    bool rWin() const { return mRWin; }
    int rTierDiff() const { return mRTierDiff; }
    int sExp0() const { return mSExp0; }
    int sExp1() const { return mSExp1; }
    int sTier() const { return mSTier; }
    int sVipLv() const { return mSVipLv; }
    int sDuziVip() const { return mSDuziVip; }

    /// The arena winning streak; 0 while the counters do not exist yet.
    int winninNum() const { return mCounters ? mCounters->winninNum : 0; }
    /// The battle counters (the streak among them) exist from the first `initArena` on.
    bool hasWinninNum() const { return mCounters.has_value(); }
    /// Sets the streak; nothing before the counters exist.
    void setWinninNum(int streak);
    /// Ends the streak (leaving the battle screen).
    void resetWinning();

    /// Builds the loading tips of the player's language (23 Korean, 24 Japanese, 24 English);
    /// the root calls it once at start, after the language is set.
    void initTipMsg();
    /// One tip drawn at random from the list (a cosmetic draw); "" before `initTipMsg`.
    std::string getTipMsg() const;
    const std::vector<std::string>& tipArr() const { return mTipArr; }

  private:
    // The counters that come into being with the first `initArena`, all zero. No member
    // initialisers: with them the nested struct is not default-constructible inside its own
    // class to clang, and `std::optional::emplace()` is refused.
    struct Counters {
        int myMissNum;
        int enMisNum;
        int rGold;
        int rEnergy;
        int rExp;
        int rVip;
        int sTierPoint;
        int winninNum;
    };

    static int stageColumn(std::string_view bg);
    static int mainDuziRow();
    static bool isSlot(int slot) { return slot >= 0 && slot < SKILL_SLOT_NUM; }
    void clearSkillTimes();
    void setRewards(int gold, int energy, int exp);

    std::string mBType = std::string(BTYPE_1ON1);
    std::string mBgType = "A";
    int mDifficulty = 0;

    std::array<int, SKILL_SLOT_NUM> mVMyDuziT{};
    std::array<int, SKILL_SLOT_NUM> mVEnDuziT{};
    std::array<int, SKILL_SLOT_NUM> mVMyDuziMaxT = MY_START_MAX_T;
    std::array<int, SKILL_SLOT_NUM> mVEnDuziMaxT = EN_START_MAX_T;

    int mMyDuziPower = 0;
    int mEnDuziPower = 0;
    int mMyDuziPowerMax = DUZI_POWER_MAX;
    int mEnDuziPowerMax = DUZI_POWER_MAX;
    int mDuziIncP = duziIncDefaultP;
    int mEnDuziIncP = 0;
    std::weak_ptr<PowerGaugeDisplay> mArenaBotInter;
    std::weak_ptr<PowerGaugeDisplay> mArenaTopInter;

    int mEnTier = 0;
    std::string mEnNick;
    int mEnWin = 0;
    int mEnSkillUp0 = 0;

    std::optional<Counters> mCounters;
    bool mRWin = false;
    int mRTierDiff = 0;
    int mSExp0 = 0;
    int mSExp1 = 0;
    int mSTier = 0;
    int mSVipLv = 0;
    int mSDuziVip = 0;

    std::string mStageAniBg;
    int mStageAniDifficulty = 0;
    std::vector<std::string> mTipArr;
};
