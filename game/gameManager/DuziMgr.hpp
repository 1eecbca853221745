#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "custom/InGameConst.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/EqpData.hpp"
#include "platform/geom/Point.hpp"
#include "util/Singleton.hpp"

/// The eight dinobots of the game and the player's roster of them (one record per dinobot,
/// in roster order, filled from the game-info reply), the opponents of the battle being
/// prepared, the matchmaking values of the arena search and the unlocks the client grants
/// by VIP level or by a stage clear; also the dinobots' balance tables. A dinobot index of
/// -1 means the main dinobot. Records are shared: a holder keeps a valid record even after
/// the next game-info reply has replaced the roster, and fetches it again for fresh data.
class DuziMgr : public Singleton<DuziMgr> {
  public:
    using DuziPtr = std::shared_ptr<ArenaDuziData>;
    using EqpPtr = std::shared_ptr<EqpData>;

    // Dinobot codes; the roster index is the position in DUZI_CODES (code number minus one).
    static constexpr std::string_view TYRANO = "D0001";
    static constexpr std::string_view TRICERA = "D0002";
    static constexpr std::string_view BRACHIO = "D0003";
    static constexpr std::string_view ANKYLO = "D0004";
    static constexpr std::string_view MOSA = "D0005";
    static constexpr std::string_view DARK_TREX = "D0006";
    static constexpr std::string_view PTERA = "D0007";
    static constexpr std::string_view IRON_TREX = "D0008";
    static constexpr int DUZI_COUNT = 8;
    static constexpr const std::array<std::string_view, DUZI_COUNT>& DUZI_CODES = InGameConst::DUZI_TEAM;

    static constexpr int DUZI_MAX_LV = 60;
    static constexpr int DUZI_UPG_MAX_LV = 49;
    static constexpr int DUZI_UP_SLOT_NUM = 4;
    static constexpr int DUZI_UPG_ATT = 0;
    static constexpr int DUZI_UPG_DEF = 1;
    static constexpr int DUZI_UPG_STA = 2;
    static constexpr int DUZI_UPG_SKL = 3;
    // A benched partner regains ceil(max HP x LIFE_UP_PER) every LIFE_UP_T frames.
    static constexpr int LIFE_UP_T = 60;
    static constexpr double LIFE_UP_PER = 0.0033;

    // T[n]: total experience at which a dinobot reaches level n + 1; T[n] = 100 n + 10 (n - 1) n (n + 1) / 3.
    static constexpr std::array<int, DUZI_MAX_LV + 1> DUZI_EXP_TABLE = {
        0,      100,    220,    380,    600,    900,    1300,   1820,   2480,   3300,    //  0
        4300,   5500,   6920,   8580,   10500,  12700,  15200,  18020,  21180,  24700,   // 10
        28600,  32900,  37620,  42780,  48400,  54500,  61100,  68220,  75880,  84100,   // 20
        92900,  102300, 112320, 122980, 134300, 146300, 159000, 172420, 186580, 201500,  // 30
        217200, 233700, 251020, 269180, 288200, 308100, 328900, 350620, 373280, 396900,  // 40
        421500, 447100, 473720, 501380, 530100, 559900, 590800, 622820, 655980, 690300,  // 50
        725800,                                                                          // 60
    };

    // What lab level L adds, by kind: attack floor(2.5 L), defence L, HP 50 L, special attack L percent.
    using UpgValueTable = std::array<std::array<int, DUZI_UPG_MAX_LV + 1>, DUZI_UP_SLOT_NUM>;
    static const UpgValueTable DUZI_UPG_VALUE;

    // Price of lab level L to L + 1 for any kind: negative is gold, positive is energy.
    static constexpr std::array<int, DUZI_UPG_MAX_LV> DUZI_UPG_PRICE = {
        -400, -800, -1200, -1600, -2000, -3000, -4000, -5000, -6000, 200,   //  0
        300,  400,  500,   600,   700,   800,   900,   1000,  1100,  1300,  // 10
        1500, 1700, 1900,  2100,  2300,  2500,  2700,  2900,  3100,  3400,  // 20
        3700, 4000, 4300,  4600,  4900,  5200,  5500,  5800,  6100,  6500,  // 30
        7000, 7500, 8000,  8500,  9000,  9500,  10000, 10500, 11000,        // 40
    };

    /// Base stats at a level: attack, defence and HP as reals (0 for a code outside the eight);
    /// the other three are 100.
    struct DuziStatus {
        double duziAtt = 0;
        double duziDef = 0;
        double duziSta = 0;
        double duziSpd = 100;
        double duziCtd = 100;
        double duziCtp = 100;
    };

    /// How a dinobot moves and fights: distances in logical pixels along its facing, times in frames.
    struct DuziDefaultData {
        int dashDist = 150;
        double dashSpeed = 0;
        int firstAttSpeed = 15;
        int attSpeed = 60;
        int moveDist = 150;
        int dashDist1 = 150;
        int dashDist2 = 150;
        int spAttDist = 150;
        int spPushDist = 0;
        double skillMul = 4;
        int dashDuziMaxT = 240;
        int superDuziMaxT = 720;
        int alertY = -180;
        // Only D0003 fires its ice shot from a point of its own.
        bool hasShot = false;
        int shotTx = 0;
        int shotTy = 0;
    };

    /// Focus offset of the base view, the part's anchor on the dinobot, and the icon's rest point.
    using EqpPos = std::array<platform::Point, 3>;

