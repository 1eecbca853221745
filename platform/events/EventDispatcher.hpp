#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.hpp"

namespace platform {

/// Identifies a listener so that it can be removed and is never added twice:
/// an owner object, and for member-function listeners the member function.
struct ListenerKey {
    const void* owner = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    bool operator==(const ListenerKey&) const = default;
};

/// Registers listeners by event type and dispatches events to them.
/// A listener removed during a dispatch is not called by that dispatch any more;
/// one added during a dispatch is first called by the next one.
class EventDispatcher {
  public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    /// Adds a listener under a key; adding again with the same key keeps the first one.
    void addEventListener(const std::string& type, const void* owner, Listener listener);
    template <class T>
    void addEventListener(const std::string& type, T* owner, void (T::*method)(Event&)) {
        addKeyed(type, keyOf(owner, method), [owner, method](Event& e) { (owner->*method)(e); });
    }
    /// Adds an anonymous listener; the returned key removes it.
    ListenerKey addEventListener(const std::string& type, Listener listener);

    void removeEventListener(const std::string& type, const void* owner);
    void removeEventListener(const std::string& type, const ListenerKey& key);
    template <class T>
    void removeEventListener(const std::string& type, T* owner, void (T::*method)(Event&)) {
        removeEventListener(type, keyOf(owner, method));
    }
    /// Removes every listener of a type, or of every type when the type is empty.
    void removeEventListeners(const std::string& type = "");

    bool hasEventListener(const std::string& type) const;
    bool hasEventListener(const std::string& type, const void* owner) const;

    /// Dispatches to this object and, for bubbling events, to the chain of bubble parents.
    void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

    /// True when some listener for enter-frame events is registered here.
    bool hasEnterFrameListener() const { return mEnterFrameListeners > 0; }

  protected:
    /// The next object on the bubbling path (the display parent), or none.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    /// A reference that keeps this object alive during a dispatch, where it is shared.
    virtual std::shared_ptr<const void> keepAlive() const { return nullptr; }
    /// Calls this object's own listeners; returns false when immediate propagation stopped.
    void invokeListeners(Event& event);
    /// The object started (or stopped) listening for enter-frame events at all.
    virtual void enterFrameListeningChanged(bool /*listening*/) {}

  private:
    struct Entry {
        ListenerKey key;
        Listener listener;
        bool removed = false;
    };
    struct TypeList {
        std::string type;
        std::vector<std::shared_ptr<Entry>> entries;
    };

    template <class T>
    static ListenerKey keyOf(T* owner, void (T::*method)(Event&)) {
        ListenerKey key;
        key.owner = owner;
        static_assert(sizeof(method) <= sizeof(key.method));
        std::memcpy(key.method.data(), &method, sizeof(method));
        return key;
    }
    void addKeyed(const std::string& type, const ListenerKey& key, Listener listener);
    TypeList* find(const std::string& type);
    const TypeList* find(const std::string& type) const;
    void countEnterFrame(const std::string& type, int delta);

    std::vector<TypeList> mListeners;
    std::uint64_t mNextAnonymous = 1;
    int mEnterFrameListeners = 0;
};

}  // namespace platform
