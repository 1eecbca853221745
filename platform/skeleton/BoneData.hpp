#pragma once

#include <string>

namespace platform {

/// How much of its parent's transform a bone takes on.
enum class TransformMode {
    NORMAL,
    ONLY_TRANSLATION,
    NO_ROTATION_OR_REFLECTION,
    NO_SCALE,
    NO_SCALE_OR_REFLECTION
};

/// The setup pose of one bone, as read from the skeleton file (degrees, y up).
/// Parents always come before their children, so `parent` is a smaller index (-1: the root).
struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;
    double length = 0;
    double x = 0, y = 0;
    double rotation = 0;
    double scaleX = 1, scaleY = 1;
    double shearX = 0, shearY = 0;
    TransformMode transformMode = TransformMode::NORMAL;
};

}  // namespace platform
