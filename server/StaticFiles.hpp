#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

/// The pictures the client fetches from the server's host (house ads, image notices,
/// exit-popup icons), read from one folder per kind under a root folder. Only plain file
/// names of pictures are served: no paths, no "..", nothing that resolves outside the
/// folder, nothing larger than MAX_BYTES.
class StaticFiles {
  public:
    static constexpr std::size_t MAX_BYTES = 4 * 1024 * 1024;

    struct File {
        std::string content;
        std::string contentType;
    };

    /// An empty root serves nothing.
    explicit StaticFiles(std::string root) : mRoot(std::move(root)) {}

    /// The file of that name in that folder, or none.
    std::optional<File> read(std::string_view folder, std::string_view name) const;
    /// True for a name the server would look up: letters, digits, '_', '-' and '.', not
    /// starting with '.', with a picture extension.
    static bool acceptableName(std::string_view name);

  private:
    std::string mRoot;
};

}  // namespace server
