#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/skeleton/Atlas.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"
#include "platform/skeleton/SkeletonData.hpp"
#include "util/Singleton.hpp"

class DuziAni;

/// The skeletal animation cache. Skeletons are grouped in sets that share one skeleton atlas
/// (the embedded set + "Atlas" text over the set + "AtlasTexture" picture); a set's atlas is
/// read on the first request for one of its skeletons, and each skeleton (name + "Json") once.
/// The interface animations are single shared instances for the whole run; the chest, battle
/// effect and dinopower shot sets are released when the screens that use them are left.
/// The dinobot actors live in two caches by code, the player's and the foes'; each actor owns
/// its own atlas (code + "Atlas"), so the same code may stand on both sides at once.
class AniMgr : public Singleton<AniMgr> {
  public:
    using DuziAniPtr = std::shared_ptr<DuziAni>;

    // The states an actor plays (DuziAni::ani); the battle compares the recorded one.
    static constexpr const char* ANI_DEFAULT = "ani_default";
    static constexpr const char* ANI_WALK = "ani_walk";
    static constexpr const char* ANI_ATTACK = "ani_attack";
    static constexpr const char* ANI_DAMAGE = "ani_damage";
    static constexpr const char* ANI_DAMAGE2 = "ani_damage2";
    static constexpr const char* ANI_DIE = "ani_die";
    static constexpr const char* ANI_DIE_NOW = "ani_die_now";
    static constexpr const char* ANI_DASH_ATTACK = "ani_c_attack";
    static constexpr const char* ANI_S_ATTACK = "ani_s_attack";
    static constexpr const char* ANI_DUZI_POWER = "ani_duzi_power";
    static constexpr const char* ANI_MISS = "ani_miss";
    static constexpr const char* ANI_MOVE = "ani_move";
    static constexpr const char* ANI_REVIVAL = "ani_revival";
    static constexpr const char* ANI_ACT = "ani_act";
    static constexpr const char* ANI_SLIDE_IN = "duzi_walk_02-1";
    static constexpr const char* ANI_SLIDE_OUT = "duzi_walk_02-2";
    static constexpr const char* ANI_SELECT = "ani_select";

    static constexpr const char* SET_UI = "Ui";
    static constexpr const char* SET_BOX = "Box";
    static constexpr const char* SET_BATTLE_EFF = "BattleEff";
    static constexpr const char* SET_POWER_SHOOT = "PowerShoot";

    AniMgr() = default;
    ~AniMgr();

    /// Loads the interface set's atlas when it is not loaded.
    void init();

    /// The player's actor of a dinobot code, built on the first request and kept in request
    /// order. None (with one warning) for a code that has no dinobot skeleton, such as one
    /// read from another player's data; callers then show no dinobot.
    DuziAniPtr getMyDuzi(const std::string& code);
    /// The actor of the current dinobot and of the partner (for a stage battle the partner
    /// index names the computer foe's dinobot).
    DuziAniPtr getNowDuzi();
    DuziAniPtr getMySubDuzi();
    /// Destroys every own actor once; the next request builds anew.
    void removeMyDuziAll();
    /// The foes' actor of a code: a different actor from the player's of the same code.
    DuziAniPtr getEnDuzi(const std::string& code);
    /// The foe actor at that place in request order; none outside the cache.
    DuziAniPtr getEnDuziIdx(int i) const;
    void removeEnDuzi();
    /// Destroys the cached foe actors whose code is neither of the two; the rest keep their order.
    void chkRemoveEnDuzi(const std::string& code0, const std::string& code1);
    const std::vector<DuziAniPtr>& myDuziCache() const { return vMyDuzi; }
    const std::vector<DuziAniPtr>& enDuziCache() const { return vEnDuzi; }

    /// A new skill skeleton of a code (code + "SkillJson", mesh drawing off) on the code's skill
    /// atlas, read on the first request; none for a code without skill assets.
    platform::SkeletonAnimationPtr getDuziSkillAni(const std::string& code);
    /// Frees the skill atlas of each listed code that has one loaded; others are skipped.
    void destroyDuziSkillAni(const std::vector<std::string>& codes);
    /// A new skeleton of name + "Json" on the given atlas, mesh drawing off (the extras of a
    /// dinobot drawn on its own atlas); none when it cannot be read.
    platform::SkeletonAnimationPtr getDuziExSkillAni(const platform::AtlasPtr& atlas,
                                                     const std::string& name);

    /// New skeletons of the battle effect, dinopower shot and chest sets, owned by the caller.
    platform::SkeletonAnimationPtr getBattleAni(const std::string& name);
    platform::SkeletonAnimationPtr getPowerShootAni(const std::string& name);
    platform::SkeletonAnimationPtr getBoxAni();
    /// Frees every interface skeleton and the interface atlas; the next request reads them again.
    void destroyInter();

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

    /// The skill set of a code: code + "Skill".
    static std::string skillSet(const std::string& code) { return code + "Skill"; }

  private:
    struct SkeletonSet {
        platform::AtlasPtr atlas;
        std::map<std::string, std::shared_ptr<const platform::SkeletonData>> skeletons;
    };

    SkeletonSet& loadSet(const std::string& set);
    void releaseSet(const std::string& set);
    platform::SkeletonAnimationPtr newAnimation(const std::string& set, const std::string& skeleton,
                                                bool renderMeshes);
    DuziAniPtr buildDuzi(const std::string& code);
    DuziAniPtr findOrBuild(std::vector<DuziAniPtr>& cache, const std::string& code);
    static void freeDuzi(const DuziAniPtr& actor);
    static void freeCache(std::vector<DuziAniPtr>& cache);

    std::map<std::string, SkeletonSet> mSets;
    std::map<std::string, platform::SkeletonAnimationPtr> mInter;
    std::vector<DuziAniPtr> vMyDuzi;
    std::vector<DuziAniPtr> vEnDuzi;
};
