/*
 * Builds tweens, steps them in whole frames and ends them. A factory makes one slot for each
 * usable property, enters the tween in TweenManager and puts it on a clock. The clock calls
 * advanceTime, which leads to advanceFrames; once the delay is over, start runs a single time to
 * take over rival tweens and read start values, and render then turns elapsed frames into a share
 * and applies it to the slots. Endings go through finish, and kill is finish without the
 * completion callback. User callbacks may end the tween or free its target, so the state is
 * checked again after them.
 */
#include "platform/animation/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/animation/FrameTime.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/TweenManager.hpp"
#include "platform/base/Log.hpp"

namespace platform {

// An empty tag the constructor asks for; make and delayedCall pass it through make_shared.
struct Tween::Private {};

// One animated property, or one curve that moves x and y together. For colours, start and end hold
// 24-bit values as doubles.
struct Tween::Slot {
    // Read every frame.
    TweenProperty::Kind kind;
    bool custom;
    bool color = false;
    double start = 0;
    double end = 0;
    TweenAccessor access;  // named properties and the target's colour; x of curves
    // Read when the tween starts or is taken over.
    bool startKnown = false;
    TweenAccessor accessY;  // y of curves
    // Empty until readStart, because the path begins where the target stands when the tween
    // starts.
    std::optional<TweenCurve> curve;
    TweenProperty source;

    // Members are initialised in the order they are declared, so kind and custom read p before it
    // is moved into source. Declaring source ahead of them would make them read a moved-from
    // object.
    explicit Slot(TweenProperty p) : kind(p.kind()), custom(p.hasCustomAccess()), source(std::move(p)) {}
};

namespace {

// "scale" drives both scaleX and scaleY, so either overlaps it.
bool overlaps(const std::string& a, const std::string& b) {
    // Works the same both ways round: "scale" meets "scaleX", but "scaleX" and "scaleY" do not
    // meet each other. "color" and "tint" name the same property.
    if (a == b) return true;
    auto isScaleAxis = [](const std::string& n) { return n == "scaleX" || n == "scaleY"; };
    return (a == "scale" && isScaleAxis(b)) || (b == "scale" && isScaleAxis(a)) ||
           ((a == "color" || a == "tint") && (b == "color" || b == "tint"));
}

// Blends red, green and blue apart, so no channel carries into the next. From 0x000000 to 0xFF8000
// at 0.5 red is 127.5, rounded to 128, and green is 64: 0x804000. The clamp is needed because back
// and elastic eases leave 0..1.
std::uint32_t lerpColor(double from, double to, double t) {
    auto f = std::uint32_t(from), e = std::uint32_t(to);
    std::uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        double a = double((f >> shift) & 0xFF), b = double((e >> shift) & 0xFF);
        long c = std::lround(a + (b - a) * t);
        out |= std::uint32_t(std::clamp(c, 0L, 255L)) << shift;
    }
    return out;
}

}  // namespace

Tween::Tween(const Private&, TweenHandle target, TweenOptions&& options)
    : mDelayFrames(FrameTime::framesFor(options.delay)),
      mRepeatDelayFrames(FrameTime::framesFor(options.repeatDelay)),
      mRepeat(options.repeat < -1 ? 0 : options.repeat),
      mYoyo(options.yoyo),
      mOverwrite(options.overwrite),
      mEase(options.ease),
      mOnUpdate(std::move(options.onUpdate)),
      mTarget(std::move(target)),
      mOwner(std::move(options.owner)),
      mOnComplete(std::move(options.onComplete)),
      mOnStart(std::move(options.onStart)) {}

Tween::~Tween() {
    // finish clears the mark, so a tween that has already ended does not call the manager again.
    if (mRegistered) TweenManager::instance().remove(this);
}

TweenPtr Tween::to(TweenHandle target, double seconds, TweenProperties properties, TweenOptions options) {
    // Start values are not read here but in start, so a delayed tween sets out from where the
    // target is when the delay ends.
    return make(std::move(target), seconds, {}, std::move(properties), Mode::TO, std::move(options));
}

