#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/DisplayTweenProperties.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/IAnimatable.hpp"
#include "platform/animation/JugglerMember.hpp"
#include "platform/animation/TweenCurve.hpp"
#include "platform/animation/TweenHandle.hpp"
#include "platform/animation/TweenProperty.hpp"

namespace platform {

class Juggler;

/// How a tween runs. Written with designated initializers in this order, leaving out what
/// is not needed: {.ease = Ease::backOut, .delay = 0.1, .onComplete = fn}.
struct TweenOptions {
    EaseFunction ease = Ease::DEFAULT;
    double delay = 0;
    std::function<void()> onComplete{};
    std::function<void()> onUpdate{};
    std::function<void()> onStart{};
    /// Extra runs after the first; -1 repeats for ever.
    int repeat = 0;
    /// Every other run goes backwards.
    bool yoyo = false;
    double repeatDelay = 0;
    /// Whoever scheduled the tween (a screen, a popup): `killOwnedBy(owner)` cancels it.
    TweenHandle owner{};
    /// When the tween starts it takes its properties over from the target's running tweens.
    bool overwrite = true;
    /// The clock to run on; none = `Juggler::defaultJuggler()`.
    Juggler* juggler = nullptr;
};

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

/// Property tweens and delayed calls on the animation clock, counted in whole frames: a tween
/// or delayed call of d seconds ends on the first frame at or after d (0.5 s: frame 30), counted
/// from the frame it was made in. A tween reads its start values when it starts (after its
/// delay) and, by default, takes over the same properties from running tweens of the same
/// target, which then stop changing them; so a new tween continues from the current value.
/// Tweens of a freed or disposed target, and of a freed owner, end without calling back.
class Tween : public IAnimatable, public JugglerMember, public std::enable_shared_from_this<Tween> {
  public:
    /// Tweens the properties from their current values to the given ones.
    static TweenPtr to(TweenHandle target, double seconds, TweenProperties properties,
                       TweenOptions options = {});
    /// Tweens from the given values (shown at once) back to the current ones.
    static TweenPtr from(TweenHandle target, double seconds, TweenProperties properties,
                         TweenOptions options = {});
    /// Tweens from one set of values (shown at once) to another; the lists are matched by name.
    static TweenPtr fromTo(TweenHandle target, double seconds, TweenProperties fromValues,
                           TweenProperties toValues, TweenOptions options = {});
    /// Calls back once the time has passed. The owner (any pointer) can cancel it with
    /// `killOwnedBy` or `killTweensOf`; a shared owner that is freed cancels it too.
    static TweenPtr delayedCall(double seconds, std::function<void()> callback, TweenHandle owner = {},
                                Juggler* juggler = nullptr);
    /// A delayed call with arguments: delayedCall(0.5, this, &PopMsg::show, id, 2).
    template <class F, class... Args>
    static TweenPtr delayedCall(double seconds, TweenHandle owner, F&& callback, Args&&... args) {
        return delayedCall(
            seconds,
            std::function<void()>([f = std::forward<F>(callback),
                                   ... a = std::forward<Args>(args)]() mutable { std::invoke(f, a...); }),
            std::move(owner));
    }

    /// Stops every tween of a target and every delayed call it owns, without calling back.
    static void killTweensOf(const TweenHandle& target);
    /// Stops only these properties of a target's tweens.
    static void killTweensOf(const TweenHandle& target, std::initializer_list<std::string_view> properties);
    /// Stops everything an owner scheduled, so nothing fires into it after it is destroyed.
    static void killOwnedBy(const TweenHandle& owner);
    static void killAll();
    /// True while a tween or delayed call of the target is pending.
    static bool isTweening(const TweenHandle& target);
    /// Tweens and delayed calls not yet ended, in the whole process.
    static int pendingCount();

    ~Tween() override;

    /// Ends the tween where it stands, without calling back.
    void kill();
    /// Ended: run to the end, killed, or its target gone.
    bool isComplete() const { return mFinished; }
    bool isDelayedCall() const { return mDelayedCall; }
    bool hasStarted() const { return mStarted; }
    const TweenHandle& target() const { return mTarget; }
    const TweenHandle& owner() const { return mOwner; }
    std::int64_t delayFrames() const { return mDelayFrames; }
    std::int64_t durationFrames() const { return mDurationFrames; }
    /// Names of the properties the tween still changes.
    std::vector<std::string> propertyNames() const;

    void advanceTime(double seconds) override;
    void advanceFrames(std::int64_t frames);
    void removedFromJuggler(Juggler* juggler) override;

    /// Made through `to`, `from`, `fromTo` and `delayedCall`.
    struct Private;
    Tween(const Private&, TweenHandle target, TweenOptions&& options);

  private:
    struct Slot;
    enum class Mode { TO, FROM, FROM_TO };

    static TweenPtr make(TweenHandle target, double seconds, TweenProperties from, TweenProperties to,
                         Mode mode, TweenOptions options);
    void addSlot(const TweenProperty& property, const TweenProperty* fromValue, Mode mode);
    bool resolveSlot(Slot& slot) const;
    void readStart(Slot& slot);
    void apply(Slot& slot, double eased);
    void applyAll(double eased);
    void start();
    void render(std::int64_t local);
    void finish(bool callBack);
    void dropProperties(const std::vector<std::string>& names);
    bool overlapsAny(const Slot& slot, const std::vector<std::string>& names) const;
    std::vector<std::string> coveredNames() const;
    void schedule(Juggler* juggler);
    void call(std::function<void()>& callback);
    void releaseCallbacks();

    friend class TweenManager;

    // The fields a running tween reads every frame come first, so that they share cache lines.
    std::int64_t mElapsed = 0;
    std::int64_t mDelayFrames = 0;
    std::int64_t mDurationFrames = 0;
    std::int64_t mRepeatDelayFrames = 0;
    double mFrameRest = 0;
    int mRepeat = 0;
    int mCalling = 0;
    bool mYoyo = false;
    bool mOverwrite = true;
    bool mDelayedCall = false;
    bool mStarted = false;
    bool mFinished = false;
    bool mRegistered = false;
    EaseFunction mEase;
    std::vector<Slot> mSlots;
    std::function<void()> mOnUpdate;
    TweenHandle mTarget;
    TweenHandle mOwner;
    std::function<void()> mOnComplete;
    std::function<void()> mOnStart;
    Juggler* mJuggler = nullptr;
};

}  // namespace platform
