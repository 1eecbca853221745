#pragma once

#include <string>

namespace assetgen {

/// Where a manifest entry was written, for messages.
struct SourceRef {
    std::string file;
    int line = 0;
    std::string str() const { return file + ":" + std::to_string(line); }
};

}  // namespace assetgen
