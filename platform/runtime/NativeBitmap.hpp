#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/runtime/NativeNode.hpp"

namespace platform {

/// A picture at its own pixel size, or stretched to `width` x `height`, optionally tinted
/// toward a colour (tintAmount 0 none, 1 fully the colour; exact for opaque pictures).
class NativeBitmap : public NativeNode {
  public:
    explicit NativeBitmap(TexturePtr texture = nullptr) : mTexture(std::move(texture)) {}
    static std::shared_ptr<NativeBitmap> create(TexturePtr texture = nullptr) {
        return std::make_shared<NativeBitmap>(std::move(texture));
    }

    void setTexture(TexturePtr texture) { mTexture = std::move(texture); }
    const TexturePtr& texture() const { return mTexture; }
    /// Display size in local units; negative means the picture's own size.
    double width = -1, height = -1;
    bool smoothing = false;
    std::uint32_t tintColor = 0xFFFFFF;
    double tintAmount = 0;

    double displayWidth() const;
    double displayHeight() const;

  protected:
    void drawSelf(NativeCanvas& canvas, double ox, double oy, double sx, double sy, double alpha) override;
    std::optional<Rectangle> selfBounds() const override;

  private:
    TexturePtr mTexture;
};

}  // namespace platform
