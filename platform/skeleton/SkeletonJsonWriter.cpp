/*
 * Collects a skeleton through chained calls and writes it as JSON that SkeletonJson can read. The
 * add calls and the key calls of AnimationWriter append records as given, without checking or
 * sorting. problems() walks the records and lists what does not fit together; toJson does not call
 * it, so a caller who wants the check makes it first. On writing, keys are put in time order and
 * many values equal to the reader's defaults are left out.
 */
#include "platform/skeleton/SkeletonJsonWriter.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace platform {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Whole numbers are written without a fraction ("5", not "5.0") to keep files small and plain.
OrderedJson num(double v) {
    // Below 1e15 a double holds whole numbers exactly and they fit a long long, so the cast loses
    // nothing. NaN and infinity are kept away from the cast, and the library writes them as null.
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15)
        return OrderedJson(static_cast<long long>(v));
    return OrderedJson(v);
}

// The fallback must equal the default SkeletonJson uses for the same key, or a left-out value
// would come back as another number: x has 0 and scaleX has 1 on both sides.
void putIf(OrderedJson& object, const char* key, double value, double fallback) {
    if (value != fallback) object[key] = num(value);
}

// Linear writes nothing, as the reader takes a missing curve as linear. The four bezier numbers
// stand in the order in which curveOf passes them to Curve::bezier.
void putCurve(OrderedJson& key, const Curve& curve) {
    switch (curve.kind()) {
        case Curve::Kind::LINEAR:
            break;
        case Curve::Kind::STEPPED:
            key["curve"] = "stepped";
            break;
        case Curve::Kind::BEZIER:
            key["curve"] =
                OrderedJson::array({num(curve.cx1()), num(curve.cy1()), num(curve.cx2()), num(curve.cy2())});
            break;
    }
}

// The names must match those in transformModeOf of the reader, which takes any other spelling as
// normal with a warning.
const char* transformName(TransformMode mode) {
    switch (mode) {
        case TransformMode::NORMAL:
            return "normal";
        case TransformMode::ONLY_TRANSLATION:
            return "onlyTranslation";
        case TransformMode::NO_ROTATION_OR_REFLECTION:
            return "noRotationOrReflection";
        case TransformMode::NO_SCALE:
            return "noScale";
        case TransformMode::NO_SCALE_OR_REFLECTION:
            return "noScaleOrReflection";
    }
    return "normal";
}

// The default case covers NORMAL and AUTO; toJson writes no blend for either, and the reader then
// takes normal.
const char* blendName(BlendMode mode) {
    switch (mode) {
        case BlendMode::ADD:
            return "additive";
        case BlendMode::MULTIPLY:
            return "multiply";
        case BlendMode::SCREEN:
            return "screen";
        default:
            return "normal";
    }
}

OrderedJson numbers(const std::vector<double>& values) {
    OrderedJson out = OrderedJson::array();
    for (double v : values) out.push_back(num(v));
    return out;
}

// Gives pointers into keys, not copies, so the vector must outlive the result and stay unchanged.
// The sort is stable: keys at 0.5, 0 and 0.5 come out as second, first, third, so keys at the same
// time keep the order of the calls.
template <class Key>
std::vector<const Key*> byTime(const std::vector<Key>& keys) {
    std::vector<const Key*> sorted;
    for (const Key& k : keys) sorted.push_back(&k);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Key* l, const Key* r) { return l->time < r->time; });
    return sorted;
}

}  // namespace

using AnimationWriter = SkeletonJsonWriter::AnimationWriter;

// The angle travels in the x field, with y as a filler that toJson does not write for this kind.
// The kind string becomes the timeline's key in the JSON. Keys may be added in any time order.
AnimationWriter& AnimationWriter::rotate(const std::string& bone, double time, double angle, Curve curve) {
    mBoneKeys.push_back({bone, "rotate", time, angle, 0, curve});
    return *this;
}

// Offsets are written as given; SkeletonJson applies its own scale when reading them.
AnimationWriter& AnimationWriter::translate(const std::string& bone, double time, double x, double y,
                                            Curve curve) {
    mBoneKeys.push_back({bone, "translate", time, x, y, curve});
    return *this;
}

