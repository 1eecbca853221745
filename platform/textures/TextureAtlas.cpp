/*
 * Cuts one bitmap into named textures from an XML frame list. The constructor does the parsing: it
 * reads each entry, checks it against the page and stores a texture for it in a map sorted by
 * name. Lookups afterwards only read that map, and the prefix searches rely on its order. The
 * frames depend on the page bitmap, so disposing the atlas affects textures already handed out.
 */
#include "platform/textures/TextureAtlas.hpp"

#include <pugixml.hpp>

#include <cmath>

#include "platform/base/Log.hpp"

namespace platform {

namespace {

// Larger than any frame a page of ours trims from: a frame beyond it is a broken file.
constexpr double MAX_FRAME_SIDE = 8192;

bool finite(const Rectangle& r) {
    // Needed before the range checks, because comparisons with NaN are false and would let such a
    // value pass.
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// A region lies on its page, and a frame around a region is finite and of a sane size.
bool fits(const Rectangle& region, const std::optional<Rectangle>& frame, const Texture& page) {
    if (!finite(region) || region.x < 0 || region.y < 0 || region.width < 0 || region.height < 0)
        return false;
    // Touching the edge is allowed: on a page 256 wide, x 192 with width 64 fits and width 65 does
    // not.
    if (region.x + region.width > page.width() || region.y + region.height > page.height()) return false;
    if (!frame) return true;
    return finite(*frame) && frame->width >= 0 && frame->height >= 0 && frame->width <= MAX_FRAME_SIDE &&
           frame->height <= MAX_FRAME_SIDE && std::abs(frame->x) <= MAX_FRAME_SIDE &&
           std::abs(frame->y) <= MAX_FRAME_SIDE;
}

}  // namespace

TextureAtlas::TextureAtlas(TexturePtr texture, const std::string& xml) : mTexture(std::move(texture)) {
    pugi::xml_document doc;
    // On a parse error or another root element the map stays empty and mParsedOk stays false.
    if (!doc.load_string(xml.c_str())) return;
    pugi::xml_node atlas = doc.child("TextureAtlas");
    if (!atlas) return;
    mParsedOk = true;
    for (pugi::xml_node sub : atlas.children("SubTexture")) {
        std::string name = sub.attribute("name").as_string();
        // Lookups go by name, so an entry without one is skipped.
        if (name.empty()) continue;
        Rectangle region{sub.attribute("x").as_double(), sub.attribute("y").as_double(),
                         sub.attribute("width").as_double(), sub.attribute("height").as_double()};
        std::optional<Rectangle> frame;
        // Both sizes must be present to make a frame; a missing frameX or frameY reads as 0.
        if (sub.attribute("frameWidth") && sub.attribute("frameHeight")) {
            frame =
                Rectangle{sub.attribute("frameX").as_double(), sub.attribute("frameY").as_double(),
                          sub.attribute("frameWidth").as_double(), sub.attribute("frameHeight").as_double()};
        }
        if (mTexture && !fits(region, frame, *mTexture)) {
            Log::warn("texture atlas: frame \"" + name + "\" lies outside its page, left out");
            continue;
        }
        // Without a page the names are still recorded, with null textures and no bounds check, so
        // getNames and frameCount work. A repeated name replaces the earlier entry.
        mFrames[name] = mTexture ? Texture::fromTexture(mTexture, region, frame) : nullptr;
    }
}

TexturePtr TextureAtlas::getTexture(const std::string& name) const {
    auto it = mFrames.find(name);
    return it == mFrames.end() ? nullptr : it->second;
}

std::vector<TexturePtr> TextureAtlas::getTextures(const std::string& prefix) const {
    std::vector<TexturePtr> result;
    // Names sharing a prefix sit next to each other in byte order. With a1, b1, b2 and c1, prefix
    // "b" starts at b1 and stops at c1; an empty prefix takes every frame.
    for (auto it = mFrames.lower_bound(prefix); it != mFrames.end() && it->first.starts_with(prefix); ++it)
        result.push_back(it->second);
    return result;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    std::vector<std::string> result;
    for (auto it = mFrames.lower_bound(prefix); it != mFrames.end() && it->first.starts_with(prefix); ++it)
        result.push_back(it->first);
    return result;
}

void TextureAtlas::dispose() {
    // The map is left as it is, so lookups still return the frames.
    if (mTexture) mTexture->dispose();
}

}  // namespace platform
