/*
 * Collects a skeleton's bones, slots, skins and animations and turns them into Spine JSON. Calls
 * chain and append to lists that keep the order of first use, and that order carries through to
 * the output. SkeletonAnimation stores keys per bone or slot and per timeline type, and sorts them
 * by time only when writing. check() reports broken references and should be consulted before
 * json(), which writes what it holds without checking.
 */
#include "assets/generator/SkeletonBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace assetgen {

namespace {

using json = nlohmann::ordered_json;

// Four decimals keep the files short and identical from run to run.
double num(float v) {
    // Widening to double before rounding matters: 0.1f is 0.10000000149 as a double, and rounding
    // there gives the value that prints as 0.1.
    double r = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r;  // no "-0"
}

// A linear curve writes nothing, since Spine reads a missing curve as linear. A Bezier writes its
// two control points as four numbers.
void writeCurve(json& key, const Curve& c) {
    if (c.kind == Curve::Kind::Stepped) key["curve"] = "stepped";
    if (c.kind == Curve::Kind::Bezier)
        key["curve"] = json::array({num(c.cx1), num(c.cy1), num(c.cx2), num(c.cy2)});
}

// Linear search that returns the first match or null. The pointer refers to an element of the
// vector, so it is valid only until that vector grows.
template <typename T>
T* findNamed(std::vector<std::pair<std::string, T>>& list, const std::string& name) {
    for (auto& [n, v] : list) {
        if (n == name) return &v;
    }
    return nullptr;
}

// The same search for const methods, which may only read the lists.
template <typename T>
const T* findNamed(const std::vector<std::pair<std::string, T>>& list, const std::string& name) {
    for (const auto& [n, v] : list) {
        if (n == name) return &v;
    }
    return nullptr;
}

}  // namespace

// Finds or creates the key list for one owner and one type. After rotate and translate on the same
// bone, that bone has one entry holding two timelines. The reference dies when the lists grow, so
// callers push their key at once and do not keep it.
std::vector<SkeletonAnimation::Key>& SkeletonAnimation::timeline(
    std::vector<std::pair<std::string, Timelines>>& owners, const std::string& owner,
    const std::string& type) {
    Timelines* lines = findNamed(owners, owner);
    if (!lines) {
        owners.emplace_back(owner, Timelines{});
        lines = &owners.back().second;
    }
    std::vector<Key>* keys = findNamed(*lines, type);
    if (!keys) {
        lines->emplace_back(type, std::vector<Key>{});
        keys = &lines->back().second;
    }
    return *keys;
}

SkeletonAnimation& SkeletonAnimation::rotate(const std::string& bone, float time, float angle, Curve curve) {
    // A key holds time, two numbers, a text and a curve. Rotation uses only the first number, and
    // json() relies on the type name to know which fields count.
    timeline(mBones, bone, "rotate").push_back({time, angle, 0, "", curve});
    return *this;
}

SkeletonAnimation& SkeletonAnimation::translate(const std::string& bone, float time, float x, float y,
                                                Curve curve) {
    // Keys may be added in any time order, because json() sorts each timeline.
    timeline(mBones, bone, "translate").push_back({time, x, y, "", curve});
    return *this;
}

SkeletonAnimation& SkeletonAnimation::scale(const std::string& bone, float time, float x, float y,
                                            Curve curve) {
    timeline(mBones, bone, "scale").push_back({time, x, y, "", curve});
    return *this;
}

// An empty name hides whatever the slot shows; json() writes it as null.
SkeletonAnimation& SkeletonAnimation::attachment(const std::string& slot, float time,
                                                 const std::string& name) {
    // The curve only fills the field here, since json() writes no curve for attachment keys.
    timeline(mSlots, slot, "attachment").push_back({time, 0, 0, name, Curve::stepped()});
    return *this;
}

SkeletonAnimation& SkeletonAnimation::color(const std::string& slot, float time, const Color& c,
                                            Curve curve) {
    // The colour is stored as its hex text, so this key uses the text field and leaves both
    // numbers at zero.
    timeline(mSlots, slot, "color").push_back({time, 0, 0, c.hex8(), curve});
    return *this;
}

SkeletonAnimation& SkeletonAnimation::event(float time, const std::string& name) {
    mEvents.push_back({time, 0, 0, name, Curve::linear()});
    return *this;
}

// Each entry pairs a slot with an offset in the drawing order at that moment. Its slots count as
// used by the animation, so slotNames() returns them too.
SkeletonAnimation& SkeletonAnimation::drawOrder(float time,
                                                const std::vector<std::pair<std::string, int>>& offsets) {
    mDrawOrder.emplace_back(time, offsets);
    return *this;
}

