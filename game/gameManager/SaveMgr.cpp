/*
 * Holds the account identity in memory and moves small key-value records between the game and the
 * app's storage directory. Every load and save goes through read and write, which turn a file name
 * into a storage path. Worn armour and options are pulled from callbacks at the moment of saving,
 * so those saves do nothing until the callbacks are installed. The account number passes through
 * the cipher in both directions, and the timed checks compare stored values with the server time.
 */
#include "gameManager/SaveMgr.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "gameManager/BoardMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "platform/base/Log.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/runtime/TimeZone.hpp"
#include "util/EncDec.hpp"
#include "util/Lang.hpp"

namespace {

// Scans in order, so the first of two equal keys wins. The pointer leads into the record and is
// valid only while that record lives unchanged.
const platform::ObjectValue* find(const platform::ObjectRecord& record, std::string_view key) {
    for (const auto& [name, value] : record) {
        if (name == key) return &value;
    }
    return nullptr;
}

std::string eqpKey(std::string_view part, int duziIndex) {
    return std::string(part) + std::to_string(duziIndex);
}

// Only exactly 1 counts as on; 0.5 or 2 is stored as 0.
std::int64_t onOff(double value) {
    return value == 1 ? 1 : 0;
}

}  // namespace

std::optional<SaveMgr::ObjectRecord> SaveMgr::read(std::string_view name) {
    return platform::ObjectFile::read(platform::AppStorage::file(std::string(name)));
}

bool SaveMgr::write(std::string_view name, const ObjectRecord& record) {
    const auto file = platform::AppStorage::file(std::string(name));
    std::error_code why;
    if (platform::ObjectFile::write(file, record, &why)) return true;
    // The game goes on with what it holds in memory; whoever reads the file next finds the old one.
    platform::Log::error("cannot write " + file.string() + ": " + why.message());
    return false;
}

void SaveMgr::remove(std::string_view name) {
    platform::ObjectFile::remove(platform::AppStorage::file(std::string(name)));
}

// Integers and booleans return directly, while doubles and texts share the range check and the
// cast at the end. For example 12.9 gives 12, "-3.7" gives -3 and "12px" gives 0.
long long SaveMgr::recordInt(const ObjectRecord& record, std::string_view key) {
    const platform::ObjectValue* value = find(record, key);
    if (value == nullptr) return 0;
    if (const auto* i = std::get_if<std::int64_t>(value)) return *i;
    if (const auto* b = std::get_if<bool>(value)) return *b ? 1 : 0;
    double number = 0;
    if (const auto* d = std::get_if<double>(value)) {
        number = *d;
    } else if (const auto* s = std::get_if<std::string>(value)) {
        char* end = nullptr;
        number = std::strtod(s->c_str(), &end);
        // The parse must end at the last character, otherwise a number with trailing text would
        // pass as its leading digits.
        if (s->empty() || end != s->c_str() + s->size()) return 0;
    }
    // Casting a double outside the range of long long is undefined, so the limit sits just below
    // 2^63, about 9.22e18. Infinity and NaN are refused here too.
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return 0;
    return static_cast<long long>(number);
}

// ---- account ----

std::optional<SaveMgr::ObjectRecord> SaveMgr::loadCustnoLocal() {
    // Without a usable cipher the file is not even read, and the call ends in the same fallback as
    // a missing file.
    auto record = EncDec::ready() ? read(FILE_CUSTNO) : std::nullopt;
    const platform::ObjectValue* stored = record ? find(*record, "custno") : nullptr;
    const auto* text = stored != nullptr ? std::get_if<std::string>(stored) : nullptr;
    if (text != nullptr && !text->empty()) {
        mCustno = EncDec::decrypt0(*text);
        return record;
    }
    // The fallback changes only the nickname; an account number already held in memory stays.
    mNick = Lang::isKorean() ? "Korvash" : "KORVASH";
    return std::nullopt;
}

bool SaveMgr::saveCustnoLocal() {
    // Without a usable cipher the number would land on the device in clear: keep it in memory only.
    if (!mCustno) return false;
    if (!EncDec::ready()) {
        platform::Log::error("the account number is not written: the settings hold no usable cipher");
        return false;
    }
    return write(FILE_CUSTNO, {{"custno", EncDec::encrypt0(*mCustno)}});
}

bool SaveMgr::setNick(std::string_view nick) {
    if (nick.empty()) return false;
    mNick = std::string(nick);
    return true;
}

