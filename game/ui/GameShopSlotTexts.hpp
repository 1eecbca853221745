#pragma once

#include <string>
#include <string_view>

/// The texts of the shop and lab cards, by card kind, index and language ("ko", "ja", any other
/// code is English). `name` is the main dinobot's name, already in its colour tag. A text the
/// card does not have is "".
struct GameShopSlotTexts {
    static std::string title(std::string_view kind, int idx, std::string_view lang);
    static std::string description(std::string_view kind, int idx, std::string_view lang,
                                   const std::string& name);
    /// The fixed part of the information text: the whole of it for the gold, package and draw
    /// cards, the first line of a lab card, the label before a countdown.
    static std::string info(std::string_view kind, int idx, std::string_view lang, const std::string& name);
    /// The main dinobot's name in its colour.
    static std::string colouredName(const std::string& name);
};
