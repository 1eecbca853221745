/*
 * Draws one shop card and keeps it current; the kind string and the index together choose its
 * frames, texts and price line. The constructor builds all parts through build, and update later
 * reads the game data again and changes only what can differ for that kind. Description and info
 * are stamped into one render texture rather than kept as live text fields. That texture also
 * marks the card as alive: destroy resets it, after which update and stampTexts return at once.
 */
#include "ui/GameShopSlot.hpp"

#include <algorithm>
#include <cstddef>

#include "Assets.hpp"
#include "custom/InGameConst.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/AdMgr.hpp"
#include "objects/NumObj.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/filters/GlowFilter.hpp"
#include "platform/text/TextField.hpp"
#include "platform/textures/RenderTexture.hpp"
#include "ui/GameShopSlotTexts.hpp"
#include "util/Lang.hpp"

using platform::Image;
using platform::MovieClip;

namespace {

// Where the parts stand inside a card: title at the top, picture in the upper half, the texts
// under it, the price line at the bottom.
constexpr double TITLE_Y = 8;
constexpr double PICTURE_Y = 40;
constexpr double TEXT_X = 10;
constexpr double TEXT_Y = 156;
constexpr int TEXT_W = 190;
// The text area is 92 high: a description takes the upper 40 and leaves 52 for the info, which
// gets the full height when there is no description.
constexpr int TEXT_H = 92;
constexpr double DESC_H = 40;
constexpr double PRICE_Y = 256;
constexpr double ICON_X = 40;
constexpr double DIGITS_X = 74;
// Coupon digits stand further right than prices because the free-draw label fills the place of the
// icon.
constexpr double COUPON_DIGITS_X = 130;
constexpr double PRICE_PICTURE_X = 45;

std::string langSuffix(const std::string& lang) {
    if (lang == "ko") return "0000";
    if (lang == "ja") return "0002";
    return "0001";
}

// Frame of the price icon for a currency letter. Anything other than "e" or "j" gets frame 0, so a
// new currency needs its own line here.
int currencyFrame(std::string_view currency) {
    if (currency == "e") return 1;
    if (currency == "j") return 2;
    return 0;
}

// Gives an empty name while there is no record, so cards can be built before one exists.
std::string mainDuziName() {
    const auto record = DuziMgr::getInstance().getMyDuziData();
    return record ? DuziMgr::getDuziName(record->duziCode()) : "";
}

std::string withPercent(int value, bool percent) {
    return std::to_string(value) + (percent ? "%" : "");
}

}  // namespace

// Language and name are read once, here. A later change of either reaches only cards made
// afterwards.
GameShopSlot::GameShopSlot(std::string kind, int idx, InGame* inGame)
    : mKind(std::move(kind)), mIdx(idx), mInGame(inGame), mLang(Lang::code()), mName(mainDuziName()) {
    build();
}

// Runs destroy again after an explicit call, which does nothing the second time.
GameShopSlot::~GameShopSlot() {
    destroy();
}

