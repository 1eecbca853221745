#pragma once

#include <string>

#include "platform/display/Sprite.hpp"

class Game;

/// The base screen: built once by the root, hidden. `initialize` draws it (in steps
/// 0.1 s apart reporting "10%" to "90%" to the root, then "100%") and shows it; the
/// root's transition overlay stays up until the screen calls `hideInterload`.
/// `disposeTemporarily` hides it and frees everything it drew, so every visit draws anew.
class InGame : public platform::Sprite {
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

    /// After a store purchase's balances came in: the shop refreshes its package cards and new
    /// marks when it is the current view (it comes with the shop); counts the calls.
    void updateAfterInapp() { ++mAfterInappCount; }
    int afterInappCount() const { return mAfterInappCount; }

    void initialize();
    void disposeTemporarily();
    bool isDrawn() const { return mDrawn; }

  private:
    Game& mGame;
    bool mDrawn = false;
    std::string mNowInter;
    bool mQuestNewMark = false;
    int mAfterInappCount = 0;
};
