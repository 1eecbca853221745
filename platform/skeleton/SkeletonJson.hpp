#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/skeleton/AtlasAttachmentLoader.hpp"
#include "platform/skeleton/SkeletonData.hpp"

namespace platform {

/// Reads skeleton data from the JSON skeleton format of the skeleton tools (3.x layout:
/// skeleton, bones, slots, skins, events, animations; skins also in the 4.x list form).
/// Region, mesh (plain and weighted) and linked-mesh attachments draw; bounding boxes, paths,
/// points and clippings are kept as names. Constraints and deform keys are skipped with a warning.
///
/// Broken structure (not JSON, a bone without a known parent, a slot on an unknown bone) gives
/// no data and a reason in `error()`; smaller faults (an unknown slot in a skin or an animation,
/// an odd key) skip that entry and are listed in `warnings()`.
class SkeletonJson {
  public:
    explicit SkeletonJson(std::shared_ptr<const Atlas> atlas) : mLoader(std::move(atlas)) {}
    explicit SkeletonJson(AtlasAttachmentLoader loader) : mLoader(std::move(loader)) {}

    /// Multiplies every length and position read (bones, attachments, translations).
    double scale() const { return mScale; }
    void setScale(double scale) { mScale = scale; }

    std::shared_ptr<SkeletonData> readSkeletonData(const std::string& json, const std::string& name = "");

    const std::string& error() const { return mError; }
    const std::vector<std::string>& warnings() const { return mWarnings; }

  private:
    AtlasAttachmentLoader mLoader;
    double mScale = 1;
    std::string mError;
    std::vector<std::string> mWarnings;
};

}  // namespace platform
