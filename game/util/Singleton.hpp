#pragma once

#include <memory>
#include <stdexcept>

/// The one-instance guard of the game's managers: `getInstance()` creates the
/// instance on first use, and constructing a second one while it lives throws
/// std::logic_error("인스턴스 생성 오류"). `resetInstance()` destroys the instance,
/// so the next `getInstance()` starts from fresh state (tests start clean this way).
///
/// Use: `class DataMgr : public Singleton<DataMgr> { public: DataMgr(); ... };`
template <class T>
class Singleton {
public:
    static T& getInstance() {
        auto& slot = storage();
        if (!slot) slot = std::make_unique<T>();
        return *slot;
    }

    static void resetInstance() { storage().reset(); }

    static bool hasInstance() { return storage() != nullptr; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() {
        // A manager is one object for the whole run; a second one is a programming error.
        if (alive()) throw std::logic_error("인스턴스 생성 오류");
        alive() = true;
    }
    ~Singleton() { alive() = false; }

private:
    static std::unique_ptr<T>& storage() {
        static std::unique_ptr<T> instance;
        return instance;
    }
    static bool& alive() {
        static bool flag = false;
        return flag;
    }
};
