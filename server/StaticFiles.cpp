/*
 * Reads a picture from a folder under the root into memory, together with its content type. The
 * name is checked as text first, then the resolved path is checked on disk, and failure at either
 * stage gives none.
 */
#include "server/StaticFiles.hpp"

#include <filesystem>
#include <fstream>

namespace server {

namespace {

// The extension after the last dot decides, in any letter case: "a.PNG" is image/png. An empty
// result marks a name that is not a picture.
std::string_view typeOf(std::string_view name) {
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string ext(name.substr(dot + 1));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "png") return "image/png";
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    if (ext == "gif") return "image/gif";
    return {};
}

}  // namespace

bool StaticFiles::acceptableName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain) return false;
    }
    if (name.find("..") != std::string_view::npos) return false;
    return !typeOf(name).empty();
}

std::optional<StaticFiles::File> StaticFiles::read(std::string_view folder, std::string_view name) const {
    namespace fs = std::filesystem;
    if (mRoot.empty() || !acceptableName(name)) return std::nullopt;
    std::error_code ec;
    // Both paths are resolved through symbolic links before they are compared, so a root that is
    // itself a link still matches.
    const fs::path dir = fs::weakly_canonical(fs::path(mRoot) / folder, ec);
    if (ec) return std::nullopt;
    const fs::path file = fs::weakly_canonical(dir / name, ec);
    if (ec || file.parent_path() != dir) return std::nullopt;  // a link that leads elsewhere
    if (!fs::is_regular_file(file, ec) || ec) return std::nullopt;
    const auto size = fs::file_size(file, ec);
    // Checked before the buffer is sized, so a huge file costs no memory.
    if (ec || size > MAX_BYTES) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    File out;
    out.content.resize(static_cast<std::size_t>(size));
    // A file that has shrunk since its size was taken fails here and is not served half filled.
    if (!in.read(out.content.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    out.contentType = typeOf(name);
    return out;
}

}  // namespace server
