/*
 * Makes the small pieces popups are put together from: a font and a wording picked by language, a
 * centred text field and a black backing quad. Callers get a new string or object from each call,
 * and nothing is kept between calls.
 */
#include "ui/PopText.hpp"

#include "util/StageMetrics.hpp"

#include "Assets.hpp"
#include "util/Lang.hpp"

namespace pop_text {

std::string font() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

// English also serves a language that is neither Korean nor Japanese.
std::string byLang(std::string_view ko, std::string_view ja, std::string_view en) {
    if (Lang::isKorean()) return std::string(ko);
    if (Lang::isJapanese()) return std::string(ja);
    return std::string(en);
}

std::shared_ptr<platform::TextField> caption(double width, double height, int size, std::uint32_t color,
                                             bool bold) {
    auto field = std::make_shared<platform::TextField>(width, height, "", font(), size, color, bold);
    field->setHAlign(platform::HAlign::CENTER);
    field->setVAlign(platform::VAlign::CENTER);
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

// Starting at -100 and 200 wider than the stage, the quad sticks out by 100 on both sides.
std::shared_ptr<platform::Quad> dimLayer(double alpha) {
    auto layer = std::make_shared<platform::Quad>(StageMetrics::STAGE_WIDTH() + 200, 480, 0x000000);
    layer->setPosition(-100, 0);
    layer->setAlpha(alpha);
    return layer;
}

}  // namespace pop_text