// These are factors, not lengths, so the reader leaves them unscaled.
AnimationWriter& AnimationWriter::scale(const std::string& bone, double time, double x, double y,
                                        Curve curve) {
    mBoneKeys.push_back({bone, "scale", time, x, y, curve});
    return *this;
}

AnimationWriter& AnimationWriter::shear(const std::string& bone, double time, double x, double y,
                                        Curve curve) {
    mBoneKeys.push_back({bone, "shear", time, x, y, curve});
    return *this;
}

// An empty name is allowed and is written as null. The linear curve is a filler, since toJson
// writes no curve for attachment keys.
AnimationWriter& AnimationWriter::attachment(const std::string& slot, double time, const std::string& name) {
    mSlotKeys.push_back({slot, "attachment", time, name, {}, Curve::linear()});
    return *this;
}

AnimationWriter& AnimationWriter::color(const std::string& slot, double time, const SkeletonColor& color,
                                        Curve curve) {
    mSlotKeys.push_back({slot, "color", time, "", color, curve});
    return *this;
}

// A value left unset is not written, and the reader then takes the event's default. A value set to
// 0 is written and overrides that default. The name needs no addEvent call, as allEvents declares
// it.
AnimationWriter& AnimationWriter::event(double time, const std::string& name, std::optional<int> intValue,
                                        std::optional<double> floatValue,
                                        std::optional<std::string> stringValue) {
    mEventKeys.push_back({time, name, intValue, floatValue, std::move(stringValue)});
    return *this;
}

// An empty list means the setup order from that time on. problems() checks the slot names; whether
// the shifts fit is tested on reading.
AnimationWriter& AnimationWriter::drawOrder(double time, std::vector<std::pair<std::string, int>> offsets) {
    mDrawOrderKeys.push_back({time, std::move(offsets)});
    return *this;
}

SkeletonJsonWriter& SkeletonJsonWriter::setSkeleton(double width, double height, std::string hash,
                                                    std::string images) {
    mWidth = width;
    mHeight = height;
    mHash = std::move(hash);
    mImages = std::move(images);
    return *this;
}

// Add parents before their children: bones are written in call order, and the reader finds a
// parent among the bones already read.
SkeletonJsonWriter& SkeletonJsonWriter::addBone(Bone bone) {
    mBones.push_back(std::move(bone));
    return *this;
}

// The order of these calls becomes the order of slots in the file, and so their indices on
// reading.
SkeletonJsonWriter& SkeletonJsonWriter::addSlot(Slot slot) {
    mSlots.push_back(std::move(slot));
    return *this;
}

// Regions and meshes share one list, and the boolean tells which of the two last fields is filled.
// For meshes it is true.
SkeletonJsonWriter& SkeletonJsonWriter::addRegion(const std::string& slot, const std::string& attachmentName,
                                                  Region region, const std::string& skin) {
    mAttachments.push_back({skin, slot, attachmentName, false, std::move(region), {}});
    return *this;
}

SkeletonJsonWriter& SkeletonJsonWriter::addMesh(const std::string& slot, const std::string& attachmentName,
                                                Mesh mesh, const std::string& skin) {
    mAttachments.push_back({skin, slot, attachmentName, true, {}, std::move(mesh)});
    return *this;
}

SkeletonJsonWriter& SkeletonJsonWriter::addEvent(Event event) {
    mEvents.push_back(std::move(event));
    return *this;
}

// Finds or makes: asking twice for "walk" gives the same AnimationWriter, so its keys can be added
// from several places.
AnimationWriter& SkeletonJsonWriter::animation(const std::string& name) {
    for (AnimationWriter& a : mAnimations)
        if (a.name() == name) return a;
    return mAnimations.emplace_back(name);
}

// The skin is not compared, so an attachment in any one skin is enough.
bool SkeletonJsonWriter::hasAttachment(const std::string& slot, const std::string& name) const {
    for (const SkinEntry& a : mAttachments)
        if (a.slot == slot && a.name == name) return true;
    return false;
}

