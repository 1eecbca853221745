#pragma once

#include <string>

#include "platform/display/Sprite.hpp"

namespace platform {
class Event;
}

class InGame;

/// The shop view of the base screen: four tabs (armour draws, gold and crystals, packages and
/// chests, free offers). Made by the base screen's drawing and freed with it. From its making
/// it takes the billing manager's purchases ready to report ("purchasePreResult", also those
/// the start-up scan finds) and reports them to the server.
class GameShopInter : public platform::Sprite {
  public:
    static constexpr const char* SELECT_DRAW_E = "select_draw_e";
    static constexpr const char* SELECT_GOLD = "select_gold";
    static constexpr const char* SELECT_PACK = "select_pack";
    static constexpr const char* SELECT_FREE = "select_free";

    explicit GameShopInter(InGame& inGame);
    ~GameShopInter() override;

    /// Shows the panel on a tab; "" reopens the last one (the draw tab at first).
    void init(const std::string& tab = "");
    void hide(bool animate = true);
    /// Hidden and deaf to the billing manager.
    void destroy();

    /// Switches to a tab.
    void activeMenu(const std::string& tab);
    /// The chest cards' countdowns, read again.
    void updateBoxTimer();
    /// The package cards, read again after a store purchase.
    void updateAfterInapp();

    bool isShown() const { return mShown; }
    const std::string& nowTab() const { return mTab; }
    const std::string& boxAText() const { return mBoxA; }
    const std::string& boxBText() const { return mBoxB; }
    /// The purchase counts the package cards show (package A, package B).
    int packA() const { return mPackA; }
    int packB() const { return mPackB; }

  private:
    void onPurchaseReady(platform::Event& event);

    [[maybe_unused]] InGame& mInGame;
    bool mShown = false;
    bool mListening = false;
    std::string mTab = SELECT_DRAW_E;
    std::string mBoxA;
    std::string mBoxB;
    int mPackA = 0;
    int mPackB = 0;
};
