#pragma once

#include <string_view>

#include "platform/animation/TweenAccessor.hpp"

namespace platform {

class DisplayObject;
class Image;
class Quad;
class MovieClip;
class TextField;

/// The named properties of display objects: x, y, alpha, scaleX, scaleY, scale, rotation,
/// width, height, pivotX, pivotY, skewX, skewY.
bool resolveTweenProperty(DisplayObject* object, std::string_view name, TweenAccessor& out);
/// Images and quads add "color" (also "tint"), a colour multiplied into their pixels.
bool resolveTweenProperty(Image* object, std::string_view name, TweenAccessor& out);
bool resolveTweenProperty(Quad* object, std::string_view name, TweenAccessor& out);
/// Clips add "currentFrame" (cut to a whole frame) and "fps".
bool resolveTweenProperty(MovieClip* object, std::string_view name, TweenAccessor& out);
/// Text fields add "color".
bool resolveTweenProperty(TextField* object, std::string_view name, TweenAccessor& out);

}  // namespace platform
