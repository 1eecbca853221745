#pragma once

#include <cstdint>
#include <string_view>

namespace server {

class Database;

/// What the reward actions keep beside the account row: the check-in count and day, the time
/// of the last video reward, the partners' rests, the log of rewarded videos with the last one
/// a partner unlock used up, and the check-in events.
class RewardStore {
  public:
    explicit RewardStore(Database& db) : mDb(db) {}

    void setAttend(std::int64_t custno, std::int64_t count, std::int64_t day);
    void setVideoCashTime(std::int64_t custno, std::int64_t time);
    /// The extra crystals of the check-in events running at that time, added up.
    std::int64_t attendEventExtra(std::int64_t now);
    void addAttendEvent(std::int64_t sdate, std::int64_t edate, std::int64_t extra);

    /// Ends the rest of one of the account's dinobots.
    void clearRest(std::int64_t custno, std::string_view dcode);

    /// Gives the new log entry's id.
    std::int64_t logVideo(std::int64_t custno, std::string_view videoType, std::string_view callType,
                          std::int64_t now);
    /// True when the account logged a video for a partner unlock after the last unlock.
    bool unlockVideoWaiting(std::int64_t custno);
    /// A partner unlock happened: every video logged so far is used up.
    void useUnlockVideos(std::int64_t custno);

  private:
    Database& mDb;
};

}  // namespace server