// Builds the parts from back to front: button, content layer, picture, title, text image, price
// line and effects. Frame names are put together from kind and index, so the atlas must hold a
// frame for each pair in use.
void GameShopSlot::build() {
    const auto atlas = Assets::getShop();
    const std::string index = std::to_string(mIdx);
    if (mKind == "pow")
        mBackgroundName = "powerSlot" + index + "0000";
    else if (mKind == "free")
        mBackgroundName = "freeSlot" + index + "0000";
    else if (mKind == "upg")
        mBackgroundName = "slotBgP0000";
    else if (mKind == "pack" && mIdx == 2)
        mBackgroundName = "slotBgR0000";
    else
        mBackgroundName = "slotBgB0000";
    mBg = std::make_shared<platform::Button>(Assets::getFrame(atlas, mBackgroundName));
    mBg->setScaleWhenDown(0.97);
    addChild(mBg);
    mContent = std::make_shared<platform::Sprite>();
    // The content lies over the button but takes no touches, so taps anywhere on the card reach
    // the button.
    mContent->setTouchable(false);
    addChild(mContent);

    // Two patterns are in use: "drawE" with index 3 gives "drawEImg0003", where the index is the
    // frame number, while "gold" with index 4 gives "goldSlot40000", where it belongs to the name.
    if (mKind == "duzi") mPictureName = "duziUpgImg000" + index;
    if (mKind == "upg") mPictureName = "skillSlot" + index + "0000";
    if (mKind == "drawE") mPictureName = "drawEImg000" + index;
    if (mKind == "gold") mPictureName = "goldSlot" + index + "0000";
    if (mKind == "pack") mPictureName = "packSlot" + index + "0000";
    // For these two kinds the background is already the whole picture, so only the name is kept
    // and no separate image is made.
    if (mKind == "pow" || mKind == "free") mPictureName = mBackgroundName;
    if (mKind != "pow" && mKind != "free") {
        mPicture = std::make_shared<Image>(Assets::getFrame(atlas, mPictureName));
        // Centred across the card from the picture's own width, so pictures may differ in size.
        mPicture->setPosition((WIDTH - mPicture->width()) / 2, PICTURE_Y);
        mContent->addChild(mPicture);
    }

    const std::string font = mLang == "ja" ? "Verdana" : Assets::FONT_GODO;
    mTitle = std::make_shared<platform::TextField>(WIDTH - 20, 28, "", font, 18, 0xFFFFFF, true);
    mTitle->setAutoScale(true);
    mTitle->setPosition(10, TITLE_Y);
    mContent->addChild(mTitle);
    mTitleText = GameShopSlotTexts::title(mKind, mIdx, mLang);
    mTitle->setText(mTitleText);

    // Never added to the card: this field is only the brush that stampTexts sets and draws into
    // the texture, once for each text.
    mStampTxt = std::make_shared<platform::TextField>(TEXT_W, DESC_H, "", font, 13, 0xFFFFFF, false);
    mStampTxt->setIsHtml(true);
    mStampTxt->setAutoScale(true);
    mStampTxt->setFilter(std::make_shared<platform::GlowFilter>(0x0b1426, 1, 3, 3, 2));
    mTexture = platform::RenderTexture::create(TEXT_W, TEXT_H);
    mTextImage = std::make_shared<Image>(mTexture);
    mTextImage->setPosition(TEXT_X, TEXT_Y);
    mContent->addChild(mTextImage);

    buildPriceLine();
    mBotEff = std::make_shared<MovieClip>(Assets::getFrames(atlas, "botEff", 4), 30);
    mBotEff->setPosition(0, PRICE_Y - 16);
    mBotEff->setBlendMode(platform::BlendMode::ADD);
    mBotEff->setTouchable(false);
    mContent->addChild(mBotEff);
    // The juggler advances the clip each frame and belongs to the whole program, so destroy has to
    // take the clip out again.
    platform::Juggler::defaultJuggler().add(mBotEff);
    if (isLab()) buildLabEffect();

    // The kinds whose texts never change are stamped once here; the lab kinds wait for the
    // first `update`, which their panel runs before a row is shown.
    if (mKind == "drawE" || mKind == "gold")
        setTexts("", GameShopSlotTexts::info(mKind, mIdx, mLang, mName));
    else if (mKind == "pack" || mKind == "free")
        setTexts(GameShopSlotTexts::description(mKind, mIdx, mLang, mName),
                 GameShopSlotTexts::info(mKind, mIdx, mLang, mName));
}

