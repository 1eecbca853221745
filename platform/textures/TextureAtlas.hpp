#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/textures/Texture.hpp"

namespace platform {

/// Named regions of one atlas bitmap, read from the classic XML frame list:
/// <TextureAtlas><SubTexture name x y width height [frameX frameY frameWidth frameHeight]/></TextureAtlas>
class TextureAtlas {
  public:
    /// Reads the frame list; malformed XML gives an atlas without frames. A frame whose
    /// region is not finite or lies outside the page is left out, with a warning.
    TextureAtlas(TexturePtr texture, const std::string& xml);

    /// The frame of that name, or none.
    TexturePtr getTexture(const std::string& name) const;
    /// Every frame whose name begins with the prefix, sorted by name in byte order.
    std::vector<TexturePtr> getTextures(const std::string& prefix = "") const;
    std::vector<std::string> getNames(const std::string& prefix = "") const;
    bool parsedOk() const { return mParsedOk; }
    size_t frameCount() const { return mFrames.size(); }

    const TexturePtr& texture() const { return mTexture; }
    /// Frees the atlas bitmap; every frame of it then draws nothing.
    void dispose();

  private:
    TexturePtr mTexture;
    std::map<std::string, TexturePtr> mFrames;  // ordered by name, byte order
    bool mParsedOk = false;
};

using TextureAtlasPtr = std::shared_ptr<TextureAtlas>;

}  // namespace platform
