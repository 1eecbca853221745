/*
 * Keeps plain pointers to pending tweens in one set, which decides what counts as pending, and in
 * two indexes by target and by owner. Every cancelling path, including the disposal of a display
 * object, looks tweens up here and ends them through `Tween::kill`. The pointers own nothing, so a
 * tween must be removed before it is freed, and its target and owner keys must stay the same from
 * `add` to `remove`.
 */
#include "platform/animation/TweenManager.hpp"

#include <algorithm>

#include "platform/animation/Tween.hpp"
#include "platform/base/GlobalState.hpp"
#include "platform/display/DisplayObject.hpp"

namespace platform {

TweenManager& TweenManager::instance() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager() {
    listenForDisposes();
}

// Takes the earlier registration out first, so that calling this again does not leave two
// observers of this manager.
void TweenManager::listenForDisposes() {
    // A disposed object takes with it whatever still targets it and whatever it scheduled.
    DisplayObject::removeDisposeObserver(mDisposeObserver);
    mDisposeObserver = DisplayObject::addDisposeObserver([this](DisplayObject* object) {
        // The key is the address of the whole object, the same identity that handles store, so the
        // lookup works whatever type the target was named by.
        const void* key = TweenHandle::keyOf(object);
        if (mByTarget.count(key)) killTweensOf(key);
        if (mByOwner.count(key)) killOwnedBy(key);
    });
}

TweenManager::~TweenManager() {
    DisplayObject::removeDisposeObserver(mDisposeObserver);
}

void TweenManager::add(Tween* tween) {
    mAll.insert(tween);
    if (const void* target = tween->target().key()) mByTarget[target].push_back(tween);
    if (const void* owner = tween->owner().key()) mByOwner[owner].push_back(tween);
}

void TweenManager::erase(std::unordered_map<const void*, std::vector<Tween*>>& index, const void* key,
                         Tween* tween) {
    if (!key) return;
    auto it = index.find(key);
    if (it == index.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), tween), list.end());
    // An empty list is dropped with its key, so that a key found in an index means there is
    // something to cancel.
    if (list.empty()) index.erase(it);
}

void TweenManager::remove(Tween* tween) {
    // A tween that is not registered, or was already removed, ends here.
    if (!mAll.erase(tween)) return;
    erase(mByTarget, tween->target().key(), tween);
    erase(mByOwner, tween->owner().key(), tween);
}

std::vector<Tween*> TweenManager::tweensOf(const void* target) const {
    auto it = mByTarget.find(target);
    return it == mByTarget.end() ? std::vector<Tween*>{} : it->second;
}

std::vector<Tween*> TweenManager::ownedBy(const void* owner) const {
    auto it = mByOwner.find(owner);
    return it == mByOwner.end() ? std::vector<Tween*>{} : it->second;
}

std::vector<Tween*> TweenManager::all() const {
    return {mAll.begin(), mAll.end()};
}

// Killing removes the tween from these lists, so each kill works on a fresh copy and checks
// that the tween is still pending (a kill may end others through the clock).
void TweenManager::killTweensOf(const void* target) {
    if (!target) return;
    for (Tween* tween : tweensOf(target))
        if (isPending(tween)) tween->kill();
}

void TweenManager::killOwnedBy(const void* owner) {
    if (!owner) return;
    for (Tween* tween : ownedBy(owner))
        if (isPending(tween)) tween->kill();
}

void TweenManager::killAll() {
    for (Tween* tween : all())
        if (isPending(tween)) tween->kill();
}

namespace {
// No tween survives into the next start.
const GlobalState::Registration TWEEN_STATE{"TweenManager", GlobalState::Layer::SLOTS, [] {
                                                // The manager outlives the reset and its constructor
                                                // runs only once, so the observer has to be
                                                // registered again here.
                                                TweenManager::instance().killAll();
                                                TweenManager::instance().listenForDisposes();
                                            }};
}  // namespace

}  // namespace platform
