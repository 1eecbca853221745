#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

/// application/x-www-form-urlencoded bodies: "name=value&..." with '+' for space and
/// %XX escapes.
struct FormBody {
    using Fields = std::vector<std::pair<std::string, std::string>>;

    /// The fields in their order, or none when an escape is malformed.
    static std::optional<Fields> decode(std::string_view body);
    /// The value of the one field of that name; none when it is absent or repeated.
    static std::optional<std::string> single(const Fields& fields, std::string_view name);
};

}  // namespace server
