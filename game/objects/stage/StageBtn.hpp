#pragma once

#include <memory>
#include <string>

#include "platform/display/Button.hpp"

namespace platform {
class Image;
class TextField;
}  // namespace platform

/// A difficulty button of the stage map's overlay: its label, a tick once the difficulty is
/// cleared and a small padlock while it cannot be chosen yet.
class StageBtn : public platform::Button {
  public:
    /// 0 Normal, 1 Hard, 2 Very Hard.
    explicit StageBtn(int difficulty);

    void setBtn(bool cleared, bool locked);

    int idx() const { return mIdx; }
    bool isLock() const { return mIsLock; }
    platform::TextField& descTxt() const { return *mDescTxt; }
    platform::Image& clearMark() const { return *mClearMark; }
    platform::Image& lockMark() const { return *mLockMark; }

    /// The label of a difficulty in a language ("ko", "ja", any other English).
    static std::string label(int difficulty, const std::string& lang);

  private:
    int mIdx;
    bool mIsLock = false;
    std::shared_ptr<platform::TextField> mDescTxt;
    std::shared_ptr<platform::Image> mClearMark;
    std::shared_ptr<platform::Image> mLockMark;
};
