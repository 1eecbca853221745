#pragma once

namespace platform {

// Handles to the drawing library's own objects. Outside the painter, the texture uploads and
// the backends they are opaque, so nothing else can tell which library draws.
struct NativeRendererObject;
struct NativeTextureObject;
struct NativeSurfaceObject;
struct NativeWindowObject;
using NativeRenderer = NativeRendererObject*;
using NativeTexture = NativeTextureObject*;
using NativeSurface = NativeSurfaceObject*;
using NativeWindow = NativeWindowObject*;

}  // namespace platform