// Collects findings instead of stopping at the first; an empty result means these checks found
// nothing. The name sets fill during the walk, so bones come before slots, and slots before
// attachments and animations.
std::vector<std::string> SkeletonJsonWriter::problems() const {
    std::vector<std::string> out;
    std::set<std::string> bones, slots, events;
    for (const Bone& bone : mBones) {
        if (bone.name.empty()) out.push_back("a bone has no name");
        // Tested before the bone's own name goes into the set, so a bone naming itself as parent
        // is reported too.
        if (!bone.parent.empty() && !bones.count(bone.parent))
            out.push_back("bone '" + bone.name + "': parent '" + bone.parent + "' is not listed before it");
        if (!bones.insert(bone.name).second) out.push_back("bone '" + bone.name + "' is listed twice");
    }
    for (const Slot& slot : mSlots) {
        if (slot.name.empty()) out.push_back("a slot has no name");
        if (!bones.count(slot.bone))
            out.push_back("slot '" + slot.name + "': unknown bone '" + slot.bone + "'");
        if (!slots.insert(slot.name).second) out.push_back("slot '" + slot.name + "' is listed twice");
        if (!slot.attachment.empty() && !hasAttachment(slot.name, slot.attachment))
            out.push_back("slot '" + slot.name + "': no attachment '" + slot.attachment + "' in any skin");
    }
    for (const SkinEntry& a : mAttachments) {
        std::string where = "attachment '" + a.name + "' of skin '" + a.skin + "'";
        if (!slots.count(a.slot)) out.push_back(where + ": unknown slot '" + a.slot + "'");
        if (!a.mesh) continue;
        const Mesh& m = a.meshData;
        size_t count = m.uvs.size() / 2;
        if (m.uvs.empty() || m.uvs.size() % 2 != 0) out.push_back(where + ": mesh uvs are not x,y pairs");
        if (m.triangles.empty() || m.triangles.size() % 3 != 0)
            out.push_back(where + ": mesh triangles are not triples");
        // One message per mesh is enough, hence the break.
        for (int t : m.triangles)
            if (t < 0 || size_t(t) >= count) {
                out.push_back(where + ": mesh triangle outside its vertices");
                break;
            }
        if (m.vertices.size() < m.uvs.size()) out.push_back(where + ": mesh has fewer vertices than uvs");
        if (m.vertices.size() > m.uvs.size()) {
            // Weighted: walk the per-vertex bone lists.
            size_t i = 0;
            bool ok = true;
            // Each vertex takes 1 + 4 * n numbers, the layout the reader expects. Three vertices
            // with one bone each move i to 5, 10 and 15, so the list must hold exactly 15.
            for (size_t v = 0; v < count && ok; ++v) {
                if (i >= m.vertices.size()) {
                    ok = false;
                    break;
                }
                int n = int(m.vertices[i++]);
                if (n < 0 || i + size_t(n) * 4 > m.vertices.size()) {
                    ok = false;
                    break;
                }
                // The block was measured above, so steps of 4 stay inside the list. The first
                // number of each four is the bone index and must be below the number of bones.
                for (int k = 0; k < n; ++k, i += 4)
                    if (m.vertices[i] < 0 || m.vertices[i] >= double(mBones.size())) ok = false;
            }
            if (!ok || i != m.vertices.size())
                out.push_back(where + ": weighted mesh vertices do not add up");
        }
    }
    for (const Event& e : mEvents) {
        if (e.name.empty()) out.push_back("an event has no name");
        if (!events.insert(e.name).second) out.push_back("event '" + e.name + "' is listed twice");
    }
    for (const AnimationWriter& anim : mAnimations) {
        std::string where = "animation '" + anim.name() + "'";
        for (const auto& k : anim.mBoneKeys)
            if (!bones.count(k.bone)) out.push_back(where + ": unknown bone '" + k.bone + "'");
        // An unknown slot is reported once, without a second message about its attachment. An
        // empty attachment name is valid and not looked up.
        for (const auto& k : anim.mSlotKeys) {
            if (!slots.count(k.slot))
                out.push_back(where + ": unknown slot '" + k.slot + "'");
            else if (k.kind == "attachment" && !k.name.empty() && !hasAttachment(k.slot, k.name))
                out.push_back(where + ": slot '" + k.slot + "' has no attachment '" + k.name + "'");
        }
        for (const auto& k : anim.mEventKeys)
            if (k.name.empty()) out.push_back(where + ": an event key has no name");
        for (const auto& k : anim.mDrawOrderKeys)
            for (const auto& [slot, offset] : k.offsets)
                if (!slots.count(slot))
                    out.push_back(where + ": draw order names an unknown slot '" + slot + "'");
    }
    return out;
}

