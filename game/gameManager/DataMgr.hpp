#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "gameManager/CurrencyDisplay.hpp"
#include "util/Singleton.hpp"

/// The player's account as the game server last reported it: currencies, VIP points
/// and level, the main and partner dinobot, stage progress, the tier record of each
/// dinobot, lab levels, coupons, package counts and the chest and video timers.
/// Nothing of it is written to the device; the server's values are stored as they come.
class DataMgr : public Singleton<DataMgr> {
  public:
    static constexpr int DUZI_COUNT = 8;

    // VIP: entry i is the total of VIP points that reaches level i (shown as VIP i + 1).
    static constexpr int VIP_MAX_LV = 49;
    static constexpr std::array<int, 50> VIP_EXP_ARR = {
        0,    3,    6,    17,   33,    54,    81,    114,   154,   201,    //
        256,  319,  391,  472,  563,   664,   775,   896,   1029,  1174,   //
        1331, 1500, 1683, 1880, 2091,  2316,  2557,  2814,  3087,  3376,   //
        3683, 4008, 4351, 4712, 5093,  5494,  5915,  6356,  6819,  7304,   //
        7811, 8340, 8893, 9470, 10071, 10696, 11347, 12024, 12727, 13456,  //
    };
    // Bonus percents on battle rewards by VIP level: floor((lv + 2) / 3), floor((lv + 1) / 3), floor(lv / 3).
    static constexpr std::array<int, 50> VIP_BONUS_GOLD = {
        0,  1,  1,  1,  2,  2,  2,  3,  3,  3,   //
        4,  4,  4,  5,  5,  5,  6,  6,  6,  7,   //
        7,  7,  8,  8,  8,  9,  9,  9,  10, 10,  //
        10, 11, 11, 11, 12, 12, 12, 13, 13, 13,  //
        14, 14, 14, 15, 15, 15, 16, 16, 16, 17,  //
    };
    static constexpr std::array<int, 50> VIP_BONUS_ENERGY = {
        0,  0,  1,  1,  1,  2,  2,  2,  3,  3,   //
        3,  4,  4,  4,  5,  5,  5,  6,  6,  6,   //
        7,  7,  7,  8,  8,  8,  9,  9,  9,  10,  //
        10, 10, 11, 11, 11, 12, 12, 12, 13, 13,  //
        13, 14, 14, 14, 15, 15, 15, 16, 16, 16,  //
    };
    static constexpr std::array<int, 50> VIP_BONUS_EXP = {
        0,  0,  0,  1,  1,  1,  2,  2,  2,  3,   //
        3,  3,  4,  4,  4,  5,  5,  5,  6,  6,   //
        6,  7,  7,  7,  8,  8,  8,  9,  9,  9,   //
        10, 10, 10, 11, 11, 11, 12, 12, 12, 13,  //
        13, 13, 14, 14, 14, 15, 15, 15, 16, 16,  //
    };

    // Stage map lock states.
    static constexpr int STAGE_UNLOCK = 0;
    static constexpr int STAGE_UNLOCK_ANI = 1;
    static constexpr int STAGE_LOCK = 2;
    static constexpr char STAGE_NOT_CLEAR = '0';
    static constexpr char STAGE_CLEAR = '1';

    // Lab slots: two napalm bomb upgrades, two dinopower upgrades.
    static constexpr int SKILL_SLOT_NUM = 2;
    static constexpr int POWER_SLOT_NUM = 2;
    static constexpr int SKILL_UPG_MISS_POW = 0;
    static constexpr int SKILL_UPG_MISS_NUM = 1;
    static constexpr int SKILL_MISS_POW = SKILL_UPG_MISS_POW;
    static constexpr int SKILL_MISS_NUM = SKILL_UPG_MISS_NUM;
    static constexpr int POWER_ATT_UP = 0;
    static constexpr int POWER_INC_UP = 1;
    static constexpr std::array<int, 2> SKILL_MAX_LV = {19, 4};
    static constexpr std::array<int, 2> POWER_MAX_LV = {4, 4};

