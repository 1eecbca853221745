#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/NativeNode.hpp"

namespace platform {

/// Filled rectangles in local units (the classic vector drawing, as far as the popups use it).
class NativeShape : public NativeNode {
  public:
    static std::shared_ptr<NativeShape> create() { return std::make_shared<NativeShape>(); }
    void fillRect(const Rectangle& rect, std::uint32_t rgb, double alpha = 1) {
        mFills.push_back({rect, rgb, alpha});
    }
    void clear() { mFills.clear(); }

  protected:
    void drawSelf(NativeCanvas& canvas, double ox, double oy, double sx, double sy, double alpha) override;
    std::optional<Rectangle> selfBounds() const override;

  private:
    struct Fill {
        Rectangle rect;
        std::uint32_t rgb;
        double alpha;
    };
    std::vector<Fill> mFills;
};

}  // namespace platform