// Sets up the bottom line, whose parts depend on kind and index: digits with a currency icon, a
// ready-made price picture, or a free label. Parts a card does not need stay null, so code that
// touches them must test the pointer or know the kind.
void GameShopSlot::buildPriceLine() {
    const auto atlas = Assets::getShop();
    // Of the gold cards only 0 to 2 have digits; 3 to 7 are sold in the store and use a price
    // picture instead.
    const bool digitsKind = isLab() || mKind == "drawE" || (mKind == "gold" && mIdx <= 2);
    if (digitsKind) {
        mPriceIcon = std::make_shared<MovieClip>(Assets::getFrames(atlas, "priceIcon", 3), 1);
        mPriceIcon->setPosition(ICON_X, PRICE_Y);
        mContent->addChild(mPriceIcon);
        const int places = isLab() ? 5 : 6;
        const int align = mKind == "gold" ? NumObj::CENTER : NumObj::LEFT;
        mDigits = std::make_shared<NumObj>(places, NumObj::SBM, false, align);
        mDigitsX = DIGITS_X;
        mDigits->setPosition(mDigitsX, PRICE_Y);
        mContent->addChild(mDigits);
    }
    if (mKind == "drawE") {
        // The clamp keeps an odd index from reading outside the six-entry price table.
        const auto& price = InGameConst::DRAW_PRICE[static_cast<std::size_t>(std::clamp(mIdx, 0, 5))];
        mPriceIcon->setCurrentFrame(currencyFrame(price.currency));
        mDigits->setNum(price.price);
        mCouponLabel = std::make_shared<Image>(Assets::getFrame(atlas, "freeDrawTxt" + langSuffix(mLang)));
        mCouponLabel->setPosition(ICON_X - 10, PRICE_Y);
        // Hidden until update finds a coupon for this card.
        mCouponLabel->setVisible(false);
        mContent->addChild(mCouponLabel);
    }
    if (mKind == "gold" && mIdx <= 2) {
        mPriceIcon->setCurrentFrame(2);
        mDigits->setNum(InGameConst::GOLD_JUWEL_PRICE[static_cast<std::size_t>(std::max(mIdx, 0))].price);
    }
    const bool pictureKind = (mKind == "gold" && mIdx >= 3) || (mKind == "pack" && mIdx >= 2);
    // Packages count from 2 because cards 0 and 1 are the free chests.
    if (pictureKind) {
        mPricePicture = std::make_shared<MovieClip>(
            Assets::getFrames(atlas, mLang == "ko" ? "priceKo" : "priceEn", 9), 1);
        // Both kinds share one strip of nine frames: gold cards 3 to 7 use 0 to 4 and package
        // cards 2 to 5 use 5 to 8. A new price in the middle shifts the ones after it.
        mPricePicture->setCurrentFrame(std::clamp(mKind == "gold" ? mIdx - 3 : mIdx + 3, 0, 8));
        mPricePicture->setPosition(PRICE_PICTURE_X, PRICE_Y - 4);
        mContent->addChild(mPricePicture);
    }
    if (mKind == "free" || (mKind == "pack" && mIdx <= 1)) {
        mFreeLabel = std::make_shared<MovieClip>(Assets::getFrames(atlas, "freeTxt", 3), 1);
        mFreeLabel->setCurrentFrame(mLang == "ko" ? 0 : mLang == "ja" ? 2 : 1);
        mFreeLabel->setPosition(PRICE_PICTURE_X, PRICE_Y - 4);
        mContent->addChild(mFreeLabel);
    }
    // Card 5 gets no sold-out picture since it can be bought again and again. For 2 to 4 the
    // picture shares its place with the price, and both are visible as built, so update must run
    // before the card is seen.
    if (mKind == "pack" && mIdx >= 2 && mIdx <= 4) {
        mSoldOut = std::make_shared<Image>(Assets::getFrame(atlas, "soldoutTxt" + langSuffix(mLang)));
        mSoldOut->setPosition(PRICE_PICTURE_X, PRICE_Y - 4);
        mContent->addChild(mSoldOut);
    }
    // Takes the place of the digits once the level cap is reached; showLabPreview switches between
    // the two.
    if (isLab()) {
        mMaxPicture = std::make_shared<Image>(Assets::getFrame(atlas, "maxTxt0000"));
        mMaxPicture->setPosition(DIGITS_X, PRICE_Y);
        mMaxPicture->setVisible(false);
        mContent->addChild(mMaxPicture);
    }
}

// Prepares the glow and the burst that showCompAni plays. Both stay hidden, and the burst is
// stopped and not yet in the juggler, so they cost nothing until then.
void GameShopSlot::buildLabEffect() {
    const auto atlas = Assets::getShop();
    const std::string letter = mKind == "upg" && mIdx == 1 ? "B" : "A";
    mCompGlow = std::make_shared<Image>(Assets::getFrame(atlas, "upBgEff" + letter + "0000"));
    mCompGlow->setBlendMode(platform::BlendMode::ADD);
    mCompGlow->setVisible(false);
    mContent->addChild(mCompGlow);
    mCompBurst = std::make_shared<MovieClip>(Assets::getFrames(atlas, "upEff" + letter, 4), 25);
    mCompBurst->setBlendMode(platform::BlendMode::ADD);
    // Played once for each call of showCompAni, not in a loop.
    mCompBurst->setLoop(false);
    mCompBurst->stop();
    mCompBurst->setVisible(false);
    mContent->addChild(mCompBurst);
}

// Keeps both strings and then stamps them, so what is stored and what is drawn stay the same.
void GameShopSlot::setTexts(const std::string& desc, const std::string& info) {
    mDescText = desc;
    mInfoText = info;
    stampTexts();
}