void SaveMgr::setTempUser(std::string custno, std::string nick) {
    mTempCustno = std::move(custno);
    mTempNick = std::move(nick);
}

// The account number decides whether there is a temporary account; a missing nickname becomes an
// empty text.
std::optional<SaveMgr::TempUser> SaveMgr::getTempUser() const {
    if (!mTempCustno) return std::nullopt;
    return TempUser{*mTempCustno, mTempNick.value_or("")};
}

// The nickname becomes none here, not the text the object starts with, so getNick can be empty
// until a new one is set.
void SaveMgr::resetCustnoLocal() {
    mResetFlag = true;
    mCustno.reset();
    mNick.reset();
    mTempCustno.reset();
    mTempNick.reset();
    remove(FILE_CUSTNO);
}

void SaveMgr::resetAllLocal() {
    mResetFlag = false;
    remove(FILE_EQP);
    remove(FILE_OPTION);
    remove(FILE_BATTLE);
}

// ---- worn armour ----

std::optional<SaveMgr::ObjectRecord> SaveMgr::loadEqpLocal() const {
    return read(FILE_EQP);
}

// Asks the source once per dinobot before building the record, then writes the keys grouped by
// part: eqp_head0 to eqp_head7, then the body keys, then the leg keys.
bool SaveMgr::saveEqpLocal() const {
    if (!mWornSource) return false;
    std::array<WornItems, DataMgr::DUZI_COUNT> worn;
    for (int i = 0; i < DataMgr::DUZI_COUNT; ++i) worn[static_cast<std::size_t>(i)] = mWornSource(i);
    ObjectRecord record;
    for (int i = 0; i < DataMgr::DUZI_COUNT; ++i)
        record.emplace_back(eqpKey(EQP_KEY_HEAD, i), std::int64_t{worn[static_cast<std::size_t>(i)].head});
    for (int i = 0; i < DataMgr::DUZI_COUNT; ++i)
        record.emplace_back(eqpKey(EQP_KEY_BODY, i), std::int64_t{worn[static_cast<std::size_t>(i)].body});
    for (int i = 0; i < DataMgr::DUZI_COUNT; ++i)
        record.emplace_back(eqpKey(EQP_KEY_LEG, i), std::int64_t{worn[static_cast<std::size_t>(i)].leg});
    return write(FILE_EQP, record);
}

// Part "eqp_body" and index 3 look up "eqp_body3". The separate search keeps an absent key (-1)
// apart from a value that recordInt reads as 0.
int SaveMgr::getSavedEqpId(const ObjectRecord& record, std::string_view partKey, int duziIndex) {
    const std::string key = eqpKey(partKey, duziIndex);
    if (find(record, key) == nullptr) return -1;
    return static_cast<int>(recordInt(record, key));
}

// ---- options ----

std::optional<SaveMgr::ObjectRecord> SaveMgr::loadOptionLocal() const {
    return read(FILE_OPTION);
}

bool SaveMgr::saveOptionLocal() const {
    if (!mOptionSource) return false;
    const OptionValues values = mOptionSource();
    return write(FILE_OPTION, {{"sound", onOff(values.sound)}, {"music", onOff(values.music)}});
}

// ---- rate prompt and new-games check ----

bool SaveMgr::loadRatePopLocal() const {
    const auto record = read(FILE_RATE);
    if (!record) return true;
    return BoardMgr::getInstance().getSvrTime() >= recordInt(*record, "ti");
}

// Stores the moment from which loadRatePopLocal answers true again. At server time 1000000 a
// refusal stores 1086400 and an acceptance 32536000.
bool SaveMgr::saveRatePopLoacal(bool accepted) const {
    const long long until =
        BoardMgr::getInstance().getSvrTime() + (accepted ? RATE_ACCEPTED_WAIT : RATE_DECLINED_WAIT);
    return write(FILE_RATE, {{"ti", std::int64_t{until}}});
}

bool SaveMgr::loadNewGameLocal() const {
    const auto record = read(FILE_NEWGAME);
    if (!record) return true;
    // Only the day of the month is compared: the 5th of any later month counts as the same day.
    const int storedDay = platform::toLocal(recordInt(*record, "ti")).day;
    const int today = platform::toLocal(BoardMgr::getInstance().getSvrTime()).day;
    return storedDay != today;
}
