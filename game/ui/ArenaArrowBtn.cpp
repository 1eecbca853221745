/*
 * Builds an arrow button with two text lines on its overlay. The constructor puts the same text in
 * both; afterwards setStr changes only the caption and setLowTxt only the lower line.
 */
#include "ui/ArenaArrowBtn.hpp"

#include "Assets.hpp"
#include "util/Lang.hpp"

ArenaArrowBtn::ArenaArrowBtn(const std::string& text)
    : platform::Button(Assets::getFrame(Assets::getArena(), "arrowBtn0000"), "",
                       Assets::getFrame(Assets::getArena(), "arrowBtn0001")) {
    const double w = upState()->width();
    const double h = upState()->height();
    setPivotX(w / 2);
    setPivotY(h / 2);
    const char* font = Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;

    mTxt = std::make_shared<platform::TextField>(CAPTION_WIDTH, CAPTION_HEIGHT, text, font, CAPTION_SIZE,
                                                 CAPTION_COLOR, true);
    mTxt->setAutoScale(true);
    mTxt->setTouchable(false);
    // The caption's centre lies 4 above the button's: at a height of 60 its top is 30 - 15 - 4 =
    // 11, so its centre is at 26.
    mTxt->setPosition(w / 2 - CAPTION_WIDTH / 2, h / 2 - CAPTION_HEIGHT / 2 - 4);
    mGlow = std::make_shared<platform::GlowFilter>(GLOW_COLOR, 1, 4, 4);
    mTxt->setFilter(mGlow);
    overlay().addChild(mTxt);

    mLowTxt =
        std::make_shared<platform::TextField>(LOW_WIDTH, LOW_HEIGHT, text, font, LOW_SIZE, LOW_COLOR, true);
    mLowTxt->setAutoScale(true);
    mLowTxt->setTouchable(false);
    mLowTxt->setPosition(w / 2 - LOW_WIDTH / 2, h / 2 + LOW_DROP - LOW_HEIGHT / 2);
    overlay().addChild(mLowTxt);
}

void ArenaArrowBtn::setStr(const std::string& text) {
    mTxt->setText(text);
}

void ArenaArrowBtn::setLowTxt(const std::string& text) {
    mLowTxt->setText(text);
}

void ArenaArrowBtn::destroy() {
    // The text field lets go of the filter before the button's own reference is dropped; both
    // lines stay usable.
    mTxt->setFilter(nullptr);
    mGlow.reset();
}
