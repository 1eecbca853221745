#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/Singleton.hpp"

/// The battle state that outlives every screen: battle type, the stage and difficulty chosen
/// on the stage map, the arena winning streak, and the stage tables: the recommended level of
/// each stage and the computer's dinobot on it, both by the player's main dinobot.
class ArenaMgr : public Singleton<ArenaMgr> {
  public:
    static constexpr std::string_view BTYPE_1ON1 = "btype_1on1";
    static constexpr std::string_view BTYPE_2ON2 = "btype_2on2";
    // A partner rests three hours after an arena search marked it.
    static constexpr int SUP_TIME = 60 * 60 * 3;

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

    /// Sets the battle type for every battle until the base screen sets it again; the first
    /// call brings the battle counters (the winning streak) into being.
    void initArena(std::string_view type);
    const std::string& getBType() const { return mBType; }

    const std::string& bgType() const { return mBgType; }
    void setBgType(std::string letter) { mBgType = std::move(letter); }
    int difficulty() const { return mDifficulty; }
    void setDifficulty(int difficulty) { mDifficulty = difficulty; }

    /// Recommended level of a stage ("" for the current one) for the main dinobot; 1 outside the table.
    int getGuideLv(std::string_view bg = "") const;
    /// The computer's dinobot on a stage for the main dinobot; none outside the table.
    std::optional<std::string> getStageDuziCode(std::string_view bg) const;

    /// Title of a stage-clear position (3 x stage + difficulty for A to E, 15 for F) in the
    /// player's language: the stage's name and the difficulty word, the third word for F;
    /// "" outside 0 to 15.
    static std::string getQuestStageTiele(int index);

    /// The arena winning streak; 0 while the counters do not exist yet.
    int winninNum() const { return mWinninNum.value_or(0); }
    bool hasWinninNum() const { return mWinninNum.has_value(); }
    /// The arena reward sets the streak after each arena battle.
    void setWinninNum(int streak) { mWinninNum = streak; }
    /// Ends the streak (leaving the battle screen).
    void resetWinning();

    /// Builds the loading tips of the player's language (23 Korean, 24 Japanese, 24 English);
    /// the root calls it once at start, after the language is set.
    void initTipMsg();
    /// One tip drawn at random from the list (a cosmetic draw); "" before `initTipMsg`.
    std::string getTipMsg() const;
    const std::vector<std::string>& tipArr() const { return mTipArr; }

  private:
    static int stageColumn(std::string_view bg);
    static int mainDuziRow();

    std::string mBType = std::string(BTYPE_1ON1);
    std::string mBgType = "A";
    int mDifficulty = 0;
    std::optional<int> mWinninNum;
    std::vector<std::string> mTipArr;
};
