#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameManager/RankData.hpp"
#include "gameManager/RankListView.hpp"
#include "net/PopupListener.hpp"
#include "objects/CommonBtn.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/text/TextField.hpp"
#include "util/ScrollSprite.hpp"

class Game;
class ArenaDuziData;
class PopRankSlot;
class SelectTierObj;

/// The weekly ranking popup: built once by the root, hidden. `init` opens it over the shared
/// background on the rank page at the player's own tier: the tier's list (from the ranking
/// manager's cache, or asked of the server), the player's own rank and the time left to the
/// weekly close. A row's view button slides in the second page with that player's two dinobots
/// as actors. It closes only through `hide` (its `destroy`, which the root calls when the base
/// screen is left, does nothing). It is the ranking manager's list view.
class PopRank : public platform::Sprite, public RankListView, public PopupListener {
  public:
    static constexpr int ROW_POOL = 50;
    static constexpr double LIST_WIDTH = 500;
    static constexpr double LIST_HEIGHT = 224;
    /// How far the pages slide, and how long.
    static constexpr double PAGE_SHIFT = 200;
    static constexpr double PAGE_SECONDS = 0.2;
    static constexpr double PAIR_SHOWN_DELAY = 0.2;
    static constexpr double BACK_RELEASE_DELAY = 0.3;
    static constexpr const char* WIN_COLOUR = "#A8FF00";

    explicit PopRank(Game& game);
    ~PopRank() override;

    void init();
    void hide();
    void destroy() {}
    void reinitBg();

    /// The tier's list from the cache, or asked of the server with the list hidden meanwhile.
    void showRankData(int tier);
    bool visible() const override { return platform::Sprite::visible(); }
    void setRankData(int tier, const std::vector<RankData>& rows, int myRank) override;
    /// A row's view button: asks the server for that player's pair.
    void getRankDuziData(const RankData& row);
    /// The ranked player's main and partner dinobots as team save objects, already checked:
    /// the popup builds and shows the pair and hides the busy mark 0.2 s later.
    void makeRankDuzi(const nlohmann::json& duzi0, const nlohmann::json& duzi1) override;

    /// A ranked player's team save object as the view builds it: none for a dinobot that is not
    /// one of ours or stats it cannot use; armour that is not a code of its slot is left off.
    static std::optional<nlohmann::json> checkedSaveObj(const nlohmann::json& saveObj);
    /// The own rank as the popup writes it, in a language.
    static std::string myRankText(int rank, bool arenaFlag, const std::string& lang);
    /// The English ordinal of a rank: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st...
    static std::string ordinal(int rank);

    const nlohmann::json& rankDuzi0() const { return mRankDuzi0; }
    const nlohmann::json& rankDuzi1() const { return mRankDuzi1; }
    const std::vector<std::shared_ptr<PopRankSlot>>& vRankSlot() const { return mVRankSlot; }
    SelectTierObj& tierObj() { return *mTierObj; }
    ScrollSprite& rankSc() { return *mRankSc; }
    const platform::Sprite& rankSp() const { return *mRankSp; }
    const platform::Sprite& duziSp() const { return *mDuziSp; }
    const platform::Sprite& rDuziSp() const { return *mRDuziSp; }
    const platform::TextField& rankTimeTxt() const { return *mRankTimeTxt; }
    const platform::TextField& myRankTxt() const { return *mMyRankTxt; }
    const platform::MovieClip& myTierMark() const { return *mMyTierMark; }
    const platform::MovieClip& enTierMark() const { return *mEnTierMark; }
    const platform::TextField& enNickTxt() const { return *mEnNickTxt; }
    const platform::TextField& enDuziStatsB() const { return *mEnDuziStatsB; }
    const platform::TextField& enDuziStatsT() const { return *mEnDuziStatsT; }
    CommonBtn& okBtn() { return *mOkBtn; }
    platform::Button& qBtn() { return *mQBtn; }
    platform::Button& backBtn() { return *mBackBtn; }
    const RankData& tempRd() const { return mTempRd; }
    /// The actors of the view page, in the order shown.
    const std::vector<platform::DisplayObjectPtr>& shownActors() const { return mActors; }

  private:
    void buildRankPage(double cx);
    void buildDuziPage(double cx);
    void armButtons(bool on);
    void showPair();
    void pose();
    void releaseActors();
    void onOk(platform::Event& event);
    void onHelp(platform::Event& event);
    void onBack(platform::Event& event);

    Game& mGame;
    std::shared_ptr<platform::TextField> mRankTimeTxt;
    std::shared_ptr<platform::Button> mQBtn;

    std::shared_ptr<platform::Sprite> mRankSp;
    CommonBtnPtr mOkBtn;
    platform::MovieClipPtr mMyTierMark;
    std::shared_ptr<platform::TextField> mMyRankTxt;
    std::shared_ptr<SelectTierObj> mTierObj;
    std::shared_ptr<ScrollSprite> mRankSc;
    std::vector<std::shared_ptr<PopRankSlot>> mVRankSlot;

    std::shared_ptr<platform::Sprite> mDuziSp;
    std::shared_ptr<platform::Sprite> mRDuziSp;
    std::shared_ptr<platform::Button> mBackBtn;
    platform::MovieClipPtr mEnTierMark;
    std::shared_ptr<platform::TextField> mEnNickTxt;
    std::shared_ptr<platform::TextField> mEnDuziStatsB;
    std::shared_ptr<platform::TextField> mEnDuziStatsT;

    RankData mTempRd;
    nlohmann::json mRankDuzi0;
    nlohmann::json mRankDuzi1;
    std::vector<platform::DisplayObjectPtr> mActors;
    bool mArmed = false;
    bool mPairPending = false;
};