    /// Shows a top message ("topMsg" with the message [kind, dinobot code]) through the root.
    using TopMsgHook = std::function<void(const std::string& key, const std::vector<std::string>& message)>;
    /// Judges the dinobot-level quest with the main dinobot's new level (notification on).
    using DuziLvQuestHook = std::function<void(int level)>;
    /// Frees the cached opponent actors whose code is neither of the two.
    using EnDuziCacheHook = std::function<void(const std::string& code0, const std::string& code1)>;

    DuziMgr() = default;

    /// Keeps the root's top-message entry; the only use of the root here.
    void setGame(TopMsgHook showTopMsg) { mShowTopMsg = std::move(showTopMsg); }
    void setDuziLvQuestHook(DuziLvQuestHook hook) { mDuziLvQuest = std::move(hook); }
    void setEnDuziCacheHook(EnDuziCacheHook hook) { mEnDuziCache = std::move(hook); }
    /// Called by a record whose level changed while it is the main dinobot's.
    void judgeDuziLvQuest(int level) const;

    /// Empty roster and opponents; lets the account state read the stage texts and the
    /// device files the worn armour of these records.
    void init();

    /// The dinobot's name in that language ("ko", "ja", else English); "" for another code.
    static std::string getDuziName(std::string_view code, std::string_view lang);
    static std::string getDuziName(std::string_view code);
    /// Roster index 0 to 7 of a code; 0 for any other text.
    static int getFrameForCode(std::string_view code);
    /// Roster index of a code, or -1 for a text that names none of the eight.
    static int findFrameForCode(std::string_view code);

    /// Rebuilds the roster from the game-info `duzi_list`; the armour inventory must be loaded
    /// first, since worn armour is looked up in it by item id.
    void setDuziData(const nlohmann::json& duziList);
    /// The record at that index (-1 main), or none before the first load or outside the roster.
    DuziPtr getMyDuziData(int index = -1) const;
    DuziPtr getMySubDuziData() const;
    /// The first record with that code, or none.
    DuziPtr getMyDuziDataForCode(std::string_view code) const;
    /// Level of that record; 0 when there is none.
    int getDuziLv(int index = -1) const;
    /// Progress within the current level as a real.
    double getExpPer(int index = -1) const;

    EqpPtr getMyHead(int index = -1) const;
    EqpPtr getMyBody(int index = -1) const;
    EqpPtr getMyLeg(int index = -1) const;
    /// Only stores the worn item; the caller recomputes the stats and saves the worn-armour file.
    void setMyHead(EqpPtr item, int index = -1);
    void setMyBody(EqpPtr item, int index = -1);
    void setMyLeg(EqpPtr item, int index = -1);

    /// Recomputes the main dinobot's stats after a lab upgrade or an armour change.
    void updateDuziStatus();
    /// New total experience of the main dinobot and, when the second value is above -1, of the partner.
    void updateMyDuziExp(int mainExp, int subExp = -1);

    /// Matchmaking values sent with the arena search: base-stat power of main and partner plus
    /// the main dinobot's rating; the B value adds 1000 per win of the current streak.
    int getMyBmmr() const;
    int getMySmmr() const;
    /// floor(attack x 20 + defence x 30 + HP x 1.1), 23 in place of 20 for D0003.
    static int getArenaDuziPowerNum(int att, int def, int sta, std::string_view code = "");

    /// Rebuilds the opponents: in a stage battle the stage's computer dinobot (and the partner
    /// index becomes its roster index), in an arena battle the two team save objects given.
    void makeEnArenaDuziData(const nlohmann::json& duzi0 = nullptr, const nlohmann::json& duzi1 = nullptr);
    /// Opponent 0 or 1 of the battle being prepared, or none.
    DuziPtr getEnDuziData(int index) const;

    /// Unlocks a locked record whose VIP condition the account now meets; true when it did.
    bool chkDuziUnlock(ArenaDuziData& record) const;
    /// Runs the VIP unlock on D0005, D0007 and D0008 and announces each unlock.
    void chkDuziUnlockAlert();
    /// Unlocks D0006 once one of the stages whose computer opponent it is has been cleared.
    bool chkDarkTUnlock();

    // Balance tables.
    /// Level 1 to 60 of a total experience.
    static int calcDuziLv(int exp);
    static const std::array<int, DUZI_MAX_LV + 1>& getDuziExpTable() { return DUZI_EXP_TABLE; }
    static DuziStatus getDuziStatus(std::string_view code, int lv);
    /// The signed price of the next lab level; 0 from level 49 on.
    static int getDuziUpgPrice(int kind, int lv);
    /// What a lab level adds; 0 for a kind or level outside the table.
    static int getDuziUpgValue(int kind, int lv);
    static DuziDefaultData getDuziDefaultData(std::string_view code);
    static double getDuziScale(std::string_view code);
    /// Three points for a part ("H", "B", "L") of a dinobot; none for another code or part.
    static std::optional<EqpPos> getDuziEqpPos(std::string_view code, std::string_view part);
    /// The stage difficulty label of a dinobot in that language; "" for another code.
    static std::string getDuziDifficult(std::string_view code, std::string_view lang);
    static std::string getDuziDifficult(std::string_view code);

  private:
    DuziPtr recordAt(int index) const;
    int mainPower() const;

    std::vector<DuziPtr> vMyDuziData;
    std::vector<DuziPtr> vEnDuziData;
    TopMsgHook mShowTopMsg;
    DuziLvQuestHook mDuziLvQuest;
    EnDuziCacheHook mEnDuziCache;
};
