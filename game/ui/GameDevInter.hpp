#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"
#include "ui/GameShopSlot.hpp"
#include "util/CardPanelSlide.hpp"
#include "util/CardRow.hpp"

namespace platform {
class Button;
class Event;
}  // namespace platform

class InGame;

/// The lab view of the base screen: three tabs of cards that buy permanent upgrades, the main
/// dinobot's attack, defence, HP and special attack, the napalm bomb's power and count, and the
/// dinopower's attack and charge. A tap on a card checks the level cap and the balance and sends
/// the upgrade; the server's answer comes back through the base screen's hooks, which store the
/// level, redraw the card and play its completion effect. Made hidden by the base screen's
/// drawing and destroyed with it; the tab last used stays while the panel lives.
class GameDevInter : public platform::Sprite {
  public:
    static constexpr const char* SELECT_DUZI = "select_duzi";
    static constexpr const char* SELECT_UPG = "select_upg";
    static constexpr const char* SELECT_POWER = "select_power";
    /// The tabs, left to right.
    static constexpr std::array<const char*, 3> TABS{SELECT_DUZI, SELECT_UPG, SELECT_POWER};
    static constexpr double OPEN_TIME = CardPanelSlide::OPEN_TIME;
    static constexpr double CLOSE_TIME = CardPanelSlide::CLOSE_TIME;

    /// The three card rows, by the upgrade action they send (in the order of `TABS`).
    enum Row { ROW_DUZI, ROW_SKILL, ROW_POWER, ROW_COUNT };

    explicit GameDevInter(InGame& inGame);
    ~GameDevInter() override;

    /// Opens the panel on a tab; "" keeps the current one (the dinobot tab at first).
    void init(const std::string& tab = "");
    void hide(bool animate = true);
    /// Frees every card; the panel stays hidden.
    void destroy();

    /// Redraws the cards of the current tab from the managers.
    void update();
    /// Makes a tab the current one: its row shown and taking touches, its cards redrawn.
    void activeMenu(const std::string& tab);
    /// What a tap on card `index` of a tab does (the row's tap lands here).
    void tapSlot(Row row, int index);

    // The server confirmed an upgrade: the new level of a card's slot.
    void afterUpgDuzi(int index, int level);
    void afterUpgSkill(int index, int level);
    void afterUpgPower(int index, int level);

    bool isShown() const { return mShown; }
    /// True once the opening has armed the tab buttons and the glide.
    bool inputArmed() const { return mInputArmed; }
    const std::string& nowTab() const { return selectMenu; }
    /// The level a card last drew (the stored level, before the "+1" it shows); -1 outside
    /// the rows.
    int cardLevel(Row row, int index) const;
    CardRow* row(Row row) const;
    const std::vector<GameShopSlotPtr>& slots(Row row) const;
    platform::Button* tabButton(int index) const;
    /// The frame the tab button rests on.
    const std::string& tabFrame(int index) const { return mTabFrames[static_cast<std::size_t>(index)]; }
    /// The card last tapped, or none.
    GameShopSlot* selectedSlot() const { return selectSlot; }
    platform::Sprite* tabStrip() const { return mTabSp.get(); }
    platform::Sprite* cardArea() const { return slotSp.get(); }

  private:
    static int tabIndex(const std::string& tab);
    void buildTabs();
    void buildRows();
    void armTabs(bool on);
    void armInput();
    void onTab(platform::Event& event);
    void refresh(Row row, int index, bool completed);
    void upgDuzi(int index);
    void upgSkill(int index);
    void upgPower(int index);
    /// Sends an upgrade whose price is in gold (below 0) or energy, or says what is short.
    void buyLevel(const char* flag, int index, int lv, int price);

    CardRowPtr& strip(Row row);
    std::vector<GameShopSlotPtr>& cards(Row row);

    [[maybe_unused]] InGame& mInGame;
    bool mShown = false;
    bool mInputArmed = false;
    std::string selectMenu = SELECT_DUZI;
    GameShopSlot* selectSlot = nullptr;
    std::shared_ptr<platform::Sprite> mTabSp;
    std::shared_ptr<platform::Button> duziBtn;
    std::shared_ptr<platform::Button> upgBtn;
    std::shared_ptr<platform::Button> powerBtn;
    std::array<std::string, ROW_COUNT> mTabFrames;
    std::shared_ptr<platform::Sprite> slotSp;
    CardRowPtr duziScSp;
    CardRowPtr upgScSp;
    CardRowPtr powerScSp;
    /// The current tab's strip.
    CardRow* nowSp = nullptr;
    std::vector<GameShopSlotPtr> vDuziSlot;
    std::vector<GameShopSlotPtr> vUpgSlot;
    std::vector<GameShopSlotPtr> vPowerSlot;
    // Four dinobot slots; two each for the bomb and the dinopower.
    std::array<std::array<int, 4>, ROW_COUNT> mLevels{};
};
