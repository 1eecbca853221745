/*
 * Holds the account values in memory and derives levels, prices, unlock states and countdowns from
 * them. A server reply replaces the values in setUserInfo, and later calls adjust single ones. The
 * VIP level is cached, so each change to the VIP points is followed by calcVipLv. Stage texts are
 * not stored here: they are reached through an installed callback, and without it stages read as
 * not cleared. Timers keep a stored start time and compare it with the BoardMgr clock.
 */
#include "gameManager/DataMgr.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "gameManager/BoardMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "platform/json/Lenient.hpp"
#include "util/ReplyValue.hpp"

namespace lenient = platform::lenient;

namespace {

// Stages A to E take three characters each and F takes one: 5 * 3 + 1 = 16.
constexpr std::size_t STAGE_TEXT_LENGTH = 16;

// Totals wrap at 32 bits as the server's integers do, instead of overflowing.
int sum(int a, int b) {
    return reply::wrap32(static_cast<long long>(a) + b);
}

bool isDuziIndex(int index) {
    return index >= 0 && index < DataMgr::DUZI_COUNT;
}

// The negative check comes before the cast, because a negative index turned into size_t would
// become a huge value.
template <class Table>
int lookup(const Table& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < table.size()
               ? table[static_cast<std::size_t>(index)]
               : 0;
}

// Offset of a stage's three difficulties in the stage text; stage F has one, at 15.
int stageOffset(std::string_view letter) {
    static constexpr std::string_view LETTERS = "ABCDEF";
    if (letter.size() != 1) return 0;
    const auto at = LETTERS.find(letter.front());
    return at == std::string_view::npos ? 0 : static_cast<int>(at) * 3;
}

// C at difficulty 1 sits at 2 * 3 + 1 = 7; F sits at 15 whatever the difficulty. Callers keep the
// difficulty within 0 to 2, since a larger one would land on the next letter's characters.
int stagePosition(std::string_view letter, int difficulty) {
    return stageOffset(letter) + (letter == "F" ? 0 : difficulty);
}

}  // namespace

DataMgr::DataMgr() {
    init(nullptr);
}

// The stage callbacks are left installed; only the values and the top bar pointer are replaced.
void DataMgr::init(CurrencyDisplay* topBar) {
    mTopBar = topBar;
    mGold = 0;
    mJewel = 0;
    mEnergy = 0;
    mBuyVip = 0;
    mDuziVip = 0;
    mVipLv = 0;
    mUserDuzi = 0;
    mSubDuzi = 1;
    resetAccount();
}

// Covers the per-account values except currencies, VIP points and the dinobot choice. setUserInfo
// overwrites those itself, apart from the partner dinobot, which keeps its earlier value.
void DataMgr::resetAccount() {
    mTier.fill(0);
    mTierScore.fill(0);
    mMmr.fill(0);
    mWin.fill(0);
    mLose.fill(0);
    mArenaFlag.fill(false);
    mSkillLv.fill(0);
    mPowerLv.fill(0);
    mSlotEqp = 20;
    mMyMaxUpg = 0;
    mFreeGe = 0;
    mFreeEe = 0;
    mFreeJe = 0;
    mBoxATime = 0;
    mBoxBTime = 0;
    mVideoCashTime = 0;
    mPackA = 0;
    mPackB = 0;
    mTuto = false;
}

