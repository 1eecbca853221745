#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameManager/MailData.hpp"
#include "gameManager/NoticeData.hpp"
#include "util/Singleton.hpp"

/// The server clock of the run and the server's bulletin data: notices, the mailbox
/// and the other-games list. Every real-time rule of the game reads `getSvrTime`,
/// never the device's date. Also writes the time-left texts and mail reward lines.
class BoardMgr : public Singleton<BoardMgr> {
  public:
    /// Mails are shared so that a mail a caller holds outlives its removal from the list.
    using MailList = std::vector<std::shared_ptr<const MailData>>;

    static constexpr std::string_view MAIL_TYPE_TUTO_0 = "tuto0";
    static constexpr std::string_view MAIL_TYPE_RANK_0 = "rank0";
    static constexpr std::string_view MAIL_TYPE_SP_0 = "sp0";
    static constexpr std::string_view MAIL_TYPE_ETC = "etc";
    static constexpr std::string_view MAIL_RET_GOLD = "gold";
    static constexpr std::string_view MAIL_RET_ENERGY = "energy";
    static constexpr std::string_view MAIL_RET_JEWEL = "jewel";
    static constexpr std::string_view MAIL_RET_GE = "ge";
    static constexpr std::string_view MAIL_RET_EE = "ee";
    static constexpr std::string_view MAIL_RET_JE = "je";
    static constexpr std::string_view MAIL_RET_TUTO_0 = "tuto0";

    BoardMgr() = default;

    /// Keeps the server seconds and the app timer's reading now; the clock runs on from there.
    void setSvrTime(long long serverSeconds);
    /// Server seconds now; whole seconds since the app started before the first `setSvrTime`.
    long long getSvrTime() const;

    /// Time left until the weekly ranking closes, Thursday 01:00 in the device's time zone.
    std::string getRankLimitTime() const;
    /// "3day left", "5hour left", "12min left" (Korean "3일 남음", ...) for a time left in seconds.
    static std::string getLimitTimeTxt(long long seconds);

    void setNoticeData(const nlohmann::json& entries);
    /// The notices of a type that have not ended, in list order, or none; with remove true
    /// they also leave the list, so each is handed out once.
    std::optional<std::vector<NoticeData>> getNoticeData(std::string_view type, bool remove = false);

    void setMailData(const nlohmann::json& entries);
    /// Drops every expired mail for good, then gives the live list.
    const MailList& getMailData();
    void removeMailData(int idx);
    /// The reward line of a mail in the player's language; "" when there is no such mail
    /// or its reward type is unknown.
    std::string getMailRewardStr(int idx) const;

    void setNewList(const nlohmann::json& list);
    const nlohmann::json& getNewList() const { return mNewList; }

  private:
    long long mSvrTime = 0;
    std::int64_t mTimerAt = 0;
    std::vector<NoticeData> mNotices;
    MailList mMails;
    nlohmann::json mNewList = nlohmann::json::array();
};