// The latest time among all keys, events and draw order changes. It starts from zero, so an
// animation that is empty or has keys only at time 0 has length 0, which check() reports.
float SkeletonAnimation::duration() const {
    float d = 0;
    for (const auto* owners : {&mBones, &mSlots}) {
        for (const auto& [owner, lines] : *owners) {
            for (const auto& [type, keys] : lines) {
                for (const Key& k : keys) d = std::max(d, k.time);
            }
        }
    }
    for (const Key& k : mEvents) d = std::max(d, k.time);
    for (const auto& [t, offsets] : mDrawOrder) d = std::max(d, t);
    return d;
}

std::vector<std::string> SkeletonAnimation::boneNames() const {
    std::vector<std::string> out;
    for (const auto& [bone, lines] : mBones) out.push_back(bone);
    return out;
}

// A slot can appear more than once, for instance when it has keys and also moves in the draw
// order.
std::vector<std::string> SkeletonAnimation::slotNames() const {
    std::vector<std::string> out;
    for (const auto& [slot, lines] : mSlots) out.push_back(slot);
    for (const auto& [t, offsets] : mDrawOrder) {
        for (const auto& [slot, offset] : offsets) out.push_back(slot);
    }
    return out;
}

// One name per event key, so a repeated event repeats here; json() removes the duplicates.
std::vector<std::string> SkeletonAnimation::eventNames() const {
    std::vector<std::string> out;
    for (const Key& k : mEvents) out.push_back(k.text);
    return out;
}

std::vector<std::pair<std::string, std::string>> SkeletonAnimation::attachmentKeys() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [slot, lines] : mSlots) {
        if (const auto* keys = findNamed(lines, std::string("attachment"))) {
            for (const Key& k : *keys) {
                // Keys that hide the slot name no attachment, so there is nothing for check() to
                // look up.
                if (!k.text.empty()) out.emplace_back(slot, k.text);
            }
        }
    }
    return out;
}

// Inside the methods the name json means the method itself, which is why the type is written in
// full throughout the body.
json SkeletonAnimation::json() const {
    // Takes its list by value, so writing leaves the stored order alone. The stable sort keeps
    // keys with equal times in the order they were added.
    auto sorted = [](std::vector<Key> keys) {
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& x, const Key& y) { return x.time < y.time; });
        return keys;
    };
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // Sections without content are left out instead of written as empty objects.
    if (!mSlots.empty()) {
        nlohmann::ordered_json slots = nlohmann::ordered_json::object();
        for (const auto& [slot, lines] : mSlots) {
            nlohmann::ordered_json entry = nlohmann::ordered_json::object();
            for (const auto& [type, keys] : lines) {
                nlohmann::ordered_json list = nlohmann::ordered_json::array();
                for (const Key& k : sorted(keys)) {
                    // The double braces make an object with one member; a single pair in one set
                    // of braces would become a two-element array.
                    nlohmann::ordered_json key = {{"time", num(k.time)}};
                    if (type == "attachment") {
                        key["name"] =
                            k.text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(k.text);
                    } else {
                        // Every slot timeline that is not an attachment is written as a colour, so
                        // a new slot type needs its own branch here.
                        key["color"] = k.text;
                        writeCurve(key, k.curve);
                    }
                    list.push_back(key);
                }
                entry[type] = list;
            }
            slots[slot] = entry;
        }
        out["slots"] = slots;
    }
    if (!mBones.empty()) {
        nlohmann::ordered_json bones = nlohmann::ordered_json::object();
        for (const auto& [bone, lines] : mBones) {
            nlohmann::ordered_json entry = nlohmann::ordered_json::object();
            for (const auto& [type, keys] : lines) {
                nlohmann::ordered_json list = nlohmann::ordered_json::array();
                for (const Key& k : sorted(keys)) {
                    nlohmann::ordered_json key = {{"time", num(k.time)}};
                    if (type == "rotate") {
                        key["angle"] = num(k.a);
                    } else {
                        // Covers translate and scale, which share the same x and y layout.
                        key["x"] = num(k.a);
                        key["y"] = num(k.b);
                    }
                    writeCurve(key, k.curve);
                    list.push_back(key);
                }
                entry[type] = list;
            }
            bones[bone] = entry;
        }
        out["bones"] = bones;
    }
    if (!mDrawOrder.empty()) {
        // Sorted as a copy because this method is const; changes at the same time keep the order
        // they were added in.
        auto order = mDrawOrder;
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& [t, offsets] : order) {
            nlohmann::ordered_json moves = nlohmann::ordered_json::array();
            for (const auto& [slot, offset] : offsets) moves.push_back({{"slot", slot}, {"offset", offset}});
            list.push_back({{"time", num(t)}, {"offsets", moves}});
        }
        out["drawOrder"] = list;
    }
    if (!mEvents.empty()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Key& k : sorted(mEvents)) list.push_back({{"time", num(k.time)}, {"name", k.text}});
        out["events"] = list;
    }
    return out;
}

