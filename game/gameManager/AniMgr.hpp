#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/skeleton/Atlas.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"
#include "platform/skeleton/SkeletonData.hpp"
#include "util/Singleton.hpp"

/// The skeletal animation cache. Skeletons are grouped in sets that share one skeleton atlas
/// (the embedded set + "Atlas" text over the set + "AtlasTexture" picture); a set's atlas is
/// read on the first request for one of its skeletons, and each skeleton (name + "Json") once.
/// The interface animations are single shared instances for the whole run; the chest, battle
/// effect and dinopower shot sets are released when the screens that use them are left.
class AniMgr : public Singleton<AniMgr> {
  public:
    static constexpr const char* SET_UI = "Ui";
    static constexpr const char* SET_BOX = "Box";
    static constexpr const char* SET_BATTLE_EFF = "BattleEff";
    static constexpr const char* SET_POWER_SHOOT = "PowerShoot";

    AniMgr() = default;

    /// The interface skeleton animation of that name ("LoadingBg", "Mounting") in its set-up
    /// pose; the same instance for every request. None (with one warning) when its skeleton
    /// cannot be read.
    platform::SkeletonAnimationPtr getInter(const std::string& name);

    /// The skeleton data of a skeleton of a set, reading the set's atlas first when it is not
    /// loaded; none when the skeleton cannot be read.
    std::shared_ptr<const platform::SkeletonData> getSkeletonData(const std::string& set,
                                                                  const std::string& skeleton);
    bool isSetLoaded(const std::string& set) const { return mSets.count(set) > 0; }
    /// The loaded atlas of a set, or none.
    platform::AtlasPtr setAtlas(const std::string& set) const;

    /// Each frees its set's atlas with every skeleton read from it, so the next use reads
    /// them again; nothing when the set is not loaded.
    void destroyBoxAni() { releaseSet(SET_BOX); }
    void destroyBattleAni() { releaseSet(SET_BATTLE_EFF); }
    void destroyPowerShootAni() { releaseSet(SET_POWER_SHOOT); }

  private:
    struct SkeletonSet {
        platform::AtlasPtr atlas;
        std::map<std::string, std::shared_ptr<const platform::SkeletonData>> skeletons;
    };

    SkeletonSet& loadSet(const std::string& set);
    void releaseSet(const std::string& set);

    std::map<std::string, SkeletonSet> mSets;
    std::map<std::string, platform::SkeletonAnimationPtr> mInter;
};
