#pragma once

#include <string>

#include <nlohmann/json.hpp>

/// One mail of the game-info reply: its server id, kind, free texts and reward.
/// Read-only after it is built; it expires when the server time reaches `ret_dt`.
class MailData {
  public:
    MailData() = default;
    explicit MailData(const nlohmann::json& entry);

    int idx() const { return mIdx; }
    const std::string& type() const { return mType; }
    const std::string& desc_k() const { return mDescK; }
    const std::string& desc_e() const { return mDescE; }
    const std::string& desc_j() const { return mDescJ; }
    const std::string& ret_type() const { return mRetType; }
    int ret_value() const { return mRetValue; }
    long long ret_dt() const { return mRetDt; }
    const std::string& dcode() const { return mDcode; }

  private:
    int mIdx = 0;
    std::string mType;
    std::string mDescK;
    std::string mDescE;
    std::string mDescJ;
    std::string mRetType;
    int mRetValue = 0;
    long long mRetDt = 0;
    std::string mDcode;
};
