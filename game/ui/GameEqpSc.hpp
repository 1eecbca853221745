#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gameManager/EqpData.hpp"
#include "platform/display/Sprite.hpp"

namespace platform {
class Button;
class Event;
class Image;
}  // namespace platform

class GameEqpInter;
class GameEqpSlot;
class InGame;
class ScrollSprite;
class SlotNumObj;
class UpgBtn;

/// The armour grid of the equipment view: the main dinobot's items in three scrolling
/// columns with four part filters, the action buttons of the selection (Enhancement, Unequip,
/// Sell; Start and Cancel while choosing materials) and the slot counter with its plus button.
/// The cells are made once; listing only refills them.
class GameEqpSc : public platform::Sprite {
  public:
    using EqpPtr = std::shared_ptr<EqpData>;

    static constexpr const char* TYPE_EQP = "type_eqp";
    static constexpr const char* FILTER_EQP_ALL = "fil_eqp_all";
    static constexpr const char* FILTER_EQP_HEAD = "fil_eqp_head";
    static constexpr const char* FILTER_EQP_BODY = "fil_eqp_body";
    static constexpr const char* FILTER_EQP_LEG = "fil_eqp_leg";
    static constexpr const char* BOT_MODE_NONE = "bot_mode_none";
    static constexpr const char* BOT_MODE_USED_EQP = "bot_mode_used";
    static constexpr const char* BOT_MODE_SELECT_EQP = "bot_mode_select";
    static constexpr const char* BOT_MODE_UPG = "bot_mode_upg";
    static constexpr double CELL_STEP = 98;
    static constexpr double VIEW_W = 330;
    static constexpr double VIEW_H = 315;
    static constexpr int COLUMNS = 3;

    GameEqpSc(InGame& inGame, GameEqpInter& eqpInter);
    ~GameEqpSc() override;

    void init(const std::string& type);
    void hide();
    void destroy();
    void updateEqpObj();
    void update();
    void hideSelect();
    void selectEqp(GameEqpSlot& cell);
    void extendEqpSlot();
    void afterExSlot(const std::string& slotType);
    void tutoSelectEqp();
    /// A filter tab, as its tap does.
    void setFilter(const std::string& filter);

    // What the panel and tests read.
    const EqpPtr& selected() const { return selectedEqpData; }
    const std::string& botMode() const { return nowBotMode; }
    const std::string& filter() const { return nowEqpFilter; }
    const std::vector<EqpPtr>& materials() const { return vUpgMatEqp; }
    int matPriceSum() const { return upgMatPriceSum; }
    int matExpSum() const { return upgMatExpSum; }
    /// The experience the target still takes until the top level; 0 without a target.
    int expRoom() const;
    const std::vector<std::shared_ptr<GameEqpSlot>>& cells() const { return vEqpObj; }
    /// Cells laid out (shown), locked or not.
    int shownCells() const;
    ScrollSprite& scroll() const { return *eqpScSp; }
    SlotNumObj& slotNum() const { return *slotNumObj; }
    UpgBtn& button(const std::string& kind) const;
    /// The action buttons on show, left place then right ("" for a placeholder).
    std::string leftShown() const;
    std::string rightShown() const;
    platform::Image* selectLine() const { return eqpSelectLine.get(); }
    platform::Button& filterButton(const std::string& filter) const;

  private:
    void updateEqpSlotPos();
    void setBotBtn(const std::string& mode);
    void setFilterLooks();
    void updateMatGold();
    void onBotButton(platform::Event& event);
    void onFilter(platform::Event& event);
    void onFrame(platform::Event& event);
    void armButtons(bool on);
    std::string filterPart() const;
    static std::string filterFrame(const std::string& filter, int state);

    InGame& mInGame;
    GameEqpInter& mEqpInter;
    std::shared_ptr<platform::Sprite> eqpSp;
    std::shared_ptr<ScrollSprite> eqpScSp;
    std::vector<std::shared_ptr<GameEqpSlot>> vEqpObj;
    std::shared_ptr<platform::Image> eqpSelectLine;
    std::vector<std::pair<std::string, std::shared_ptr<platform::Button>>> mFilterBtns;
    std::shared_ptr<platform::Sprite> botBtnSp;
    std::vector<std::shared_ptr<UpgBtn>> mBotBtns;
    std::shared_ptr<platform::Image> emptyLBtn;
    std::shared_ptr<platform::Image> emptyRBtn;
    std::shared_ptr<SlotNumObj> slotNumObj;
    EqpPtr selectedEqpData;
    std::string selectedType;
    std::string nowEqpFilter = FILTER_EQP_ALL;
    std::string nowBotMode;
    std::vector<EqpPtr> vUpgMatEqp;
    int upgMatPriceSum = 0;
    int upgMatExpSum = 0;
    double slotAlpha = 1;
    double slotAlphaNum = 0.05;
    bool mFiltersArmed = false;
    bool mButtonsArmed = false;
    bool mFrameArmed = false;
    bool isDraw = false;
};
