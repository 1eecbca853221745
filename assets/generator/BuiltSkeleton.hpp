#pragma once

#include <string>
#include <vector>

#include "assets/generator/AtlasWriter.hpp"
#include "assets/generator/FrameArt.hpp"
#include "assets/generator/Manifest.hpp"
#include "assets/generator/SkeletonFile.hpp"
#include "assets/generator/TextPainter.hpp"
#include "platform/skeleton/SkeletonJsonWriter.hpp"

namespace assetgen {

/// A skeleton and the pictures its skins name, ready for its set's atlas.
struct BuiltSkeleton {
    platform::SkeletonJsonWriter skeleton;
    std::vector<NamedPicture> pictures;
};

/// What the rigs draw labels with.
struct RigTools {
    TextPainter& text;
    LabelFonts fonts;
};

/// The robot dinosaur: body, head, jaw, two-piece tail, two legs and arms (or wings), the slots
/// the actor drives (eyes, shadow, boosters, tail) and every armour slot family with one
/// attachment per armour design, and the motions its animations are made of.
BuiltSkeleton buildDinobot(const SkeletonSpec& spec, RigTools& tools, std::vector<std::string>& errors);
/// Motions a dinobot animation line may name.
bool knownDinobotMotion(const std::string& motion);

/// The simple effect and interface skeletons (backdrop halo, bursts, chest, missile, beam, buffs).
BuiltSkeleton buildEffect(const SkeletonSpec& spec, RigTools& tools, std::vector<std::string>& errors);
bool knownEffectLook(const std::string& look);
bool knownEffectMotion(const std::string& motion);

}  // namespace assetgen
