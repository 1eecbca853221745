/*
 * Turns the skeleton writer's JSON into the text of a file. Floats are shortened first, so the
 * header hash is computed over the shortened values. The hash is taken from the compact dump,
 * while the returned text is indented.
 */
#include "assets/generator/SkeletonFile.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace assetgen {

namespace {

using Json = nlohmann::ordered_json;

void shortenNumbers(Json& node) {
    if (node.is_structured()) {
        for (Json& child : node) shortenNumbers(child);
        return;
    }
    if (!node.is_number_float()) return;
    double r = std::round(node.get<double>() * 10000.0) / 10000.0;
    // The bound keeps the cast inside long long; larger values, infinities and NaN take the other
    // branch. 2.00004 becomes 2, 0.33333 becomes 0.3333.
    if (r == std::floor(r) && std::abs(r) < 1e15)
        node = static_cast<long long>(r);  // also turns -0 into 0
    else
        node = r;
}

std::string contentHash(const std::string& content) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : content) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
    return hash;
}

}  // namespace

std::string SkeletonFile::text(const platform::SkeletonJsonWriter& writer) {
    Json file = writer.toJson();
    shortenNumbers(file);
    // Hashed with an empty hash, so the hash changes whenever anything else in the file does.
    file["skeleton"]["hash"] = "";
    file["skeleton"]["hash"] = contentHash(file.dump());
    return file.dump(1) + "\n";
}

}  // namespace assetgen
