#pragma once

#include <string>
#include <vector>

#include "net/PurchaseListener.hpp"
#include "platform/display/Sprite.hpp"

class Game;

/// The base screen: built once by the root, hidden. `initialize` draws it (in steps
/// 0.1 s apart reporting "10%" to "90%" to the root, then "100%") and shows it; the
/// root's transition overlay stays up until the screen calls `hideInterload`.
/// `disposeTemporarily` hides it and frees everything it drew, so every visit draws anew.
class InGame : public platform::Sprite, public PurchaseListener {
  public:
    explicit InGame(Game& game);

    /// The sub-view ids of the base screen: its main panel and its shop.
    static constexpr const char* INTER_MAIN = "inter_main";
    static constexpr const char* INTER_SHOP = "inter_shop";

    /// Switches to a sub-view (for `INTER_SHOP` the argument is the shop tab); nothing when
    /// it is already shown.
    void setInterface(const std::string& inter, const std::string& argument = "");
    /// The current sub-view; "" until the menus first come in.
    const std::string& getNowInter() const { return mNowInter; }

    /// Shows the quest button's new mark while a quest waits for its claim; nothing while
    /// the screen is not drawn.
    void updateQuestNewMark();
    bool questNewMark() const { return mQuestNewMark; }
    /// Shows the mail button's new mark while mail waits; nothing while the screen is not drawn.
    void updateMailNewMark();
    bool mailNewMark() const { return mMailNewMark; }
    /// Shows the free-offer new mark while a video reward is due; nothing while the screen is
    /// not drawn.
    void updateFreeNewMark() override;
    bool freeNewMark() const { return mFreeNewMark; }

    /// Brings in the menus, the top bar and the status strip once per visit, when the base
    /// screen is the current screen (the dinobot's entrance roar calls it); later calls do
    /// nothing. The screen takes input 0.5 s later.
    void showInterface();
    bool interfaceShown() const { return mInterfaceShown; }
    bool inputArmed() const { return mInputArmed; }

    /// After a store purchase's balances came in: the shop refreshes its package cards and new
    /// marks when it is the current view (it comes with the shop); counts the calls.
    void updateAfterInapp() override { ++mAfterInappCount; }
    int afterInappCount() const { return mAfterInappCount; }

    void initialize();
    void disposeTemporarily();
    bool isDrawn() const { return mDrawn; }

    // ---- what the server client hands over after a purchase or an upgrade ----
    // The managers already hold the new state when these run; the screen's panels show it
    // (the draw and enhancement reveals, the chest popup, the lab cards). Until the panels
    // come in, each call is kept in order for them.

    /// One call of a purchase hook: its name and its arguments in order.
    struct PurchaseCall {
        std::string hook;
        std::vector<std::string> texts;
        std::vector<int> values;
        bool operator==(const PurchaseCall&) const = default;
    };
    /// A draw came in: its buy type and the ids of the new items, in the order drawn.
    void buyAfterEqp(const std::string& buyType, const std::vector<int>& idxList) override;
    /// An item of the main dinobot was sold.
    void sellDuziEqp() override;
    /// An enhancement came in: its result ("NORMAL", "GOOD", "GREAT"), the item, the
    /// experience it gained and the ids of the materials used up.
    void afterUpgEqp(const std::string& succMode, int upgIdx, int upgExp,
                     const std::vector<int>& matIdxList) override;
    void afterExSlot(const std::string& slotType) override;
    /// A chest was opened: what it gave, the action ("open_box" offers the video for a
    /// second opening, "open_box_re" does not) and the chest.
    void afterOpenBox(int upGold, int upEnergy, int upJewel, int upGe, int upEe, const std::string& flag,
                      const std::string& boxType) override;
    /// A lab level went up: the slot and its new level.
    void afterUpgDuzi(int slot, int level) override;
    void afterUpgSkill(int slot, int level) override;
    void afterUpgPower(int slot, int level) override;
    const std::vector<PurchaseCall>& purchaseCalls() const { return mPurchaseCalls; }

  private:
    Game& mGame;
    bool mDrawn = false;
    std::string mNowInter;
    bool mQuestNewMark = false;
    bool mInterfaceShown = false;
    bool mInputArmed = false;
    bool mMailNewMark = false;
    bool mFreeNewMark = false;
    std::vector<PurchaseCall> mPurchaseCalls;
    int mAfterInappCount = 0;
};
