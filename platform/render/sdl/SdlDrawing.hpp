#pragma once

// How the painter hands its drawing to SDL: its blend modes, colours and vertices in SDL's
// terms. The battle benchmark's draw list replays frames with the same conversions.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/display/BlendMode.hpp"
#include "platform/geom/Point.hpp"

namespace platform::sdldrawing {

inline SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::ADD:
        case BlendMode::SCREEN:
            return SDL_BLENDMODE_ADD;
        case BlendMode::MULTIPLY:
            return SDL_BLENDMODE_MOD;
        case BlendMode::NONE:
            return SDL_BLENDMODE_NONE;
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

inline Uint8 channel(double v) {
    return static_cast<Uint8>(std::clamp(std::lround(v * 255.0), 0L, 255L));
}

inline SDL_Vertex vertex(const Point& p, double u, double v, SDL_Color c) {
    return SDL_Vertex{{float(p.x), float(p.y)}, c, {float(u), float(v)}};
}

/// SDL's software renderer copies two triangles that make an upright one-colour rectangle as a
/// plain picture, taking only flips from the texture coordinates. A picture turned by a quarter
/// (a skeleton bone at -90 degrees) would come out unturned, so such triangles get one corner
/// moved by the smallest float step: invisible, but no longer an exact rectangle.
inline void keepQuarterTurnsTurned(SDL_Vertex* v, const int* indices, int count) {
    for (int i = 0; i + 2 < count; i += 3) {
        const SDL_Vertex& a = v[indices[i]];
        const SDL_Vertex& b = v[indices[i + 1]];
        const SDL_Vertex& c = v[indices[i + 2]];
        double ex1 = b.position.x - a.position.x, ey1 = b.position.y - a.position.y;
        double ex2 = c.position.x - a.position.x, ey2 = c.position.y - a.position.y;
        double det = ex1 * ey2 - ey1 * ex2;
        if (det == 0) continue;
        double du1 = b.tex_coord.x - a.tex_coord.x, dv1 = b.tex_coord.y - a.tex_coord.y;
        double du2 = c.tex_coord.x - a.tex_coord.x, dv2 = c.tex_coord.y - a.tex_coord.y;
        double dudx = (du1 * ey2 - du2 * ey1) / det, dudy = (du2 * ex1 - du1 * ex2) / det;
        double dvdx = (dv1 * ey2 - dv2 * ey1) / det, dvdy = (dv2 * ex1 - dv1 * ex2) / det;
        // Texture x running along the screen's y (and texture y along x): a quarter turn.
        if (std::abs(dudx) + std::abs(dvdy) < std::abs(dudy) + std::abs(dvdx)) {
            float& x = v[indices[i]].position.x;
            x = std::nextafter(x, std::numeric_limits<float>::infinity());
        }
    }
}

}  // namespace platform::sdldrawing
