#pragma once

#include <string>

#include "platform/display/BlendMode.hpp"
#include "platform/skeleton/SkeletonColor.hpp"

namespace platform {

/// The setup pose of one slot: its bone, colour, attachment (empty name: none) and blending.
struct SlotData {
    int index = 0;
    std::string name;
    int boneIndex = 0;
    SkeletonColor color;
    std::string attachmentName;
    BlendMode blendMode = BlendMode::NORMAL;
};

}  // namespace platform