TweenPtr Tween::from(TweenHandle target, double seconds, TweenProperties properties, TweenOptions options) {
    return make(std::move(target), seconds, {}, std::move(properties), Mode::FROM, std::move(options));
}

TweenPtr Tween::fromTo(TweenHandle target, double seconds, TweenProperties fromValues,
                       TweenProperties toValues, TweenOptions options) {
    return make(std::move(target), seconds, std::move(fromValues), std::move(toValues), Mode::FROM_TO,
                std::move(options));
}

TweenPtr Tween::delayedCall(double seconds, std::function<void()> callback, TweenHandle owner,
                            Juggler* juggler) {
    TweenOptions options;
    options.delay = seconds;
    options.onComplete = std::move(callback);
    // Copied, not moved, because the owner is still needed below as the target.
    options.owner = owner;
    // The owner is also the call's target, so that killTweensOf(owner) cancels it.
    auto tween = std::make_shared<Tween>(Private{}, std::move(owner), std::move(options));
    tween->mDelayedCall = true;
    tween->schedule(juggler);
    return tween;
}

TweenPtr Tween::make(TweenHandle target, double seconds, TweenProperties from, TweenProperties to, Mode mode,
                     TweenOptions options) {
    // Taken out first, since the options are moved away on the next line.
    Juggler* juggler = options.juggler;
    auto tween = std::make_shared<Tween>(Private{}, std::move(target), std::move(options));
    tween->mDurationFrames = FrameTime::framesFor(seconds);
    for (const TweenProperty& p : to) {
        // If a name occurs more than once among the start values, the last one counts.
        const TweenProperty* start = nullptr;
        for (const TweenProperty& f : from)
            if (f.name() == p.name()) start = &f;
        if (mode == Mode::FROM_TO && !start && p.kind() != TweenProperty::Kind::CURVE) {
            Log::warnOnce("tween-fromto-" + p.name(),
                          "tween: no start value for \"" + p.name() + "\"; it starts where it stands");
        }
        tween->addSlot(p, start, mode);
    }
    // From-tweens show their start values at once, so nothing flashes during the delay.
    if (mode != Mode::TO && tween->mTarget.alive()) tween->applyAll(0);
    bool immediate = tween->mDelayFrames == 0 && tween->mDurationFrames == 0;
    if (immediate) {
        // A tween of no time and no delay just sets the values.
        TweenManager::instance().add(tween.get());
        tween->mRegistered = true;
        // With a finite repeat, render(0) finds a total of 0 frames, sets the final values and
        // finishes. The completion callback has then run before make returns, and no clock has
        // held the tween.
        tween->start();
        if (!tween->mFinished) tween->render(0);
        return tween;
    }
    tween->schedule(juggler);
    return tween;
}

// The clock takes a share in the tween, so it runs on even if the caller drops the pointer.
// shared_from_this needs an existing shared_ptr, so this cannot be done in the constructor.
void Tween::schedule(Juggler* juggler) {
    TweenManager::instance().add(this);
    mRegistered = true;
    mJuggler = juggler ? juggler : &Juggler::defaultJuggler();
    mJuggler->addUnique(shared_from_this());
}

void Tween::addSlot(const TweenProperty& property, const TweenProperty* fromValue, Mode mode) {
    Slot slot(property);
    // A property that cannot be resolved is left out and the others still run. This has to come
    // before the colour check, which reads the mark that resolving fills in.
    if (!resolveSlot(slot)) {
        Log::warnOnce("tween-property-" + property.name(),
                      "tween: the target has no property \"" + property.name() + "\"; it is left alone");
        return;
    }
    slot.color = property.kind() == TweenProperty::Kind::COLOR || slot.access.color;
    if (property.kind() == TweenProperty::Kind::CURVE) {
        mSlots.push_back(std::move(slot));
        return;
    }
    if (mode == Mode::TO) {
        slot.end = property.value();
    } else if (mode == Mode::FROM) {
        // The present value becomes the end: alpha 1 with a from value of 0 runs from 0 to 1. It
        // must be read now, before make shows the start values and overwrites it.
        readStart(slot);
        slot.end = slot.start;
        slot.start = property.value();
        slot.startKnown = true;
    } else {
        slot.end = property.value();
        if (fromValue) {
            slot.start = fromValue->value();
            slot.startKnown = true;
        }
    }
    mSlots.push_back(std::move(slot));
}

