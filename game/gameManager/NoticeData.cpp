#include "gameManager/NoticeData.hpp"

#include "platform/json/Lenient.hpp"
#include "util/ReplyValue.hpp"

namespace lenient = platform::lenient;

// Builds a notice from one JSON entry of the server's reply. The version bounds are real numbers,
// so they use numberAt and not intAt.
NoticeData::NoticeData(const nlohmann::json& entry)
    : mType(lenient::textAt(entry, "type")),
      mSdate(reply::intAt(entry, "sdate")),
      mEdate(reply::intAt(entry, "edate")),
      mDescK(lenient::textAt(entry, "desc_k")),
      mDescE(lenient::textAt(entry, "desc_e")),
      mData(lenient::textAt(entry, "data")),
      mVerMin(lenient::numberAt(entry, "ver_min")),
      mVerMax(lenient::numberAt(entry, "ver_max")) {}
