#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/generator/Color.hpp"

namespace assetgen {

/// How a key frame eases into the next one.
struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    static Curve linear() { return {}; }
    static Curve stepped() { return {Kind::Stepped}; }
    static Curve bezier(float cx1, float cy1, float cx2, float cy2) {
        return {Kind::Bezier, cx1, cy1, cx2, cy2};
    }
    static Curve easeInOut() { return bezier(0.25f, 0, 0.75f, 1); }
};

/// One animation's timelines, written as the skeleton format keeps them: per bone rotate,
/// translate and scale keys (relative to the set-up pose), per slot attachment and colour keys,
/// an event list and draw-order changes. Keys may be added in any order; they are written by time.
class SkeletonAnimation {
  public:
    SkeletonAnimation& rotate(const std::string& bone, float time, float angle,
                              Curve curve = Curve::easeInOut());
    SkeletonAnimation& translate(const std::string& bone, float time, float x, float y,
                                 Curve curve = Curve::easeInOut());
    SkeletonAnimation& scale(const std::string& bone, float time, float x, float y,
                             Curve curve = Curve::easeInOut());
    /// An empty name empties the slot.
    SkeletonAnimation& attachment(const std::string& slot, float time, const std::string& name);
    SkeletonAnimation& color(const std::string& slot, float time, const Color& c,
                             Curve curve = Curve::linear());
    SkeletonAnimation& event(float time, const std::string& name);
    /// Moves slots in the draw order at that time, each by its offset.
    SkeletonAnimation& drawOrder(float time, const std::vector<std::pair<std::string, int>>& offsets);

    /// The last key time: how long the animation runs.
    float duration() const;
    std::vector<std::string> boneNames() const;
    std::vector<std::string> slotNames() const;
    std::vector<std::string> eventNames() const;
    std::vector<std::pair<std::string, std::string>> attachmentKeys() const;  // slot, attachment

    nlohmann::ordered_json json() const;

  private:
    struct Key {
        float time = 0;
        float a = 0, b = 0;
        std::string text;
        Curve curve;
    };
    using Timelines = std::vector<std::pair<std::string, std::vector<Key>>>;
    static std::vector<Key>& timeline(std::vector<std::pair<std::string, Timelines>>& owners,
                                      const std::string& owner, const std::string& type);

    std::vector<std::pair<std::string, Timelines>> mBones;  // bone -> (rotate|translate|scale -> keys)
    std::vector<std::pair<std::string, Timelines>> mSlots;  // slot -> (attachment|color -> keys)
    std::vector<Key> mEvents;
    std::vector<std::pair<float, std::vector<std::pair<std::string, int>>>> mDrawOrder;
};

/// Builds a skeleton file in the common 3.x JSON layout (skeleton, bones, slots, skins, events,
/// animations). Bones are listed parents first; slots in draw order, back to front.
class SkeletonBuilder {
  public:
    struct Bone {
        std::string name;
        std::string parent;  // "" for the root
        float length = 0;
        float x = 0, y = 0;
        float rotation = 0;
        float scaleX = 1, scaleY = 1;
    };
    struct Slot {
        std::string name;
        std::string bone;
        std::string attachment = {};  // shown in the set-up pose, "" for none
        Color color{1, 1, 1, 1};
    };
    /// A picture attachment: placed in its bone's space, sized in pixels of its region.
    struct Region {
        float x = 0, y = 0;
        float rotation = 0;
        float width = 0, height = 0;
        float scaleX = 1, scaleY = 1;
        std::string path = {};  // region name in the atlas when it differs from the attachment name
    };

    explicit SkeletonBuilder(std::string name) : mName(std::move(name)) {}

    SkeletonBuilder& bone(const Bone& b);
    SkeletonBuilder& slot(const Slot& s);
    SkeletonBuilder& region(const std::string& skin, const std::string& slot, const std::string& attachment,
                            const Region& r);
    SkeletonBuilder& size(float width, float height);
    SkeletonAnimation& animation(const std::string& name);

    bool hasBone(const std::string& name) const;
    bool hasSlot(const std::string& name) const;
    const std::string& name() const { return mName; }
    /// Every atlas region a skin uses (path, or the attachment name).
    std::vector<std::string> regionNames() const;

    /// Broken references: unknown parents, bones, slots, attachments or keys out of order.
    std::vector<std::string> check() const;
    nlohmann::ordered_json json() const;

  private:
    std::string mName;
    float mWidth = 0, mHeight = 0;
    std::vector<Bone> mBones;
    std::vector<Slot> mSlots;
    // skin -> slot -> attachment -> region, each in insertion order
    std::vector<std::pair<std::string,
                          std::vector<std::pair<std::string, std::vector<std::pair<std::string, Region>>>>>>
        mSkins;
    std::vector<std::pair<std::string, SkeletonAnimation>> mAnimations;
};

}  // namespace assetgen
