#include "gameManager/EqpData.hpp"

#include <utility>

#include "gameManager/EqpMgr.hpp"
#include "util/Saturate.hpp"

namespace {

// Length of the UTF-8 sequence that starts with this byte; a stray byte counts as one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

}  // namespace

EqpData::EqpData(int idx, std::string code, int att, int def, int sta, int spd, int ctd, int ctp, int atp, int exp,
                 bool newFlag)
    : idx_(idx),
      code_(std::move(code)),
      type_(codeChar(code_, 0)),
      grade_(codeChar(code_, 1)),
      sub_(codeChar(code_, 2)),
      color_(codeChar(code_, 3)),
      att_(att),
      def_(def),
      sta_(sta),
      spd_(spd),
      ctd_(ctd),
      ctp_(ctp),
      atp_(atp),
      exp_(exp),
      newFlag_(newFlag) {
    updateLv(exp_);
}

std::string EqpData::codeChar(std::string_view code, int position) {
    std::size_t at = 0;
    for (int i = 0; at < code.size(); ++i) {
        std::size_t length = sequenceLength(static_cast<unsigned char>(code[at]));
        if (at + length > code.size()) length = code.size() - at;
        if (i == position) return std::string(code.substr(at, length));
        at += length;
    }
    return {};
}

int EqpData::withBonus(int stored, bool ownType) const {
    if (!ownType) return stored;
    return saturateInt(static_cast<long long>(stored) + EqpMgr::getStatusForLv(*this));
}

int EqpData::att() const { return withBonus(att_, type_ == "H" || type_ == "W"); }
int EqpData::def() const { return withBonus(def_, type_ == "B"); }
int EqpData::sta() const { return withBonus(sta_, type_ == "L"); }
int EqpData::atp() const { return withBonus(atp_, type_ == "A"); }

int EqpData::typeOrder() const {
    if (type_ == "H") return 4;
    if (type_ == "B") return 3;
    if (type_ == "L") return 2;
    if (type_ == "W") return 1;
    return 0;
}

int EqpData::gradeOrder() const { return EqpMgr::gradeOrderOf(grade_); }

void EqpData::incExp(int amount) {
    exp_ = saturateInt(static_cast<long long>(exp_) + amount);
    updateLv(exp_);
}

void EqpData::updateLv(int exp) {
    // Codes also come from other players' uploads: a type no getter knows stays at level 1.
    const bool knownType = type_ == "H" || type_ == "B" || type_ == "L" || type_ == "W" || type_ == "A";
    lv_ = knownType ? EqpMgr::getLvForExp(grade_, exp) : 1;
}
