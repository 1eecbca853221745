#pragma once

#include <array>
#include <memory>

#include "platform/display/Button.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/text/TextField.hpp"

class PopRank;

/// The ranking popup's tier selector: a closed bar showing one tier that opens into a list
/// of the five. Choosing another tier asks the popup to show it; choosing the one shown only
/// closes the list.
class SelectTierObj : public platform::Sprite {
  public:
    static constexpr int TIERS = 5;
    static constexpr double ENTRY_STEP = 39;
    static constexpr double DIM_ALPHA = 0.5;

    explicit SelectTierObj(PopRank& popRank);
    ~SelectTierObj() override;

    /// Shows that tier, closed, and arms the main button.
    void init(int tier);
    /// Disarms the main button and closes the list; the tier shown stays.
    void destroy();

    int tempTier() const { return mTempTier; }
    bool isOpen() const { return mOpen; }
    platform::Button& mainBtn() { return *mMainBtn; }
    const platform::MovieClip& mainMark() const { return *mMainMark; }
    const platform::TextField& mainTxt() const { return *mMainTxt; }
    platform::Button& subBtn(int tier) { return *mSubBtn[static_cast<std::size_t>(tier)]; }
    const platform::TextField& subTxt(int tier) const { return *mSubTxt[static_cast<std::size_t>(tier)]; }
    const platform::Image& subMark(int tier) const { return *mSubMark[static_cast<std::size_t>(tier)]; }

  private:
    void close(int tier);
    void onMain(platform::Event& event);
    void onSub(platform::Event& event);

    PopRank& mPopRank;
    int mTempTier = 0;
    bool mOpen = false;
    bool mMainArmed = false;
    std::shared_ptr<platform::Button> mMainBtn;
    platform::MovieClipPtr mMainMark;
    std::shared_ptr<platform::TextField> mMainTxt;
    std::array<std::shared_ptr<platform::Button>, TIERS> mSubBtn;
    std::array<platform::ImagePtr, TIERS> mSubMark;
    std::array<std::shared_ptr<platform::TextField>, TIERS> mSubTxt;
};
