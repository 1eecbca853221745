#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.hpp"

namespace platform {
class Button;
class Image;
class MovieClip;
class RenderTexture;
class TextField;
}  // namespace platform

class InGame;
class NumObj;

/// One card of a shop or lab row: a title, a picture, a description and an information text in
/// the player's language, and a price line (a currency icon with digits, a price picture, the
/// free label or a coupon). Lab cards ("duzi", "upg", "pow") show a level with a value preview
/// and the max picture at the cap; chest and video cards count down; packages show sold out.
/// The card reads all of it from the managers when built and on `update`; it stores only its
/// kind and index and takes no input of its own (the panels find the tapped card). The two
/// texts are stamped into one picture, drawn again only when they change.
class GameShopSlot : public platform::Sprite {
  public:
    static constexpr int WIDTH = 210;
    static constexpr int HEIGHT = 300;

    GameShopSlot(std::string kind, int idx, InGame* inGame = nullptr);
    ~GameShopSlot() override;

    /// Package and free cards read their state; the others wait for `update`.
    void init(bool flag = false);
    /// Reads the card's state again and redraws what changed.
    void update(bool flag = false);
    /// The completion glow and burst of a lab card.
    void showCompAni();
    /// Frees the stamp, the texts, the clips and every child.
    void destroy();

    int idx() const { return mIdx; }
    const std::string& kind() const { return mKind; }
    const std::string& titleText() const { return mTitleText; }
    const std::string& descText() const { return mDescText; }
    const std::string& infoText() const { return mInfoText; }
    /// The frame name of the picture (or of the whole card art).
    const std::string& pictureName() const { return mPictureName; }
    const std::string& backgroundName() const { return mBackgroundName; }
    /// Parts of the price line; null where the kind has none.
    platform::MovieClip* priceIcon() const { return mPriceIcon.get(); }
    platform::MovieClip* pricePicture() const { return mPricePicture.get(); }
    platform::MovieClip* freeLabel() const { return mFreeLabel.get(); }
    platform::Image* couponLabel() const { return mCouponLabel.get(); }
    platform::Image* soldOut() const { return mSoldOut.get(); }
    platform::Image* maxPicture() const { return mMaxPicture.get(); }
    NumObj* digits() const { return mDigits.get(); }
    platform::Image* compGlow() const { return mCompGlow.get(); }
    platform::MovieClip* compBurst() const { return mCompBurst.get(); }
    /// How many times the texts were stamped.
    int stampCount() const { return mStamps; }

  private:
    bool isLab() const { return mKind == "duzi" || mKind == "upg" || mKind == "pow"; }
    void build();
    void buildPriceLine();
    void buildLabEffect();
    void setTexts(const std::string& desc, const std::string& info);
    void stampTexts();
    void showLabPreview(int lv, int cap, int value, int nextValue, bool percent, int price);
    void showDigits(long long value, double x);
    void showSoldOut(bool sold);

    std::string mKind;
    int mIdx;
    [[maybe_unused]] InGame* mInGame;
    std::string mLang;
    std::string mName;
    std::string mTitleText;
    std::string mDescText;
    std::string mInfoText;
    std::string mPictureName;
    std::string mBackgroundName;
    int mStamps = 0;
    double mDigitsX = 0;

    std::shared_ptr<platform::Button> mBg;
    std::shared_ptr<platform::Sprite> mContent;
    std::shared_ptr<platform::Image> mPicture;
    std::shared_ptr<platform::TextField> mTitle;
    std::shared_ptr<platform::TextField> mStampTxt;
    std::shared_ptr<platform::RenderTexture> mTexture;
    std::shared_ptr<platform::Image> mTextImage;
    std::shared_ptr<platform::MovieClip> mPriceIcon;
    std::shared_ptr<platform::MovieClip> mPricePicture;
    std::shared_ptr<platform::MovieClip> mFreeLabel;
    std::shared_ptr<platform::Image> mCouponLabel;
    std::shared_ptr<platform::Image> mSoldOut;
    std::shared_ptr<platform::Image> mMaxPicture;
    std::shared_ptr<NumObj> mDigits;
    std::shared_ptr<platform::MovieClip> mBotEff;
    std::shared_ptr<platform::Image> mCompGlow;
    std::shared_ptr<platform::MovieClip> mCompBurst;
};

using GameShopSlotPtr = std::shared_ptr<GameShopSlot>;
