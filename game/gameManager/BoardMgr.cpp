/*
 * Keeps an estimate of the server's time and, measured against it, the notices and mails the game
 * may still show. setSvrTime ties a server time to the app's running clock, and getSvrTime carries
 * it forward; the ranking countdown and both expiry checks read it, so it must be set before they
 * mean anything. Notices and mails arrive as JSON, each load replacing the one before, and are
 * filtered by date when read. The helpers at the top do the calendar arithmetic and word the mail
 * rewards.
 */
#include "gameManager/BoardMgr.hpp"

#include <algorithm>
#include <cmath>

#include "platform/runtime/AppClock.hpp"
#include "platform/runtime/TimeZone.hpp"
#include "util/Lang.hpp"

namespace {

// Division in C++ cuts toward zero; this rounds down, so -1 / 7 gives -1 and not 0. Days before
// 1970 and negative time spans need that.
long long floorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Civil calendar arithmetic on day numbers (days since 1970-01-01), so that the ranking
// close moves by calendar days and keeps its 01:00 across a daylight-saving change.
long long daysFromCivil(long long y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before. For 1970-01-01 that is year 1969, month 10, day 306, and the result is 0.
    y -= m <= 2 ? 1 : 0;
    const long long era = floorDiv(y, 400);
    const long long yoe = y - era * 400;
    const long long mp = (m + 9) % 12;
    const long long doy = (153 * mp + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The exact inverse of daysFromCivil, with the same March-based year: day 0 gives day-of-year 306
// and month 10, turned back into 1 January 1970.
void civilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = floorDiv(z, 146097);
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

constexpr int THURSDAY = 4;  // weekdays counted from Sunday 0; 1970-01-01 was a Thursday

int weekdayOf(long long dayNumber) {
    // The added 7 keeps the remainder from going negative: day -1 gives (-1 + 7 + 4) % 7 = 3, a
    // Wednesday.
    return static_cast<int>(((dayNumber % 7) + 7 + THURSDAY) % 7);
}

long long localOneAm(long long dayNumber) {
    platform::LocalTime at{};
    civilFromDays(dayNumber, at.year, at.month, at.day);
    at.hour = 1;
    at.minute = 0;
    at.second = 0;
    at.weekday = weekdayOf(dayNumber);
    return platform::fromLocal(at);
}

// Coupon kinds put the count after the text, the others before it. The armor set shows no count,
// and an unknown kind gives an empty line.
std::string mailRewardLine(const MailData& mail) {
    const std::string n = std::to_string(mail.ret_value());
    const std::string& kind = mail.ret_type();
    const bool ko = Lang::isKorean();
    const bool ja = Lang::isJapanese();
    auto pick = [&](const char* korean, const char* japanese, const char* other) {
        return std::string(ko ? korean : ja ? japanese : other);
    };
    if (kind == BoardMgr::MAIL_RET_GOLD) return n + pick(" 골드", " ゴールド", " Golds");
    if (kind == BoardMgr::MAIL_RET_ENERGY) return n + pick(" 에너지", " エネルギー", " Energys");
    if (kind == BoardMgr::MAIL_RET_JEWEL) return n + pick(" 보석", " 宝石", " Crystals");
    if (kind == BoardMgr::MAIL_RET_GE)
        return pick("일반 무료 쿠폰 x ", "一般無料クーポン x ", "Normal Free coupon x ") + n;
    if (kind == BoardMgr::MAIL_RET_EE)
        return pick("고급 무료 쿠폰 x ", "高級無料クーポン x ", "Ultimate Free coupon x ") + n;
    if (kind == BoardMgr::MAIL_RET_JE)
        return pick("최고급 무료 쿠폰 x ", "最高備無料クーポン x ", "Superior Free coupon x ") + n;
    if (kind == BoardMgr::MAIL_RET_TUTO_0) return pick("무료 갑옷 세트", "無料の鎧セット", "Free armor set");
    return "";
}

}  // namespace

void BoardMgr::setSvrTime(long long serverSeconds) {
    mSvrTime = serverSeconds;
    mTimerAt = platform::AppClock::millisSinceStart();
}

long long BoardMgr::getSvrTime() const {
    // Whole seconds only: 1000 set at 5000 ms reads 1002 at 7900 ms.
    return mSvrTime + floorDiv(platform::AppClock::millisSinceStart() - mTimerAt, 1000);
}

std::string BoardMgr::getRankLimitTime() const {
    const long long now = getSvrTime();
    const platform::LocalTime local = platform::toLocal(now);
    long long day = daysFromCivil(local.year, local.month, local.day);
    long long target = localOneAm(day);
    // Once today's 01:00 has passed the search starts tomorrow, so on a Thursday at 01:30 the loop
    // runs on to next week's Thursday. At exactly 01:00 the close is still today, with 0 left.
    if (target < now) target = localOneAm(++day);
    while (weekdayOf(day) != THURSDAY) target = localOneAm(++day);
    return getLimitTimeTxt(target - now);
}

// Only the largest unit is shown. Days and hours round down, minutes up: 90000 seconds read as 1
// day, 5400 as 1 hour and 61 as 2 minutes.
std::string BoardMgr::getLimitTimeTxt(long long seconds) {
    const bool ko = Lang::isKorean();
    const double s = static_cast<double>(seconds);
    const auto days = static_cast<long long>(std::floor(s / 86400));
    if (days > 0) return std::to_string(days) + (ko ? "일 남음" : "day left");
    const auto hours = static_cast<long long>(std::floor(s / 3600));
    if (hours > 0) return std::to_string(hours) + (ko ? "시간 남음" : "hour left");
    const auto minutes = static_cast<long long>(std::ceil(s / 60));
    return std::to_string(minutes) + (ko ? "분 남음" : "min left");
}

void BoardMgr::setNoticeData(const nlohmann::json& entries) {
    mNotices.clear();
    if (!entries.is_array()) return;
    for (const auto& entry : entries) mNotices.emplace_back(entry);
}

// No match gives nullopt, not an empty list. The time is read once, so remove erases exactly the
// notices copied out; expired ones stay stored.
std::optional<std::vector<NoticeData>> BoardMgr::getNoticeData(std::string_view type, bool remove) {
    const long long now = getSvrTime();
    auto active = [&](const NoticeData& n) { return n.type() == type && n.edate() > now; };
    std::vector<NoticeData> found;
    std::copy_if(mNotices.begin(), mNotices.end(), std::back_inserter(found), active);
    if (found.empty()) return std::nullopt;
    if (remove) std::erase_if(mNotices, active);
    return found;
}

void BoardMgr::setMailData(const nlohmann::json& entries) {
    mMails.clear();
    if (!entries.is_array()) return;
    for (const auto& entry : entries) mMails.push_back(std::make_shared<const MailData>(entry));
}

// Reading also drops mails whose ret_dt has been reached. The reference is to the live list, so
// later loads and removals change it under the caller.
const BoardMgr::MailList& BoardMgr::getMailData() {
    const long long now = getSvrTime();
    std::erase_if(mMails, [now](const auto& mail) { return mail->ret_dt() - now <= 0; });
    return mMails;
}

void BoardMgr::removeMailData(int idx) {
    const auto it =
        std::find_if(mMails.begin(), mMails.end(), [idx](const auto& mail) { return mail->idx() == idx; });
    if (it != mMails.end()) mMails.erase(it);
}

// An empty string means either no mail with this idx or a reward kind without a text.
std::string BoardMgr::getMailRewardStr(int idx) const {
    const auto it =
        std::find_if(mMails.begin(), mMails.end(), [idx](const auto& mail) { return mail->idx() == idx; });
    return it == mMails.end() ? std::string() : mailRewardLine(**it);
}

void BoardMgr::setNewList(const nlohmann::json& list) {
    mNewList = list;
}
