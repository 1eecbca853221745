/*
 * Builds an action button whose label, colour and optional price row come from one table, looked
 * up by the kind string. The constructor does all the layout, and later calls only change or read
 * the price.
 */
#include "ui/UpgBtn.hpp"

#include "Assets.hpp"
#include "platform/display/Image.hpp"
#include "platform/text/TextField.hpp"
#include "util/Lang.hpp"

namespace {

// The blue flag picks both the background art and the label colour; priced adds the gold icon and
// the price text.
struct Kind {
    const char* type;
    const char* ko;
    const char* ja;
    const char* en;
    bool blue;
    bool priced;
};

constexpr Kind KINDS[] = {
    {UpgBtn::BTN_UPG, "강화 연구", "強化研究", "Enhancement", true, false},
    {UpgBtn::BTN_UPG_PROC, "강화 시작", "強化スタート", "Start", true, true},
    {UpgBtn::BTN_EVOL, "강화 연구", "強化研究", "Enhancement", true, false},
    {UpgBtn::BTN_SELL, "판매", "販売", "Sell", false, true},
    {UpgBtn::BTN_CANCEL, "취소", "キャンセル", "Cancel", false, false},
    {UpgBtn::BTN_REMOVE, "장비 해제", "装備解除", "Unequip", false, false},
};

const Kind& kindOf(const std::string& type) {
    for (const Kind& kind : KINDS)
        if (type == kind.type) return kind;
    // An unknown kind takes the look of the first entry, so the table's order matters. The button
    // still keeps the string it was given as its type.
    return KINDS[0];
}

}  // namespace

UpgBtn::UpgBtn(const std::string& kind)
    : platform::Button(
          Assets::getFrame(Assets::getGame(), kindOf(kind).blue ? "eqpBBtn0000" : "eqpRBtn0000")),
      mType(kind) {
    const Kind& look = kindOf(kind);
    mLabel = Lang::isKorean() ? look.ko : Lang::isJapanese() ? look.ja : look.en;
    const std::string font = Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
    // The base class is already built from the art, so its size can drive the layout. On a priced
    // button 60 high, the label takes 30 from y 4 and the price 26 from y 30.
    const double w = width();
    const double h = height();
    btnName = std::make_shared<platform::TextField>(w - 10, look.priced ? h / 2 : h, mLabel, font, 16,
                                                    look.blue ? 0x66E5FF : 0xFF6666, true);
    btnName->setAutoScale(true);
    btnName->setPosition(5, look.priced ? 4 : 0);
    overlay().addChild(btnName);
    if (look.priced) {
        icon = std::make_shared<platform::Image>(Assets::getFrame(Assets::getGame(), "goldIconS0000"));
        icon->setPosition(12, h / 2 + 2);
        overlay().addChild(icon);
        price = std::make_shared<platform::TextField>(w - 44, h / 2 - 4, "0", font, 14, 0xFFFFFF, true);
        price->setAutoScale(true);
        price->setPosition(36, h / 2);
        overlay().addChild(price);
    }
    // This kind shares its label and colours with BTN_UPG and differs by being faded.
    if (kind == BTN_EVOL) setAlpha(0.3);
}

void UpgBtn::updatePrice(int value) {
    // Kinds without a price have no text field, so the call does nothing for them.
    if (price) price->setText(std::to_string(value));
}

std::string UpgBtn::priceText() const {
    return price ? price->text() : "";
}
