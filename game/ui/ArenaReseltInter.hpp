#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "objects/CommonBtn.hpp"
#include "objects/NumObj.hpp"
#include "objects/RewardBox.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/filters/BrightnessFilter.hpp"
#include "platform/text/TextField.hpp"
#include "ui/DuziExp.hpp"

class Game;
class InArena;
namespace platform {
class Event;
}

/// The result panel of the battle screen. Opened by the battle screen once the server has
/// accepted the battle's save, it plays a fixed sequence over the field: the gold and energy
/// won with their bonus, the experience won with a climbing bar per dinobot that fought, then
/// the VIP points gained (stage battle) or the tier points, promotion or demotion and rank
/// (arena battle), and last the buttons that leave the screen or start the next battle. It
/// keeps no game state: each step reads the battle state and the totals the save's reply
/// stored, which the first step (run as the reply arrives) does not read yet. Its layout is
/// fixed at construction by the battle type. Its origin is the stage centre.
class ArenaReseltInter : public platform::Sprite {
  public:
    static constexpr double MASK_ALPHA = 0.7;
    static constexpr double MASK_T = 0.3;
    static constexpr double FADE_T = 0.2;
    static constexpr double COUNT_T = 0.5;
    static constexpr double SHORT_COUNT_T = 0.3;
    static constexpr double STEP_T = 1.0;
    static constexpr double ANI1_T = 0.3;
    static constexpr double NO_VIP_T = 0.2;
    static constexpr double TIER_BANNER_T = 1.9;
    static constexpr double TIER_END_T = 0.5;
    // Where promotion and demotion count from and to before the new tier's values show.
    static constexpr int TIER_TOP = 1000;
    static constexpr int RANK_FROM = 100;

    ArenaReseltInter(InArena& arena, Game& game);
    ~ArenaReseltInter() override;

    /// Opens the panel and starts the sequence; a sequence still running is dropped.
    void init();
    /// Disarms the buttons, ends whatever the panel scheduled and hides it.
    void hide();
    /// `hide`, then frees the tier mark's flash and drops the title's shadow.
    void destroy();

    bool isArena() const { return mArena2on2; }
    bool armed() const { return mArmed; }
    platform::Quad& mask() { return *mMask; }
    platform::TextField& titleTxt() { return *mTitleTxt; }
    platform::Sprite& rewardSp() { return *mRewardSp; }
    platform::Sprite& expSp() { return *mExpSp; }
    platform::Sprite& vipSp() { return *mVipSp; }
    platform::Sprite& tierSp() { return *mTierSp; }
    platform::Sprite& btnSp() { return *mBtnSp; }
    NumObj& goldNum() { return *mGoldNum; }
    NumObj& energyNum() { return *mEnergyNum; }
    NumObj& expNum() { return *mExpNum; }
    NumObj& tierNum() { return *mTierNum; }
    NumObj& rankNum() { return *mRankNum; }
    platform::TextField& goldTxt() { return *mGoldTxt; }
    platform::TextField& energyTxt() { return *mEnergyTxt; }
    platform::TextField& expTxt() { return *mExpTxt; }
    platform::TextField& vipTxt() { return *mVipTxt; }
    platform::MovieClip& tierMark() { return *mTierMark; }
    const std::shared_ptr<platform::BrightnessFilter>& tierFlash() const { return mTierFlash; }
    DuziExp& duziExp(int slot) { return *mDuziExp[static_cast<std::size_t>(slot)]; }
    /// The buttons of this battle type; none for the other type's.
    CommonBtn* mainBtn() const { return mMainBtn.get(); }
    CommonBtn* stageBtn() const { return mStageBtn.get(); }
    CommonBtn* rematchBtn() const { return mRematchBtn.get(); }
    CommonBtn* winningBtn() const { return mWinningBtn.get(); }
    platform::Sprite& rewardBoxSp() { return *mRewardBoxSp; }

    /// The bonus line of gold, energy or experience: the VIP percent, and the streak percent
    /// when it is above 0.
    static std::string bonusLine(int vipPercent, int streakPercent);
    static std::string vipLine(int points);

  private:
    void buildRewards();
    void buildExp();
    void buildVip();
    void buildTier();
    void buildButtons();
    void buildRewardBoxes();
    CommonBtnPtr addButton(const char* labelId, double x);
    void cancel();
    void fadeIn(platform::Sprite& section);
    void count(NumObj& number, double to, double seconds, bool circ = false);
    void flashTierMark(int tier);

    void ani1();
    void ani2();
    void ani3();
    void stageAni3();
    void arenaAni3();
    void tierUpAni();
    void afterTierUpAni();
    void tierDnAni();
    void ani4();
    void clickHandler(platform::Event& event);

    InArena& mArena;
    Game& mGame;
    bool mArena2on2 = false;
    bool mArmed = false;
    platform::QuadPtr mMask;
    platform::ImagePtr mBg;
    platform::ImagePtr mBlueBox;
    platform::TextFieldPtr mTitleTxt;
    platform::SpritePtr mRewardSp;
    platform::SpritePtr mExpSp;
    platform::SpritePtr mVipSp;
    platform::SpritePtr mTierSp;
    platform::SpritePtr mBtnSp;
    NumObjPtr mGoldNum;
    NumObjPtr mEnergyNum;
    NumObjPtr mExpNum;
    NumObjPtr mTierNum;
    NumObjPtr mRankNum;
    platform::TextFieldPtr mGoldTxt;
    platform::TextFieldPtr mEnergyTxt;
    platform::TextFieldPtr mExpTxt;
    platform::TextFieldPtr mVipTxt;
    platform::MovieClipPtr mTierMark;
    std::shared_ptr<platform::BrightnessFilter> mTierFlash;
    std::array<DuziExpPtr, 2> mDuziExp;
    std::vector<CommonBtnPtr> mButtons;
    CommonBtnPtr mMainBtn;
    CommonBtnPtr mStageBtn;
    CommonBtnPtr mRematchBtn;
    CommonBtnPtr mWinningBtn;
    platform::SpritePtr mRewardBoxSp;
    std::array<RewardBoxPtr, 3> mRewardBoxes;
};

using ArenaReseltInterPtr = std::shared_ptr<ArenaReseltInter>;
