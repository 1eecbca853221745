#pragma once

#include <array>
#include <memory>
#include <vector>

#include "net/PopupListener.hpp"
#include "objects/CommonBtn.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/text/TextField.hpp"
#include "ui/PopQuestSlot.hpp"
#include "util/ScrollSprite.hpp"

class Game;

/// The quest popup: every quest of the quest engine in four tabs (common, then the main
/// dinobot's stage, arena and base quests), claimable quests on top, with a button that
/// claims a cleared quest's reward through the server. Built once by the root with no
/// content; the first `init` draws it, `destroy` frees the drawing until the next `init`.
/// It judges no quest: states, titles and rewards are the quest engine's.
class PopQuest : public platform::Sprite, public PopupListener {
  public:
    static constexpr int TAB_COMMON = 0;
    static constexpr int TAB_STAGE = 1;
    static constexpr int TAB_ARENA = 2;
    static constexpr int TAB_BASE = 3;
    static constexpr int TAB_COUNT = 4;
    /// The pool: the row count of the largest tab.
    static constexpr int SLOT_NUM = 66;
    static constexpr double ROW_STEP = 45;
    static constexpr double LIST_WIDTH = 500;
    static constexpr double LIST_HEIGHT = 180;
    static constexpr double DIM_ALPHA = 0.7;
    static constexpr double DIM_SECONDS = 0.3;
    /// The badges' frame rate.
    static constexpr double NEW_MARK_FPS = 30;

    /// One family of quests in a tab's listing: its type and how many rows it takes.
    struct Family {
        int type;
        int count;
    };

    explicit PopQuest(Game& game);
    ~PopQuest() override;

    /// Opens the popup, drawing it first when it is not drawn.
    void init();
    /// Closes it; the drawing stays.
    void hide();
    /// Closes it and frees the drawing.
    void destroy();
    /// A claim went through: the active tab is listed again where it stands, the badges
    /// follow and the reward is told.
    void updateQuestResult(int qtype, int qidx) override;

    /// Lists a tab (a negative tab keeps the active one); with reset the list goes back to
    /// the top.
    void setQuestList(int tab = -1, bool reset = true);
    /// Each tab's badge shows while its group has a claimable quest.
    void updateNewMark();

    /// The families of a tab, in listing order; empty for any other tab.
    static const std::vector<Family>& tabFamilies(int tab);

    bool isDrawn() const { return drawFlag; }
    int activeTab() const { return mActiveTab; }

    // ---- what tests read ----
    const std::vector<PopQuestSlotPtr>& slots() const { return vSlot; }
    /// The listed rows, top to bottom.
    std::vector<PopQuestSlotPtr> listedRows() const;
    ScrollSprite& slotSc() { return *mSlotSc; }
    platform::Button& tab(int index) { return *mTabs[static_cast<std::size_t>(index)]; }
    bool tabSelected(int index) const;
    platform::TextField& tabLabel(int index) { return *mTabLabels[static_cast<std::size_t>(index)]; }
    platform::MovieClip& newMark(int index) { return *mNewMarks[static_cast<std::size_t>(index)]; }
    CommonBtn& closeBtn() { return *mCloseBtn; }
    platform::Quad& mk() { return *mMk; }

  private:
    void draw();
    void onClose(platform::Event& event);
    void onTab(platform::Event& event);
    void disarm();

    Game& mGame;
    bool drawFlag = false;
    int mActiveTab = TAB_COMMON;

    std::shared_ptr<platform::Quad> mMk;
    std::shared_ptr<platform::Image> mFrame;
    std::shared_ptr<platform::Image> mTitle;
    std::shared_ptr<CommonBtn> mCloseBtn;
    std::array<std::shared_ptr<platform::Button>, TAB_COUNT> mTabs{};
    std::array<std::shared_ptr<platform::TextField>, TAB_COUNT> mTabLabels{};
    std::array<std::shared_ptr<platform::MovieClip>, TAB_COUNT> mNewMarks{};
    std::vector<PopQuestSlotPtr> vSlot;
    std::shared_ptr<ScrollSprite> mSlotSc;
};