    // Energy price of the step from the level given to the next one.
    static constexpr std::array<int, 20> SKILL_UPG_PRICE = {
        600,  1200,  1800,  2400,  3000,  3600,  4200,  4800,  6000,  7400,   //
        9000, 10800, 12400, 14400, 16600, 18800, 20000, 22400, 24800, 27000,  //
    };
    static constexpr std::array<int, 4> SKILL_UPG_PRICE_MISS_NUM = {2000, 6000, 14000, 30000};
    static constexpr std::array<int, 4> POWER_UPG_PRICE = {2000, 6000, 18000, 40000};
    // Slot 0: bomb power percent by level; slot 1: bombs per battle by level.
    static constexpr std::array<int, 20> SKILL_UPG_PER_POW = {
        0,   10,  20,  30,  40,  50,  60,  70,  80,  90,   //
        100, 110, 120, 130, 140, 150, 160, 170, 180, 190,  //
    };
    static constexpr std::array<int, 5> SKILL_UPG_PER_NUM = {2, 3, 4, 5, 6};
    // Both dinopower slots: percent by level.
    static constexpr std::array<int, 5> POWER_UPG_PER = {0, 5, 10, 15, 20};

    // Cool-downs in seconds.
    static constexpr long long BOX_A_COOLTIME = 21600;
    static constexpr long long BOX_B_COOLTIME = 86400;
    static constexpr long long VIDEO_CASH_COOLTIME = 180;

    /// The 16-character stage-clear text of a dinobot record (roster index 0 to 7), or
    /// null when there is no such record. The roster installs it; the texts live there.
    using StageSource = std::function<std::string*(int duziIndex)>;
    /// The stage unlock animation waiting to be played: stage letter ("" for none) and difficulty.
    struct StageAni {
        std::string bg;
        int difficulty = -1;
    };
    using StageAniSource = std::function<StageAni()>;

    DataMgr();

    /// Once at start: every value back to its default, the top bar kept (not owned).
    void init(CurrencyDisplay* topBar = nullptr);
    /// Replaces the top bar the totals are pushed to (none: pushed nowhere), keeping every value.
    void setTopBar(CurrencyDisplay* topBar) { mTopBar = topBar; }
    /// Loads the account from a game-info reply; every per-account value of an earlier
    /// account is reset first. The flag is not used.
    void setUserInfo(std::string_view flag, const nlohmann::json& userInfo, const nlohmann::json& tierList);

    void setStageSource(StageSource source) { mStageSource = std::move(source); }
    void setStageAniSource(StageAniSource source) { mStageAniSource = std::move(source); }

    // Currencies; the setters and incGold push the new total to the top bar.
    int getGold() const { return mGold; }
    void setGold(int value, bool animate = false);
    void incGold(int amount, bool animate = false);
    int getJewel() const { return mJewel; }
    void setJewel(int value, bool animate = false);
    void incJewel(int amount);
    int getEnergy() const { return mEnergy; }
    void setEnergy(int value, bool animate = false);
    void incEnergy(int amount);
    /// Crystals worth an energy amount: ceil(energy / 40).
    static int convertEnergyToJewel(int energy);

    // VIP.
    void setBuyVip(int points);
    int getBuyVip() const { return mBuyVip; }
    int getDuziVip() const { return mDuziVip; }
    void incDuziVip(int points);
    /// Both point totals together, capped at the top threshold.
    int getTotalVipPoint() const;
    int calcVipLv();
    int vipLv() const { return mVipLv; }
    /// The VIP popup's bar: "done/next" and done / next, where next is the next level's
    /// cumulative threshold; ["0/99999", 0] at the top level.
    std::pair<std::string, double> getVipBarStr() const;
    int getBonosGold() const { return VIP_BONUS_GOLD[static_cast<std::size_t>(mVipLv)]; }
    int getBonosEnergy() const { return VIP_BONUS_ENERGY[static_cast<std::size_t>(mVipLv)]; }
    int getBonosExp() const { return VIP_BONUS_EXP[static_cast<std::size_t>(mVipLv)]; }

    // Dinobot choice (roster indexes 0 to 7).
    int getUserDuzi() const { return mUserDuzi; }
    void setUserDuzi(int index);
    int getSubDuzi() const { return mSubDuzi; }
    void setSubDuzi(int index);

    // Stage progress: letter "A" to "F", difficulty 0 to 2, dinobot index -1 for the main one.
    std::string getStageClear(std::string_view letter, int difficulty, int duziIndex = -1) const;
    void setStageClear(std::string_view letter, int difficulty, std::string_view character,
                       int duziIndex = -1);
    bool getQuestStageClear(int duziIndex, int position) const;
    int isOpenStage(std::string_view letter) const;
    int isOpenDifficult(std::string_view letter, int difficulty) const;
    static std::string getStageLvToBgStr(int number);
    static int getBgStrToStageLv(std::string_view letter);
    std::string getNowStageStr() const;
    /// Where a stage and difficulty sit in a stage-clear text (another letter reads as A).
    static int stageClearPosition(std::string_view letter, int difficulty);
    /// Cleared share of a dinobot's stage text in percent, rounded up.
    int getStageClearPer(int duziIndex) const;

