#pragma once

#include <string_view>

namespace platform {

/// Reads and writes one numeric property of one object, through plain function pointers so
/// that thousands of running tweens cost no allocation and no lookup per frame.
/// Colour properties hold 0xRRGGBB and are tweened channel by channel.
struct TweenAccessor {
    void* object = nullptr;
    double (*get)(void* object) = nullptr;
    void (*set)(void* object, double value) = nullptr;
    bool color = false;

    explicit operator bool() const { return get && set; }
};

/// Anything that is not a known tween target has no named properties; classes that have
/// some declare their own `resolveTweenProperty(Class*, name, accessor)` beside them.
inline bool resolveTweenProperty(const volatile void*, std::string_view, TweenAccessor&) {
    return false;
}

}  // namespace platform
