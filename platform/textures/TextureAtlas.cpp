#include "platform/textures/TextureAtlas.hpp"

#include <pugixml.hpp>

namespace platform {

TextureAtlas::TextureAtlas(TexturePtr texture, const std::string& xml) : mTexture(std::move(texture)) {
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) return;
    pugi::xml_node atlas = doc.child("TextureAtlas");
    if (!atlas) return;
    mParsedOk = true;
    for (pugi::xml_node sub : atlas.children("SubTexture")) {
        std::string name = sub.attribute("name").as_string();
        if (name.empty()) continue;
        Rectangle region{sub.attribute("x").as_double(), sub.attribute("y").as_double(),
                         sub.attribute("width").as_double(), sub.attribute("height").as_double()};
        std::optional<Rectangle> frame;
        if (sub.attribute("frameWidth") && sub.attribute("frameHeight")) {
            frame =
                Rectangle{sub.attribute("frameX").as_double(), sub.attribute("frameY").as_double(),
                          sub.attribute("frameWidth").as_double(), sub.attribute("frameHeight").as_double()};
        }
        mFrames[name] = mTexture ? Texture::fromTexture(mTexture, region, frame) : nullptr;
    }
}

TexturePtr TextureAtlas::getTexture(const std::string& name) const {
    auto it = mFrames.find(name);
    return it == mFrames.end() ? nullptr : it->second;
}

std::vector<TexturePtr> TextureAtlas::getTextures(const std::string& prefix) const {
    std::vector<TexturePtr> result;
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
    if (mTexture) mTexture->dispose();
}

}  // namespace platform