// Listed events come first with their defaults, then a bare one for each further name used in an
// animation. This is needed because the reader drops event keys whose name is not declared. insert
// tells whether a name is new, so "step" used in ten keys is added once.
std::vector<SkeletonJsonWriter::Event> SkeletonJsonWriter::allEvents() const {
    std::vector<Event> out = mEvents;
    std::set<std::string> known;
    for (const Event& e : mEvents) known.insert(e.name);
    for (const AnimationWriter& anim : mAnimations)
        for (const auto* k : byTime(anim.mEventKeys))
            if (known.insert(k->name).second) out.push_back({.name = k->name});
    return out;
}

// A negative indent gives one compact line; 2 gives a tree indented by two spaces. dump throws on
// strings that are not valid UTF-8.
std::string SkeletonJsonWriter::toString(int indent) const {
    return toJson().dump(indent);
}

// ordered_json keeps keys in the order they are put in, so the sections and names come out in the
// order of this code and of the calls.
nlohmann::ordered_json SkeletonJsonWriter::toJson() const {
    OrderedJson root = OrderedJson::object();
    OrderedJson header = OrderedJson::object();
    header["hash"] = mHash;
    header["spine"] = "3.8.99";
    header["width"] = num(mWidth);
    header["height"] = num(mHeight);
    header["images"] = mImages;
    root["skeleton"] = header;

    OrderedJson bones = OrderedJson::array();
    for (const Bone& bone : mBones) {
        OrderedJson b = OrderedJson::object();
        b["name"] = bone.name;
        if (!bone.parent.empty()) b["parent"] = bone.parent;
        putIf(b, "length", bone.length, 0);
        putIf(b, "x", bone.x, 0);
        putIf(b, "y", bone.y, 0);
        putIf(b, "rotation", bone.rotation, 0);
        putIf(b, "scaleX", bone.scaleX, 1);
        putIf(b, "scaleY", bone.scaleY, 1);
        putIf(b, "shearX", bone.shearX, 0);
        putIf(b, "shearY", bone.shearY, 0);
        if (bone.transform != TransformMode::NORMAL) b["transform"] = transformName(bone.transform);
        bones.push_back(b);
    }
    root["bones"] = bones;

    OrderedJson slots = OrderedJson::array();
    for (const Slot& slot : mSlots) {
        OrderedJson s = OrderedJson::object();
        s["name"] = slot.name;
        s["bone"] = slot.bone;
        if (slot.color != SkeletonColor{}) s["color"] = slot.color.toHex();
        if (!slot.attachment.empty()) s["attachment"] = slot.attachment;
        if (slot.blend != BlendMode::NORMAL && slot.blend != BlendMode::AUTO)
            s["blend"] = blendName(slot.blend);
        slots.push_back(s);
    }
    root["slots"] = slots;

    OrderedJson skins = OrderedJson::object();
    for (const SkinEntry& a : mAttachments) {
        OrderedJson entry = OrderedJson::object();
        if (!a.mesh) {
            const Region& r = a.region;
            // The path is left out when it equals the name, since the reader falls back to the
            // name.
            if (!r.path.empty() && r.path != a.name) entry["path"] = r.path;
            putIf(entry, "x", r.x, 0);
            putIf(entry, "y", r.y, 0);
            putIf(entry, "scaleX", r.scaleX, 1);
            putIf(entry, "scaleY", r.scaleY, 1);
            putIf(entry, "rotation", r.rotation, 0);
            // The size is written whatever its value, as the reader takes 32 when it is missing.
            entry["width"] = num(r.width);
            entry["height"] = num(r.height);
            if (r.color != SkeletonColor{}) entry["color"] = r.color.toHex();
        } else {
            const Mesh& m = a.meshData;
            // A missing type is read as a region, so a mesh must state its own.
            entry["type"] = "mesh";
            if (!m.path.empty() && m.path != a.name) entry["path"] = m.path;
            entry["uvs"] = numbers(m.uvs);
            OrderedJson triangles = OrderedJson::array();
            for (int t : m.triangles) triangles.push_back(t);
            entry["triangles"] = triangles;
            entry["vertices"] = numbers(m.vertices);
            entry["hull"] = m.hull;
            entry["width"] = num(m.width);
            entry["height"] = num(m.height);
            if (m.color != SkeletonColor{}) entry["color"] = m.color.toHex();
        }
        // operator[] makes the missing levels, so the first attachment of a skin also creates the
        // skin. A repeated skin, slot and name replaces the earlier entry.
        skins[a.skin][a.slot][a.name] = entry;
    }
    root["skins"] = skins;

    OrderedJson events = OrderedJson::object();
    // An event with no defaults becomes an empty object, which still declares its name.
    for (const Event& e : allEvents()) {
        OrderedJson ev = OrderedJson::object();
        if (e.intValue != 0) ev["int"] = e.intValue;
        if (e.floatValue != 0) ev["float"] = num(e.floatValue);
        if (!e.stringValue.empty()) ev["string"] = e.stringValue;
        events[e.name] = ev;
    }
    root["events"] = events;

    OrderedJson animations = OrderedJson::object();
    for (const AnimationWriter& anim : mAnimations) {
        OrderedJson a = OrderedJson::object();
        if (!anim.mSlotKeys.empty()) {
            OrderedJson slotTimelines = OrderedJson::object();
            // One flat list holds the keys of all slots. Walking it by time and sorting keys into
            // slot and kind gives timelines that are each in time order. push_back turns the null
            // made by operator[] into a list.
            for (const auto* k : byTime(anim.mSlotKeys)) {
                OrderedJson key = OrderedJson::object();
                key["time"] = num(k->time);
                if (k->kind == "attachment") {
                    key["name"] = k->name.empty() ? OrderedJson(nullptr) : OrderedJson(k->name);
                } else {
                    key["color"] = k->color.toHex();
                    putCurve(key, k->curve);
                }
                slotTimelines[k->slot][k->kind].push_back(key);
            }
            a["slots"] = slotTimelines;
        }
        if (!anim.mBoneKeys.empty()) {
            OrderedJson boneTimelines = OrderedJson::object();
            for (const auto* k : byTime(anim.mBoneKeys)) {
                OrderedJson key = OrderedJson::object();
                key["time"] = num(k->time);
                if (k->kind == "rotate") {
                    // "angle" is the key the reader tries first for rotations.
                    key["angle"] = num(k->x);
                } else {
                    key["x"] = num(k->x);
                    key["y"] = num(k->y);
                }
                putCurve(key, k->curve);
                boneTimelines[k->bone][k->kind].push_back(key);
            }
            a["bones"] = boneTimelines;
        }
        if (!anim.mEventKeys.empty()) {
            OrderedJson keys = OrderedJson::array();
            for (const auto* k : byTime(anim.mEventKeys)) {
                OrderedJson key = OrderedJson::object();
                key["time"] = num(k->time);
                key["name"] = k->name;
                // These test whether the optional is set, not its value, so an explicit 0 or empty
                // string is written.
                if (k->intValue) key["int"] = *k->intValue;
                if (k->floatValue) key["float"] = num(*k->floatValue);
                if (k->stringValue) key["string"] = *k->stringValue;
                keys.push_back(key);
            }
            a["events"] = keys;
        }
        if (!anim.mDrawOrderKeys.empty()) {
            OrderedJson keys = OrderedJson::array();
            for (const auto* k : byTime(anim.mDrawOrderKeys)) {
                OrderedJson key = OrderedJson::object();
                key["time"] = num(k->time);
                if (!k->offsets.empty()) {
                    OrderedJson offsets = OrderedJson::array();
                    // offsets is a list, so the braces append one object with the keys slot and
                    // offset.
                    for (const auto& [slot, offset] : k->offsets)
                        offsets.push_back({{"slot", slot}, {"offset", offset}});
                    key["offsets"] = offsets;
                }
                keys.push_back(key);
            }
            a["drawOrder"] = keys;
        }
        // An animation without keys is written as an empty object, so it still exists after
        // reading.
        animations[anim.name()] = a;
    }
    root["animations"] = animations;
    return root;
}

}  // namespace platform
