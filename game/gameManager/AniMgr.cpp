#include "gameManager/AniMgr.hpp"

#include <algorithm>

#include "AssetEmbeds_1x.hpp"
#include "Assets.hpp"
#include "custom/InGameConst.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "objects/ani/DuziAni.hpp"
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
    if (!data) {
        platform::Log::warnOnce("animgr." + skeleton,
                                "AniMgr: skeleton \"" + skeleton + "\" cannot be read: " + reader.error());
        return nullptr;
    }
    loaded.skeletons.emplace(skeleton, data);
    return data;
}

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
    found->second.atlas->dispose();
    mSets.erase(found);
}

platform::SkeletonAnimationPtr AniMgr::newAnimation(const std::string& set, const std::string& skeleton,
                                                    bool renderMeshes) {
    auto data = getSkeletonData(set, skeleton);
    if (!data) return nullptr;
    auto animation = std::make_shared<platform::SkeletonAnimation>(data, renderMeshes);
    animation->skeleton().setSlotsToSetupPose();
    return animation;
}

AniMgr::~AniMgr() {
    // The actors own their atlases; free them with the manager so nothing outlives its owner.
    freeCache(vMyDuzi);
    freeCache(vEnDuzi);
}

void AniMgr::init() {
    loadSet(SET_UI);
}

AniMgr::DuziAniPtr AniMgr::buildDuzi(const std::string& code) {
    // A code read from another player's data may name no dinobot we can draw.
    if (DuziMgr::findFrameForCode(code) < 0 || !AssetEmbeds_1x::has(code + "Json") ||
        !AssetEmbeds_1x::has(code + "Atlas")) {
        platform::Log::warnOnce("animgr.duzi." + code,
                                "AniMgr: no dinobot skeleton for code \"" + code + "\"");
        return nullptr;
    }
    EmbeddedAsset text = Assets::create(code + "Atlas");
    EmbeddedAsset page = Assets::create(code + "AtlasTexture");
    auto atlas = std::make_shared<platform::Atlas>(text.text, page.bitmap);
    platform::SkeletonJson reader(atlas);
    std::shared_ptr<const platform::SkeletonData> data =
        reader.readSkeletonData(Assets::create(code + "Json").text, code);
    if (!data) {
        platform::Log::warnOnce("animgr.duzi." + code, "AniMgr: dinobot skeleton \"" + code +
                                                           "\" cannot be read: " + reader.error());
        atlas->dispose();
        return nullptr;
    }
    auto skeleton = std::make_shared<platform::SkeletonAnimation>(data, true);
    skeleton->skeleton().setSlotsToSetupPose();
    return DuziAni::create(code, skeleton, atlas);
}

AniMgr::DuziAniPtr AniMgr::findOrBuild(std::vector<DuziAniPtr>& cache, const std::string& code) {
    for (const DuziAniPtr& actor : cache)
        if (actor->duziCode() == code) return actor;
    DuziAniPtr built = buildDuzi(code);
    if (built) cache.push_back(built);
    return built;
}

AniMgr::DuziAniPtr AniMgr::getMyDuzi(const std::string& code) {
    return findOrBuild(vMyDuzi, code);
}

namespace {

std::string teamCode(int index) {
    if (index < 0 || index >= static_cast<int>(InGameConst::DUZI_TEAM.size())) return {};
    return std::string(InGameConst::DUZI_TEAM[static_cast<std::size_t>(index)]);
}

}  // namespace

AniMgr::DuziAniPtr AniMgr::getNowDuzi() {
    return getMyDuzi(teamCode(DataMgr::getInstance().getUserDuzi()));
}

AniMgr::DuziAniPtr AniMgr::getMySubDuzi() {
    return getMyDuzi(teamCode(DataMgr::getInstance().getSubDuzi()));
}

AniMgr::DuziAniPtr AniMgr::getEnDuzi(const std::string& code) {
    return findOrBuild(vEnDuzi, code);
}

AniMgr::DuziAniPtr AniMgr::getEnDuziIdx(int i) const {
    if (i < 0 || i >= static_cast<int>(vEnDuzi.size())) return nullptr;
    return vEnDuzi[static_cast<std::size_t>(i)];
}

void AniMgr::freeDuzi(const DuziAniPtr& actor) {
    actor->destroy();
    actor->removeFromParent();
}

void AniMgr::freeCache(std::vector<DuziAniPtr>& cache) {
    // Taken out first: an actor's own teardown never sees a half-freed cache.
    std::vector<DuziAniPtr> doomed;
    doomed.swap(cache);
    for (const DuziAniPtr& actor : doomed) freeDuzi(actor);
}

void AniMgr::removeMyDuziAll() {
    freeCache(vMyDuzi);
}

void AniMgr::removeEnDuzi() {
    freeCache(vEnDuzi);
}

void AniMgr::chkRemoveEnDuzi(const std::string& code0, const std::string& code1) {
    std::vector<DuziAniPtr> kept;
    std::vector<DuziAniPtr> doomed;
    for (const DuziAniPtr& actor : vEnDuzi)
        (actor->duziCode() == code0 || actor->duziCode() == code1 ? kept : doomed).push_back(actor);
    vEnDuzi.swap(kept);
    for (const DuziAniPtr& actor : doomed) freeDuzi(actor);
}

platform::SkeletonAnimationPtr AniMgr::getDuziSkillAni(const std::string& code) {
    if (!AssetEmbeds_1x::has(skillSet(code) + "Atlas")) {
        platform::Log::warnOnce("animgr.skill." + code,
                                "AniMgr: no skill skeleton for code \"" + code + "\"");
        return nullptr;
    }
    return newAnimation(skillSet(code), skillSet(code), false);
}

void AniMgr::destroyDuziSkillAni(const std::vector<std::string>& codes) {
    for (const std::string& code : codes) releaseSet(skillSet(code));
}

platform::SkeletonAnimationPtr AniMgr::getDuziExSkillAni(const platform::AtlasPtr& atlas,
                                                         const std::string& name) {
    if (!atlas) return nullptr;
    platform::SkeletonJson reader(atlas);
    std::shared_ptr<const platform::SkeletonData> data =
        reader.readSkeletonData(Assets::create(name + "Json").text, name);
    if (!data) {
        platform::Log::warnOnce("animgr." + name,
                                "AniMgr: skeleton \"" + name + "\" cannot be read: " + reader.error());
        return nullptr;
    }
    auto animation = std::make_shared<platform::SkeletonAnimation>(data, false);
    animation->skeleton().setSlotsToSetupPose();
    return animation;
}

platform::SkeletonAnimationPtr AniMgr::getBattleAni(const std::string& name) {
    return newAnimation(SET_BATTLE_EFF, name, true);
}

platform::SkeletonAnimationPtr AniMgr::getPowerShootAni(const std::string& name) {
    return newAnimation(SET_POWER_SHOOT, name, true);
}

platform::SkeletonAnimationPtr AniMgr::getBoxAni() {
    return newAnimation(SET_BOX, "Box", true);
}

void AniMgr::destroyInter() {
    for (auto& [name, animation] : mInter) animation->dispose();
    mInter.clear();
    releaseSet(SET_UI);
}