// Parents have to be added before their children. Nothing is refused here; check() reports a wrong
// order.
SkeletonBuilder& SkeletonBuilder::bone(const Bone& b) {
    mBones.push_back(b);
    return *this;
}

// The order of these calls is the order of the slots in the file, which Spine uses as the drawing
// order from back to front.
SkeletonBuilder& SkeletonBuilder::slot(const Slot& s) {
    mSlots.push_back(s);
    return *this;
}

// Finds or creates the skin, then the slot within it, and appends the attachment. Adding the same
// attachment name twice keeps both entries in the list, but json() writes by name, so the later
// one wins there.
SkeletonBuilder& SkeletonBuilder::region(const std::string& skin, const std::string& slot,
                                         const std::string& attachment, const Region& r) {
    auto* slots = findNamed(mSkins, skin);
    if (!slots) {
        // The decltype spells out the type of a skin's slot list, so it follows the member's
        // declaration.
        mSkins.emplace_back(skin, decltype(mSkins)::value_type::second_type{});
        slots = &mSkins.back().second;
    }
    auto* attachments = findNamed(*slots, slot);
    if (!attachments) {
        slots->emplace_back(slot, std::vector<std::pair<std::string, Region>>{});
        attachments = &slots->back().second;
    }
    attachments->emplace_back(attachment, r);
    return *this;
}

SkeletonBuilder& SkeletonBuilder::size(float width, float height) {
    mWidth = width;
    mHeight = height;
    return *this;
}

// Returns the animation of that name, creating it on first use, so keys can be added in several
// places. Creating another animation may move the list and invalidate earlier references, so
// finish with one before starting the next, or ask for it again.
SkeletonAnimation& SkeletonBuilder::animation(const std::string& name) {
    if (SkeletonAnimation* a = findNamed(mAnimations, name)) return *a;
    mAnimations.emplace_back(name, SkeletonAnimation{});
    return mAnimations.back().second;
}

bool SkeletonBuilder::hasBone(const std::string& name) const {
    return std::any_of(mBones.begin(), mBones.end(), [&](const Bone& b) { return b.name == name; });
}

bool SkeletonBuilder::hasSlot(const std::string& name) const {
    return std::any_of(mSlots.begin(), mSlots.end(), [&](const Slot& s) { return s.name == name; });
}

// The image names that the skins need, sorted and without repeats. An attachment uses its path if
// it has one and otherwise its own name, so "hand" without a path and "hand-open" with the path
// "hand" give a single "hand".
std::vector<std::string> SkeletonBuilder::regionNames() const {
    std::set<std::string> names;
    for (const auto& [skin, slots] : mSkins) {
        for (const auto& [slot, attachments] : slots) {
            for (const auto& [attachment, r] : attachments)
                names.insert(r.path.empty() ? attachment : r.path);
        }
    }
    return {names.begin(), names.end()};
}

// Returns one message per problem and goes on after each, so one run shows them all; an empty list
// means nothing was found.
std::vector<std::string> SkeletonBuilder::check() const {
    std::vector<std::string> problems;
    const std::string at = mName + ": ";
    std::set<std::string> bones;
    for (const Bone& b : mBones) {
        // The set holds only the bones already visited, so this catches a parent that comes later,
        // one that does not exist, and a bone that names itself.
        if (!b.parent.empty() && !bones.count(b.parent))
            problems.push_back(at + "bone " + b.name + " comes before its parent " + b.parent);
        // Only the first bone may lack a parent.
        if (b.parent.empty() && !bones.empty()) problems.push_back(at + "second root bone " + b.name);
        if (!bones.insert(b.name).second) problems.push_back(at + "bone " + b.name + " twice");
    }
    // Looks through every skin, so an attachment counts as known as soon as one skin offers it for
    // that slot.
    auto hasAttachment = [&](const std::string& slot, const std::string& attachment) {
        for (const auto& [skin, slots] : mSkins) {
            for (const auto& [s, attachments] : slots) {
                if (s != slot) continue;
                for (const auto& [a, r] : attachments) {
                    if (a == attachment) return true;
                }
            }
        }
        return false;
    };
    // Filled here and used by the skin and animation checks below, so this loop has to run first.
    std::set<std::string> slots;
    for (const Slot& s : mSlots) {
        if (!bones.count(s.bone)) problems.push_back(at + "slot " + s.name + " on unknown bone " + s.bone);
        if (!slots.insert(s.name).second) problems.push_back(at + "slot " + s.name + " twice");
        // An empty attachment is allowed and means the slot starts out showing nothing.
        if (!s.attachment.empty() && !hasAttachment(s.name, s.attachment))
            problems.push_back(at + "slot " + s.name + " shows unknown attachment " + s.attachment);
    }
    for (const auto& [skin, skinSlots] : mSkins) {
        for (const auto& [s, attachments] : skinSlots) {
            if (!slots.count(s)) problems.push_back(at + "skin " + skin + " dresses unknown slot " + s);
        }
    }
    for (const auto& [name, anim] : mAnimations) {
        for (const std::string& b : anim.boneNames()) {
            if (!bones.count(b)) problems.push_back(at + name + " moves unknown bone " + b);
        }
        for (const std::string& s : anim.slotNames()) {
            if (!slots.count(s)) problems.push_back(at + name + " keys unknown slot " + s);
        }
        for (const auto& [s, a] : anim.attachmentKeys()) {
            if (!hasAttachment(s, a))
                problems.push_back(at + name + " shows unknown attachment " + a + " in " + s);
        }
        // Catches animations that were named but never keyed beyond time 0.
        if (anim.duration() <= 0) problems.push_back(at + name + " has no length");
    }
    return problems;
}

