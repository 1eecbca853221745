#pragma once

#include <memory>
#include <string>

#include "platform/display/Button.hpp"

namespace platform {
class Image;
class TextField;
}  // namespace platform

/// One action button of the armour list's bottom row; Start and Sell also show a gold mark
/// and a price.
class UpgBtn : public platform::Button {
  public:
    static constexpr const char* BTN_UPG = "btn_upg";
    static constexpr const char* BTN_UPG_PROC = "btn_upg_proc";
    static constexpr const char* BTN_EVOL = "btn_evol";
    static constexpr const char* BTN_SELL = "btn_sell";
    static constexpr const char* BTN_CANCEL = "btn_cancel";
    static constexpr const char* BTN_REMOVE = "btn_remove";

    explicit UpgBtn(const std::string& kind);

    void updatePrice(int price);

    const std::string& type() const { return mType; }
    const std::string& label() const { return mLabel; }
    /// The price text; "" for the kinds without a price.
    std::string priceText() const;

  private:
    std::string mType;
    std::string mLabel;
    std::shared_ptr<platform::TextField> btnName;
    std::shared_ptr<platform::Image> icon;
    std::shared_ptr<platform::TextField> price;
};
