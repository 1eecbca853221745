#pragma once

#include <memory>
#include <stdexcept>

#include "platform/base/GlobalState.hpp"

/// The one-instance guard of the game's shared objects that also live in a display tree (the
/// message box): `getInstance()` creates the instance on first use as a shared object, so the
/// tree can hold it too (`instancePtr()`); constructing a second one while it lives throws
/// std::logic_error("인스턴스 생성 오류"). `resetInstance()` takes it out of its tree and
/// drops it, so the next `getInstance()` starts from fresh state. It registers that reset with
/// the process-wide state among the first to go, before the managers it may ask.
template <class T>
class SharedSingleton {
  public:
    static T& getInstance() { return *instancePtr(); }

    static std::shared_ptr<T> instancePtr() {
        static_cast<void>(sRegistered);
        auto& slot = storage();
        if (!slot) slot = std::make_shared<T>();
        return slot;
    }

    static void resetInstance() {
        auto& slot = storage();
        if (!slot) return;
        if constexpr (requires(T & t) { t.removeFromParent(); }) slot->removeFromParent();
        slot.reset();
    }

    static bool hasInstance() { return storage() != nullptr; }

    SharedSingleton(const SharedSingleton&) = delete;
    SharedSingleton& operator=(const SharedSingleton&) = delete;

  protected:
    SharedSingleton() {
        // One box for the whole run; a second one is a programming error.
        if (alive()) throw std::logic_error("인스턴스 생성 오류");
        alive() = true;
    }
    ~SharedSingleton() { alive() = false; }

  private:
    static inline const bool sRegistered =
        platform::GlobalState::add(platform::GlobalState::nameOf(typeid(T)),
                                   platform::GlobalState::Layer::OBJECTS, &SharedSingleton::resetInstance);

    // Never destroyed at exit, like the managers' guard: other objects' destructors may
    // still ask for the instance while the program ends.
    static std::shared_ptr<T>& storage() {
        static auto* instance = new std::shared_ptr<T>();
        return *instance;
    }
    static bool& alive() {
        static bool flag = false;
        return flag;
    }
};
