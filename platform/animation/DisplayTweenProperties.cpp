/*
 * Turns a property name into a TweenAccessor, an untyped object pointer with a getter and a setter
 * that cast it back to its class. The overload is chosen by the static type of the pointer. It
 * tries the names its own class adds and hands the rest to its base, so a clip's name goes from
 * MovieClip to Image to DisplayObject. An unknown name returns false and leaves the accessor as it
 * was.
 */
#include "platform/animation/DisplayTweenProperties.hpp"

#include <cmath>
#include <cstdint>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "platform/text/TextField.hpp"

namespace platform {

namespace {

// Get and Set are template arguments, so the lambdas capture nothing. The pointer goes in as a T*
// and is cast back to the same T*; mixing two classes here would break once a base sits at a
// different address.
template <class T, double (T::*Get)() const, void (T::*Set)(double)>
TweenAccessor accessor(T* object) {
    TweenAccessor a;
    a.object = object;
    a.get = [](void* o) { return (static_cast<T*>(o)->*Get)(); };
    a.set = [](void* o, double v) { (static_cast<T*>(o)->*Set)(v); };
    return a;
}

// A colour travels as a double, which holds a 24-bit whole number exactly. The setter cuts off any
// fraction and keeps the low 24 bits; the colour mark makes Tween blend channel by channel.
template <class T>
TweenAccessor colorAccessor(T* object) {
    TweenAccessor a;
    a.object = object;
    a.get = [](void* o) { return double(static_cast<T*>(o)->color()); };
    a.set = [](void* o, double v) { static_cast<T*>(o)->setColor(std::uint32_t(v) & 0xFFFFFF); };
    a.color = true;
    return a;
}

bool isColorName(std::string_view name) {
    return name == "color" || name == "tint";
}

}  // namespace

bool resolveTweenProperty(DisplayObject* o, std::string_view name, TweenAccessor& out) {
    using D = DisplayObject;
    if (name == "x")
        out = accessor<D, &D::x, &D::setX>(o);
    else if (name == "y")
        out = accessor<D, &D::y, &D::setY>(o);
    else if (name == "alpha")
        out = accessor<D, &D::alpha, &D::setAlpha>(o);
    else if (name == "scaleX")
        out = accessor<D, &D::scaleX, &D::setScaleX>(o);
    else if (name == "scaleY")
        out = accessor<D, &D::scaleY, &D::setScaleY>(o);
    else if (name == "scale")
        out = accessor<D, &D::scale, &D::setScale>(o);
    else if (name == "rotation")
        out = accessor<D, &D::rotation, &D::setRotation>(o);
    else if (name == "pivotX")
        out = accessor<D, &D::pivotX, &D::setPivotX>(o);
    else if (name == "pivotY")
        out = accessor<D, &D::pivotY, &D::setPivotY>(o);
    else if (name == "skewX")
        out = accessor<D, &D::skewX, &D::setSkewX>(o);
    else if (name == "skewY")
        out = accessor<D, &D::skewY, &D::setSkewY>(o);
    else if (name == "width") {
        // Filled in field by field, while the branches above replace the whole accessor, so the
        // colour mark has to be cleared by hand in case the caller reuses one.
        out.object = o;
        out.get = [](void* p) { return static_cast<D*>(p)->width(); };
        out.set = [](void* p, double v) { static_cast<D*>(p)->setWidth(v); };
        out.color = false;
    } else if (name == "height") {
        out.object = o;
        out.get = [](void* p) { return static_cast<D*>(p)->height(); };
        out.set = [](void* p, double v) { static_cast<D*>(p)->setHeight(v); };
        out.color = false;
    } else {
        return false;
    }
    return true;
}

bool resolveTweenProperty(Image* o, std::string_view name, TweenAccessor& out) {
    if (isColorName(name)) {
        out = colorAccessor(o);
        return true;
    }
    return resolveTweenProperty(static_cast<DisplayObject*>(o), name, out);
}

bool resolveTweenProperty(Quad* o, std::string_view name, TweenAccessor& out) {
    if (isColorName(name)) {
        out = colorAccessor(o);
        return true;
    }
    return resolveTweenProperty(static_cast<DisplayObject*>(o), name, out);
}

bool resolveTweenProperty(TextField* o, std::string_view name, TweenAccessor& out) {
    if (isColorName(name)) {
        out = colorAccessor(o);
        return true;
    }
    return resolveTweenProperty(static_cast<DisplayObject*>(o), name, out);
}

bool resolveTweenProperty(MovieClip* o, std::string_view name, TweenAccessor& out) {
    if (name == "currentFrame") {
        out.object = o;
        out.get = [](void* p) { return double(static_cast<MovieClip*>(p)->currentFrame()); };
        out.set = [](void* p, double v) {
            // The tiny allowance puts a value such as 2.9999999999 on frame 3, while 2.7 still
            // gives 2.
            static_cast<MovieClip*>(p)->setCurrentFrame(int(std::floor(v + 1e-9)));
        };
        out.color = false;
        return true;
    }
    if (name == "fps") {
        out = accessor<MovieClip, &MovieClip::fps, &MovieClip::setFps>(o);
        return true;
    }
    // Going through Image rather than straight to DisplayObject gives clips color and tint too.
    return resolveTweenProperty(static_cast<Image*>(o), name, out);
}

}  // namespace platform
