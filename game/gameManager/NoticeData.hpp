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

    const std::string& type() const { return mType; }
    long long sdate() const { return mSdate; }
    long long edate() const { return mEdate; }
    const std::string& desc_k() const { return mDescK; }
    const std::string& desc_e() const { return mDescE; }
    const std::string& data() const { return mData; }
    double ver_min() const { return mVerMin; }
    double ver_max() const { return mVerMax; }

  private:
    std::string mType;
    long long mSdate = 0;
    long long mEdate = 0;
    std::string mDescK;
    std::string mDescE;
    std::string mData;
    double mVerMin = 0;
    double mVerMax = 0;
};
