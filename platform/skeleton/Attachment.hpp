#pragma once

#include <memory>
#include <string>

namespace platform {

enum class AttachmentType { REGION, MESH, BOUNDING_BOX, PATH, POINT, CLIPPING };

/// Something a slot can show. Regions and meshes draw; the other kinds of the skeleton format
/// are kept so that names resolve, and draw nothing.
class Attachment {
  public:
    Attachment(std::string name, AttachmentType type) : mName(std::move(name)), mType(type) {}
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    const std::string& name() const { return mName; }
    AttachmentType type() const { return mType; }

  private:
    std::string mName;
    AttachmentType mType;
};

using AttachmentPtr = std::shared_ptr<Attachment>;

}  // namespace platform