    // Tiers.
    void setTierData(int tier, int score, int mmr, int win, int lose, std::string_view rewardYN,
                     std::string_view arenaYN);
    int tier() const { return mTier[mainIndex()]; }
    int tierscore() const { return mTierScore[mainIndex()]; }
    int mmr() const { return mMmr[mainIndex()]; }
    int win() const { return mWin[mainIndex()]; }
    int lose() const { return mLose[mainIndex()]; }
    bool arenaFlag() const { return mArenaFlag[mainIndex()]; }
    int getTier(int duziIndex) const;
    int getTierScore(int duziIndex) const;

    // Lab levels and tables; a slot or level outside a table reads 0.
    int getSkillLv(int slot) const;
    void setSkillLv(int slot, int level);
    int getPowerLv(int slot) const;
    void setPowerLv(int slot, int level);
    static int getSkillUpgPrice(int slot, int level);
    static int getSkillUpgPer(int slot, int level);
    static int getPowerUpgPrice(int slot, int level);
    static int getPowerUpgPer(int slot, int level);
    int getPowerNowPer(int slot) const;

    // Other account values.
    int slotEqp() const { return mSlotEqp; }
    void setSlotEqp(int value) { mSlotEqp = value; }
    int myMaxUpg() const { return mMyMaxUpg; }
    void setMyMaxUpg(int value) { mMyMaxUpg = value; }
    int free_ge() const { return mFreeGe; }
    void setFree_ge(int value) { mFreeGe = value; }
    int free_ee() const { return mFreeEe; }
    void setFree_ee(int value) { mFreeEe = value; }
    int free_je() const { return mFreeJe; }
    void setFree_je(int value) { mFreeJe = value; }
    bool tuto() const { return mTuto; }
    void setTuto(bool value) { mTuto = value; }
    int pack_a() const { return mPackA; }
    int pack_b() const { return mPackB; }
    void setPackage(int a, int b);
    static std::string getGradeString(int number);

    // Timers, against the server clock.
    void updateBoxTime(long long boxA, long long boxB);
    bool getBoxA() const;
    bool getBoxB() const;
    std::string getBoxAStr() const;
    std::string getBoxBStr() const;
    std::string getFastBoxStr() const;
    void updateVideoCashTime(long long time);
    bool getVideoCash() const;
    std::string getVideoCashTStr() const;
    /// "hh:mm:ss" of the time left on a cool-down; "00:00:00" once it is over.
    static std::string getCountdownStr(long long coolTime, long long storedTime, long long now);

  private:
    using PerDuzi = std::array<int, DUZI_COUNT>;

    void resetAccount();
    std::size_t mainIndex() const { return static_cast<std::size_t>(mUserDuzi); }
    int resolve(int duziIndex) const { return duziIndex == -1 ? mUserDuzi : duziIndex; }
    const std::string* stageText(int duziIndex) const;
    StageAni pendingStageAni() const;

    CurrencyDisplay* mTopBar = nullptr;
    StageSource mStageSource;
    StageAniSource mStageAniSource;

    int mGold = 0;
    int mJewel = 0;
    int mEnergy = 0;
    int mBuyVip = 0;
    int mDuziVip = 0;
    int mVipLv = 0;

    int mUserDuzi = 0;
    int mSubDuzi = 1;
    PerDuzi mTier{};
    PerDuzi mTierScore{};
    PerDuzi mMmr{};
    PerDuzi mWin{};
    PerDuzi mLose{};
    std::array<bool, DUZI_COUNT> mArenaFlag{};
    std::array<int, SKILL_SLOT_NUM> mSkillLv{};
    std::array<int, POWER_SLOT_NUM> mPowerLv{};
    int mSlotEqp = 20;
    int mMyMaxUpg = 0;
    int mFreeGe = 0;
    int mFreeEe = 0;
    int mFreeJe = 0;
    long long mBoxATime = 0;
    long long mBoxBTime = 0;
    long long mVideoCashTime = 0;
    int mPackA = 0;
    int mPackB = 0;
    bool mTuto = false;
};