// Fills in the accessors and tells whether the slot can be used. Custom access needs both a getter
// and a setter, and a curve needs at least one point and a target with both x and y.
bool Tween::resolveSlot(Slot& slot) const {
    const TweenProperty& p = slot.source;
    switch (p.kind()) {
        case TweenProperty::Kind::CUSTOM:
            return p.hasCustomAccess() && p.getter() && p.setter();
        case TweenProperty::Kind::COLOR:
            if (p.hasCustomAccess()) return p.getter() && p.setter();
            return mTarget.resolve(p.name(), slot.access);
        case TweenProperty::Kind::CURVE:
            return !p.points().empty() && mTarget.resolve("x", slot.access) &&
                   mTarget.resolve("y", slot.accessY);
        case TweenProperty::Kind::NAMED:
            return mTarget.resolve(p.name(), slot.access);
    }
    return false;
}

void Tween::readStart(Slot& slot) {
    const TweenProperty& p = slot.source;
    if (p.kind() == TweenProperty::Kind::CURVE) {
        Point from{slot.access.get(slot.access.object), slot.accessY.get(slot.accessY.object)};
        slot.curve.emplace(from, p.points(), p.passesThrough());
    } else if (p.hasCustomAccess()) {
        slot.start = p.getter()();
    } else {
        slot.start = slot.access.get(slot.access.object);
    }
    slot.startKnown = true;
}

void Tween::apply(Slot& slot, double eased) {
    if (slot.kind == TweenProperty::Kind::CURVE) {
        // The curve has not been built yet, so there is nothing to place the target on.
        if (!slot.curve) return;
        Point at = slot.curve->at(eased);
        slot.access.set(slot.access.object, at.x);
        slot.accessY.set(slot.accessY.object, at.y);
        return;
    }
    // An ease beyond 1 goes past the end: from 0 to 100 at 1.1 gives 110.
    double value = slot.color ? double(lerpColor(slot.start, slot.end, eased))
                              : slot.start + (slot.end - slot.start) * eased;
    if (slot.custom)
        slot.source.setter()(value);
    else
        slot.access.set(slot.access.object, value);
}

void Tween::applyAll(double eased) {
    for (Slot& slot : mSlots) apply(slot, eased);
}

// Lists what the tween really writes, so a curve counts as x and y. propertyNames gives the names
// as they were asked for instead.
std::vector<std::string> Tween::coveredNames() const {
    std::vector<std::string> names;
    for (const Slot& slot : mSlots) {
        if (slot.source.kind() == TweenProperty::Kind::CURVE) {
            names.push_back("x");
            names.push_back("y");
        } else {
            names.push_back(slot.source.name());
        }
    }
    return names;
}

std::vector<std::string> Tween::propertyNames() const {
    std::vector<std::string> names;
    for (const Slot& slot : mSlots) names.push_back(slot.source.name());
    return names;
}

bool Tween::overlapsAny(const Slot& slot, const std::vector<std::string>& names) const {
    for (const std::string& n : names) {
        if (slot.source.kind() == TweenProperty::Kind::CURVE) {
            // A curve is one slot, so a claim on x alone drops its y movement as well.
            if (n == "x" || n == "y" || n == "curve") return true;
        } else if (overlaps(slot.source.name(), n)) {
            return true;
        }
    }
    return false;
}

// Nothing may follow the kill at the end, because the tween may be freed once it returns.
void Tween::dropProperties(const std::vector<std::string>& names) {
    mSlots.erase(
        std::remove_if(mSlots.begin(), mSlots.end(), [&](const Slot& s) { return overlapsAny(s, names); }),
        mSlots.end());
    // A tween left with nothing to change has been taken over entirely: it ends silently.
    if (mSlots.empty()) kill();
}

