#pragma once

#include <string>

#include <nlohmann/json.hpp>

/// One mail of the game-info reply: its server id, kind, free texts and reward.
/// Read-only after it is built; it expires when the server time reaches `ret_dt`.
class MailData {
public:
    MailData() = default;
    explicit MailData(const nlohmann::json& entry);

    int idx() const { return idx_; }
    const std::string& type() const { return type_; }
    const std::string& desc_k() const { return desc_k_; }
    const std::string& desc_e() const { return desc_e_; }
    const std::string& desc_j() const { return desc_j_; }
    const std::string& ret_type() const { return ret_type_; }
    int ret_value() const { return ret_value_; }
    long long ret_dt() const { return ret_dt_; }
    const std::string& dcode() const { return dcode_; }

private:
    int idx_ = 0;
    std::string type_;
    std::string desc_k_;
    std::string desc_e_;
    std::string desc_j_;
    std::string ret_type_;
    int ret_value_ = 0;
    long long ret_dt_ = 0;
    std::string dcode_;
};