void DataMgr::setUserInfo(std::string_view /*flag*/, const nlohmann::json& userInfo,
                          const nlohmann::json& tierList) {
    // A second account in the same run must not inherit tier records the reply leaves out.
    resetAccount();

    mTuto = lenient::isYes(userInfo, "tuto", "Y");
    SaveMgr::getInstance().setNick(lenient::textAt(userInfo, "nick"));
    const int userDuzi = reply::intAt(userInfo, "user_duzi");
    // mainIndex uses mUserDuzi to index the tier arrays without a check, so an index outside 0 to
    // 7 has to become 0 here.
    mUserDuzi = isDuziIndex(userDuzi) ? userDuzi : 0;
    // The totals are assigned directly, so loading an account pushes nothing to the top bar.
    mJewel = reply::intAt(userInfo, "jewel");
    mGold = reply::intAt(userInfo, "user_gold");
    mEnergy = reply::intAt(userInfo, "user_energy");
    mSlotEqp = reply::intAt(userInfo, "slot_eqp");
    mMyMaxUpg = reply::intAt(userInfo, "maxUpg");
    mBuyVip = reply::intAt(userInfo, "vip");
    mDuziVip = reply::intAt(userInfo, "dvip");
    mBoxATime = reply::intAt(userInfo, "boxA");
    mBoxBTime = reply::intAt(userInfo, "boxB");
    mVideoCashTime = reply::intAt(userInfo, "videoCash");
    mPackA = reply::intAt(userInfo, "pack_a");
    mPackB = reply::intAt(userInfo, "pack_b");
    mFreeGe = reply::intAt(userInfo, "free_ge");
    mFreeEe = reply::intAt(userInfo, "free_ee");
    mFreeJe = reply::intAt(userInfo, "free_je");
    mSkillLv[0] = reply::intAt(userInfo, "skil_lv_0");
    mSkillLv[1] = reply::intAt(userInfo, "skil_lv_1");
    mPowerLv[0] = reply::intAt(userInfo, "dpow_lv_0");
    mPowerLv[1] = reply::intAt(userInfo, "dpow_lv_1");

    if (tierList.is_array()) {
        // Entries are matched to dinobots by position. Surplus entries are ignored, and dinobots
        // past the end of a shorter list keep the zeros from resetAccount.
        const std::size_t count = std::min<std::size_t>(tierList.size(), DUZI_COUNT);
        for (std::size_t i = 0; i < count; ++i) {
            const auto& entry = tierList[i];
            mTier[i] = reply::intAt(entry, "tier");
            mTierScore[i] = reply::intAt(entry, "score");
            mMmr[i] = reply::intAt(entry, "mmr");
            mWin[i] = reply::intAt(entry, "win");
            mLose[i] = reply::intAt(entry, "lose");
            mArenaFlag[i] = lenient::isYes(entry, "arenaYN", "Y");
        }
    }
    // Has to come after both point totals are loaded, as the level is worked out from their sum.
    calcVipLv();
}

// ---- currencies ----

void DataMgr::setGold(int value, bool animate) {
    mGold = value;
    if (mTopBar != nullptr) mTopBar->setGold(mGold, animate);
}

void DataMgr::incGold(int amount, bool animate) {
    setGold(sum(mGold, amount), animate);
}

void DataMgr::setJewel(int value, bool animate) {
    mJewel = value;
    if (mTopBar != nullptr) mTopBar->setJewel(mJewel, animate);
}

// Unlike incGold, this changes the total without telling the top bar; incEnergy does the same. A
// caller that wants the bar updated uses the setter.
void DataMgr::incJewel(int amount) {
    mJewel = sum(mJewel, amount);
}

void DataMgr::setEnergy(int value, bool animate) {
    mEnergy = value;
    if (mTopBar != nullptr) mTopBar->setEnergy(mEnergy, animate);
}

void DataMgr::incEnergy(int amount) {
    mEnergy = sum(mEnergy, amount);
}

// Dividing by 40.0 keeps the fraction for ceil to round up: 40 energy gives 1 crystal, 41 gives 2.
int DataMgr::convertEnergyToJewel(int energy) {
    return static_cast<int>(std::ceil(energy / 40.0));
}

// ---- VIP ----

void DataMgr::setBuyVip(int points) {
    mBuyVip = points;
    calcVipLv();
}

void DataMgr::incDuziVip(int points) {
    mDuziVip = sum(mDuziVip, points);
    calcVipLv();
}

// Adding in 64 bits keeps two large totals from overflowing, and the clamp brings the result back
// into int range, at most 13456.
int DataMgr::getTotalVipPoint() const {
    const long long total = static_cast<long long>(mBuyVip) + mDuziVip;
    return static_cast<int>(
        std::clamp<long long>(total, std::numeric_limits<int>::min(), VIP_EXP_ARR[VIP_MAX_LV]));
}

