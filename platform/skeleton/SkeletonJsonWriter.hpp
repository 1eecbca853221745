#pragma once

#include <nlohmann/json.hpp>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/BlendMode.hpp"
#include "platform/skeleton/BoneData.hpp"
#include "platform/skeleton/Curve.hpp"
#include "platform/skeleton/SkeletonColor.hpp"

namespace platform {

/// Builds a skeleton file in the JSON format `SkeletonJson` reads (3.x layout): bones, slots,
/// skins of region and mesh attachments, events and animations with bone, slot, event and
/// draw-order keys. Things come out in the order they were added, keys sorted by time, with
/// default values left out, so the same build always gives the same bytes.
/// Events keyed in animations but never added are declared with default values.
/// `problems` lists what the reader would refuse or skip (unknown names, parents after their
/// children, broken meshes); a build without problems reads back without warnings.
class SkeletonJsonWriter {
  public:
    // Every member has an initialiser, so designated initialisers may name only what they need.
    struct Bone {
        std::string name{};
        std::string parent{};  // empty: a root
        double length = 0;
        double x = 0, y = 0;
        double rotation = 0;
        double scaleX = 1, scaleY = 1;
        double shearX = 0, shearY = 0;
        TransformMode transform = TransformMode::NORMAL;
    };
    struct Slot {
        std::string name{};
        std::string bone{};
        std::string attachment{};  // shown in the setup pose; empty: none
        SkeletonColor color{};
        BlendMode blend = BlendMode::NORMAL;  // NORMAL, ADD, MULTIPLY or SCREEN
    };
    struct Region {
        std::string path{};  // atlas region; empty: the attachment's name
        double x = 0, y = 0;
        double rotation = 0;
        double scaleX = 1, scaleY = 1;
        double width = 0, height = 0;
        SkeletonColor color{};
    };
    /// `vertices` as the format has them: x,y pairs, or the weighted form (per vertex a bone
    /// count, then bone index, x, y, weight for each bone, bone indices in file order).
    struct Mesh {
        std::string path{};
        std::vector<double> uvs{};
        std::vector<int> triangles{};
        std::vector<double> vertices{};
        int hull = 0;
        double width = 0, height = 0;
        SkeletonColor color{};
    };
    struct Event {
        std::string name{};
        int intValue = 0;
        double floatValue = 0;
        std::string stringValue{};
    };

    /// The keys of one animation. Every call adds one key and returns this writer for the next.
    class AnimationWriter {
      public:
        explicit AnimationWriter(std::string name) : mName(std::move(name)) {}
        const std::string& name() const { return mName; }

        AnimationWriter& rotate(const std::string& bone, double time, double angle,
                                Curve curve = Curve::linear());
        AnimationWriter& translate(const std::string& bone, double time, double x, double y,
                                   Curve curve = Curve::linear());
        AnimationWriter& scale(const std::string& bone, double time, double x, double y,
                               Curve curve = Curve::linear());
        AnimationWriter& shear(const std::string& bone, double time, double x, double y,
                               Curve curve = Curve::linear());
        /// An empty name empties the slot.
        AnimationWriter& attachment(const std::string& slot, double time, const std::string& name);
        AnimationWriter& color(const std::string& slot, double time, const SkeletonColor& color,
                               Curve curve = Curve::linear());
        /// An event key; values left out take the event's defaults.
        AnimationWriter& event(double time, const std::string& name,
                               std::optional<int> intValue = std::nullopt,
                               std::optional<double> floatValue = std::nullopt,
                               std::optional<std::string> stringValue = std::nullopt);
        /// The draw order from `time` on: listed slots moved by their offsets (none: setup order).
        AnimationWriter& drawOrder(double time, std::vector<std::pair<std::string, int>> offsets = {});

      private:
        friend class SkeletonJsonWriter;
        struct BoneKey {
            std::string bone;
            std::string kind;  // rotate, translate, scale, shear
            double time, x, y;
            Curve curve;
        };
        struct SlotKey {
            std::string slot;
            std::string kind;  // attachment, color
            double time;
            std::string name;
            SkeletonColor color;
            Curve curve;
        };
        struct EventKey {
            double time;
            std::string name;
            std::optional<int> intValue;
            std::optional<double> floatValue;
            std::optional<std::string> stringValue;
        };
        struct DrawOrderKey {
            double time;
            std::vector<std::pair<std::string, int>> offsets;
        };
        std::string mName;
        std::vector<BoneKey> mBoneKeys;
        std::vector<SlotKey> mSlotKeys;
        std::vector<EventKey> mEventKeys;
        std::vector<DrawOrderKey> mDrawOrderKeys;
    };

    /// The header: size of the skeleton's setup bounds and the free-form hash and images path.
    SkeletonJsonWriter& setSkeleton(double width, double height, std::string hash = "",
                                    std::string images = "");
    SkeletonJsonWriter& addBone(Bone bone);
    SkeletonJsonWriter& addSlot(Slot slot);
    SkeletonJsonWriter& addRegion(const std::string& slot, const std::string& attachmentName, Region region,
                                  const std::string& skin = "default");
    SkeletonJsonWriter& addMesh(const std::string& slot, const std::string& attachmentName, Mesh mesh,
                                const std::string& skin = "default");
    SkeletonJsonWriter& addEvent(Event event);
    /// The animation of that name, made on first use (the reference stays valid).
    AnimationWriter& animation(const std::string& name);

    std::vector<std::string> problems() const;
    nlohmann::ordered_json toJson() const;
    /// The JSON text; indent < 0 writes it on one line.
    std::string toString(int indent = 2) const;

  private:
    struct SkinEntry {
        std::string skin, slot, name;
        bool mesh = false;
        Region region;
        Mesh meshData;
    };
    bool hasAttachment(const std::string& slot, const std::string& name) const;
    /// The added events, then those only keyed in animations, in order of first use.
    std::vector<Event> allEvents() const;

    double mWidth = 0, mHeight = 0;
    std::string mHash, mImages;
    std::vector<Bone> mBones;
    std::vector<Slot> mSlots;
    std::vector<SkinEntry> mAttachments;
    std::vector<Event> mEvents;
    std::deque<AnimationWriter> mAnimations;
};

}  // namespace platform
