/*
 * Keeps listeners in lists by event type and calls them in the order they were added. Additions go
 * through addKeyed, which ignores a key already present for that type; removals mark the entry and
 * take it out of its list. A bubbling dispatch fixes its path first, and invokeListeners then
 * works on a copy of each object's entries, so handlers may add or remove listeners meanwhile. The
 * enter-frame count follows these changes and reports when listening starts or stops.
 */
#include "platform/events/EventDispatcher.hpp"

#include <algorithm>
#include <utility>

namespace platform {

EventDispatcher::~EventDispatcher() {
    // A running dispatch may still share these entries; the mark makes it skip them once this
    // object is gone.
    for (auto& list : mListeners)
        for (auto& entry : list.entries) entry->removed = true;
}

// The result points into mListeners, so it does not outlast the adding of a new type.
EventDispatcher::TypeList* EventDispatcher::find(const std::string& type) {
    for (auto& list : mListeners)
        if (list.type == type) return &list;
    return nullptr;
}

const EventDispatcher::TypeList* EventDispatcher::find(const std::string& type) const {
    for (const auto& list : mListeners)
        if (list.type == type) return &list;
    return nullptr;
}

void EventDispatcher::countEnterFrame(const std::string& type, int delta) {
    if (type != Event::ENTER_FRAME) return;
    const bool was = mEnterFrameListeners > 0;
    mEnterFrameListeners += delta;
    // Only crossings of zero are reported: 0 to 1 passes true, 1 to 2 nothing, 1 to 0 false.
    if (was != (mEnterFrameListeners > 0)) enterFrameListeningChanged(!was);
}

void EventDispatcher::addKeyed(const std::string& type, const ListenerKey& key, Listener listener) {
    TypeList* list = find(type);
    if (!list) {
        mListeners.push_back({type, {}});
        list = &mListeners.back();
    }
    // Returning here also leaves the enter-frame count alone, so a repeated add needs only one
    // removal.
    for (const auto& entry : list->entries)
        if (entry->key == key) return;
    // Entries are replaced, never edited, so a dispatch in progress keeps a stable copy.
    auto entries = list->entries;
    entries.push_back(std::make_shared<Entry>(Entry{key, std::move(listener), false}));
    list->entries = std::move(entries);
    countEnterFrame(type, 1);
}

void EventDispatcher::addEventListener(const std::string& type, const void* owner, Listener listener) {
    ListenerKey key;
    key.owner = owner;
    addKeyed(type, key, std::move(listener));
}

ListenerKey EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    // An anonymous listener gets a key no owner can have: the dispatcher itself plus a serial.
    ListenerKey key;
    // Because the dispatcher is the owner, removing by owner with this object's address also
    // removes its anonymous listeners of that type.
    key.owner = this;
    std::uint64_t serial = mNextAnonymous++;
    // The serial makes each key differ, so adding the same function twice registers two listeners.
    std::memcpy(key.method.data(), &serial, sizeof(serial));
    key.method.back() = 0xA5;
    addKeyed(type, key, std::move(listener));
    return key;
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerKey& key) {
    TypeList* list = find(type);
    if (!list) return;
    std::vector<std::shared_ptr<Entry>> kept;
    kept.reserve(list->entries.size());
    for (auto& entry : list->entries) {
        if (entry->key == key) {
            // Dropping the entry from the list is not enough, as a dispatch in progress holds its
            // own copy and checks this mark.
            entry->removed = true;
            countEnterFrame(type, -1);
        } else {
            kept.push_back(entry);
        }
    }
    list->entries = std::move(kept);
}

// Matches the owner alone, so all its listeners for the type go, whatever their method.
void EventDispatcher::removeEventListener(const std::string& type, const void* owner) {
    TypeList* list = find(type);
    if (!list) return;
    std::vector<std::shared_ptr<Entry>> kept;
    for (auto& entry : list->entries) {
        if (entry->key.owner == owner) {
            entry->removed = true;
            countEnterFrame(type, -1);
        } else {
            kept.push_back(entry);
        }
    }
    list->entries = std::move(kept);
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    for (auto& list : mListeners) {
        if (!type.empty() && list.type != type) continue;
        for (auto& entry : list.entries) {
            entry->removed = true;
            countEnterFrame(list.type, -1);
        }
        // The type's list stays behind empty, which is why hasEventListener also checks the
        // entries.
        list.entries.clear();
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    const TypeList* list = find(type);
    return list && !list->entries.empty();
}

bool EventDispatcher::hasEventListener(const std::string& type, const void* owner) const {
    const TypeList* list = find(type);
    if (!list) return false;
    return std::any_of(list->entries.begin(), list->entries.end(),
                       [owner](const auto& e) { return e->key.owner == owner; });
}

void EventDispatcher::invokeListeners(Event& event) {
    TypeList* list = find(event.type());
    if (!list || list->entries.empty()) return;
    auto snapshot = list->entries;  // listeners added now wait for the next dispatch
    event.mCurrentTarget = this;
    for (const auto& entry : snapshot) {
        if (entry->removed) continue;
        entry->listener(event);
        // A plain stopPropagation does not end this loop; dispatchEvent checks that flag between
        // objects.
        if (event.stopsImmediatePropagation()) break;
    }
}

void EventDispatcher::dispatchEvent(Event& event) {
    // Where the object is shared, this holds it even if a handler drops the last other reference.
    auto selfGuard = keepAlive();
    event.mTarget = this;
    // Cleared so that one event can be dispatched repeatedly, as the stage does for each
    // enter-frame listener.
    event.mStopsPropagation = event.mStopsImmediatePropagation = false;
    if (!event.bubbles()) {
        invokeListeners(event);
        return;
    }
    // The bubbling path is fixed when the dispatch begins.
    std::vector<EventDispatcher*> chain;
    // The chain holds raw pointers, so each shared object on it is kept alive until the climb
    // ends.
    std::vector<std::shared_ptr<const void>> guards;
    for (EventDispatcher* d = this; d; d = d->bubbleParent()) {
        chain.push_back(d);
        guards.push_back(d->keepAlive());
    }
    for (EventDispatcher* d : chain) {
        d->invokeListeners(event);
        if (event.stopsPropagation()) break;
    }
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

}  // namespace platform
