#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server {

/// multipart/form-data bodies of text fields, as the client's upload sends them.
struct MultipartBody {
    /// The boundary named by a Content-Type header; none when it names no multipart form.
    static std::optional<std::string> boundaryOf(std::string_view contentType);
    /// One text per part name, or none when the body is not such a form: a part that carries
    /// a file, a repeated name, a part without a name or a body cut off.
    static std::optional<nlohmann::json> decode(std::string_view body, std::string_view boundary);
};

}  // namespace server
