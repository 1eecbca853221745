/*
 * Finds a font file for a family name and keeps one opened SDL_ttf font per family, size and
 * weight. Registered files, the default font and the open fonts live in one shared registry, so
 * what is registered must be in place before text in that family is first opened. Text measuring
 * and drawing both come through open, which lets them share the same font objects. A reset hook
 * registered with GlobalState empties the registry.
 */
#include "platform/text/FontRegistry.hpp"

#include <SDL_ttf.h>

#include <map>
#include <tuple>

#include "platform/base/GlobalState.hpp"
#include "platform/base/Log.hpp"

namespace platform {

namespace {
struct Registry {
    std::map<std::string, std::filesystem::path> families;
    std::filesystem::path defaultFont;
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> open;
    // Fonts still open at exit are closed, so leak checks see none.
    ~Registry() {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

std::filesystem::path systemFallback() {
    static const char* candidates[] = {
        "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
        "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    // The first path that exists wins; an empty path tells open that there is nothing to load.
    for (const char* c : candidates)
        if (std::filesystem::exists(c)) return c;
    return {};
}
}  // namespace

void FontRegistry::registerFont(const std::string& family, const std::filesystem::path& file) {
    registry().families[family] = file;
}

void FontRegistry::setDefaultFont(const std::filesystem::path& file) {
    registry().defaultFont = file;
}

std::filesystem::path FontRegistry::fileFor(const std::string& family) {
    auto& r = registry();
    auto it = r.families.find(family);
    // A registered file that is missing on disk falls through to the default font, then to the
    // system candidates.
    if (it != r.families.end() && std::filesystem::exists(it->second)) return it->second;
    if (!r.defaultFont.empty() && std::filesystem::exists(r.defaultFont)) return r.defaultFont;
    return systemFallback();
}

TTF_Font* FontRegistry::open(const std::string& family, int size, bool bold) {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    auto& r = registry();
    // Bold is part of the key because the style is set on the font object itself, so regular and
    // bold need separate ones.
    auto key = std::make_tuple(family, size, bold);
    auto it = r.open.find(key);
    if (it != r.open.end()) return it->second;
    std::filesystem::path file = fileFor(family);
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), size);
    if (!font) {
        Log::warnOnce("font:" + family, "no font file for family '" + family + "'");
    } else if (bold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // A failed load is stored as null too, so the same key is not tried again until closeAll.
    r.open[key] = font;
    return font;
}

// Pointers handed out earlier by open are invalid after this.
void FontRegistry::closeAll() {
    for (auto& [key, font] : registry().open)
        if (font) TTF_CloseFont(font);
    registry().open.clear();
}

void FontRegistry::reset() {
    closeAll();
    registry().families.clear();
    registry().defaultFont.clear();
}

namespace {
// No font open or registered.
const GlobalState::Registration FONT_STATE{"FontRegistry", GlobalState::Layer::SLOTS,
                                           [] { FontRegistry::reset(); }};
}  // namespace

}  // namespace platform
