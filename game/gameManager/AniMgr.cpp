/*
 * Loads skeleton data on demand in two steps, first a set's atlas and then each skeleton parsed
 * against it, and keeps both in mSets until the set is released. Interface animations form a
 * further layer in mInter, built from the data of the "Ui" set and handed out as shared instances.
 */
#include "gameManager/AniMgr.hpp"

#include "Assets.hpp"
#include "platform/base/Log.hpp"
#include "platform/skeleton/SkeletonJson.hpp"

AniMgr::SkeletonSet& AniMgr::loadSet(const std::string& set) {
    auto found = mSets.find(set);
    if (found != mSets.end()) return found->second;
    // The page picture is the set's own texture, whatever page name the atlas text gives.
    EmbeddedAsset text = Assets::create(set + "Atlas");
    EmbeddedAsset page = Assets::create(set + "AtlasTexture");
    SkeletonSet loaded;
    loaded.atlas = std::make_shared<platform::Atlas>(text.text, page.bitmap);
    // The returned reference stays valid while other sets are loaded, since a std::map does not
    // move its elements; erasing this set ends it.
    return mSets.emplace(set, std::move(loaded)).first->second;
}

std::shared_ptr<const platform::SkeletonData> AniMgr::getSkeletonData(const std::string& set,
                                                                      const std::string& skeleton) {
    SkeletonSet& loaded = loadSet(set);
    auto found = loaded.skeletons.find(skeleton);
    if (found != loaded.skeletons.end()) return found->second;
    platform::SkeletonJson reader(loaded.atlas);
    std::shared_ptr<const platform::SkeletonData> data =
        reader.readSkeletonData(Assets::create(skeleton + "Json").text, skeleton);
    // A failed read is not cached, so each later request parses the text again, while the warning
    // is keyed by skeleton name.
    if (!data) {
        platform::Log::warnOnce("animgr." + skeleton,
                                "AniMgr: skeleton \"" + skeleton + "\" cannot be read: " + reader.error());
        return nullptr;
    }
    loaded.skeletons.emplace(skeleton, data);
    return data;
}

// A plain lookup that never triggers a load, unlike getSkeletonData.
platform::AtlasPtr AniMgr::setAtlas(const std::string& set) const {
    auto found = mSets.find(set);
    return found == mSets.end() ? nullptr : found->second.atlas;
}

platform::SkeletonAnimationPtr AniMgr::getInter(const std::string& name) {
    auto found = mInter.find(name);
    if (found != mInter.end()) return found->second;
    auto data = getSkeletonData(SET_UI, name);
    if (!data) return nullptr;
    auto animation = std::make_shared<platform::SkeletonAnimation>(data);
    animation->skeleton().setToSetupPose();
    mInter.emplace(name, animation);
    return animation;
}

void AniMgr::releaseSet(const std::string& set) {
    auto found = mSets.find(set);
    if (found == mSets.end()) return;
    // Disposing acts on the shared atlas itself, so anyone still holding its pointer is affected
    // too.
    found->second.atlas->dispose();
    mSets.erase(found);
}