// The thresholds ascend, so the number reached equals the highest level reached. With 20 points,
// 3, 6 and 17 are met and 33 is not, which gives level 3. The result stays within 0 to 49, as the
// bonus getters need when they index their tables with it.
int DataMgr::calcVipLv() {
    const int total = getTotalVipPoint();
    int level = 0;
    for (int i = 1; i <= VIP_MAX_LV; ++i) {
        if (total >= VIP_EXP_ARR[static_cast<std::size_t>(i)]) ++level;
    }
    mVipLv = level;
    return mVipLv;
}

std::pair<std::string, double> DataMgr::getVipBarStr() const {
    // At the top level there is no entry at mVipLv + 1, so this return must come before the table
    // is read.
    if (mVipLv >= VIP_MAX_LV) return {"0/99999", 0.0};
    // With 20 points at level 3, done is 20 - 17 = 3 and next is 33, so the text is "3/33".
    const int done = getTotalVipPoint() - VIP_EXP_ARR[static_cast<std::size_t>(mVipLv)];
    // The bar runs against the next level's cumulative threshold, not the level's width.
    const int next = VIP_EXP_ARR[static_cast<std::size_t>(mVipLv + 1)];
    return {std::to_string(done) + "/" + std::to_string(next), static_cast<double>(done) / next};
}

// ---- dinobot choice ----

void DataMgr::setUserDuzi(int index) {
    if (isDuziIndex(index)) mUserDuzi = index;
}

void DataMgr::setSubDuzi(int index) {
    if (isDuziIndex(index)) mSubDuzi = index;
}

// ---- stage progress ----

const std::string* DataMgr::stageText(int duziIndex) const {
    const int index = resolve(duziIndex);
    // Calling an empty std::function throws, so the source is tested before use.
    if (!isDuziIndex(index) || !mStageSource) return nullptr;
    return mStageSource(index);
}

// Without a source the default has an empty letter and difficulty -1, which match no real stage.
DataMgr::StageAni DataMgr::pendingStageAni() const {
    return mStageAniSource ? mStageAniSource() : StageAni{};
}

std::string DataMgr::getStageClear(std::string_view letter, int difficulty, int duziIndex) const {
    const std::string* text = stageText(duziIndex);
    const int position = stagePosition(letter, difficulty);
    // A missing text or a position past its end reads as not cleared. The result always holds
    // exactly one character, so isOpenStage and isOpenDifficult can call front() on it.
    if (text == nullptr || position < 0 || static_cast<std::size_t>(position) >= text->size()) {
        return std::string(1, STAGE_NOT_CLEAR);
    }
    return std::string(1, (*text)[static_cast<std::size_t>(position)]);
}

void DataMgr::setStageClear(std::string_view letter, int difficulty, std::string_view character,
                            int duziIndex) {
    const int index = resolve(duziIndex);
    std::string* text = isDuziIndex(index) && mStageSource ? mStageSource(index) : nullptr;
    const int position = stagePosition(letter, difficulty);
    // The position is checked against the full length, not the current size, so a short text can
    // still be written to. Only the first character of the argument is stored, and an empty one
    // changes nothing.
    if (text != nullptr && !character.empty() && position >= 0 &&
        static_cast<std::size_t>(position) < STAGE_TEXT_LENGTH) {
        // Padding must precede the write: for "111" and stage B at difficulty 0, position 3 does
        // not exist until the text has grown to 16 characters.
        if (text->size() < STAGE_TEXT_LENGTH) text->resize(STAGE_TEXT_LENGTH, STAGE_NOT_CLEAR);
        (*text)[static_cast<std::size_t>(position)] = character.front();
    }
    calcVipLv();
}

int DataMgr::stageClearPosition(std::string_view letter, int difficulty) {
    return stagePosition(letter, difficulty);
}

