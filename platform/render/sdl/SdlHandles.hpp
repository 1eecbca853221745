/*
 * Converts between the platform's opaque handles and SDL's pointers, `sdl` going one way and
 * `native` the other. The functions only reinterpret the pointer: nothing is looked up, checked or
 * owned, so null stays null and a handle survives the round trip unchanged.
 */
#pragma once

// Only the SDL side (backends, painter, picture and font decoding) includes this.
#include <SDL.h>

#include "platform/render/NativeHandles.hpp"

namespace platform {

inline SDL_Renderer* sdl(NativeRenderer r) {
    return reinterpret_cast<SDL_Renderer*>(r);
}
inline SDL_Texture* sdl(NativeTexture t) {
    return reinterpret_cast<SDL_Texture*>(t);
}
inline SDL_Surface* sdl(NativeSurface s) {
    return reinterpret_cast<SDL_Surface*>(s);
}
inline SDL_Window* sdl(NativeWindow w) {
    return reinterpret_cast<SDL_Window*>(w);
}
inline NativeRenderer native(SDL_Renderer* r) {
    return reinterpret_cast<NativeRenderer>(r);
}
inline NativeTexture native(SDL_Texture* t) {
    return reinterpret_cast<NativeTexture>(t);
}
inline NativeSurface native(SDL_Surface* s) {
    return reinterpret_cast<NativeSurface>(s);
}
inline NativeWindow native(SDL_Window* w) {
    return reinterpret_cast<NativeWindow>(w);
}

}  // namespace platform
