#include "gameManager/NoticeData.hpp"

#include "platform/json/Lenient.hpp"
#include "util/ReplyValue.hpp"

namespace lenient = platform::lenient;

NoticeData::NoticeData(const nlohmann::json& entry)
    : type_(lenient::textAt(entry, "type")),
      sdate_(reply::intAt(entry, "sdate")),
      edate_(reply::intAt(entry, "edate")),
      desc_k_(lenient::textAt(entry, "desc_k")),
      desc_e_(lenient::textAt(entry, "desc_e")),
      data_(lenient::textAt(entry, "data")),
      ver_min_(lenient::numberAt(entry, "ver_min")),
      ver_max_(lenient::numberAt(entry, "ver_max")) {}
