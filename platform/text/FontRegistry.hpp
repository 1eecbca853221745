#pragma once

#include <filesystem>
#include <string>

struct _TTF_Font;

namespace platform {

/// Maps font family names to font files and opens them by size. A family nobody registered
/// falls back to the default font, so text always shows.
class FontRegistry {
  public:
    static void registerFont(const std::string& family, const std::filesystem::path& file);
    static void setDefaultFont(const std::filesystem::path& file);
    /// The file used for a family (the default font when the family is unknown); empty if none exists.
    static std::filesystem::path fileFor(const std::string& family);
    /// An open font, cached; none when no font file can be opened.
    static _TTF_Font* open(const std::string& family, int size, bool bold);
    /// Closes every open font (tests, shutdown).
    static void closeAll();
    /// Closes every font and forgets every registration, so that each test starts clean.
    static void reset();
};

}  // namespace platform
