#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

class Tween;

/// Knows every pending tween and delayed call by target and by owner, so that cancelling
/// and taking properties over cost a lookup, not a walk over the clock. It also cancels
/// what targets or was scheduled by a display object when that object is disposed.
class TweenManager {
  public:
    static TweenManager& instance();

    void add(Tween* tween);
    void remove(Tween* tween);

    /// Pending tweens of a target, and delayed calls owned by it (a copy: killing may change the lists).
    std::vector<Tween*> tweensOf(const void* target) const;
    std::vector<Tween*> ownedBy(const void* owner) const;
    std::vector<Tween*> all() const;
    int count() const { return static_cast<int>(mAll.size()); }
    bool isPending(const Tween* tween) const { return mAll.count(const_cast<Tween*>(tween)) > 0; }

    void killTweensOf(const void* target);
    void killOwnedBy(const void* owner);
    void killAll();
    /// Listens for disposes again (the display tree's reset dropped every observer).
    void listenForDisposes();

  private:
    TweenManager();
    ~TweenManager();

    static void erase(std::unordered_map<const void*, std::vector<Tween*>>& index, const void* key,
                      Tween* tween);

    std::unordered_map<const void*, std::vector<Tween*>> mByTarget;
    std::unordered_map<const void*, std::vector<Tween*>> mByOwner;
    std::unordered_set<Tween*> mAll;
    int mDisposeObserver = 0;
};

}  // namespace platform