void Tween::start() {
    mStarted = true;
    if (mOverwrite && mTarget.key() && !mSlots.empty()) {
        auto names = coveredNames();
        auto& manager = TweenManager::instance();
        for (Tween* other : manager.tweensOf(mTarget.key())) {
            // Taking over may end a tween, and an ended tween may be freed at once.
            if (other == this || !manager.isPending(other)) continue;
            // Tweens still waiting are left alone. Delayed calls have no slots, so dropProperties
            // would find them empty and end them.
            if (!other->mStarted || other->mDelayedCall) continue;
            other->dropProperties(names);
        }
    }
    // Letting the taken-over tweens go, or the start handler, may free the target: the tween
    // then ends here instead of reading or drawing into it.
    if (!mTarget.alive()) {
        kill();
        return;
    }
    // Read after the takeover and before the start handler, so what the handler does to the target
    // does not change these start values.
    for (Slot& slot : mSlots)
        if (!slot.startKnown || slot.source.kind() == TweenProperty::Kind::CURVE) readStart(slot);
    if (mOnStart) call(mOnStart);
    // The handler may have ended the tween or freed its target.
    if (!mFinished && !mTarget.alive()) kill();
}

// Takes the frames since the delay ended and sets the values for that moment. They are worked out
// from the total each time, not added up, so a large step lands in the right run.
void Tween::render(std::int64_t local) {
    const std::int64_t duration = mDurationFrames;
    if (mRepeat == 0 && local < duration) {
        // The common case: a single run, under way.
        double share = double(local) / double(duration);
        applyAll(share <= 0 ? 0.0 : mEase(share));
        if (mOnUpdate) call(mOnUpdate);
        return;
    }
    // One run is the duration plus the pause before the next run.
    const std::int64_t cycle = duration + mRepeatDelayFrames;
    // A cycle of 0 frames cannot repeat forever, as it would be a divisor of 0 below.
    bool forever = mRepeat < 0 && cycle > 0;
    std::int64_t runs = forever ? 0 : std::int64_t(mRepeat) + 1;
    std::int64_t total = duration == 0 ? 0 : runs * duration + (runs - 1) * mRepeatDelayFrames;
    if (!forever && local >= total) {
        // Under yoyo every second run goes backwards, so two runs end on the start values and
        // three on the end values.
        bool backwards = mYoyo && (runs - 1) % 2 == 1;
        applyAll(backwards ? 0.0 : 1.0);
        if (mOnUpdate) call(mOnUpdate);
        // The update callback may already have ended the tween.
        if (!mFinished) finish(true);
        return;
    }
    // With that cycle of 40, frame 45 is 5 frames into run 1: a share of 5 / 30, or 25 / 30 under
    // yoyo. Frame 35 falls in the pause of run 0 and holds the share at 1.
    std::int64_t run = local / cycle;
    std::int64_t within = local - run * cycle;
    double share = within >= duration ? 1.0 : double(within) / double(duration);
    if (mYoyo && run % 2 == 1) share = 1 - share;
    double eased = share <= 0 ? 0.0 : share >= 1 ? 1.0 : mEase(share);
    applyAll(eased);
    if (mOnUpdate) call(mOnUpdate);
}

void Tween::advanceTime(double seconds) {
    if (!(seconds > 0)) return;
    // The clock hands over exactly one frame at a time.
    if (seconds == FrameTime::FRAME && mFrameRest == 0) {
        advanceFrames(1);
        return;
    }
    mFrameRest += seconds * FrameTime::FPS;
    // The allowance counts a sum just short of a whole frame as that frame; the rest may then come
    // out slightly negative and is raised to 0.
    auto whole = std::int64_t(std::floor(mFrameRest + 1e-6));
    mFrameRest = std::max(0.0, mFrameRest - double(whole));
    if (whole > 0) advanceFrames(whole);
}

