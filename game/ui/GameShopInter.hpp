#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Sprite.hpp"
#include "ui/GameShopSlot.hpp"
#include "util/CardPanelSlide.hpp"
#include "util/CardRow.hpp"

namespace platform {
class Button;
class Event;
class Image;
class TextField;
}  // namespace platform

class InGame;

/// The shop view of the base screen: a strip of four tabs (armour draws, gold and crystals,
/// chests and packages, free offers) over one draggable row of cards a tab. A tap on a card
/// checks its offer and starts the purchase: draws and gold through a confirmation whose OK
/// asks the server, chests straight from the server, crystal packs and packages through the
/// store, free crystals through the offerwalls and a rewarded video. Made hidden by the base
/// screen's drawing and destroyed with it. The first panel of a run hands every paid purchase
/// the billing manager reports to the server, for the rest of the run.
class GameShopInter : public platform::Sprite {
  public:
    static constexpr const char* SELECT_DRAW_E = "select_draw_e";
    static constexpr const char* SELECT_GOLD = "select_gold";
    static constexpr const char* SELECT_PACK = "select_pack";
    static constexpr const char* SELECT_FREE = "select_free";
    /// The tabs, left to right.
    static constexpr std::array<const char*, 4> TABS{SELECT_DRAW_E, SELECT_GOLD, SELECT_PACK, SELECT_FREE};
    /// Draw cards 0 to 5 buy these; the fifth letter is the currency, a sixth "5" five items.
    static constexpr std::array<std::string_view, 6> SLOT_NAME_DRAW_E{"eqp_g",  "eqp_g5", "eqp_e",
                                                                      "eqp_e5", "eqp_j",  "eqp_j5"};
    /// Gold cards 3 to 7 sell the crystal packs, dearest first.
    static constexpr std::array<std::string_view, 5> actArr{"kz_jewel5", "kz_jewel4", "kz_jewel3",
                                                            "kz_jewel2", "kz_jewel1"};
    /// Package cards 2 to 5.
    static constexpr std::array<std::string_view, 4> packArr{"kz_remad", "kz_pack_a", "kz_pack_b",
                                                             "kz_pack_gj"};
    static constexpr double OPEN_TIME = CardPanelSlide::OPEN_TIME;
    static constexpr double CLOSE_TIME = CardPanelSlide::CLOSE_TIME;

    explicit GameShopInter(InGame& inGame);
    ~GameShopInter() override;

    /// Opens the panel on a tab; "" reopens the last one (the draw tab at first).
    void init(const std::string& tab = "");
    void hide(bool animate = true);
    /// Frees every card; the panel stays hidden.
    void destroy();

    /// Makes a tab the selected one and refreshes its cards.
    void activeMenu(const std::string& tab);
    /// The chest or video countdowns of the shown tab, read again.
    void updateBoxTimer();
    /// The package cards, read again after a balance refresh.
    void updateAfterInapp();
    /// Starts a store purchase of a consumable product behind the wait message.
    void makePurchase(const std::string& productId);
    /// What a tap on card `index` of a tab does (the row's tap lands here).
    void tapSlot(const std::string& tab, int index);

    bool isShown() const { return mShown; }
    const std::string& nowTab() const { return mTab; }
    /// True once the opening has armed the tab buttons and the glide.
    bool inputArmed() const { return mInputArmed; }
    const std::string& boxAText() const { return mBoxA; }
    const std::string& boxBText() const { return mBoxB; }
    /// The purchase counts the package cards last read (package A, package B).
    int packA() const { return mPackA; }
    int packB() const { return mPackB; }
    CardRow* row(const std::string& tab) const;
    const std::vector<GameShopSlotPtr>& slots(const std::string& tab) const;
    platform::Button* tabButton(int index) const;
    /// The frame the tab button rests on.
    const std::string& tabFrame(int index) const { return mTabFrames[static_cast<std::size_t>(index)]; }
    bool bannerShown() const;
    std::string bannerText() const;
    platform::Sprite* tabStrip() const { return mTabSp.get(); }
    platform::Sprite* cardArea() const { return mCardSp.get(); }

  private:
    static int tabIndex(const std::string& tab);
    static void listenToBilling();
    void buildTabs();
    void buildRows();
    void setBanner();
    void armTabs(bool on);
    void armInput();
    void onTab(platform::Event& event);
    void tapDraw(int index);
    void tapGold(int index);
    void tapPack(int index);
    void tapFree(int index);

    [[maybe_unused]] InGame& mInGame;
    bool mShown = false;
    bool mInputArmed = false;
    std::string mTab = SELECT_DRAW_E;
    std::string mBoxA;
    std::string mBoxB;
    int mPackA = 0;
    int mPackB = 0;
    std::shared_ptr<platform::Sprite> mTabSp;
    std::shared_ptr<platform::Sprite> mCardSp;
    std::array<std::shared_ptr<platform::Button>, 4> mTabBtns;
    std::array<std::string, 4> mTabFrames;
    std::array<CardRowPtr, 4> mRows;
    std::array<std::vector<GameShopSlotPtr>, 4> mSlots;
    std::shared_ptr<platform::Image> mBannerBg;
    std::shared_ptr<platform::TextField> mBannerTxt;
};
