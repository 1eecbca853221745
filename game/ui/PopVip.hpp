#pragma once

#include <array>
#include <memory>
#include <string>

#include "objects/CommonBtn.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/text/TextField.hpp"
#include "platform/textures/RenderTexture.hpp"

class Game;

/// The VIP popup: built once by the root, hidden. `init` opens it over the shared background
/// (borrowed at the bottom, with its animation) and draws the player's standing afresh: the
/// level, the three bonuses of the level and the progress to the next one into one picture,
/// and the two point counts. `destroy` closes it; `reinitBg` borrows the background again when
/// the help popup that took it closes.
class PopVip : public platform::Sprite {
  public:
    static constexpr int RT_WIDTH = 620;
    static constexpr int RT_HEIGHT = 300;
    /// The full width of the progress bar.
    static constexpr double BAR_WIDTH = 206;
    static constexpr double BONUS_COLUMN = 195;

    explicit PopVip(Game& game);
    ~PopVip() override;

    void init();
    void destroy();
    void reinitBg();

    /// The texts drawn at the last opening, as drawn (markup included).
    const std::string& levelText() const { return mLevelText; }
    const std::array<std::string, 3>& bonusTexts() const { return mBonusTexts; }
    const platform::TextField& barTxt() const { return *mBarTxt; }
    const platform::TextField& shopVipTotalTxt() const { return *mShopVipTotalTxt; }
    const platform::TextField& appVipTotalTxt() const { return *mAppVipTotalTxt; }
    /// The drawn width of the bar's fill.
    double barFillWidth() const { return mBarFillWidth; }
    CommonBtn& okBtn() { return *mOkBtn; }
    platform::Button& qBtn() { return *mQBtn; }
    bool armed() const { return mArmed; }

    /// The lead text of a bonus (0 gold, 1 experience, 2 energy) in a language, up to the
    /// opening colour tag.
    static std::string bonusLead(int kind, const std::string& lang);

  private:
    void draw();
    void drawStanding();
    void stamp(const std::string& text, double x, double y, double width, double height, int size,
               const std::string& align);
    void onOk(platform::Event& event);
    void onHelp(platform::Event& event);

    Game& mGame;
    platform::RenderTexturePtr mRTexture;
    platform::ImagePtr mRImage;
    std::shared_ptr<platform::TextField> mTxt;
    std::shared_ptr<platform::TextField> mBarTxt;
    std::shared_ptr<platform::TextField> mShopVipTotalTxt;
    std::shared_ptr<platform::TextField> mAppVipTotalTxt;
    platform::ImagePtr mBarBg;
    platform::ImagePtr mBarFill;
    std::shared_ptr<platform::Sprite> mBarFillSp;
    CommonBtnPtr mOkBtn;
    std::shared_ptr<platform::Button> mQBtn;
    bool mArmed = false;

    std::string mLevelText;
    std::array<std::string, 3> mBonusTexts;
    double mBarFillWidth = 0;
};
