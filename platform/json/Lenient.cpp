/*
 * Turns loosely typed JSON values into numbers, texts and arrays, with a default where a value is
 * missing or has the wrong shape. The keyed readers first go through at(), which yields a shared
 * null for an absent key, and then convert what they got. Numeric readings share numericOf(),
 * except that toInt() takes stored integers directly. References from at() and arrayAt() point
 * into the document or at a static value, so the document must outlive them.
 */
#include "platform/json/Lenient.hpp"

#include "platform/json/BoundedJson.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform::lenient {

namespace {

const nlohmann::json& nullValue() {
    static const nlohmann::json value;
    return value;
}

const nlohmann::json& emptyArray() {
    static const nlohmann::json value = nlohmann::json::array();
    return value;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Integers wrap like a 32-bit register: the server sends balances as ints, and a
// value past the range must read the same here as on the phone.
long long wrap32(std::uint64_t bits) {
    // Keeps the low 32 bits and reads them as signed: 4294967297 gives 1, and 2147483648 gives
    // -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

long long wrapReal(double d) {
    if (!std::isfinite(d)) return 0;
    double cut = std::trunc(d);
    double m = std::fmod(cut, 4294967296.0);
    // fmod keeps the sign of its input, and casting a negative double to an unsigned type is
    // undefined. For -3.7 the cut is -3, this step makes it 4294967293, and wrap32 reads that back
    // as -3.
    if (m < 0) m += 4294967296.0;
    return wrap32(static_cast<std::uint64_t>(m));
}

// A numeric reading of v when it has one (numbers, numeric texts, booleans).
bool numericOf(const nlohmann::json& v, double& out) {
    // Writes out only when it returns true; null, arrays, objects and discarded values have no
    // numeric reading.
    switch (v.type()) {
        case nlohmann::json::value_t::number_integer:
            out = static_cast<double>(v.get<std::int64_t>());
            return true;
        case nlohmann::json::value_t::number_unsigned:
            out = static_cast<double>(v.get<std::uint64_t>());
            return true;
        case nlohmann::json::value_t::number_float:
            out = v.get<double>();
            return true;
        case nlohmann::json::value_t::boolean:
            out = v.get<bool>() ? 1.0 : 0.0;
            return true;
        case nlohmann::json::value_t::string:
            return parseNumericText(v.get_ref<const std::string&>(), out);
        default:
            return false;
    }
}

}  // namespace

bool parseNumericText(std::string_view text, double& out) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return false;

    bool negative = false;
    std::string_view body = text;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // The size test leaves a bare 0x to the decimal path, which stops at the x and refuses it. The
    // sign is already off, so -0x10 gives -16; a value past 64 bits is refused.
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        std::uint64_t hex = 0;
        auto digits = body.substr(2);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), hex, 16);
        if (ec != std::errc() || end != digits.data() + digits.size()) return false;
        out = negative ? -static_cast<double>(hex) : static_cast<double>(hex);
        return true;
    }
    // from_chars accepts "inf" and "nan", which are not numbers a server sends; a
    // leading '+' it refuses, so the sign was taken off above.
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.'))
        return false;
    double value = 0;
    auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // The whole text must be used up: 12abc stops at the a and is refused, not read as 12.
    if (end != body.data() + body.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        value = std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

long long toInt(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::number_integer:
            // Stored integers skip the double reading, which is exact only up to 2^53:
            // 9007199254740993 wraps to 1 here, but as a double it would round to 9007199254740992
            // and give 0.
            return wrap32(static_cast<std::uint64_t>(v.get<std::int64_t>()));
        case nlohmann::json::value_t::number_unsigned:
            return wrap32(v.get<std::uint64_t>());
        default: {
            double d = 0;
            return numericOf(v, d) ? wrapReal(d) : 0;
        }
    }
}

long long intAt(const nlohmann::json& obj, std::string_view key) {
    return toInt(at(obj, key));
}

double toNumber(const nlohmann::json& v) {
    double d = 0;
    return numericOf(v, d) ? d : 0.0;
}

double numberAt(const nlohmann::json& obj, std::string_view key) {
    return toNumber(at(obj, key));
}

std::string toText(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            return {};
        case nlohmann::json::value_t::string:
            return v.get<std::string>();
        case nlohmann::json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::number_integer:
            return std::to_string(v.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(v.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float: {
            double d = v.get<double>();
            if (std::isnan(d)) return "NaN";
            if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
            char buffer[32];
            // Without a precision, to_chars writes the shortest digits that read back as the same
            // double, so 2.0 becomes 2. That takes at most 24 characters, which fits the buffer.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
            return ec == std::errc() ? std::string(buffer, end) : std::string();
        }
        default:
            return v.dump();
    }
}

std::string textAt(const nlohmann::json& obj, std::string_view key) {
    return toText(at(obj, key));
}

bool isYes(const nlohmann::json& obj, std::string_view key, std::string_view yes) {
    const nlohmann::json& v = at(obj, key);
    if (v.is_null()) return false;
    return toText(v) == yes;
}

bool sameValue(const nlohmann::json& a, const nlohmann::json& b) {
    // Null equals nothing but null, so a missing value differs from 0 and false even though
    // toInt() reads it as 0.
    if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
    // Two strings must match exactly, so the texts 1 and 1.0 differ here, while the number 1
    // equals either of them through the numeric reading below.
    if (a.is_string() && b.is_string())
        return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    if (a.is_structured() || b.is_structured()) return a == b;
    // One side is a number or a boolean: the other side is read as a number.
    double x = 0, y = 0;
    if (!numericOf(a, x) || !numericOf(b, y)) return false;
    return x == y;
}

const nlohmann::json& at(const nlohmann::json& obj, std::string_view key) {
    if (!obj.is_object()) return nullValue();
    auto it = obj.find(key);
    return it == obj.end() ? nullValue() : *it;
}

const nlohmann::json& arrayAt(const nlohmann::json& obj, std::string_view key) {
    const nlohmann::json& v = at(obj, key);
    return v.is_array() ? v : emptyArray();
}

nlohmann::json parse(std::string_view text) {
    // The discarded value of a refused document is not an object, so at() finds null in it,
    // intAt() gives 0 and arrayAt() an empty array.
    return platform::boundedjson::parseBounded(text);
}

}  // namespace platform::lenient