// Redraws both texts into the texture with one text field, moved and resized between the draws.
// The clear comes first, or the new lettering would lie over the old.
void GameShopSlot::stampTexts() {
    if (!mTexture) return;
    mTexture->clear();
    const bool both = !mDescText.empty();
    if (both) {
        mStampTxt->setHeight(DESC_H);
        mStampTxt->setText(mDescText);
        mStampTxt->setPosition(0, 0);
        mTexture->draw(*mStampTxt);
    }
    // The height has to be set for each draw, as the field may still have the size of the previous
    // one. Without a description the info starts at the top.
    mStampTxt->setHeight(both ? TEXT_H - DESC_H : TEXT_H);
    mStampTxt->setText(mInfoText);
    mStampTxt->setPosition(0, both ? DESC_H : 0);
    mTexture->draw(*mStampTxt);
    ++mStamps;
}

// Only package and free cards need a refresh when opened; for other kinds this does nothing.
void GameShopSlot::init(bool) {
    if (mKind == "pack" || mKind == "free") update();
}

void GameShopSlot::showDigits(long long value, double x) {
    // Cards with a price picture or a free label have no digits.
    if (!mDigits) return;
    mDigits->setVisible(true);
    mDigits->setNum(static_cast<double>(value));
    mDigits->setX(x);
}

// Fills an upgrade card from values its caller has already read. Level 3 of 10 with 15 and 20
// percent gives a title starting "Lv.4" and the line "15% ▶ 20%"; at the cap only the present
// value is shown. It needs the digits, icon and max picture, so only the kinds built with all
// three may come here.
void GameShopSlot::showLabPreview(int lv, int cap, int value, int nextValue, bool percent, int price) {
    mTitleText = "Lv." + std::to_string(lv + 1) + " " + GameShopSlotTexts::title(mKind, mIdx, mLang);
    mTitle->setText(mTitleText);
    std::string preview = lv < cap ? withPercent(value, percent) + " ▶ " + withPercent(nextValue, percent)
                                   : withPercent(value, percent);
    const bool atCap = lv >= cap;
    mMaxPicture->setVisible(atCap);
    mDigits->setVisible(!atCap);
    // A lab price below 0 is in gold; at the cap the price tables end and the energy icon stays.
    mPriceIcon->setCurrentFrame(!atCap && price < 0 ? 0 : 1);
    // The sign only selects the icon and is dropped for display: -500 shows the icon of frame 0
    // and the digits 500.
    if (!atCap) showDigits(price < 0 ? -price : price, DIGITS_X);
    setTexts(GameShopSlotTexts::description(mKind, mIdx, mLang, mName),
             GameShopSlotTexts::info(mKind, mIdx, mLang, mName) + "\n" + preview);
}

// Shows exactly one of the two pictures that share the price place. Card 5 has no sold-out
// picture, which is why each pointer is tested.
void GameShopSlot::showSoldOut(bool sold) {
    if (mSoldOut) mSoldOut->setVisible(sold);
    if (mPricePicture) mPricePicture->setVisible(!sold);
}

