#pragma once

#include <string>

#include <nlohmann/json.hpp>

/// One row of a weekly tier ranking as the server sent it; `idx` is the rank shown,
/// the row's position in the list counted from 1.
class RankData {
public:
    RankData() = default;
    RankData(int position, const nlohmann::json& entry);

    int idx() const { return idx_; }
    const std::string& nick() const { return nick_; }
    const std::string& duzi() const { return duzi_; }
    int score() const { return score_; }
    const std::string& custno() const { return custno_; }
    int win() const { return win_; }
    int tier() const { return tier_; }

private:
    int idx_ = 0;
    std::string nick_;
    std::string duzi_;
    int score_ = 0;
    std::string custno_;
    int win_ = 0;
    int tier_ = 0;
};