// The header contains a hash of the content, yet stands first in the file. The sections are
// therefore built in body and copied to out afterwards, in the order they should appear.
nlohmann::ordered_json SkeletonBuilder::json() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["bones"] = nlohmann::ordered_json::array();
    for (const Bone& b : mBones) {
        nlohmann::ordered_json j = {{"name", b.name}};
        // A missing parent marks the root bone.
        if (!b.parent.empty()) j["parent"] = b.parent;
        j["length"] = num(b.length);
        j["x"] = num(b.x);
        j["y"] = num(b.y);
        j["rotation"] = num(b.rotation);
        j["scaleX"] = num(b.scaleX);
        j["scaleY"] = num(b.scaleY);
        body["bones"].push_back(j);
    }
    body["slots"] = nlohmann::ordered_json::array();
    for (const Slot& s : mSlots) {
        nlohmann::ordered_json j = {{"name", s.name}, {"bone", s.bone}, {"color", s.color.hex8()}};
        if (!s.attachment.empty()) j["attachment"] = s.attachment;
        body["slots"].push_back(j);
    }
    nlohmann::ordered_json skins = nlohmann::ordered_json::object();
    for (const auto& [skin, slots] : mSkins) {
        nlohmann::ordered_json slotsJson = nlohmann::ordered_json::object();
        for (const auto& [slot, attachments] : slots) {
            nlohmann::ordered_json attJson = nlohmann::ordered_json::object();
            for (const auto& [attachment, r] : attachments) {
                nlohmann::ordered_json j = nlohmann::ordered_json::object();
                // Without a path Spine takes the attachment name as the image name, the same rule
                // regionNames() follows.
                if (!r.path.empty()) j["path"] = r.path;
                j["x"] = num(r.x);
                j["y"] = num(r.y);
                // A scale of 1 is Spine's default and is left out to keep the file short.
                if (r.scaleX != 1) j["scaleX"] = num(r.scaleX);
                if (r.scaleY != 1) j["scaleY"] = num(r.scaleY);
                j["rotation"] = num(r.rotation);
                j["width"] = num(r.width);
                j["height"] = num(r.height);
                attJson[attachment] = j;
            }
            slotsJson[slot] = attJson;
        }
        skins[skin] = slotsJson;
    }
    body["skins"] = skins;
    // Gathers each event name once across all animations, in sorted order, because Spine expects
    // every event that is fired to be declared at the top level.
    std::set<std::string> eventNames;
    for (const auto& [name, anim] : mAnimations) {
        for (const std::string& e : anim.eventNames()) eventNames.insert(e);
    }
    nlohmann::ordered_json events = nlohmann::ordered_json::object();
    for (const std::string& e : eventNames) events[e] = nlohmann::ordered_json::object();
    nlohmann::ordered_json animations = nlohmann::ordered_json::object();
    for (const auto& [name, anim] : mAnimations) animations[name] = anim.json();

    // The hash names this exact content, so it changes whenever the skeleton does.
    std::string content = body.dump() + events.dump() + animations.dump();
    std::uint64_t h = 1469598103934665603ull;
    // Reading the text as unsigned char keeps bytes above 127 positive; a negative char would
    // sign-extend and flip the upper bits of the hash.
    for (unsigned char c : content) {
        h ^= c;
        // The product wraps modulo 2^64, which is well defined for unsigned types. Multiplying
        // after each byte makes the result depend on the order of the bytes.
        h *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminator; the format pads with zeros, so the hash has the same
    // length whatever its value.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
    out["skeleton"] = {{"hash", hash},
                       {"spine", "3.7.94"},
                       {"width", num(mWidth)},
                       {"height", num(mHeight)},
                       {"images", ""}};
    out["bones"] = body["bones"];
    out["slots"] = body["slots"];
    out["skins"] = skins;
    out["events"] = events;
    out["animations"] = animations;
    return out;
}

}  // namespace assetgen
