#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/runtime/ObjectFile.hpp"
#include "util/Singleton.hpp"

/// The account identity of the run (account number, nickname, the account the server
/// found for this device, the reset flag) and the few files the game keeps in the app's
/// storage directory, each one serialized record written whole. The account number is
/// kept on the device only enciphered and never logged. A missing or unreadable file
/// reads as none.
class SaveMgr : public Singleton<SaveMgr> {
  public:
    using ObjectRecord = platform::ObjectRecord;

    static constexpr std::string_view FILE_CUSTNO = "com.kuv.duzi.custno";
    static constexpr std::string_view FILE_EQP = "com.kuv.duzi.eqp";
    static constexpr std::string_view FILE_OPTION = "com.kuv.duzi.option";
    static constexpr std::string_view FILE_RATE = "com.kuv.hv.rate";
    static constexpr std::string_view FILE_NEWGAME = "com.kuv.duzi.newgame";
    static constexpr std::string_view FILE_BATTLE = "com.kuv.duzi.battle";

    static constexpr std::string_view EQP_KEY_HEAD = "eqp_head";
    static constexpr std::string_view EQP_KEY_BODY = "eqp_body";
    static constexpr std::string_view EQP_KEY_LEG = "eqp_leg";

    static constexpr long long RATE_ACCEPTED_WAIT = 31536000;  // 365 days
    static constexpr long long RATE_DECLINED_WAIT = 86400;     // one day

    struct TempUser {
        std::string custno;
        std::string nick;
    };
    /// Item ids a dinobot wears, -1 for an empty part.
    struct WornItems {
        int head = -1;
        int body = -1;
        int leg = -1;
    };
    /// The roster installs this: what dinobot index 0 to 7 wears.
    using WornSource = std::function<WornItems(int duziIndex)>;
    /// The sound manager installs this: its effects and music switches (1 on).
    struct OptionValues {
        double sound = 1;
        double music = 1;
    };
    using OptionSource = std::function<OptionValues()>;

    SaveMgr() = default;

    void setWornSource(WornSource source) { mWornSource = std::move(source); }
    void setOptionSource(OptionSource source) { mOptionSource = std::move(source); }

    /// Reads the account file and keeps its deciphered account number, giving the record;
    /// without a usable file the nickname becomes the game title and the result is none.
    std::optional<ObjectRecord> loadCustnoLocal();
    /// Writes the held account number enciphered; nothing without one. False when it is not
    /// written (no cipher, or the file cannot be written), with a line on standard error that
    /// names the file and the reason.
    bool saveCustnoLocal();

    const std::optional<std::string>& getCustno() const { return mCustno; }
    void setCustno(std::string custno) { mCustno = std::move(custno); }
    const std::optional<std::string>& getNick() const { return mNick; }
    /// Keeps a non-empty nickname and answers true; an empty one changes nothing.
    bool setNick(std::string_view nick);

    void setTempUser(std::string custno, std::string nick);
    std::optional<TempUser> getTempUser() const;

    bool getResetFlag() const { return mResetFlag; }
    void setResetFlag(bool flag) { mResetFlag = flag; }

    /// Drops the local account: sets the reset flag, forgets the account number, nickname
    /// and temporary account and deletes the account file.
    void resetCustnoLocal();
    /// Clears the reset flag and deletes the armour, option and battle files; the account,
    /// rate and new-games files stay.
    void resetAllLocal();

    std::optional<ObjectRecord> loadEqpLocal() const;
    /// Writes the 24 worn-item keys of the eight dinobots; nothing while no roster is installed.
    bool saveEqpLocal() const;
    /// The saved item id of a part ("eqp_head", "eqp_body", "eqp_leg") for a dinobot, -1 when absent.
    static int getSavedEqpId(const ObjectRecord& record, std::string_view partKey, int duziIndex);

    std::optional<ObjectRecord> loadOptionLocal() const;
    bool saveOptionLocal() const;

    /// True when no rate file is kept or the server time has reached its stored time.
    bool loadRatePopLocal() const;
    bool saveRatePopLoacal(bool accepted) const;

    /// True when no new-games file is kept or its time falls on another day of the month
    /// (in the device's time zone) than the server time now.
    bool loadNewGameLocal() const;

    /// The integer at a key of a record: numbers cut toward zero, numeric texts read; 0 otherwise.
    static long long recordInt(const ObjectRecord& record, std::string_view key);

  private:
    static std::optional<ObjectRecord> read(std::string_view name);
    static bool write(std::string_view name, const ObjectRecord& record);
    static void remove(std::string_view name);

    std::optional<std::string> mCustno;
    std::optional<std::string> mNick = std::string("다이노봇");
    std::optional<std::string> mTempCustno;
    std::optional<std::string> mTempNick;
    bool mResetFlag = false;
    WornSource mWornSource;
    OptionSource mOptionSource;
};
