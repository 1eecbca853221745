/*
 * Holds one kind of value at a time and answers a neutral value when read as another kind.
 * integer() is built on number(), so a numeric text converts there too.
 */
#include "ui/PopMsgValue.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/EqpData.hpp"

// A null pointer leaves the value empty, so isNull() holds for it instead of a record kind with
// nothing in it.
PopMsgValue::PopMsgValue(EqpPtr item) {
    if (item) mValue = std::move(item);
}

PopMsgValue::PopMsgValue(DuziPtr duzi) {
    if (duzi) mValue = std::move(duzi);
}

double PopMsgValue::number() const {
    if (const auto* n = std::get_if<double>(&mValue)) return *n;
    if (const auto* s = std::get_if<std::string>(&mValue)) {
        double parsed = 0;
        const char* begin = s->data();
        const char* end = begin + s->size();
        auto [ptr, ec] = std::from_chars(begin, end, parsed);
        // The whole text must be a finite number: "12" gives 12, while "12a", " 12" and "" give 0.
        if (ec == std::errc() && ptr == end && std::isfinite(parsed)) return parsed;
    }
    return 0;
}

long long PopMsgValue::integer() const {
    double n = number();
    // Amounts beyond the 64-bit range cannot come from the game; clamp rather than overflow.
    if (n >= 9.2e18) return 9'200'000'000'000'000'000LL;
    if (n <= -9.2e18) return -9'200'000'000'000'000'000LL;
    return static_cast<long long>(n);
}

std::string PopMsgValue::text() const {
    if (const auto* s = std::get_if<std::string>(&mValue)) return *s;
    if (const auto* n = std::get_if<double>(&mValue)) {
        if (!std::isfinite(*n)) return "";
        // Whole numbers this small fit a long long, so 1500.0 becomes "1500"; 0.5 goes on to
        // to_chars.
        if (std::trunc(*n) == *n && std::fabs(*n) < 1e18) return std::to_string(static_cast<long long>(*n));
        char buffer[64];
        auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, *n, std::chars_format::fixed);
        // A number too long for the buffer, such as 1e100, gives an empty text.
        return ec == std::errc() ? std::string(buffer, ptr) : std::string();
    }
    return "";
}

// The shared empty value makes it valid to return a reference even when there is no such item.
const PopMsgValue& PopMsgValue::at(std::size_t index) const {
    static const PopMsgValue none;
    if (const auto* list = std::get_if<List>(&mValue))
        if (index < list->size()) return (*list)[index];
    return none;
}

std::size_t PopMsgValue::size() const {
    if (const auto* list = std::get_if<List>(&mValue)) return list->size();
    return 0;
}

PopMsgValue::EqpPtr PopMsgValue::eqp() const {
    if (const auto* item = std::get_if<EqpPtr>(&mValue)) return *item;
    return nullptr;
}

PopMsgValue::DuziPtr PopMsgValue::duzi() const {
    if (const auto* duzi = std::get_if<DuziPtr>(&mValue)) return *duzi;
    return nullptr;
}