// Reads the game data again and redraws what depends on it, by kind. Gold cards have no case here,
// and of the free cards only index 3 has one, as nothing else on them changes.
void GameShopSlot::update(bool) {
    if (!mTexture) return;
    const DataMgr& data = DataMgr::getInstance();
    if (mKind == "duzi") {
        const auto record = DuziMgr::getInstance().getMyDuziData();
        // Without a record the card shows level 0 and zero values instead of failing.
        const int lv = record ? record->getDuziUpLv(mIdx) : 0;
        const int cap = DuziMgr::DUZI_UPG_MAX_LV;
        const int value = record ? record->getDuziUpgValue(mIdx, lv) : 0;
        // The next value and the price are asked for only below the cap, so nothing is looked up
        // beyond the last level.
        const int next = record && lv < cap ? record->getDuziUpgValue(mIdx, lv + 1) : 0;
        const int price = lv < cap ? DuziMgr::getDuziUpgPrice(mIdx, lv) : 0;
        showLabPreview(lv, cap, value, next, mIdx == DuziMgr::DUZI_UPG_SKL, price);
    } else if (mKind == "upg" || mKind == "pow") {
        const bool skill = mKind == "upg";
        // Clamped because the cap tables are read with it directly, and each kind has two entries
        // in use.
        const auto slot = static_cast<std::size_t>(std::clamp(mIdx, 0, 1));
        const int lv = skill ? data.getSkillLv(mIdx) : data.getPowerLv(mIdx);
        const int cap = skill ? DataMgr::SKILL_MAX_LV[slot] : DataMgr::POWER_MAX_LV[slot];
        auto per = [&](int level) {
            return skill ? DataMgr::getSkillUpgPer(mIdx, level) : DataMgr::getPowerUpgPer(mIdx, level);
        };
        const int price = lv >= cap ? 0
                          : skill   ? DataMgr::getSkillUpgPrice(mIdx, lv)
                                    : DataMgr::getPowerUpgPrice(mIdx, lv);
        // Only the napalm count is a bare number.
        const bool percent = !(skill && mIdx == 1);
        // The absolute value removes the sign, so these cards always keep the icon of frame 1,
        // unlike the "duzi" kind, whose sign is passed on.
        showLabPreview(lv, cap, per(lv), lv < cap ? per(lv + 1) : 0, percent, std::abs(price));
    } else if (mKind == "drawE") {
        // Coupons exist for the single draws, cards 0, 2 and 4; the five-item cards between them
        // always show their price.
        const int coupons = mIdx == 0   ? data.free_ge()
                            : mIdx == 2 ? data.free_ee()
                            : mIdx == 4 ? data.free_je()
                                        : 0;
        const auto& price = InGameConst::DRAW_PRICE[static_cast<std::size_t>(std::clamp(mIdx, 0, 5))];
        mCouponLabel->setVisible(coupons > 0);
        mPriceIcon->setVisible(coupons <= 0);
        // With 3 coupons the label appears, the icon goes and the digits read 3 at x 130; with
        // none the price returns to x 74. Both directions are set each time, so the card recovers
        // when the last coupon is spent.
        showDigits(coupons > 0 ? coupons : price.price, coupons > 0 ? COUPON_DIGITS_X : DIGITS_X);
    } else if (mKind == "pack") {
        // The countdown is added to the end of the info text, so both texts are stamped again on
        // each refresh.
        if (mIdx == 0 || mIdx == 1)
            setTexts(GameShopSlotTexts::description(mKind, mIdx, mLang, mName),
                     GameShopSlotTexts::info(mKind, mIdx, mLang, mName) +
                         (mIdx == 0 ? data.getBoxAStr() : data.getBoxBStr()));
        // The same conditions that tapPack tests before buying, so the picture and the tap agree.
        if (mIdx == 2) showSoldOut(AdMgr::getInstance().getAdFreeFlag());
        if (mIdx == 3) showSoldOut(data.pack_a() > 0);
        if (mIdx == 4) showSoldOut(data.pack_b() > 0);
    } else if (mKind == "free" && mIdx == 3) {
        setTexts(GameShopSlotTexts::description(mKind, mIdx, mLang, mName),
                 GameShopSlotTexts::info(mKind, mIdx, mLang, mName) + data.getVideoCashTStr());
    }
}

// Plays the glow and the burst from the start, also when the last run has not ended. Cards built
// without the effect return at once.
void GameShopSlot::showCompAni() {
    if (!mCompGlow || !mCompBurst) return;
    // An older fade still running would go on pulling the alpha down against the new one.
    platform::Tween::killTweensOf(mCompGlow);
    mCompGlow->setVisible(true);
    mCompGlow->setAlpha(1);
    platform::Tween::to(mCompGlow, 1.0, {{"alpha", 0.0}}, {.ease = platform::Ease::circIn});
    mCompBurst->setVisible(true);
    mCompBurst->setCurrentFrame(0);
    mCompBurst->play();
    // The burst is handed to the juggler only here; without it the clip would stand on its first
    // frame.
    platform::Juggler::defaultJuggler().add(mCompBurst);
}

// Takes the card apart in order: first out of the juggler and the tweens, which would otherwise go
// on driving the clips and the glow, then the filter and the texture, then the children and the
// pointers. A second call stops at the missing texture.
void GameShopSlot::destroy() {
    if (!mTexture) return;
    auto& juggler = platform::Juggler::defaultJuggler();
    if (mBotEff) juggler.remove(mBotEff.get());
    if (mCompBurst) juggler.remove(mCompBurst.get());
    if (mCompGlow) platform::Tween::killTweensOf(mCompGlow);
    mStampTxt->setFilter(nullptr);
    mTexture->dispose();
    removeChildren(0, -1, true);
    // From here on update and stampTexts see an empty card and return, which keeps them away from
    // the parts released below.
    mTexture.reset();
    mTextImage.reset();
    mStampTxt.reset();
    mTitle.reset();
    mPicture.reset();
    mBg.reset();
    mContent.reset();
    mPriceIcon.reset();
    mPricePicture.reset();
    mFreeLabel.reset();
    mCouponLabel.reset();
    mSoldOut.reset();
    mMaxPicture.reset();
    mDigits.reset();
    mBotEff.reset();
    mCompGlow.reset();
    mCompBurst.reset();
}
