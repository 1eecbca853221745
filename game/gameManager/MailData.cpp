#include "gameManager/MailData.hpp"

#include "platform/json/Lenient.hpp"
#include "util/ReplyValue.hpp"

namespace lenient = platform::lenient;

MailData::MailData(const nlohmann::json& entry)
    : idx_(reply::intAt(entry, "idx")),
      type_(lenient::textAt(entry, "mail_type")),
      desc_k_(lenient::textAt(entry, "desc_k")),
      desc_e_(lenient::textAt(entry, "desc_e")),
      desc_j_(lenient::textAt(entry, "desc_j")),
      ret_type_(lenient::textAt(entry, "ret_type")),
      ret_value_(reply::intAt(entry, "ret_value")),
      ret_dt_(reply::intAt(entry, "rdate")),
      dcode_(lenient::textAt(entry, "dcode")) {}
