#pragma once

namespace platform {

/// How an object's pixels combine with what lies below. AUTO takes the parent's mode.
enum class BlendMode { AUTO, NORMAL, ADD, MULTIPLY, SCREEN, NONE };

}  // namespace platform
