/*
 * Turns skeleton JSON text into a SkeletonData. readSkeletonData empties the last error and
 * warnings, then hands the text to a Reader made for that one call, which parses it and fills the
 * data section by section. The order is fixed because later sections look up names from earlier
 * ones: slots need bones, skins need slots, and animations need bones, slots and events. A
 * structural fault in bones or slots ends the read with no data and a reason; a fault further on
 * costs the entry it is in, often with a warning, and the read goes on.
 */
#include "platform/skeleton/SkeletonJson.hpp"

#include "platform/json/BoundedJson.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.hpp"
#include "platform/skeleton/BoneTimeline.hpp"
#include "platform/skeleton/DrawOrderTimeline.hpp"
#include "platform/skeleton/EventTimeline.hpp"
#include "platform/skeleton/SlotAttachmentTimeline.hpp"
#include "platform/skeleton/SlotColorTimeline.hpp"

namespace platform {

namespace {

using Json = nlohmann::json;

// The file is outside data: every value is read through these, which fall back to the
// default on a missing key or a value of the wrong type instead of failing.
double number(const Json& object, const char* key, double fallback) {
    // find gives end() when the value is not an object at all, so a list entry that is a plain
    // number or string falls back too. That is why callers can pass entries without testing their
    // type first.
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

// Whole numbers from the file, kept within int so that a wild value cannot overflow the cast.
int toInt(double v) {
    // NaN is the one value unequal to itself. It would pass through clamp unchanged, and casting
    // it to int is undefined.
    if (!(v == v)) return 0;
    // Both bounds are exact in a double. The cast drops the fraction: 2.9 gives 2, -2.9 gives -2,
    // and 3e9 is held at 2147483647.
    return int(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Reads a double first, so 7.0 and 1e12 both count as numbers and give 7 and 2147483647.
int integer(const Json& object, const char* key, int fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? toInt(it->get<double>()) : fallback;
}

// A null is a wrong type here and gives the fallback. The writer puts null for an attachment key
// without a name, which so arrives as an empty string.
std::string text(const Json& object, const char* key, const std::string& fallback = "") {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Takes true and false alone; a 0 or 1 in the file gives the fallback.
bool flag(const Json& object, const char* key, bool fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// The result points into the parsed tree and must not outlive it. A missing key gives nullptr, but
// a key holding null gives a pointer to a null value, so callers still test the type.
const Json* member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// One entry that is not a number gives false and leaves the entries before it in out, so out is
// not to be used after false. An empty list gives true. curveOf relies on false for a curve given
// as a single number.
bool readNumbers(const Json* array, std::vector<double>& out) {
    out.clear();
    if (!array || !array->is_array()) return false;
    for (const Json& v : *array) {
        if (!v.is_number()) return false;
        out.push_back(v.get<double>());
    }
    return true;
}

// An unknown name falls to NORMAL without a warning, unlike an unknown transform in
// transformModeOf.
BlendMode blendOf(const std::string& name) {
    if (name == "additive") return BlendMode::ADD;
    if (name == "multiply") return BlendMode::MULTIPLY;
    if (name == "screen") return BlendMode::SCREEN;
    return BlendMode::NORMAL;
}

// State of one read: mData grows while mLinked gathers meshes that wait for their parent's
// geometry. The loader, error and warnings are references to the caller's objects, so a Reader
// must not outlive them. mLinked is not emptied between reads, so each read needs a Reader of its
// own.
class Reader {
  public:
    Reader(const AtlasAttachmentLoader& loader, double scale, std::string& error,
           std::vector<std::string>& warnings)
        : mLoader(loader), mScale(scale), mError(error), mWarnings(warnings) {}

    std::shared_ptr<SkeletonData> read(const std::string& jsonText, const std::string& name) {
        // Text that does not parse shows up as a discarded value, tested together with the root's
        // type: a list or a bare number at the top is refused as well.
        Json root = platform::boundedjson::parseBounded(jsonText);
        if (root.is_discarded() || !root.is_object()) {
            fail("not a JSON object");
            return nullptr;
        }
        mData = std::make_shared<SkeletonData>();
        mData->name = name;
        // The header is optional and its gaps are silent. Width and height are lengths, so they
        // take the scale.
        if (const Json* header = member(root, "skeleton"); header && header->is_object()) {
            mData->hash = text(*header, "hash");
            mData->version = text(*header, "spine");
            mData->imagesPath = text(*header, "images");
            mData->width = number(*header, "width", 0) * mScale;
            mData->height = number(*header, "height", 0) * mScale;
        }
        // The || keeps readSlots from running after a failed readBones, so the first reason stays
        // in mError. The half-filled mData is not handed out.
        if (!readBones(root) || !readSlots(root)) return nullptr;
        readEvents(root);
        readSkins(root);
        // Waits until all skins are in, as a linked mesh may name a parent in a skin that is read
        // after its own.
        resolveLinkedMeshes();
        readAnimations(root);
        return mData;
    }

  private:
    // A linked mesh waiting for geometry. The pointer is shared with the attachment returned to
    // readSkin, so filling the mesh later also fills the one given to the skin.
    struct LinkedMesh {
        std::shared_ptr<MeshAttachment> mesh;
        std::string skin;
        int slotIndex;
        std::string parent;
    };

    // Returns false so that a check can set the reason and leave in one statement.
    bool fail(const std::string& why) {
        mError = why;
        return false;
    }

    void warn(const std::string& what) { mWarnings.push_back(what); }
    // Shaped like fail, but for a single entry: mError stays untouched, so the read goes on.
    bool skip(const std::string& what) {
        warn(what);
        return false;
    }

    // A missing list gives a skeleton without bones, while one of the wrong type is an error. Each
    // bone is compared with those already in mData, so a duplicate, a parent further down or a
    // bone naming itself as parent ends the read.
    bool readBones(const Json& root) {
        const Json* bones = member(root, "bones");
        if (!bones) return true;
        if (!bones->is_array()) return fail("\"bones\" is not a list");
        for (const Json& entry : *bones) {
            BoneData bone;
            bone.name = text(entry, "name");
            if (bone.name.empty()) return fail("a bone has no name");
            if (mData->findBone(bone.name)) return fail("bone '" + bone.name + "' is listed twice");
            std::string parent = text(entry, "parent");
            if (!parent.empty()) {
                bone.parent = mData->findBoneIndex(parent);
                // Parents come first in the file; anything else would leave the order of updates undefined.
                if (bone.parent < 0)
                    return fail("bone '" + bone.name + "' has an unknown parent '" + parent + "'");
            }
            // Lengths and positions take the scale; angles, factors and shear do not. With mScale
            // 0.5 a bone at x 100 lands at 50 and keeps its rotation of 90. Missing scale factors
            // count as 1, since 0 would flatten the bone.
            bone.length = number(entry, "length", 0) * mScale;
            bone.x = number(entry, "x", 0) * mScale;
            bone.y = number(entry, "y", 0) * mScale;
            bone.rotation = number(entry, "rotation", 0);
            bone.scaleX = number(entry, "scaleX", 1);
            bone.scaleY = number(entry, "scaleY", 1);
            bone.shearX = number(entry, "shearX", 0);
            bone.shearY = number(entry, "shearY", 0);
            bone.transformMode = transformModeOf(entry, bone.name);
            mData->addBone(std::move(bone));
        }
        return true;
    }

    // A named mode wins over the two switches, which are read when it is missing. With
    // inheritRotation false and inheritScale left out the result is NO_ROTATION_OR_REFLECTION.
    TransformMode transformModeOf(const Json& entry, const std::string& boneName) {
        std::string mode = text(entry, "transform");
        if (mode.empty()) {
            // Older files say it with two switches.
            bool rotation = flag(entry, "inheritRotation", true), scale = flag(entry, "inheritScale", true);
            if (rotation && scale) return TransformMode::NORMAL;
            if (rotation) return TransformMode::NO_SCALE;
            if (scale) return TransformMode::NO_ROTATION_OR_REFLECTION;
            return TransformMode::ONLY_TRANSLATION;
        }
        if (mode == "normal") return TransformMode::NORMAL;
        if (mode == "onlyTranslation") return TransformMode::ONLY_TRANSLATION;
        if (mode == "noRotationOrReflection") return TransformMode::NO_ROTATION_OR_REFLECTION;
        if (mode == "noScale") return TransformMode::NO_SCALE;
        if (mode == "noScaleOrReflection") return TransformMode::NO_SCALE_OR_REFLECTION;
        warn("bone '" + boneName + "': unknown transform '" + mode + "', taken as normal");
        return TransformMode::NORMAL;
    }

    // Each slot stores the index of its bone, so readBones must be done. A missing bone name is
    // looked up as an empty string, which no bone can have, and fails like an unknown one. The
    // list order sets the slot indices that skins, timelines and draw order use.
    bool readSlots(const Json& root) {
        const Json* slots = member(root, "slots");
        if (!slots) return true;
        if (!slots->is_array()) return fail("\"slots\" is not a list");
        for (const Json& entry : *slots) {
            SlotData slot;
            slot.name = text(entry, "name");
            if (slot.name.empty()) return fail("a slot has no name");
            if (mData->findSlot(slot.name)) return fail("slot '" + slot.name + "' is listed twice");
            std::string bone = text(entry, "bone");
            slot.boneIndex = mData->findBoneIndex(bone);
            if (slot.boneIndex < 0)
                return fail("slot '" + slot.name + "' is on an unknown bone '" + bone + "'");
            slot.color = colorOf(entry, "color", "slot '" + slot.name + "'");
            slot.attachmentName = text(entry, "attachment");
            slot.blendMode = blendOf(text(entry, "blend", "normal"));
            mData->addSlot(std::move(slot));
        }
        return true;
    }

    // A missing colour is silent and a malformed one warns; both give the default colour. The
    // where text names the owner in the message.
    SkeletonColor colorOf(const Json& entry, const char* key, const std::string& where) {
        std::string hex = text(entry, key);
        if (hex.empty()) return {};
        if (auto color = SkeletonColor::fromHex(hex)) return *color;
        warn(where + ": bad colour '" + hex + "', taken as white");
        return {};
    }

    // Json keeps object keys sorted, so events are added in name order, not file order. The values
    // read here are the defaults for event keys in animations.
    void readEvents(const Json& root) {
        const Json* events = member(root, "events");
        if (!events || !events->is_object()) return;
        for (auto it = events->begin(); it != events->end(); ++it) {
            EventData event;
            event.name = it.key();
            event.intValue = integer(*it, "int", 0);
            event.floatValue = number(*it, "float", 0);
            event.stringValue = text(*it, "string");
            mData->addEvent(std::move(event));
        }
    }

    // Two layouts: an object from skin name to slots, or a list of objects. A list entry without
    // attachments makes no skin, and one without a name goes to "default".
    void readSkins(const Json& root) {
        const Json* skins = member(root, "skins");
        if (!skins) return;
        if (skins->is_object()) {
            for (auto it = skins->begin(); it != skins->end(); ++it) readSkin(it.key(), *it);
        } else if (skins->is_array()) {
            for (const Json& entry : *skins)
                if (const Json* attachments = member(entry, "attachments"))
                    readSkin(text(entry, "name", "default"), *attachments);
        }
    }

    // Two list entries with the same name fill one skin. An unknown slot loses its attachments
    // with a warning, and an attachment that cannot be read is left out while its neighbours stay.
    void readSkin(const std::string& skinName, const Json& slots) {
        if (!slots.is_object()) return;
        Skin& skin = mData->skin(skinName);
        for (auto slotIt = slots.begin(); slotIt != slots.end(); ++slotIt) {
            int slotIndex = mData->findSlotIndex(slotIt.key());
            if (slotIndex < 0) {
                warn("skin '" + skinName + "': unknown slot '" + slotIt.key() + "'");
                continue;
            }
            if (!slotIt->is_object()) continue;
            // The attachment is stored under its key in the file, which may differ from the name
            // it carries itself.
            for (auto it = slotIt->begin(); it != slotIt->end(); ++it)
                if (AttachmentPtr attachment = readAttachment(*it, it.key(), skinName, slotIndex))
                    skin.setAttachment(slotIndex, it.key(), std::move(attachment));
        }
    }

    // Names cascade: the name defaults to the key and the path to the name. Key "head" with path
    // "parts/head" is named head and loaded from parts/head; without a path, head serves for both.
    // nullptr tells readSkin to leave the entry out.
    AttachmentPtr readAttachment(const Json& entry, const std::string& key, const std::string& skinName,
                                 int slotIndex) {
        if (!entry.is_object()) return nullptr;
        std::string name = text(entry, "name", key);
        std::string path = text(entry, "path", name);
        std::string type = text(entry, "type", "region");
        std::string where = "attachment '" + key + "' of skin '" + skinName + "'";
        if (type == "region") {
            auto region = mLoader.newRegionAttachment(name, path);
            region->x = number(entry, "x", 0) * mScale;
            region->y = number(entry, "y", 0) * mScale;
            region->scaleX = number(entry, "scaleX", 1);
            region->scaleY = number(entry, "scaleY", 1);
            region->rotation = number(entry, "rotation", 0);
            region->width = number(entry, "width", 32) * mScale;
            region->height = number(entry, "height", 32) * mScale;
            region->color = colorOf(entry, "color", where);
            region->updateOffset();
            return region;
        }
        if (type == "mesh" || type == "linkedmesh") {
            auto mesh = mLoader.newMeshAttachment(name, path);
            mesh->color = colorOf(entry, "color", where);
            mesh->width = number(entry, "width", 32) * mScale;
            mesh->height = number(entry, "height", 32) * mScale;
            if (type == "linkedmesh") {
                std::string parent = text(entry, "parent");
                if (parent.empty()) {
                    warn(where + ": linked mesh without parent");
                    return nullptr;
                }
                // The mesh goes into the skin now and gets its geometry in resolveLinkedMeshes.
                // The slot index is kept because the parent is looked up in the same slot.
                mLinked.push_back({mesh, text(entry, "skin", "default"), slotIndex, parent});
                return mesh;
            }
            if (!readMeshGeometry(entry, *mesh, where)) return nullptr;
            return mesh;
        }
        // These four keep just a name and a type; their geometry in the file is not read.
        if (type == "boundingbox") return std::make_shared<Attachment>(name, AttachmentType::BOUNDING_BOX);
        if (type == "path") return std::make_shared<Attachment>(name, AttachmentType::PATH);
        if (type == "point") return std::make_shared<Attachment>(name, AttachmentType::POINT);
        if (type == "clipping") return std::make_shared<Attachment>(name, AttachmentType::CLIPPING);
        warn(where + ": unknown type '" + type + "'");
        return nullptr;
    }

    // Fills the mesh from its lists. After false the mesh may be partly filled, so the caller
    // drops it.
    bool readMeshGeometry(const Json& entry, MeshAttachment& mesh, const std::string& where) {
        std::vector<double> uvs, vertices, triangles;
        if (!readNumbers(member(entry, "uvs"), uvs) || uvs.size() % 2 != 0 ||
            !readNumbers(member(entry, "vertices"), vertices) ||
            !readNumbers(member(entry, "triangles"), triangles) || triangles.size() % 3 != 0)
            return skip(where + ": mesh without usable uvs, vertices and triangles");
        size_t vertexCount = uvs.size() / 2;
        // Triangle entries must be whole numbers below the vertex count: 8 uvs make 4 vertices, so
        // 0 to 3 are allowed.
        for (double t : triangles)
            if (t != std::floor(t) || toInt(t) < 0 || size_t(toInt(t)) >= vertexCount)
                return skip(where + ": mesh triangle outside its vertices");
        mesh.regionUVs = uvs;
        mesh.triangles.clear();
        for (double t : triangles) mesh.triangles.push_back(toInt(t));
        mesh.hullLength = integer(entry, "hull", 0);
        // As many vertex numbers as uvs means one plain x, y pair per vertex. Any other count is
        // read as weighted: 4 vertices have 8 uvs, and with one bone each they take 4 * 5 = 20
        // numbers.
        if (vertices.size() == uvs.size()) {
            mesh.vertices.clear();
            for (double v : vertices) mesh.vertices.push_back(v * mScale);
        } else {
            // Weighted: per vertex a bone count, then bone index, x, y, weight for each bone.
            size_t i = 0;
            int boneCount = int(mData->bones().size());
            // i walks the flat list while v counts vertices. A vertex on two bones takes 1 + 2 * 4
            // = 9 numbers, which become 3 entries in mesh.bones and 6 in mesh.vertices.
            for (size_t v = 0; v < vertexCount; ++v) {
                if (i >= vertices.size()) return skip(where + ": weighted mesh is short");
                int influences = toInt(vertices[i++]);
                // Testing the whole block here lets the inner loop read without bounds tests. The
                // product is taken in size_t, as influences can reach 2147483647 and four times
                // that does not fit an int.
                if (influences < 0 || i + size_t(influences) * 4 > vertices.size())
                    return skip(where + ": weighted mesh is short");
                mesh.bones.push_back(influences);
                for (int k = 0; k < influences; ++k) {
                    int bone = toInt(vertices[i++]);
                    if (bone < 0 || bone >= boneCount)
                        return skip(where + ": weighted mesh names an unknown bone");
                    mesh.bones.push_back(bone);
                    mesh.vertices.push_back(vertices[i++] * mScale);
                    mesh.vertices.push_back(vertices[i++] * mScale);
                    // The weight is a share, not a length, so it is not scaled.
                    mesh.vertices.push_back(vertices[i++]);
                }
            }
            // Numbers left over mean the bone counts do not match the list, so the whole mesh is
            // refused.
            if (i != vertices.size()) return skip(where + ": weighted mesh has extra values");
        }
        mesh.updateUVs();
        return true;
    }

    // Gives each waiting mesh its parent's geometry. Empty regionUVs mark a parent without any,
    // such as a linked mesh whose own turn has not come, so a chain of links resolves when parents
    // stand earlier in mLinked. A mesh without a usable parent gets a warning and no geometry.
    void resolveLinkedMeshes() {
        for (LinkedMesh& linked : mLinked) {
            const Skin* skin = mData->findSkin(linked.skin);
            Attachment* parent = skin ? skin->getAttachment(linked.slotIndex, linked.parent) : nullptr;
            auto* parentMesh = dynamic_cast<MeshAttachment*>(parent);
            if (!parentMesh || parentMesh->regionUVs.empty()) {
                warn("linked mesh '" + linked.mesh->name() + "': no parent mesh '" + linked.parent + "'");
                continue;
            }
            MeshAttachment& mesh = *linked.mesh;
            // The parent's vertices already carry mScale and are not scaled again. Colour, width
            // and height stay the linked mesh's own.
            mesh.regionUVs = parentMesh->regionUVs;
            mesh.triangles = parentMesh->triangles;
            mesh.bones = parentMesh->bones;
            mesh.vertices = parentMesh->vertices;
            mesh.hullLength = parentMesh->hullLength;
            mesh.updateUVs();
        }
    }

    // Tries the known forms in turn and ends at linear. A list gives its first four numbers; a
    // shorter one is linear. In the spread form a curve of 0.25 with c3 0.75 gives bezier(0.25, 0,
    // 0.75, 1).
    Curve curveOf(const Json& key) {
        const Json* curve = member(key, "curve");
        if (!curve) return Curve::linear();
        if (curve->is_string())
            return curve->get<std::string>() == "stepped" ? Curve::stepped() : Curve::linear();
        std::vector<double> c;
        if (readNumbers(curve, c) && c.size() >= 4) return Curve::bezier(c[0], c[1], c[2], c[3]);
        // The later 3.x layout spreads the handles over curve, c2, c3 and c4.
        if (curve->is_number())
            return Curve::bezier(curve->get<double>(), number(key, "c2", 0), number(key, "c3", 1),
                                 number(key, "c4", 1));
        return Curve::linear();
    }

    void readAnimations(const Json& root) {
        const Json* animations = member(root, "animations");
        if (!animations || !animations->is_object()) return;
        for (auto it = animations->begin(); it != animations->end(); ++it) readAnimation(it.key(), *it);
    }

    // Gathers timelines from each part and hands them over at the end. Event keys go into an
    // EventTimeline of their own, outside the list. An entry that is not an object adds no
    // animation.
    void readAnimation(const std::string& name, const Json& entry) {
        std::vector<std::unique_ptr<Timeline>> timelines;
        EventTimeline events;
        std::string where = "animation '" + name + "'";
        if (!entry.is_object()) return;
        if (const Json* bones = member(entry, "bones"); bones && bones->is_object())
            for (auto it = bones->begin(); it != bones->end(); ++it)
                readBoneTimelines(it.key(), *it, where, timelines);
        if (const Json* slots = member(entry, "slots"); slots && slots->is_object())
            for (auto it = slots->begin(); it != slots->end(); ++it)
                readSlotTimelines(it.key(), *it, where, timelines);
        if (const Json* keys = member(entry, "events"); keys && keys->is_array())
            readEventKeys(*keys, where, events);
        // Both spellings are accepted; drawOrder wins when both are present.
        const Json* drawOrder = member(entry, "drawOrder");
        if (!drawOrder) drawOrder = member(entry, "draworder");
        if (drawOrder && drawOrder->is_array()) readDrawOrder(*drawOrder, where, timelines);
        for (const char* skipped : {"ik", "transform", "path", "paths", "deform", "ffd"})
            if (const Json* part = member(entry, skipped); part && !part->empty())
                warn(where + ": \"" + skipped + "\" keys are not played");
        mData->addAnimation(std::make_shared<Animation>(name, std::move(timelines), std::move(events)));
    }

    void readBoneTimelines(const std::string& boneName, const Json& entry, const std::string& where,
                           std::vector<std::unique_ptr<Timeline>>& timelines) {
        int bone = mData->findBoneIndex(boneName);
        if (bone < 0) return warn(where + ": unknown bone '" + boneName + "'");
        if (!entry.is_object()) return;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& kind = it.key();
            BoneTimeline::Property property;
            // How x and y are read depends on the kind. Translations are lengths and take mScale;
            // a scale key without x or y counts as 1, which changes nothing. With mScale 2, a
            // translate x of 10 becomes 20 and a scale x of 10 stays 10.
            double fallback = 0, scale = 1;
            if (kind == "rotate")
                property = BoneTimeline::Property::ROTATE;
            else if (kind == "translate") {
                property = BoneTimeline::Property::TRANSLATE;
                scale = mScale;
            } else if (kind == "scale") {
                property = BoneTimeline::Property::SCALE;
                fallback = 1;
            } else if (kind == "shear")
                property = BoneTimeline::Property::SHEAR;
            else {
                warn(where + ": bone '" + boneName + "' has an unknown timeline '" + kind + "'");
                continue;
            }
            if (!it->is_array()) continue;
            auto timeline = std::make_unique<BoneTimeline>(property, bone);
            for (const Json& key : *it) {
                BoneTimeline::Key k;
                k.time = number(key, "time", 0);
                if (property == BoneTimeline::Property::ROTATE) {
                    // 4.x files call the angle "value".
                    k.x = number(key, "angle", number(key, "value", 0));
                } else {
                    k.x = number(key, "x", fallback) * scale;
                    k.y = number(key, "y", fallback) * scale;
                }
                k.curve = curveOf(key);
                timeline->addKey(k);
            }
            // Empty timelines are dropped, so those handed to Animation have at least one key.
            if (!timeline->keys().empty()) timelines.push_back(std::move(timeline));
        }
    }

    // Attachment keys are read without a curve, as a name cannot be blended. "rgba" is read just
    // like "color".
    void readSlotTimelines(const std::string& slotName, const Json& entry, const std::string& where,
                           std::vector<std::unique_ptr<Timeline>>& timelines) {
        int slot = mData->findSlotIndex(slotName);
        if (slot < 0) return warn(where + ": unknown slot '" + slotName + "'");
        if (!entry.is_object()) return;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& kind = it.key();
            if (!it->is_array()) continue;
            if (kind == "attachment") {
                auto timeline = std::make_unique<SlotAttachmentTimeline>(slot);
                for (const Json& key : *it) timeline->addKey({number(key, "time", 0), text(key, "name")});
                if (!timeline->keys().empty()) timelines.push_back(std::move(timeline));
            } else if (kind == "color" || kind == "rgba") {
                auto timeline = std::make_unique<SlotColorTimeline>(slot);
                for (const Json& key : *it)
                    timeline->addKey({number(key, "time", 0), colorOf(key, "color", where), curveOf(key)});
                if (!timeline->keys().empty()) timelines.push_back(std::move(timeline));
            } else {
                warn(where + ": slot '" + slotName + "' has an unknown timeline '" + kind + "'");
            }
        }
    }

    // e.data points at the event inside mData. Events sit in a deque, where appending does not
    // move them, so the pointer holds as long as the SkeletonData lives. Values the key lacks come
    // from the event: with a default of 5, a key without int gives 5 and a key with int 0 gives 0.
    void readEventKeys(const Json& keys, const std::string& where, EventTimeline& events) {
        for (const Json& key : keys) {
            std::string eventName = text(key, "name");
            const EventData* data = mData->findEvent(eventName);
            if (!data) {
                warn(where + ": unknown event '" + eventName + "'");
                continue;
            }
            SkeletonEvent e;
            e.data = data;
            e.time = number(key, "time", 0);
            e.intValue = integer(key, "int", data->intValue);
            e.floatValue = number(key, "float", data->floatValue);
            e.stringValue = text(key, "string", data->stringValue);
            events.addKey(e);
        }
    }

    // A key without offsets, or with an empty list, leaves order empty, which stands for the setup
    // order.
    void readDrawOrder(const Json& keys, const std::string& where,
                       std::vector<std::unique_ptr<Timeline>>& timelines) {
        auto timeline = std::make_unique<DrawOrderTimeline>();
        int slotCount = int(mData->slots().size());
        for (const Json& key : keys) {
            DrawOrderTimeline::Key k;
            k.time = number(key, "time", 0);
            if (const Json* offsets = member(key, "offsets");
                offsets && offsets->is_array() && !offsets->empty()) {
                std::vector<std::pair<int, int>> moves;
                for (const Json& offset : *offsets) {
                    int slot = mData->findSlotIndex(text(offset, "slot"));
                    if (slot < 0) {
                        warn(where + ": draw order names an unknown slot '" + text(offset, "slot") + "'");
                        continue;
                    }
                    moves.emplace_back(slot, integer(offset, "offset", 0));
                }
                // Pairs compare by slot index first, so orderFromOffsets gets the moves in slot
                // order however the file lists them.
                std::sort(moves.begin(), moves.end());
                k.order = DrawOrderTimeline::orderFromOffsets(slotCount, moves);
                if (k.order.empty()) warn(where + ": draw order offsets do not fit, setup order used");
            }
            timeline->addKey(std::move(k));
        }
        if (!timeline->keys().empty()) timelines.push_back(std::move(timeline));
    }

    const AtlasAttachmentLoader& mLoader;
    double mScale;
    std::string& mError;
    std::vector<std::string>& mWarnings;
    std::shared_ptr<SkeletonData> mData;
    std::vector<LinkedMesh> mLinked;
};

}  // namespace

// Can be called again on the same object, but the error and warnings of the earlier call are then
// gone. Warnings gathered before a failure are logged too.
std::shared_ptr<SkeletonData> SkeletonJson::readSkeletonData(const std::string& json,
                                                             const std::string& name) {
    mError.clear();
    mWarnings.clear();
    Reader reader(mLoader, mScale, mError, mWarnings);
    auto data = reader.read(json, name);
    std::string label = name.empty() ? std::string("skeleton") : "skeleton " + name;
    if (!data) Log::warn(label + " not read: " + mError);
    for (const std::string& w : mWarnings) Log::warn(label + ": " + w);
    return data;
}

}  // namespace platform