void Tween::advanceFrames(std::int64_t frames) {
    if (mFinished || frames <= 0) return;
    // A tween whose target or owner is gone ends without its completion callback, and this is
    // checked even during the delay.
    if (!mTarget.alive() || !mOwner.alive()) {
        kill();
        return;
    }
    mElapsed += frames;
    // A delay of 6 frames gives local 0 on the sixth frame, so the start values are drawn then.
    // Without a delay the first frame already has local 1.
    std::int64_t local = mElapsed - mDelayFrames;
    if (local < 0) return;
    if (mDelayedCall) {
        // A delayed call has nothing to draw: its callback is the completion callback. Even with a
        // delay of 0 it waits for the clock's next frame.
        finish(true);
        return;
    }
    if (!mStarted) {
        start();
        if (mFinished) return;
    }
    render(local);
}

void Tween::finish(bool callBack) {
    if (mFinished) return;
    // Leaving the clock may drop the last other reference, so this one keeps the tween alive to
    // the end of the function.
    auto keep = shared_from_this();
    // Set before anything else is called, so a kill or a clock's notice that arrives on the way
    // returns at once.
    mFinished = true;
    if (mRegistered) {
        TweenManager::instance().remove(this);
        mRegistered = false;
    }
    // The pointer is cleared before the call, so removedFromJuggler, which remove sets off, sees
    // another clock and does nothing.
    if (Juggler* juggler = std::exchange(mJuggler, nullptr)) juggler->remove(this);
    // A callback that ends its own tween is still running: its captures are let go after it returns.
    if (mCalling == 0) releaseCallbacks();
    // Moved to a local, so it can run only once and its captures go when this returns. It runs
    // last, with the tween already off the manager and the clock, so it can start a new tween on
    // the same target.
    auto onComplete = std::move(mOnComplete);
    mOnComplete = nullptr;
    if (callBack && onComplete) onComplete();
}

// Counts nested calls, because clearing a std::function while it runs would destroy captures it is
// still using. The clearing that finish put off is done here by the outermost call.
void Tween::call(std::function<void()>& callback) {
    auto keep = shared_from_this();
    ++mCalling;
    callback();
    --mCalling;
    if (mFinished && mCalling == 0) releaseCallbacks();
}

// Also breaks the cycle that arises when a callback captures a shared pointer to its own tween.
void Tween::releaseCallbacks() {
    mOnUpdate = nullptr;
    mOnStart = nullptr;
}

void Tween::kill() {
    finish(false);
}

void Tween::removedFromJuggler(Juggler* juggler) {
    // A notice from a clock this tween is not on, or has just left through finish, is ignored.
    if (mJuggler != juggler) return;
    mJuggler = nullptr;
    // Off the clock the tween would never end: it is cancelled.
    if (!mFinished) finish(false);
}

void Tween::killTweensOf(const TweenHandle& target) {
    TweenManager::instance().killTweensOf(target.key());
}

void Tween::killTweensOf(const TweenHandle& target, std::initializer_list<std::string_view> properties) {
    std::vector<std::string> names(properties.begin(), properties.end());
    auto& manager = TweenManager::instance();
    for (Tween* tween : manager.tweensOf(target.key())) {
        // Dropping properties from one tween may end others in the list, so each is checked before
        // it is touched. Delayed calls have no properties and stay.
        if (!manager.isPending(tween) || tween->mDelayedCall) continue;
        tween->dropProperties(names);
    }
}

void Tween::killOwnedBy(const TweenHandle& owner) {
    TweenManager::instance().killOwnedBy(owner.key());
}

void Tween::killAll() {
    TweenManager::instance().killAll();
}

bool Tween::isTweening(const TweenHandle& target) {
    // Tweens are entered when scheduled, so one still in its delay counts as well.
    return target.key() && !TweenManager::instance().tweensOf(target.key()).empty();
}

int Tween::pendingCount() {
    return TweenManager::instance().count();
}

}  // namespace platform
