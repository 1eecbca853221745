#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/skeleton/AtlasRegion.hpp"
#include "platform/textures/Texture.hpp"

namespace platform {

/// A skeleton atlas: the text atlas format of the skeleton tools (a page line, the page's
/// size/format/filter/repeat lines, then named regions) over one page picture. The picture is
/// the texture handed in, whatever page name the text gives; a size-only texture serves headless.
/// Disposing the atlas frees the page texture, after which its attachments draw nothing.
class Atlas {
  public:
    Atlas(const std::string& text, TexturePtr page);

    /// The first region of that name, or none.
    const AtlasRegion* findRegion(const std::string& name) const;
    const std::vector<AtlasRegion>& regions() const { return mRegions; }

    const TexturePtr& page() const { return mPage; }
    const std::string& pageName() const { return mPageName; }
    /// The page size the regions are measured against: the text's "size:" line, else the texture's.
    int pageWidth() const { return mPageWidth; }
    int pageHeight() const { return mPageHeight; }

    /// False when some line could not be read; the regions read so far are kept.
    bool parsedOk() const { return mErrors.empty(); }
    const std::vector<std::string>& errors() const { return mErrors; }

    void dispose();
    bool disposed() const { return mDisposed; }

  private:
    void parse(const std::string& text);

    TexturePtr mPage;
    std::string mPageName;
    int mPageWidth = 0;
    int mPageHeight = 0;
    std::vector<AtlasRegion> mRegions;
    std::unordered_map<std::string, size_t> mFirstByName;
    std::vector<std::string> mErrors;
    bool mDisposed = false;
};

using AtlasPtr = std::shared_ptr<Atlas>;

}  // namespace platform
