#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/skeleton/Attachment.hpp"

namespace platform {

/// A named set of attachments, each under a slot and an attachment name.
class Skin {
  public:
    explicit Skin(std::string name) : mName(std::move(name)) {}

    const std::string& name() const { return mName; }

    void setAttachment(int slotIndex, const std::string& name, AttachmentPtr attachment);
    /// The attachment under that slot and name, or none.
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    /// Every attachment of a slot by name (empty for a slot the skin does not dress).
    const std::unordered_map<std::string, AttachmentPtr>& attachments(int slotIndex) const;
    /// The name under which this skin holds an attachment of that slot, or none.
    const std::string* nameOf(int slotIndex, const Attachment* attachment) const;

  private:
    std::string mName;
    std::vector<std::unordered_map<std::string, AttachmentPtr>> mBySlot;
};

using SkinPtr = std::shared_ptr<Skin>;

}  // namespace platform
