#pragma once

#include <string>

#include <nlohmann/json.hpp>

/// One row of a weekly tier ranking as the server sent it; `idx` is the rank shown,
/// the row's position in the list counted from 1.
class RankData {
  public:
    RankData() = default;
    RankData(int position, const nlohmann::json& entry);

    int idx() const { return mIdx; }
    const std::string& nick() const { return mNick; }
    const std::string& duzi() const { return mDuzi; }
    int score() const { return mScore; }
    const std::string& custno() const { return mCustno; }
    int win() const { return mWin; }
    int tier() const { return mTier; }

  private:
    int mIdx = 0;
    std::string mNick;
    std::string mDuzi;
    int mScore = 0;
    std::string mCustno;
    int mWin = 0;
    int mTier = 0;
};
