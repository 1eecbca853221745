/*
 * Builds one ranking row from a server entry by reading its fields by key, while the rank shown
 * comes from the caller's position.
 */
#include "gameManager/RankData.hpp"

#include "platform/json/Lenient.hpp"
#include "util/ReplyValue.hpp"

namespace lenient = platform::lenient;

RankData::RankData(int position, const nlohmann::json& entry)
    : mIdx(position),
      mNick(lenient::textAt(entry, "nick")),
      mDuzi(lenient::textAt(entry, "dcode")),
      mScore(reply::intAt(entry, "score")),
      mCustno(lenient::textAt(entry, "custno")),
      mWin(reply::intAt(entry, "win")),
      mTier(reply::intAt(entry, "tier")) {}
