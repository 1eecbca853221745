#pragma once

#include <string>
#include <vector>

#include "events/NavigationEvent.hpp"
#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "objects/stage/StageBtn.hpp"
#include "objects/stage/StageSlot.hpp"
#include "objects/stage/StageStar.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "screens/InStage.hpp"
#include "ui/InterLoading.hpp"
#include "util/ScrollSprite.hpp"

/// The stage map of the real root, with the main dinobot's progress each test writes and the
/// screen changes it asks of the root.
class StageTestEnv : public ConnectTestEnv {
  protected:
    /// Frames from `initialize` to the end of the entry: two build steps 0.1 s apart.
    static constexpr int DRAW_FRAMES = 12;

    void SetUp() override {
        ConnectTestEnv::SetUp();
        mChanges.clear();
        ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_1ON1);
        // As the root's start-up does: the locks ask the battle state for its first clear.
        DataMgr::getInstance().setStageAniSource([] {
            const ArenaMgr& arena = ArenaMgr::getInstance();
            return DataMgr::StageAni{arena.stageAniBg(), arena.stageAniDifficulty()};
        });
        game().addEventListener(NavigationEvent::CHANGE_SCREEN, this, [this](platform::Event& event) {
            mChanges.push_back(static_cast<NavigationEvent&>(event).params()->id);
        });
    }

    InStage& map() { return *game().inStage(); }

    /// The main dinobot's (index 0) stage text.
    static void progress(const std::string& text) {
        nlohmann::json list = rosterList();
        list[0]["stage"] = text;
        DuziMgr::getInstance().setDuziData(list);
        DataMgr::getInstance().setUserDuzi(0);
    }
    /// A first clear left behind by the battle.
    static void marker(const std::string& letter, int difficulty) {
        ArenaMgr::getInstance().initClearAni(letter, difficulty);
    }

    /// Draws and enters the map; the entry's steps are scheduled when this returns.
    void enterMap() {
        map().initialize();
        frame(DRAW_FRAMES);
        ASSERT_TRUE(map().isDrawn());
    }
    StageSlot& card(int index) { return *map().stageSlots().at(static_cast<std::size_t>(index)); }

    /// Which cards are open, as "1" and "0" by card.
    std::string openCards() {
        std::string open;
        for (const auto& c : map().stageSlots()) open += c->isUnlock() ? '1' : '0';
        return open;
    }
    /// Lit stars of a card, left to right: "1" earned and shown, "0" hidden.
    static std::string stars(const StageSlot& c) {
        std::string lit;
        for (const auto& star : c.stars()) lit += star->visible() ? '1' : '0';
        return lit;
    }
    std::string allStars() {
        std::string lit;
        for (const auto& c : map().stageSlots()) lit += (lit.empty() ? "" : " ") + stars(*c);
        return lit;
    }
    /// A button by difficulty: "hidden", or "open", "cleared" / "locked".
    static std::string state(const StageBtn& b) {
        if (!b.visible()) return "hidden";
        if (b.isLock()) return b.lockMark().visible() && !b.clearMark().visible() ? "locked" : "?";
        if (b.clearMark().visible()) return "cleared";
        return b.lockMark().visible() ? "?" : "open";
    }
    std::vector<std::string> buttons() {
        std::vector<std::string> states;
        for (StageBtn* b : map().difficultyBtns()) states.push_back(state(*b));
        return states;
    }

    /// Taps a card where it shows in the row, the row dragged to its end first when the card
    /// lies beyond the window.
    void tapCard(int index) {
        if (card(index).stageImg().getBounds(&stage().stage()).right() > 800)
            map().stageSc()->setSpPos(map().stageSc()->lowerBound(), 0);
        tapOn(card(index).stageImg());
    }

    const std::vector<std::string>& changes() const { return mChanges; }

  private:
    std::vector<std::string> mChanges;
};
