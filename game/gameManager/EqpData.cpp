/*
 * Represents one piece of equipment whose type, grade, sub and colour are read from the characters
 * of its code. The constructor splits the code first, because the level depends on type and grade
 * as well as on experience. The constructor and incExp both finish in updateLv, which keeps the
 * level in step with the experience. The stored stats stay bare, and the level bonus is added on
 * each read.
 */
#include "gameManager/EqpData.hpp"

#include <utility>

#include "gameManager/EqpMgr.hpp"
#include "util/Saturate.hpp"

namespace {

// Length of the UTF-8 sequence that starts with this byte; a stray byte counts as one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    // Bytes from 0xF5 up also reach this line and count as one.
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

}  // namespace

EqpData::EqpData(int idx, std::string code, int att, int def, int sta, int spd, int ctd, int ctp, int atp,
                 int exp, bool newFlag)
    : mIdx(idx),
      mCode(std::move(code)),
      mType(codeChar(mCode, 0)),
      mGrade(codeChar(mCode, 1)),
      mSub(codeChar(mCode, 2)),
      mColor(codeChar(mCode, 3)),
      mAtt(att),
      mDef(def),
      mSta(sta),
      mSpd(spd),
      mCtd(ctd),
      mCtp(ctp),
      mAtp(atp),
      mExp(exp),
      mNewFlag(newFlag) {
    updateLv(mExp);
}

std::string EqpData::codeChar(std::string_view code, int position) {
    std::size_t at = 0;
    for (int i = 0; at < code.size(); ++i) {
        std::size_t length = sequenceLength(static_cast<unsigned char>(code[at]));
        // A sequence cut off at the end of the text is shortened to the bytes left.
        if (at + length > code.size()) length = code.size() - at;
        if (i == position) return std::string(code.substr(at, length));
        at += length;
    }
    return {};
}

int EqpData::withBonus(int stored, bool ownType) const {
    if (!ownType) return stored;
    // Summed in long long so that a large stored value is limited instead of overflowing.
    return saturateInt(static_cast<long long>(stored) + EqpMgr::getStatusForLv(*this));
}

int EqpData::att() const {
    return withBonus(mAtt, mType == "H" || mType == "W");
}
int EqpData::def() const {
    return withBonus(mDef, mType == "B");
}
int EqpData::sta() const {
    return withBonus(mSta, mType == "L");
}
int EqpData::atp() const {
    return withBonus(mAtp, mType == "A");
}

int EqpData::typeOrder() const {
    if (mType == "H") return 4;
    if (mType == "B") return 3;
    if (mType == "L") return 2;
    if (mType == "W") return 1;
    return 0;
}

int EqpData::gradeOrder() const {
    return EqpMgr::gradeOrderOf(mGrade);
}

void EqpData::incExp(int amount) {
    mExp = saturateInt(static_cast<long long>(mExp) + amount);
    updateLv(mExp);
}

void EqpData::updateLv(int exp) {
    // Codes also come from other players' uploads: a type no getter knows stays at level 1.
    const bool knownType = mType == "H" || mType == "B" || mType == "L" || mType == "W" || mType == "A";
    mLv = knownType ? EqpMgr::getLvForExp(mGrade, exp) : 1;
}
