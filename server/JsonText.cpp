#include "server/JsonText.hpp"

#include <charconv>

#include <nlohmann/json.hpp>

#include "server/Utf8.hpp"

namespace server {

void JsonText::beforeValue() {
    if (mAfterKey) {
        mAfterKey = false;
        return;
    }
    if (mEmpty.empty()) return;
    if (!mEmpty.back()) mOut += ',';
    mEmpty.back() = false;
}

JsonText& JsonText::openObject() {
    beforeValue();
    mOut += '{';
    mEmpty.push_back(true);
    return *this;
}

JsonText& JsonText::closeObject() {
    mOut += '}';
    mEmpty.pop_back();
    return *this;
}

JsonText& JsonText::openList() {
    beforeValue();
    mOut += '[';
    mEmpty.push_back(true);
    return *this;
}

JsonText& JsonText::closeList() {
    mOut += ']';
    mEmpty.pop_back();
    return *this;
}

JsonText& JsonText::key(std::string_view name) {
    beforeValue();
    appendText(mOut, name);
    mOut += ':';
    mAfterKey = true;
    return *this;
}

JsonText& JsonText::text(std::string_view value) {
    beforeValue();
    appendText(mOut, value);
    return *this;
}

JsonText& JsonText::number(std::int64_t value) {
    beforeValue();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    mOut.append(digits, end);
    return *this;
}

JsonText& JsonText::real(double value) {
    beforeValue();
    // Reals are rare here; the library's own form of them, exactly.
    mOut += nlohmann::json(value).dump();
    return *this;
}

std::string JsonText::take() {
    mEmpty.clear();
    mAfterKey = false;
    return std::move(mOut);
}

void JsonText::appendText(std::string& out, std::string_view value) {
    bool plain = true;
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '"' || c == '\\' || byte >= 0x80) {
            plain = false;
            break;
        }
    }
    if (plain) {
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
