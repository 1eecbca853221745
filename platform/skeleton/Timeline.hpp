#pragma once

#include <algorithm>
#include <vector>

namespace platform {

class Skeleton;

/// One animated property of a skeleton over time. Timelines write the pose for a moment of
/// their animation; they know nothing of looping, which the animation state works out.
class Timeline {
  public:
    virtual ~Timeline() = default;
    /// Poses the skeleton at `time` seconds into the animation.
    virtual void apply(Skeleton& skeleton, double time) const = 0;
    /// The time of the last key.
    virtual double duration() const = 0;

  protected:
    /// Index of the last key at or before `time`, -1 before the first; keys sorted by time.
    template <class Key>
    static int keyAt(const std::vector<Key>& keys, double time) {
        auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                   [](double t, const Key& key) { return t < key.time; });
        return int(it - keys.begin()) - 1;
    }
    template <class Key>
    static void sortKeys(std::vector<Key>& keys) {
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& l, const Key& r) { return l.time < r.time; });
    }
};

}  // namespace platform
