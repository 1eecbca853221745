/*
 * Runs a list of shared animated objects frame by frame, in the order they were added. Removing an
 * object only empties its place, so indexes stay valid while a frame is under way; the holes are
 * closed at the frame's end. Around the clocks there is shared state: the set of live clocks, the
 * installed default and a process-wide clock that stands in when none is installed.
 */
#include "platform/animation/Juggler.hpp"

#include <algorithm>
#include <set>

#include "platform/animation/JugglerMember.hpp"
#include "platform/base/GlobalState.hpp"
#include "platform/display/DisplayObject.hpp"

namespace platform {

namespace {
Juggler* gInstalled = nullptr;

// Made on first use, so a clock built during static initialisation finds it ready. The process
// clock's constructor calls this, so the set also outlives that clock.
std::set<Juggler*>& liveJugglers() {
    static std::set<Juggler*> jugglers;
    return jugglers;
}

Juggler& processJuggler() {
    static Juggler juggler;
    return juggler;
}

void tellRemoved(IAnimatable* object, Juggler* juggler) {
    if (auto* member = dynamic_cast<JugglerMember*>(object)) member->removedFromJuggler(juggler);
}
}  // namespace

Juggler::Juggler() {
    liveJugglers().insert(this);
    listenForDisposes();
}

void Juggler::listenForDisposes() {
    // The old observer goes first, so that listening again does not leave two for one clock.
    DisplayObject::removeDisposeObserver(mDisposeObserver);
    mDisposeObserver = DisplayObject::addDisposeObserver([this](DisplayObject* object) {
        if (auto* animated = dynamic_cast<IAnimatable*>(object)) remove(animated);
    });
}

void Juggler::listenForDisposesAgain() {
    for (Juggler* juggler : liveJugglers()) juggler->listenForDisposes();
}

Juggler::~Juggler() {
    liveJugglers().erase(this);
    DisplayObject::removeDisposeObserver(mDisposeObserver);
    if (gInstalled == this) gInstalled = nullptr;
    // With the flag down, purge lets the objects go at once instead of parking them for the end of
    // a frame that will not come.
    mAdvancing = false;
    purge();
}

Juggler& Juggler::defaultJuggler() {
    return gInstalled ? *gInstalled : processJuggler();
}

void Juggler::setDefault(Juggler* juggler) {
    gInstalled = juggler;
}

void Juggler::resetDefault() {
    // Works on the process clock even while another one is installed, and leaves that installation
    // in place.
    Juggler& juggler = processJuggler();
    juggler.purge();
    juggler.mFrameCount = 0;
    juggler.mFrames.reset();
}

void Juggler::add(std::shared_ptr<IAnimatable> object) {
    if (!object || contains(object.get())) return;
    mObjects.push_back(std::move(object));
}

void Juggler::addUnique(std::shared_ptr<IAnimatable> object) {
    if (object) mObjects.push_back(std::move(object));
}

bool Juggler::contains(const IAnimatable* object) const {
    if (!object) return false;
    // Searched from the back, so an object added lately is found soon.
    return std::any_of(mObjects.rbegin(), mObjects.rend(),
                       [object](const auto& o) { return o.get() == object; });
}

int Juggler::numObjects() const {
    return static_cast<int>(
        std::count_if(mObjects.begin(), mObjects.end(), [](const auto& o) { return o != nullptr; }));
}

void Juggler::remove(const IAnimatable* object) {
    if (!object) return;
    size_t index = SIZE_MAX;
    // An object that removes itself while being advanced is found without a search.
    if (mAdvancing && mAdvancingIndex < mObjects.size() && mObjects[mAdvancingIndex].get() == object) {
        index = mAdvancingIndex;
    } else {
        for (size_t i = mObjects.size(); i-- > 0;)
            if (mObjects[i].get() == object) {
                index = i;
                break;
            }
    }
    if (index == SIZE_MAX) return;
    release(mObjects[index]);
}

// The place is emptied before the object is told, so a remove called from its handler finds
// nothing more to do. The slot must not be touched after that: the handler may add an object and
// move the list.
void Juggler::release(std::shared_ptr<IAnimatable>& slot) {
    std::shared_ptr<IAnimatable> object = std::move(slot);
    slot.reset();
    mHasHoles = true;
    tellRemoved(object.get(), this);
    // While advancing, the object may be the one running right now: keep it alive to the frame's end.
    if (mAdvancing) mRemovedDuringAdvance.push_back(std::move(object));
}

void Juggler::purge() {
    // By index: letting an object go may add another one and move the list.
    for (size_t i = 0; i < mObjects.size(); ++i)
        if (mObjects[i]) release(mObjects[i]);
    // While a frame is running, its loop still counts by index, so closing the holes is left to
    // advanceOneFrame.
    if (!mAdvancing) compact();
}

// 0.025 s is 1.5 frames: one is run now and the half is kept for the next call.
void Juggler::advanceTime(double seconds) {
    advanceFrames(mFrames.take(seconds));
}

void Juggler::advanceFrames(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) advanceOneFrame();
}

void Juggler::advanceOneFrame() {
    // A clock that is asked to advance from inside its own advance ignores the request.
    if (mAdvancing) return;
    ++mFrameCount;
    mAdvancing = true;
    // Objects added during this frame sit beyond `count` and wait for the next frame.
    const size_t count = mObjects.size();
    for (size_t i = 0; i < count; ++i) {
        // A plain pointer is enough, since an object removed during its own call is kept alive in
        // mRemovedDuringAdvance. The list is indexed afresh on each pass because an add may have
        // moved it.
        IAnimatable* object = mObjects[i].get();
        if (!object) continue;
        mAdvancingIndex = i;
        object->advanceTime(FrameTime::FRAME);
    }
    mAdvancingIndex = SIZE_MAX;
    mAdvancing = false;
    if (mHasHoles) compact();
    // Moved to a local first, because a destructor that runs here may call back into this clock.
    auto finished = std::move(mRemovedDuringAdvance);
    mRemovedDuringAdvance.clear();
    finished.clear();
}

void Juggler::compact() {
    mObjects.erase(std::remove(mObjects.begin(), mObjects.end(), nullptr), mObjects.end());
    mHasHoles = false;
}

namespace {
// The process clock starts empty at frame 0.
const GlobalState::Registration JUGGLER_STATE{"Juggler", GlobalState::Layer::SLOTS, [] {
                                                  Juggler::resetDefault();
                                                  Juggler::listenForDisposesAgain();
                                              }};
}  // namespace

}  // namespace platform
