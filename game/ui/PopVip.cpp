/*
 * Shows the player's VIP standing in a popup whose parts are built once and refilled at each
 * opening. The constructor lays out the art and leaves it hidden; `init` shows it, borrows the
 * shared background, draws the values held by `DataMgr` and attaches the button listeners. Level
 * and bonus lines pass through one reusable text field into a render texture, while the bar text
 * and the point counts have fields of their own. The armed flag keeps attaching and detaching
 * paired, so `init` and `destroy` may each be called repeatedly.
 */
#include "ui/PopVip.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "Game.hpp"
#include "gameManager/DataMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/InterBg.hpp"
#include "platform/filters/GlowFilter.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

namespace {

std::string vipFont() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

// Art made here ignores touches, so it can overlap a button without swallowing its taps.
platform::ImagePtr vipArt(const std::string& frame, double x, double y) {
    auto image = std::make_shared<platform::Image>(Assets::getFrame(Assets::getPopupGame(), frame));
    image->setPosition(x, y);
    image->setTouchable(false);
    return image;
}

// Where the parts stand, from the stage centre.
constexpr double VIP_PANEL_LEFT = -385;
// A plain stage y: `draw` adds no vertical centre to it, unlike the x values.
constexpr double VIP_PANEL_TOP = 70;
constexpr double VIP_BOX_LEFT = 250;
constexpr double VIP_BOX_WIDTH = 140;
// Centres a 210 wide bar in the 620 wide picture: (620 - 210) / 2 = 205, counted from the panel's
// left edge.
constexpr double VIP_BAR_X = (PopVip::RT_WIDTH - 210) / 2.0;
// Counted down from the panel's top, so the bar stands at stage y 70 + 210 = 280.
constexpr double VIP_BAR_Y = 210;

}  // namespace

PopVip::PopVip(Game& game) : mGame(game) {
    draw();
    setVisible(false);
}

// The listeners point at this object, so they come off before it goes.
PopVip::~PopVip() {
    destroy();
}

// The texts end in a space because the coloured percentage follows directly. A kind outside 0 to 2
// returns an empty text before a table is indexed, and a language other than ko or ja reads the
// English table.
std::string PopVip::bonusLead(int kind, const std::string& lang) {
    static constexpr const char* KO[] = {"골드 획득 증가 ", "경험치 획득 증가 ", "에너지 획득 증가 "};
    static constexpr const char* JA[] = {"ゴールド獲得増加 ", "経験値獲得増加 ", "エネルギー獲得増加 "};
    static constexpr const char* EN[] = {"Increase obtaining Gold amount ", "Increase obtaining EXP amount ",
                                         "Increase obtaining Energy amount "};
    if (kind < 0 || kind > 2) return "";
    if (lang == "ko") return KO[kind];
    if (lang == "ja") return JA[kind];
    return EN[kind];
}