bool DataMgr::getQuestStageClear(int duziIndex, int position) const {
    // The index check turns away -1, which stageText would otherwise resolve to the main dinobot.
    const std::string* text = isDuziIndex(duziIndex) ? stageText(duziIndex) : nullptr;
    return text != nullptr && position >= 0 && static_cast<std::size_t>(position) < text->size() &&
           (*text)[static_cast<std::size_t>(position)] == STAGE_CLEAR;
}

// A stage opens once all three difficulties of the letter before it are cleared: B needs '1' at
// positions 0, 1 and 2 of the main dinobot's text.
int DataMgr::isOpenStage(std::string_view letter) const {
    if (letter == "A") return STAGE_UNLOCK;
    if (letter.empty()) return STAGE_LOCK;
    const std::string previous(1, static_cast<char>(letter.front() - 1));
    bool cleared = true;
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        cleared = cleared && getStageClear(previous, difficulty).front() == STAGE_CLEAR;
    }
    // Here the pending animation names the stage before the one asked about; in isOpenDifficult it
    // names the stage itself. It never opens a stage whose predecessor is not fully cleared.
    if (pendingStageAni().bg == previous) return cleared ? STAGE_UNLOCK_ANI : STAGE_LOCK;
    return cleared ? STAGE_UNLOCK : STAGE_LOCK;
}

int DataMgr::isOpenDifficult(std::string_view letter, int difficulty) const {
    const StageAni pending = pendingStageAni();
    // The pending animation is tested first, so it wins over whatever the stage text holds.
    if (pending.bg == letter && pending.difficulty == difficulty) return STAGE_UNLOCK_ANI;
    return getStageClear(letter, difficulty).front() == STAGE_CLEAR ? STAGE_UNLOCK : STAGE_LOCK;
}

std::string DataMgr::getStageLvToBgStr(int number) {
    if (number < 0 || number > 5) return "";
    return std::string(1, static_cast<char>('A' + number));
}

int DataMgr::getBgStrToStageLv(std::string_view letter) {
    if (letter.size() != 1 || letter.front() < 'A' || letter.front() > 'F') return -1;
    return letter.front() - 'A';
}

std::string DataMgr::getNowStageStr() const {
    const std::string* text = stageText(-1);
    return text != nullptr ? *text : std::string();
}

int DataMgr::getStageClearPer(int duziIndex) const {
    const std::string* text = stageText(duziIndex);
    // An empty text would lead to a division by zero below.
    if (text == nullptr || text->empty()) return 0;
    const auto cleared = std::count(text->begin(), text->end(), STAGE_CLEAR);
    // Rounding up makes a single cleared stage visible: 1 of 16 is 6.25 and gives 7.
    return static_cast<int>(
        std::ceil(100.0 * static_cast<double>(cleared) / static_cast<double>(text->size())));
}

// ---- tiers ----

void DataMgr::setTierData(int tier, int score, int mmr, int win, int lose, std::string_view /*rewardYN*/,
                          std::string_view arenaYN) {
    const std::size_t at = mainIndex();
    mTier[at] = tier;
    mTierScore[at] = score;
    mMmr[at] = mmr;
    mWin[at] = win;
    mLose[at] = lose;
    // The flag is only ever raised here; any other value leaves it as it was, until resetAccount
    // clears it.
    if (arenaYN == "Y") mArenaFlag[at] = true;
}

int DataMgr::getTier(int duziIndex) const {
    return lookup(mTier, duziIndex);
}

int DataMgr::getTierScore(int duziIndex) const {
    return lookup(mTierScore, duziIndex);
}

// ---- lab ----

int DataMgr::getSkillLv(int slot) const {
    return lookup(mSkillLv, slot);
}

// An unknown slot is ignored, while the level is stored without being held to SKILL_MAX_LV.
void DataMgr::setSkillLv(int slot, int level) {
    if (slot >= 0 && slot < SKILL_SLOT_NUM) mSkillLv[static_cast<std::size_t>(slot)] = level;
}

int DataMgr::getPowerLv(int slot) const {
    return lookup(mPowerLv, slot);
}

void DataMgr::setPowerLv(int slot, int level) {
    if (slot >= 0 && slot < POWER_SLOT_NUM) mPowerLv[static_cast<std::size_t>(slot)] = level;
}

