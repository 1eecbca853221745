#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "assets/generator/ManifestLine.hpp"
#include "assets/generator/Params.hpp"

namespace assetgen {

/// One line of an atlas file: a picture, or a numbered run of pictures under one prefix.
/// A name ending in four digits is one frame of that exact name; otherwise the frames are
/// prefix + four digits, numbered clip by clip, language by language, state by state.
struct FrameSpec {
    SourceRef where;
    std::string name;
    bool literal = false;
    int width = 0;
    int height = 0;
    std::string style;
    Params params;
    std::set<std::string> flags;
    int count = 1;
    int states = 1;
    std::vector<std::string> langs;  // empty: the same picture in every language
};

/// One generated frame of a FrameSpec.
struct FrameInstance {
    std::string name;
    int clip = 0;   // position in a numbered run
    int state = 0;  // 0 up, 1 pressed or off, 2 selected
    std::string lang;
    std::string label;
};

std::vector<FrameInstance> expandFrames(const FrameSpec& spec);

struct AtlasSpec {
    SourceRef where;
    std::string name;  // "PopupCommon"
    int number = 1;    // 1 in "AtlasTexturePopupCommon1"
    std::vector<FrameSpec> frames;

    std::string fileBase() const { return name + std::to_string(number); }
    std::string textureKey() const { return "AtlasTexture" + name + std::to_string(number); }
    std::string xmlKey() const { return "AtlasTexture" + name + "Xml" + std::to_string(number); }
};

struct EventMark {
    std::string name;
    float time = 0;
};

struct AnimSpec {
    SourceRef where;
    std::string name;
    float duration = 1;
    std::string motion;
    std::vector<EventMark> events;
};

/// A skeleton JSON; its pictures go to the atlas of its set.
struct SkeletonSpec {
    SourceRef where;
    std::string name;  // the key is name + "Json"
    std::string set;
    std::string look;  // "dinobot" or a placeholder look
    Params params;
    std::vector<AnimSpec> anims;

    std::string jsonKey() const { return name + "Json"; }
};

/// A skeleton atlas: name + "Atlas" (text) and name + "AtlasTexture" (page bitmap).
struct SkeletonSetSpec {
    SourceRef where;
    std::string name;
    std::string atlasKey() const { return name + "Atlas"; }
    std::string textureKey() const { return name + "AtlasTexture"; }
};

struct ParticleSpec {
    SourceRef where;
    std::string key;
    std::string preset;
    Params params;
};

struct SoundSpec {
    SourceRef where;
    std::string id;
    bool music = false;
    std::string kind;  // effect shape, or the melody mode of a track
    Params params;
};

/// A separate bitmap drawn like an atlas frame ("logo", "ParticleImgUpg").
struct ImageSpec {
    std::string key;
    FrameSpec frame;
};

/// A picture the local game server hands out (house-ad banners, exit-popup icons), drawn
/// like an atlas frame and written as PNG under "served/<folder>/<name>".
struct ServedSpec {
    std::string folder;  // "housead", "icon", "notice"
    std::string name;    // a plain file name ending in ".png"
    FrameSpec frame;
};

struct FontSpec {
    SourceRef where;
    std::string family;  // "godo", "Verdana"
    std::string path;
    std::string key;  // embed key, "" when the font has none
};

/// Everything the generator makes, read from the manifest folder: atlas/<Name><N>.txt hold
/// frames, every other .txt file holds keyword lines (set, skeleton, dinobot, anim, events,
/// particle, music, sfx, image, served, font).
struct Manifest {
    std::vector<AtlasSpec> atlases;
    std::vector<SkeletonSetSpec> skeletonSets;
    std::vector<SkeletonSpec> skeletons;
    std::vector<ParticleSpec> particles;
    std::vector<SoundSpec> sounds;
    std::vector<ImageSpec> images;
    std::vector<ServedSpec> served;
    std::vector<FontSpec> fonts;

    /// Reads and checks the folder; every problem is appended to errors as "file:line: message".
    static Manifest load(const std::filesystem::path& dir, std::vector<std::string>& errors);
    /// The files it reads, in reading order.
    static std::vector<std::filesystem::path> files(const std::filesystem::path& dir);

    const FontSpec* font(const std::string& family) const;
};

}  // namespace assetgen