// Runs once, from the constructor. Later children lie above earlier ones, so the order of the
// `addChild` calls is the stacking order, from the corners at the bottom to the close button on
// top.
void PopVip::draw() {
    const double cx = StageMetrics::STAGE_CENTER_X();
    const auto atlas = Assets::getPopupGame();

    // Four mirrored corners around the panel.
    constexpr double W = 780;
    constexpr double H = 400;
    const double left = cx - W / 2;
    constexpr double top = 40;
    // The index gives the corner: 0 top left, 1 top right, 2 bottom left, 3 bottom right. A scale
    // of -1 flips the picture about its origin, so a corner placed on the right or bottom edge
    // reaches back inward. Corner 3 stands at x left + 780, y 40 + 400 = 440.
    for (int i = 0; i < 4; ++i) {
        auto corner = vipArt("interLine0000", 0, 0);
        const bool right = i % 2 == 1;
        const bool bottom = i >= 2;
        corner->setScaleX(right ? -1 : 1);
        corner->setScaleY(bottom ? -1 : 1);
        corner->setPosition(right ? left + W : left, bottom ? top + H : top);
        addChild(corner);
    }
    // The picture's own width is needed to centre it, so x is set in a second step.
    auto title = vipArt("interLineTitle0000", 0, 18);
    title->setX(cx - title->width() / 2);
    addChild(title);
    auto titleTxt =
        std::make_shared<platform::TextField>(300, 50, "VIP", Assets::FONT_GODO, 28, 0xFFCC00, true);
    titleTxt->setPosition(cx - 150, 18);
    titleTxt->setTouchable(false);
    addChild(titleTxt);

    addChild(vipArt("vipTBg0000", cx + VIP_PANEL_LEFT - 5, VIP_PANEL_TOP - 5));
    auto divider = vipArt("interLine20000", cx + VIP_BOX_LEFT - 6, VIP_PANEL_TOP);
    addChild(divider);
    addChild(vipArt("vipBg0000", cx + VIP_BOX_LEFT, VIP_PANEL_TOP + 70));
    auto rowLine = vipArt("interRowLine0000", cx + VIP_PANEL_LEFT, VIP_PANEL_TOP + 180);
    rowLine->setWidth(RT_WIDTH);
    addChild(rowLine);

    mQBtn = std::make_shared<platform::Button>(Assets::getFrame(atlas, "qMark0000"));
    // Below the top bar, which lies above this popup and takes the touches on its strip.
    mQBtn->setPosition(cx + W / 2 - 60, 58);
    addChild(mQBtn);

    // The standing is stamped into one picture at each opening.
    mRTexture = platform::RenderTexture::create(RT_WIDTH, RT_HEIGHT);
    mRImage = std::make_shared<platform::Image>(mRTexture);
    mRImage->setPosition(cx + VIP_PANEL_LEFT, VIP_PANEL_TOP);
    mRImage->setTouchable(false);
    // One glow on the finished picture outlines the lines stamped into it, so the stamping field
    // carries no filter.
    mRImage->setFilter(std::make_shared<platform::GlowFilter>(0x000000, 0.8, 4, 4));
    addChild(mRImage);
    // Not added as a child: `stamp` refills this field and draws it into the texture. HTML is on
    // for the font tag around the bonus percentage.
    mTxt = std::make_shared<platform::TextField>(RT_WIDTH, 40, "", vipFont(), 16, 0xFFFFFF, false);
    mTxt->setIsHtml(true);
    mTxt->setAutoScale(true);

    mBarBg = vipArt("barB0000", cx + VIP_PANEL_LEFT + VIP_BAR_X, VIP_PANEL_TOP + VIP_BAR_Y);
    addChild(mBarBg);
    // The fill sits in a sprite of its own so that `drawStanding` can clip it to the share reached
    // without squeezing the art.
    mBarFillSp = std::make_shared<platform::Sprite>();
    mBarFillSp->setPosition(cx + VIP_PANEL_LEFT + VIP_BAR_X + 2, VIP_PANEL_TOP + VIP_BAR_Y);
    mBarFillSp->setTouchable(false);
    mBarFill = vipArt("barB0001", 0, 2);
    mBarFillSp->addChild(mBarFill);
    addChild(mBarFillSp);
    // Added after the fill, so the text lies above it.
    mBarTxt = std::make_shared<platform::TextField>(210, 44, "", Assets::FONT_GODO, 14, 0xFFFFFF, true);
    mBarTxt->setPosition(cx + VIP_PANEL_LEFT + VIP_BAR_X, VIP_PANEL_TOP + VIP_BAR_Y);
    mBarTxt->setFilter(std::make_shared<platform::GlowFilter>(0x000000, 1, 3, 3));
    mBarTxt->setTouchable(false);
    addChild(mBarTxt);

    auto pointLine = [&](double y) {
        auto field =
            std::make_shared<platform::TextField>(VIP_BOX_WIDTH - 16, 40, "", vipFont(), 15, 0xFFFFFF, false);
        field->setHAlign("left");
        field->setAutoScale(true);
        field->setPosition(cx + VIP_BOX_LEFT + 8, y);
        field->setTouchable(false);
        addChild(field);
        return field;
    };
    mShopVipTotalTxt = pointLine(VIP_PANEL_TOP + 90);
    mAppVipTotalTxt = pointLine(VIP_PANEL_TOP + 150);

    mOkBtn = std::make_shared<CommonBtn>(CommonBtn::STR_CLOSE);
    mOkBtn->setPosition(cx, 410);
    addChild(mOkBtn);
}

