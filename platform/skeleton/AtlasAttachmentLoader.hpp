#pragma once

#include <memory>
#include <string>

#include "platform/skeleton/Atlas.hpp"
#include "platform/skeleton/MeshAttachment.hpp"
#include "platform/skeleton/RegionAttachment.hpp"

namespace platform {

/// Makes the attachments of a skeleton file with their pictures taken from an atlas by path.
/// A path the atlas lacks (or no atlas at all) still gives the attachment, without a picture:
/// it keeps its name and size for lookups and bounds and draws nothing; that is logged once.
class AtlasAttachmentLoader {
  public:
    explicit AtlasAttachmentLoader(std::shared_ptr<const Atlas> atlas) : mAtlas(std::move(atlas)) {}

    std::shared_ptr<RegionAttachment> newRegionAttachment(const std::string& name,
                                                          const std::string& path) const;
    std::shared_ptr<MeshAttachment> newMeshAttachment(const std::string& name, const std::string& path) const;

    const std::shared_ptr<const Atlas>& atlas() const { return mAtlas; }

  private:
    const AtlasRegion* find(const std::string& path) const;
    AttachmentRegion pictureOf(const AtlasRegion& region) const;

    std::shared_ptr<const Atlas> mAtlas;
};

}  // namespace platform
