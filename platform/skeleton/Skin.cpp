/*
 * Stores attachments by slot index and then by name, and looks them up either way round. Slot
 * indices out of range are ignored or find nothing.
 */
#include "platform/skeleton/Skin.hpp"

namespace platform {

void Skin::setAttachment(int slotIndex, const std::string& name, AttachmentPtr attachment) {
    if (slotIndex < 0) return;
    // Growing can move the maps, which invalidates references handed out by `attachments`.
    if (size_t(slotIndex) >= mBySlot.size()) mBySlot.resize(size_t(slotIndex) + 1);
    mBySlot[size_t(slotIndex)][name] = std::move(attachment);
}

Attachment* Skin::getAttachment(int slotIndex, const std::string& name) const {
    if (slotIndex < 0 || size_t(slotIndex) >= mBySlot.size()) return nullptr;
    const auto& byName = mBySlot[size_t(slotIndex)];
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

const std::unordered_map<std::string, AttachmentPtr>& Skin::attachments(int slotIndex) const {
    // A shared empty map gives the returned reference something lasting to refer to.
    static const std::unordered_map<std::string, AttachmentPtr> none;
    if (slotIndex < 0 || size_t(slotIndex) >= mBySlot.size()) return none;
    return mBySlot[size_t(slotIndex)];
}

// Searches by identity, not content; the result points at the key inside the map.
const std::string* Skin::nameOf(int slotIndex, const Attachment* attachment) const {
    if (!attachment) return nullptr;
    for (const auto& [name, held] : attachments(slotIndex))
        if (held.get() == attachment) return &name;
    return nullptr;
}

}  // namespace platform
