#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/display/Quad.hpp"
#include "platform/text/TextField.hpp"

/// What the quest, mail and check-in popups share: the font of the player's language, the pick
/// of one of three written forms, a plain caption and the dim layer under the popup.
namespace pop_text {

/// "Verdana" for Japanese, the embedded "godo" otherwise.
std::string font();
/// The Korean, Japanese or English form, by the player's language.
std::string byLang(std::string_view ko, std::string_view ja, std::string_view en);
/// A caption that takes no touch, centred in its box and shrunk to fit it.
std::shared_ptr<platform::TextField> caption(double width, double height, int size, std::uint32_t color,
                                             bool bold = true);
/// A black layer at this alpha that reaches past both edges of the wide stage, so it takes
/// every touch below the popup.
std::shared_ptr<platform::Quad> dimLayer(double alpha);

}  // namespace pop_text
