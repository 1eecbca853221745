/*
 * Builds region and mesh attachments in the same way: create the attachment, look its path up in
 * the atlas, and attach the picture only if a region was found. The result is therefore never
 * null, and a missing picture is no failure to the caller.
 */
#include "platform/skeleton/AtlasAttachmentLoader.hpp"

#include "platform/base/Log.hpp"

namespace platform {

// The warning key joins page name and path, so each missing pair is reported separately. Without
// an atlas nothing is logged.
const AtlasRegion* AtlasAttachmentLoader::find(const std::string& path) const {
    const AtlasRegion* region = mAtlas ? mAtlas->findRegion(path) : nullptr;
    if (!region && mAtlas)
        Log::warnOnce("skeleton-region:" + mAtlas->pageName() + ":" + path,
                      "skeleton atlas " + mAtlas->pageName() + " has no region '" + path + "'");
    return region;
}

AttachmentRegion AtlasAttachmentLoader::pictureOf(const AtlasRegion& region) const {
    return AttachmentRegion{mAtlas->page(), region, mAtlas->pageWidth(), mAtlas->pageHeight()};
}

std::shared_ptr<RegionAttachment> AtlasAttachmentLoader::newRegionAttachment(const std::string& name,
                                                                             const std::string& path) const {
    auto attachment = std::make_shared<RegionAttachment>(name, path);
    // The lookup goes by path; the name only labels the attachment, so differently named
    // attachments can share one region.
    if (const AtlasRegion* region = find(path)) attachment->setRegion(pictureOf(*region));
    return attachment;
}

std::shared_ptr<MeshAttachment> AtlasAttachmentLoader::newMeshAttachment(const std::string& name,
                                                                         const std::string& path) const {
    auto attachment = std::make_shared<MeshAttachment>(name, path);
    if (const AtlasRegion* region = find(path)) attachment->setRegion(pictureOf(*region));
    return attachment;
}

}  // namespace platform
