#pragma once

#include <string>

#include <nlohmann/json.hpp>

/// One server notice of the game-info reply: a text notice ("notice_new"), an image
/// notice ("notice_img") or the S-grade draw event ("grade_s_up"). Read-only after it
/// is built; a notice counts while its end lies after the server time.
class NoticeData {
public:
    NoticeData() = default;
    explicit NoticeData(const nlohmann::json& entry);

    const std::string& type() const { return type_; }
    long long sdate() const { return sdate_; }
    long long edate() const { return edate_; }
    const std::string& desc_k() const { return desc_k_; }
    const std::string& desc_e() const { return desc_e_; }
    const std::string& data() const { return data_; }
    double ver_min() const { return ver_min_; }
    double ver_max() const { return ver_max_; }

private:
    std::string type_;
    long long sdate_ = 0;
    long long edate_ = 0;
    std::string desc_k_;
    std::string desc_e_;
    std::string data_;
    double ver_min_ = 0;
    double ver_max_ = 0;
};