// One field serves all the lines, so size, font size and alignment are set again before each draw;
// otherwise those of the line before would carry over. The position is the place inside the
// texture, not on the stage.
void PopVip::stamp(const std::string& text, double x, double y, double width, double height, int size,
                   const std::string& align) {
    mTxt->setWidth(width);
    mTxt->setHeight(height);
    mTxt->setFontSize(size);
    mTxt->setHAlign(align);
    mTxt->setText(text);
    mTxt->setPosition(x, y);
    mRTexture->draw(*mTxt);
}

// The texture is cleared first, because stamps add to what is already there and the last opening's
// values would show through.
void PopVip::drawStanding() {
    const DataMgr& data = DataMgr::getInstance();
    const std::string lang = Lang::code();
    mRTexture->clear();

    // The stored level counts from 0 and the shown one from 1: `vipLv()` 0 reads "VIP LV.1".
    mLevelText = "VIP LV." + std::to_string(data.vipLv() + 1);
    stamp(mLevelText, 20, 20, 400, 40, 24, "left");

    // This order must match the kinds of `bonusLead`, since one index picks both text and number.
    const int bonus[3] = {data.getBonosGold(), data.getBonosExp(), data.getBonosEnergy()};
    for (int i = 0; i < 3; ++i) {
        mBonusTexts[static_cast<std::size_t>(i)] =
            bonusLead(i, lang) + "<font color='#FFCC00'>" + std::to_string(bonus[i]) + "%</font>";
        // The columns begin at 15, 210 and 405, and the last ends at 600, inside the 620 wide
        // picture.
        stamp(mBonusTexts[static_cast<std::size_t>(i)], 15 + BONUS_COLUMN * i, 110, BONUS_COLUMN, 60, 16,
              "center");
    }

    const auto [barText, ratio] = data.getVipBarStr();
    // Holding the ratio to 0..1 keeps the fill within the bar: 0.5 gives 103, while 1.2 still
    // gives 206.
    mBarFillWidth = BAR_WIDTH * std::clamp(ratio, 0.0, 1.0);
    // The fill shows only as far as the player has come.
    mBarFillSp->setClipRect(platform::Rectangle{0, 2, mBarFillWidth, 40});
    mBarTxt->setText(barText);

    const bool ko = lang == "ko";
    const bool ja = lang == "ja";
    mShopVipTotalTxt->setText(std::string(ko   ? "상점 VIP "
                                          : ja ? "商店 VIP "
                                               : "Store VIP ") +
                              std::to_string(data.getBuyVip()));
    mAppVipTotalTxt->setText(std::string(ko   ? "다이노 VIP "
                                         : ja ? "ディーノ VIP "
                                              : "Duzi VIP ") +
                             std::to_string(data.getDuziVip()));
}

// The values are read only here, so a change while the popup is open shows at the next `init`.
void PopVip::init() {
    setVisible(true);
    reinitBg();
    drawStanding();
    // A second `init` without a `destroy` between them skips this, so the handlers are attached
    // once.
    if (!mArmed) {
        mArmed = true;
        mOkBtn->addEventListener(platform::Event::TRIGGERED, this, &PopVip::onOk);
        mQBtn->addEventListener(platform::Event::TRIGGERED, this, &PopVip::onHelp);
    }
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_OPEN);
    mGame.showTopInter(false, 1);
}

// Hiding comes before the early return, so it happens even when no listener is attached. The sound
// and the `showTopInter` call belong to `onOk`, which leaves this method silent for other callers.
void PopVip::destroy() {
    setVisible(false);
    if (!mArmed) return;
    mArmed = false;
    mOkBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopVip::onOk);
    mQBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopVip::onHelp);
}

void PopVip::reinitBg() {
    mGame.getInterBg()->lendTo(*this, 0);
}

void PopVip::onOk(platform::Event&) {
    destroy();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_CLOSE);
    mGame.showTopInter(false, 0);
}

// Does not call `destroy`, so the listeners stay attached.
void PopVip::onHelp(platform::Event&) {
    mGame.showHelp("vip");
}
