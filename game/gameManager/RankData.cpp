#include "gameManager/RankData.hpp"

#include "platform/json/Lenient.hpp"
#include "util/ReplyValue.hpp"

namespace lenient = platform::lenient;

RankData::RankData(int position, const nlohmann::json& entry)
    : idx_(position),
      nick_(lenient::textAt(entry, "nick")),
      duzi_(lenient::textAt(entry, "dcode")),
      score_(reply::intAt(entry, "score")),
      custno_(lenient::textAt(entry, "custno")),
      win_(reply::intAt(entry, "win")),
      tier_(reply::intAt(entry, "tier")) {}
