#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace server {

/// App versions as the client counts them: "major.minor.patch" is
/// major x 1000000 + minor x 1000 + patch (each part 0 to 999).
struct VersionNumber {
    static std::optional<std::int64_t> parse(std::string_view text);
};

}  // namespace server
