#pragma once

#include <memory>
#include <string>

#include "gameManager/EqpData.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace platform {
class Image;
class TextField;
}  // namespace platform

class ArrowCircle;
class DuziAni;
class Game;
class GameEqpSc;
class InGame;
class RemEqpEff;
class StatusSp;

/// The equipment view of the base screen: the main dinobot's armour grid, two stat boxes
/// comparing a chosen item with the worn one, the handle through which an item is dragged onto
/// the dinobot, and the enhancement mode. Dressing and taking off stay on the device (the
/// worn-armour file); selling, enhancing and more slots go to the server, whose replies come
/// back through the base screen's hooks. Made hidden with the base screen's drawing, freed with it.
class GameEqpInter : public platform::Sprite {
  public:
    using EqpPtr = std::shared_ptr<EqpData>;

    static constexpr const char* SELECT_EQP = "select_eqp";
    static constexpr const char* DESC_NONE = "desc_none";
    static constexpr const char* DESC_UPG = "desc_upg";
    static constexpr const char* DESC_EQP = "desc_eqp";
    static constexpr const char* DESC_USED = "desc_used";
    static constexpr double SLIDE_TIME = 0.5;
    static constexpr double HIDE_TIME = 0.3;
    static constexpr double FADE_TIME = 0.3;
    /// After an equip in the tutorial, when its dialogue takes the next step.
    static constexpr double TALK_DELAY = 1.5;

    GameEqpInter(InGame& inGame, Game& game);
    ~GameEqpInter() override;

    void init();
    void hide(bool animate = true);
    void destroy();

    // The base screen's hooks.
    void removeDuziEqp();
    void sellDuziEqp();
    void afterUpgEqp();
    /// Five more slots of that type: the grid follows when it is "eqp".
    void afterExSlot(const std::string& slotType = "eqp");
    GameEqpSc* getEqpSc() const { return mGameEqpSc.get(); }

    // The grid's calls.
    void eqpSelectHandler(const EqpPtr& item);
    void hideSelectEqp();
    void setUpgMode(bool on = true);
    void setInfo(const std::string& mode, const EqpPtr& item = nullptr, int previewExp = -1);
    void showDesc(const std::string& kind, const std::string& suffix = "");

    // The drag handle's call: the item reached its part at (x, y), the arrows turned by rotation.
    void eqpAct(const EqpPtr& item, double x, double y, double rotation);

    // What tests read.
    bool isShown() const { return mShown; }
    /// The grid counter's figures as the last listing or reply left them.
    int itemCount() const { return mItemCount; }
    const std::string& slotStr() const { return mSlotStr; }
    const EqpPtr& selected() const { return selectedEqpData; }
    StatusSp& statusLeft() const { return *infoL; }
    StatusSp& statusRight() const { return *infoR; }
    platform::Image* arrowPicture() const { return infoArrow.get(); }
    ArrowCircle& handle() const { return *arrowCircle; }
    RemEqpEff& removalEffect() const { return *remEqpEff; }
    /// The description bar's text, "" while it is hidden.
    std::string descText() const;
    const platform::SkeletonAnimationPtr& mountEffect() const { return combineEff; }

  private:
    void readList();
    void activeMenu();

    InGame& mInGame;
    Game& mGame;
    std::shared_ptr<platform::Sprite> leftMenu;
    std::shared_ptr<GameEqpSc> mGameEqpSc;
    std::shared_ptr<StatusSp> infoL;
    std::shared_ptr<StatusSp> infoR;
    std::shared_ptr<platform::Image> infoArrow;
    std::shared_ptr<platform::Sprite> descSp;
    std::shared_ptr<platform::Image> descBg;
    std::shared_ptr<platform::TextField> descTxt;
    std::shared_ptr<DuziAni> duzi;
    std::shared_ptr<ArrowCircle> arrowCircle;
    platform::SkeletonAnimationPtr combineEff;
    std::shared_ptr<RemEqpEff> remEqpEff;
    EqpPtr selectedEqpData;
    std::string selectMenu;
    bool isDraw = false;
    bool mShown = false;
    bool mCombineOnClock = false;
    int mItemCount = 0;
    std::string mSlotStr;
    double mGridX = 0;
    // Owns the tutorial's hand-off apart from the slides and fades, so that leaving the view
    // keeps it and only freeing the panel ends it.
    char mTalkHandOff = 0;
};
