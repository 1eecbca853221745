/*
 * Moves letters and digits along a configured 62-character alphabet, forward to encipher and
 * backward to decipher, by amounts read from a repeating key. Both directions run through shift,
 * which calls loadCipher every time, so a text is restored only if alphabet and key are unchanged
 * in between. A letter or digit is replaced by another single ASCII byte and the rest is copied,
 * so the output keeps the input's byte length and both passes count the same key positions.
 */
#include "util/EncDec.hpp"

#include <array>
#include <optional>

#include "platform/settings/Settings.hpp"

namespace {

struct Cipher {
    std::string alphabet;
    std::string key;
    std::array<int, 128> indexOf{};  // alphabet index of an ASCII character, -1 when not in it
};

bool isAlphaNumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::optional<Cipher> loadCipher() {
    Cipher cipher;
    auto& settings = platform::Settings::instance();
    cipher.alphabet = settings.text("cipher.alphabet");
    cipher.key = settings.text("cipher.key");
    // The array starts out as zeros, and 0 is a real alphabet index, so absent characters need -1.
    cipher.indexOf.fill(-1);
    if (cipher.alphabet.size() != EncDec::ALPHABET_LENGTH || cipher.key.empty()) return std::nullopt;
    for (std::size_t i = 0; i < cipher.alphabet.size(); ++i) {
        const char c = cipher.alphabet[i];
        // Also keeps c below 128, within indexOf. With the length of 62 and the duplicate test
        // below, passing means that each letter and digit occurs exactly once.
        if (!isAlphaNumeric(c)) return std::nullopt;
        auto& slot = cipher.indexOf[static_cast<unsigned char>(c)];
        if (slot != -1) return std::nullopt;
        slot = static_cast<int>(i);
    }
    // A key character outside the alphabet would keep deciphering from restoring the text.
    for (char c : cipher.key) {
        if (static_cast<unsigned char>(c) >= 128 || cipher.indexOf[static_cast<unsigned char>(c)] < 0)
            return std::nullopt;
    }
    return cipher;
}

// Length in bytes of the UTF-8 sequence starting at text[i] and the number of 16-bit
// units it stands for; a malformed byte counts as one unit of its own.
std::pair<std::size_t, std::size_t> sequenceAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8)
        length = 4;
    else if (lead >= 0xE0)
        length = lead < 0xF0 ? 3 : 1;
    else if (lead >= 0xC0)
        length = 2;
    // Length 1 also covers stray continuation bytes and leads from 0xF8 up, which then advance one
    // byte and one key position.
    if (length == 1 || i + length > text.size()) return {1, 1};
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return {1, 1};
    }
    // A four-byte sequence lies beyond 16 bits and takes two units, a surrogate pair.
    return {length, length == 4 ? 2 : 1};
}

std::string shift(std::string_view text, bool forward) {
    const auto cipher = loadCipher();
    if (!cipher) return std::string(text);
    const int n = static_cast<int>(EncDec::ALPHABET_LENGTH);
    const std::size_t keyLength = cipher->key.size();
    std::string out;
    out.reserve(text.size());
    std::size_t k = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto [bytes, units] = sequenceAt(text, i);
        for (std::size_t u = 0; u < units; ++u) {
            // The key repeats from its start; loadCipher has ruled out an empty one.
            if (k >= keyLength) k = 0;
            // The second unit of a pair writes nothing and only uses up a key position.
            if (u == 0) {
                const auto c = static_cast<unsigned char>(text[i]);
                const int p = bytes == 1 && c < 128 ? cipher->indexOf[c] : -1;
                if (p >= 0) {
                    const int s = cipher->indexOf[static_cast<unsigned char>(cipher->key[k])];
                    // Adding n keeps the left side of % from going negative. With p = 60 and s =
                    // 5, forward gives 65 % 62 = 3, and back gives 3 - 5 + 62 = 60.
                    const int q = forward ? (p + s) % n : (p - s + n) % n;
                    out.push_back(cipher->alphabet[static_cast<std::size_t>(q)]);
                } else {
                    out.append(text.substr(i, bytes));
                }
            }
            ++k;
        }
        i += bytes;
    }
    return out;
}

}  // namespace

std::string EncDec::encrypt0(std::string_view text) {
    return shift(text, true);
}

std::string EncDec::decrypt0(std::string_view text) {
    return shift(text, false);
}

bool EncDec::ready() {
    return loadCipher().has_value();
}
