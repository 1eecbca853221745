#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assets/generator/Color.hpp"
#include "assets/generator/SourceRef.hpp"

namespace assetgen {

/// Named values of one entry with typed reads; a value that does not read as its type is an error.
class Params {
  public:
    Params() = default;
    Params(SourceRef where, std::map<std::string, std::string> values)
        : mWhere(std::move(where)), mValues(std::move(values)) {}

    bool has(const std::string& key) const { return mValues.count(key) != 0; }
    std::string text(const std::string& key, const std::string& fallback = "") const;
    float number(const std::string& key, float fallback, std::vector<std::string>* errors = nullptr) const;
    Color color(const std::string& key, const Color& fallback,
                std::vector<std::string>* errors = nullptr) const;
    const std::map<std::string, std::string>& values() const { return mValues; }
    const SourceRef& where() const { return mWhere; }
    void set(const std::string& key, const std::string& value) { mValues[key] = value; }

  private:
    SourceRef mWhere;
    std::map<std::string, std::string> mValues;
};

}  // namespace assetgen
