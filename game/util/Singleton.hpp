#pragma once

#include <stdexcept>

#include "platform/base/GlobalState.hpp"

/// The one-instance guard of the game's managers: `getInstance()` creates the
/// instance on first use, and constructing a second one while it lives throws
/// std::logic_error("인스턴스 생성 오류"), or with the class's own text when it declares
/// `static constexpr const char* SINGLETON_ERROR`. `resetInstance()` destroys the instance,
/// so the next `getInstance()` starts from fresh state. Every manager registers that reset
/// with the process-wide state under its class name, so one `GlobalState::resetAll()` starts
/// tests clean.
///
/// Use: `class DataMgr : public Singleton<DataMgr> { public: DataMgr(); ... };`
/// The text the native-extension wrappers throw on a second construction.
inline constexpr const char* EXTENSION_SINGLETON_ERROR =
    "This is a singleton, use getInstance, do not call the constructor directly";

template <class T>
class Singleton {
  public:
    static T& getInstance() {
        static_cast<void>(sRegistered);
        T*& slot = storage();
        if (!slot) slot = new T();
        return *slot;
    }

    static void resetInstance() {
        T* doomed = storage();
        storage() = nullptr;
        delete doomed;
    }

    static bool hasInstance() { return storage() != nullptr; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

  protected:
    Singleton() {
        // A manager is one object for the whole run; a second one is a programming error.
        if (alive()) throw std::logic_error(secondInstanceError());
        alive() = true;
    }
    ~Singleton() { alive() = false; }

  private:
    static const char* secondInstanceError() {
        if constexpr (requires { T::SINGLETON_ERROR; })
            return T::SINGLETON_ERROR;
        else
            return "인스턴스 생성 오류";
    }

    // Naming it in getInstance makes every manager that can exist register itself.
    static inline const bool sRegistered =
        platform::GlobalState::add(platform::GlobalState::nameOf(typeid(T)),
                                   platform::GlobalState::Layer::MANAGERS, &Singleton::resetInstance);

    // A plain pointer, never destroyed at exit: managers live for the whole run, and one
    // manager's destructor may still ask whether another exists while the program ends.
    static T*& storage() {
        static T* instance = nullptr;
        return instance;
    }
    static bool& alive() {
        static bool flag = false;
        return flag;
    }
};
