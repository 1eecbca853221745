/*
 * Looks up the fields of a parsed JSON object and turns each into a plain value. Every getter
 * first goes through `find`, which reports a missing key, and tests the type before it reads,
 * since reading the wrong type throws. Failures end in `fail`, which keeps the first one in a
 * string that a reader shares with the readers of its nested objects. A neutral value can look
 * like real input, so what the getters return counts only once `ok` has been asked.
 */
#include "server/FieldReader.hpp"

#include "server/Utf8.hpp"

#include <algorithm>

namespace server {

namespace {
// One static object, because a reader keeps just a reference: a temporary would leave it dangling.
const nlohmann::json& emptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}
}  // namespace

// The JSON is not copied, so it must outlive this reader and its nested ones. Anything but an
// object is read as an empty one, without a failure until a getter misses its field.
FieldReader::FieldReader(const nlohmann::json& object)
    : FieldReader(object.is_object() ? object : emptyObject(), std::make_shared<std::string>()) {}

FieldReader::FieldReader(const nlohmann::json& object, std::shared_ptr<std::string> error)
    : mObject(object), mError(std::move(error)) {}

bool FieldReader::has(std::string_view key) const {
    return mObject.contains(key);
}

// Later failures are dropped, so the order in which a handler reads its fields decides which one
// is named.
void FieldReader::fail(std::string_view key, std::string_view reason) {
    if (mError->empty()) *mError = std::string(key) + ": " + std::string(reason);
}

const nlohmann::json* FieldReader::find(std::string_view key, std::string_view wanted) {
    auto it = mObject.find(key);
    if (it == mObject.end()) {
        fail(key, std::string("missing ") + std::string(wanted));
        return nullptr;
    }
    return &*it;
}

std::string FieldReader::text(std::string_view key, std::size_t minLength, std::size_t maxLength) {
    const nlohmann::json* value = find(key, "text");
    if (!value) return {};
    if (!value->is_string()) {
        fail(key, "not a text");
        return {};
    }
    // With a maxLength of 10, a text of 41 bytes is refused before its code points are counted.
    const auto& text = value->get_ref<const std::string&>();
    // Four bytes is the longest code point; a longer byte count cannot be in range.
    if (text.size() > maxLength * 4) {
        fail(key, "too long");
        return {};
    }
    auto length = utf8::length(text);
    if (!length) {
        fail(key, "not UTF-8");
        return {};
    }
    if (*length < minLength || *length > maxLength) {
        fail(key, *length < minLength ? "too short" : "too long");
        return {};
    }
    if (utf8::hasControl(text)) {
        fail(key, "control character");
        return {};
    }
    return text;
}

std::string FieldReader::oneOf(std::string_view key, std::initializer_list<std::string_view> values) {
    return oneOf(key, std::span<const std::string_view>(values.begin(), values.size()));
}

std::string FieldReader::oneOf(std::string_view key, std::span<const std::string_view> values) {
    const nlohmann::json* value = find(key, "text");
    if (!value) return {};
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        for (std::string_view allowed : values)
            if (text == allowed) return text;
    }
    fail(key, "not an allowed value");
    return {};
}

std::int64_t FieldReader::integer(std::string_view key, std::int64_t min, std::int64_t max) {
    const nlohmann::json* value = find(key, "integer");
    if (!value) return min;
    std::int64_t number;
    // The parser stores a number without a minus sign as unsigned, so -5 takes this branch and 5
    // the next. 9223372036854775808, one above INT64_MAX, fits neither and is refused instead of
    // wrapping to a negative number.
    if (value->is_number_integer() && !value->is_number_unsigned()) {
        number = value->get<std::int64_t>();
    } else if (value->is_number_unsigned() &&
               value->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) {
        number = static_cast<std::int64_t>(value->get<std::uint64_t>());
    } else {
        fail(key, "not an integer");
        return min;
    }
    if (number < min || number > max) {
        fail(key, "out of range");
        return min;
    }
    return number;
}

double FieldReader::number(std::string_view key, double min, double max) {
    const nlohmann::json* value = find(key, "number");
    if (!value) return min;
    if (!value->is_number()) {
        fail(key, "not a number");
        return min;
    }
    const double number = value->get<double>();
    // The test is negated so that NaN, for which both comparisons are false, is refused too.
    if (!(number >= min && number <= max)) {
        fail(key, "out of range");
        return min;
    }
    return number;
}

std::vector<std::int64_t> FieldReader::integers(std::string_view key, std::size_t maxCount, std::int64_t min,
                                                std::int64_t max) {
    const nlohmann::json* value = find(key, "list");
    if (!value) return {};
    if (!value->is_array() || value->size() > maxCount) {
        fail(key, "not a list of its size");
        return {};
    }
    std::vector<std::int64_t> numbers;
    for (const nlohmann::json& item : *value) {
        if (!item.is_number_integer()) {
            fail(key, "not an integer");
            return {};
        }
        // A plain cast could wrap a huge unsigned item to a negative number inside the range;
        // capped at INT64_MAX, it fails the check below for any smaller max.
        const std::int64_t number =
            item.is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                            item.get<std::uint64_t>(), static_cast<std::uint64_t>(INT64_MAX)))
                                      : item.get<std::int64_t>();
        if (number < min || number > max) {
            fail(key, "out of range");
            return {};
        }
        numbers.push_back(number);
    }
    return numbers;
}

FieldReader FieldReader::object(std::string_view key) {
    const nlohmann::json* value = find(key, "object");
    if (value && !value->is_object()) {
        fail(key, "not an object");
        value = nullptr;
    }
    // Sharing mError makes a failure in the nested object show in the outer `ok`; its text names
    // the inner key alone.
    return FieldReader(value ? *value : emptyObject(), mError);
}

}  // namespace server