// The level is the current one, before the upgrade. The bomb count slot has four prices, so level
// 3 costs 30000 and level 4 reads 0; other slots use the longer table.
int DataMgr::getSkillUpgPrice(int slot, int level) {
    return slot == SKILL_UPG_MISS_NUM ? lookup(SKILL_UPG_PRICE_MISS_NUM, level)
                                      : lookup(SKILL_UPG_PRICE, level);
}

int DataMgr::getSkillUpgPer(int slot, int level) {
    if (slot == SKILL_UPG_MISS_POW) return lookup(SKILL_UPG_PER_POW, level);
    if (slot == SKILL_UPG_MISS_NUM) return lookup(SKILL_UPG_PER_NUM, level);
    return 0;
}

int DataMgr::getPowerUpgPrice(int /*slot*/, int level) {
    return lookup(POWER_UPG_PRICE, level);
}

int DataMgr::getPowerUpgPer(int slot, int level) {
    return slot >= 0 && slot < POWER_SLOT_NUM ? lookup(POWER_UPG_PER, level) : 0;
}

int DataMgr::getPowerNowPer(int slot) const {
    return getPowerUpgPer(slot, getPowerLv(slot));
}

// ---- other values ----

void DataMgr::setPackage(int a, int b) {
    mPackA = a;
    mPackB = b;
}

std::string DataMgr::getGradeString(int number) {
    static constexpr std::array<const char*, 5> GRADES = {"D", "C", "B", "A", "S"};
    return number >= 0 && number < 5 ? GRADES[static_cast<std::size_t>(number)] : "D";
}

// ---- timers ----

std::string DataMgr::getCountdownStr(long long coolTime, long long storedTime, long long now) {
    // With a cool-down of 21600 stored at 1000 and read at 4600, 18000 seconds are left, shown as
    // "05:00:00".
    const long long left = coolTime - (now - storedTime);
    if (left <= 0) return "00:00:00";
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", left / 3600, (left % 3600) / 60, left % 60);
    return text;
}

void DataMgr::updateBoxTime(long long boxA, long long boxB) {
    mBoxATime = boxA;
    mBoxBTime = boxB;
}

// Becomes true at the same second getBoxAStr reaches "00:00:00", as both use the same clock and
// cool-down.
bool DataMgr::getBoxA() const {
    return BoardMgr::getInstance().getSvrTime() - mBoxATime >= BOX_A_COOLTIME;
}

bool DataMgr::getBoxB() const {
    return BoardMgr::getInstance().getSvrTime() - mBoxBTime >= BOX_B_COOLTIME;
}

std::string DataMgr::getBoxAStr() const {
    return getCountdownStr(BOX_A_COOLTIME, mBoxATime, BoardMgr::getInstance().getSvrTime());
}

std::string DataMgr::getBoxBStr() const {
    return getCountdownStr(BOX_B_COOLTIME, mBoxBTime, BoardMgr::getInstance().getSvrTime());
}

// Shows the chest with less time left, and the first one on a tie: with 7200 and 3600 seconds left
// it gives "01:00:00". The clock is read once so that both are measured at the same moment.
std::string DataMgr::getFastBoxStr() const {
    const long long now = BoardMgr::getInstance().getSvrTime();
    const long long leftA = BOX_A_COOLTIME - (now - mBoxATime);
    const long long leftB = BOX_B_COOLTIME - (now - mBoxBTime);
    return leftA > leftB ? getCountdownStr(BOX_B_COOLTIME, mBoxBTime, now)
                         : getCountdownStr(BOX_A_COOLTIME, mBoxATime, now);
}

void DataMgr::updateVideoCashTime(long long time) {
    mVideoCashTime = time;
}

bool DataMgr::getVideoCash() const {
    return BoardMgr::getInstance().getSvrTime() - mVideoCashTime >= VIDEO_CASH_COOLTIME;
}

std::string DataMgr::getVideoCashTStr() const {
    return getCountdownStr(VIDEO_CASH_COOLTIME, mVideoCashTime, BoardMgr::getInstance().getSvrTime());
}
