#include "server/JsonText.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include <nlohmann/json.hpp>

#include "server/Utf8.hpp"

namespace server {

namespace {

// Most answers fit; the game-info answer of a full inventory grows once.
constexpr std::size_t FIRST_ROOM = 4096;

// Whether a byte is written as it is inside a JSON string: no quote, backslash, control or
// byte of a multi-byte character (those are checked and escaped apart). A table, as every
// byte of every text of an answer is looked up.
constexpr std::array<bool, 256> PLAIN = [] {
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x80; ++byte) plain[static_cast<std::size_t>(byte)] = true;
    plain['"'] = false;
    plain['\\'] = false;
    return plain;
}();

// Whether any byte of the word is zero, by the carries of a subtraction: a word's bytes are
// checked at once, as answers are made mostly of short plain texts.
constexpr std::uint64_t ONES = 0x0101010101010101ULL;
constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;
constexpr std::uint64_t zeroByteIn(std::uint64_t word) {
    return (word - ONES) & ~word & HIGHS;
}

bool plainText(std::string_view value) {
    const char* at = value.data();
    const char* end = at + value.size();
    for (; end - at >= 8; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, 8);
        // A byte of 0x80 or more, below 0x20, a quote or a backslash.
        const std::uint64_t special = (word & HIGHS) | ((word - 0x20 * ONES) & ~word & HIGHS) |
                                      zeroByteIn(word ^ ('"' * ONES)) | zeroByteIn(word ^ ('\\' * ONES));
        if (special) return false;
    }
    for (; at < end; ++at)
        if (!PLAIN[static_cast<unsigned char>(*at)]) return false;
    return true;
}

}  // namespace

JsonText::JsonText() {
    mOut.resize(FIRST_ROOM);
    mEmpty.reserve(16);
}

void JsonText::grow(std::size_t bytes) {
    mOut.resize(std::max({mOut.size() * 2, mLength + bytes, FIRST_ROOM}));
}

void JsonText::beforeValue() {
    if (mAfterKey) {
        mAfterKey = false;
        return;
    }
    if (mEmpty.empty()) return;
    if (!mEmpty.back()) put(',');
    mEmpty.back() = false;
}

JsonText& JsonText::openObject() {
    beforeValue();
    put('{');
    mEmpty.push_back(true);
    return *this;
}

JsonText& JsonText::closeObject() {
    put('}');
    mEmpty.pop_back();
    return *this;
}

JsonText& JsonText::openList() {
    beforeValue();
    put('[');
    mEmpty.push_back(true);
    return *this;
}

JsonText& JsonText::closeList() {
    put(']');
    mEmpty.pop_back();
    return *this;
}

JsonText& JsonText::key(std::string_view name) {
    beforeValue();
    quoted(name);
    put(':');
    mAfterKey = true;
    return *this;
}

JsonText& JsonText::text(std::string_view value) {
    beforeValue();
    quoted(value);
    return *this;
}

JsonText& JsonText::number(std::int64_t value) {
    beforeValue();
    char* at = room(24);
    mLength = static_cast<std::size_t>(std::to_chars(at, at + 24, value).ptr - mOut.data());
    return *this;
}

JsonText& JsonText::real(double value) {
    beforeValue();
    // Reals are rare here; the library's own form of them, exactly.
    put(nlohmann::json(value).dump());
    return *this;
}

std::string JsonText::take() {
    mOut.resize(mLength);
    mLength = 0;
    mEmpty.clear();
    mAfterKey = false;
    return std::move(mOut);
}

void JsonText::quoted(std::string_view value) {
    if (!plainText(value)) {
        std::string escaped;
        appendText(escaped, value);
        put(escaped);
        return;
    }
    char* at = room(value.size() + 2);
    at[0] = '"';
    // An empty view may have no data at all, which memcpy must not be given.
    if (!value.empty()) std::memcpy(at + 1, value.data(), value.size());
    at[value.size() + 1] = '"';
    mLength += value.size() + 2;
}

void JsonText::appendText(std::string& out, std::string_view value) {
    if (plainText(value)) {
        out += '"';
        out += value;
        out += '"';
        return;
    }
    // Malformed UTF-8 (never stored by the server, but a text must not break a reply) takes
    // the library's replacement.
    if (!utf8::length(value)) {
        out +=
            nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    out += '"';
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    static constexpr char HEX[] = "0123456789abcdef";
                    out += "\\u00";
                    out += HEX[byte >> 4];
                    out += HEX[byte & 15];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace server
