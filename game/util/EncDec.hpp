#pragma once

#include <string>
#include <string_view>

/// The keyed character-shift cipher of the account-number file. Each character of
/// the alphabet moves by the alphabet index of the key character at its position;
/// other characters pass unchanged but still use up a key position. The key and the
/// 62-character alphabet are build settings ("cipher.key", "cipher.alphabet").
/// Texts are UTF-8; key positions advance per 16-bit character unit, as the files
/// of earlier builds were written.
class EncDec {
  public:
    EncDec() = delete;

    static std::string encrypt0(std::string_view text);
    static std::string decrypt0(std::string_view text);

    /// True when the settings hold a usable alphabet (the ten digits and the 26 upper
    /// and 26 lower-case letters, each once) and a non-empty key made of alphabet
    /// characters. Without them both operations return the text unchanged, so callers
    /// that must not keep a text in clear check this first.
    static bool ready();

    static constexpr std::size_t ALPHABET_LENGTH = 62;
};
