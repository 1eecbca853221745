#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

/// Lenient readers for server replies and other JSON from outside: a value used as
/// an integer is its number or numeric text cut toward zero and wrapped to 32 bits,
/// anything missing, empty or non-numeric reads as 0; texts compare after conversion.
/// None of these throw, whatever the document holds.
///
/// Objects we write keep their keys in insertion order when built as
/// nlohmann::ordered_json (the server logs read better that way); nlohmann::json sorts them.
namespace platform::lenient {

/// Number or numeric text cut toward zero and wrapped to 32 bits ("12.9" -> 12,
/// -3.7 -> -3, 4294967297 -> 1); true/false give 1/0; anything else 0.
long long toInt(const nlohmann::json& v);
/// toInt of obj[key]; 0 when obj is not an object or has no such key.
long long intAt(const nlohmann::json& obj, std::string_view key);

/// Number or numeric text as a real; true/false give 1/0; anything else 0.
double toNumber(const nlohmann::json& v);
double numberAt(const nlohmann::json& obj, std::string_view key);

/// A string as it is, an integral number without ".0", a real in its shortest
/// round-trip form, booleans as "true"/"false", null and missing as "";
/// arrays and objects as their compact JSON text.
std::string toText(const nlohmann::json& v);
std::string textAt(const nlohmann::json& obj, std::string_view key);

/// True only when the value's text is exactly `yes` ("Y" for most flags, "1" for a few).
bool isYes(const nlohmann::json& obj, std::string_view key, std::string_view yes);

/// Equal after conversion: the number 1 equals the text "1", the text "17" the number 17.
/// Two numbers (or numeric texts) compare as numbers; otherwise the texts compare.
bool sameValue(const nlohmann::json& a, const nlohmann::json& b);

/// obj[key], or a shared null value when obj is not an object or lacks the key.
const nlohmann::json& at(const nlohmann::json& obj, std::string_view key);
/// obj[key] when it is an array, else a shared empty array.
const nlohmann::json& arrayAt(const nlohmann::json& obj, std::string_view key);

/// Parses text as JSON; a malformed document, or one nested deeper than
/// platform::boundedjson::MAX_DEPTH, gives a discarded value (is_discarded()).
nlohmann::json parse(std::string_view text);

/// The numeric reading of a text (surrounding blanks allowed, decimal with optional
/// sign, fraction and exponent, or 0x-hex); none for anything else, the empty text included.
bool parseNumericText(std::string_view text, double& out);

}  // namespace platform::lenient
