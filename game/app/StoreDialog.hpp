#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/NativeNode.hpp"

/// The simulated store's purchase sheet on the runtime's own layer, above the game: the
/// product, its price, and Buy / Cancel. The answer goes to the callback once and the sheet
/// closes itself.
class StoreDialog : public platform::NativeNode {
  public:
    static constexpr double WIDTH = 420;
    static constexpr double HEIGHT = 220;
    static constexpr double BUTTON_WIDTH = 150;
    static constexpr double BUTTON_HEIGHT = 50;

    using Answer = std::function<void(bool bought)>;

    /// Opens a sheet centred on an output of that size.
    static std::shared_ptr<StoreDialog> open(const std::string& productId, const std::string& price,
                                             int outputWidth, int outputHeight, Answer answer);

    /// What the buttons do (the touch listeners call these).
    void buy() { close(true); }
    void cancel() { close(false); }
    bool isOpen() const { return parent() != nullptr; }
    const platform::NativeNodePtr& buyButton() const { return mBuy; }
    const platform::NativeNodePtr& cancelButton() const { return mCancel; }

  private:
    void build(const std::string& productId, const std::string& price, int outputWidth, int outputHeight);
    void close(bool bought);

    Answer mAnswer;
    platform::NativeNodePtr mBuy;
    platform::NativeNodePtr mCancel;
};
