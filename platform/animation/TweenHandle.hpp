#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/animation/TweenAccessor.hpp"

namespace platform {

/// How a tween names its target or its owner: an identity for cancelling, and, when the
/// object is shared, a weak reference so that a freed object is never touched. Made from a
/// shared pointer, from a plain pointer (display objects and other shared objects are then
/// found through their own shared handle) or from nothing. A plain object that is not shared
/// (one on the stack, or one still in its constructor) is trusted to outlive its tweens, or
/// to be disposed or cancelled with `killTweensOf` / `killOwnedBy` before it goes.
class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(std::nullptr_t) {}

    template <class T>
    TweenHandle(const std::shared_ptr<T>& object) {
        if (!object) return;
        setObject(object.get());
        mLife = std::shared_ptr<const void>(object, object.get());
        mTracked = true;
    }

    template <class T>
    TweenHandle(T* object) {
        if (!object) return;
        setObject(object);
        if constexpr (requires { object->weak_from_this(); }) {
            auto weak = object->weak_from_this();
            if (auto shared = weak.lock()) {
                mLife = std::shared_ptr<const void>(shared, shared.get());
                mTracked = true;
            }
        }
    }

    /// The object's identity: the address of the whole object, whatever type it was named by.
    const void* key() const { return mKey; }
    bool isNone() const { return mKey == nullptr; }
    /// False once a shared object has been freed; plain objects count as alive.
    bool alive() const { return !mTracked || !mLife.expired(); }
    bool tracked() const { return mTracked; }

    /// Finds a named property (x, alpha, brightness...) of the object; false when it has none.
    bool resolve(std::string_view name, TweenAccessor& out) const {
        return mRaw && mResolve && mResolve(mRaw, name, out);
    }

    template <class T>
    static const void* keyOf(const T* object) {
        if constexpr (std::is_polymorphic_v<T>)
            return object ? dynamic_cast<const void*>(object) : nullptr;
        else
            return object;
    }

  private:
    template <class T>
    void setObject(T* object) {
        using Plain = std::remove_cv_t<T>;
        mKey = keyOf<Plain>(object);
        if constexpr (!std::is_void_v<Plain>) {
            mRaw = const_cast<void*>(static_cast<const volatile void*>(object));
            mResolve = [](void* raw, std::string_view name, TweenAccessor& out) {
                return resolveTweenProperty(static_cast<Plain*>(raw), name, out);
            };
        }
    }

    const void* mKey = nullptr;
    void* mRaw = nullptr;
    bool (*mResolve)(void* raw, std::string_view name, TweenAccessor& out) = nullptr;
    std::weak_ptr<const void> mLife;
    bool mTracked = false;
};

}  // namespace platform
