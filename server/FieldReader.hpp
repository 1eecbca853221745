#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace server {

/// Checked reading of the fields of one request object. Each getter checks the field's
/// type and range and gives a neutral value when it fails; the first failure is kept, so
/// a handler reads all its fields and then asks `ok` once. Failures name the field and
/// the reason, never the value (which may be an account number or a nickname).
class FieldReader {
  public:
    explicit FieldReader(const nlohmann::json& object);

    bool has(std::string_view key) const;

    /// A string of min to max code points of well-formed UTF-8 without control characters.
    std::string text(std::string_view key, std::size_t minLength, std::size_t maxLength);
    /// A text that must be one of the given values.
    std::string oneOf(std::string_view key, std::initializer_list<std::string_view> values);
    std::string oneOf(std::string_view key, std::span<const std::string_view> values);
    /// A JSON integer (not a string, not a fraction) in [min, max].
    std::int64_t integer(std::string_view key, std::int64_t min, std::int64_t max);
    /// A JSON number, whole or not, finite and in [min, max].
    double number(std::string_view key, double min, double max);
    /// The reader of a nested object; a missing or non-object field fails and reads as empty.
    FieldReader object(std::string_view key);
    /// A list of at most `maxCount` integers, each within [min, max].
    std::vector<std::int64_t> integers(std::string_view key, std::size_t maxCount, std::int64_t min,
                                       std::int64_t max);

    bool ok() const { return mError->empty(); }
    /// "field: reason" of the first failure, or "".
    const std::string& firstError() const { return *mError; }
    void fail(std::string_view key, std::string_view reason);

  private:
    FieldReader(const nlohmann::json& object, std::shared_ptr<std::string> error);
    const nlohmann::json* find(std::string_view key, std::string_view wanted);

    const nlohmann::json& mObject;
    std::shared_ptr<std::string> mError;
};

}  // namespace server
