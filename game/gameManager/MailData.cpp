/*
 * Fills a mail from one JSON entry of the server's reply, field by field.
 */
#include "gameManager/MailData.hpp"

#include "platform/json/Lenient.hpp"
#include "util/ReplyValue.hpp"

namespace lenient = platform::lenient;

// The time that ret_dt gives is read from the key "rdate", unlike the other reward fields.
MailData::MailData(const nlohmann::json& entry)
    : mIdx(reply::intAt(entry, "idx")),
      mType(lenient::textAt(entry, "mail_type")),
      mDescK(lenient::textAt(entry, "desc_k")),
      mDescE(lenient::textAt(entry, "desc_e")),
      mDescJ(lenient::textAt(entry, "desc_j")),
      mRetType(lenient::textAt(entry, "ret_type")),
      mRetValue(reply::intAt(entry, "ret_value")),
      mRetDt(reply::intAt(entry, "rdate")),
      mDcode(lenient::textAt(entry, "dcode")) {}
