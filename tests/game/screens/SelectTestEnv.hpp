#pragma once

#include <string>
#include <vector>

#include "events/NavigationEvent.hpp"
#include "game/net/ConnectTestEnv.hpp"
#include "objects/CommonBtn.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/text/TextField.hpp"
#include "screens/DuziSelectScreen.hpp"
#include "ui/InterLoading.hpp"

/// The selection screens of the real root, with the server client on the fake transport, the
/// real message box and a roster whose lock and rest stamps each test writes.
class SelectTestEnv : public ConnectTestEnv {
  protected:
    /// Frames from `initialize` until the screen is drawn: five steps 0.1 s apart.
    static constexpr int DRAW_FRAMES = 30;
    static constexpr long long NOW = 1'700'000'000;

    void SetUp() override {
        ConnectTestEnv::SetUp();
        serverNow(NOW);
        game().addEventListener(NavigationEvent::CHANGE_SCREEN, this, [this](platform::Event& event) {
            mChanges.push_back(static_cast<NavigationEvent&>(event).params()->id);
        });
    }

    /// The roster with these codes locked ("Y") and these rest stamps (by index, 0 none).
    static void roster(const std::vector<std::string>& locked,
                       const std::vector<long long>& restStamps = {}) {
        nlohmann::json list = rosterList();
        for (auto& entry : list) {
            const std::string code = entry["dcode"];
            for (const auto& l : locked)
                if (l == code) entry["lockf"] = "Y";
        }
        for (std::size_t i = 0; i < restStamps.size() && i < list.size(); ++i)
            list[i]["sup_t"] = std::to_string(restStamps[i]);
        DuziMgr::getInstance().setDuziData(list);
    }

    void enter(DuziSelectScreen& screen) {
        screen.initialize();
        stage().frame(DRAW_FRAMES);
        ASSERT_TRUE(screen.isDrawn());
    }

    /// A tap on the middle of icon i.
    void tapIcon(int index) {
        stage().tap(DuziSelectScreen::iconX(index) + 40, DuziSelectScreen::iconY(index) + 40);
    }
    void tapOk(DuziSelectScreen& screen) { tapOn(*screen.okButton()); }

    /// Which actors show, by index.
    static std::vector<int> shownActors(const DuziSelectScreen& screen) {
        std::vector<int> shown;
        for (std::size_t i = 0; i < screen.duziAnis().size(); ++i)
            if (screen.duziAnis()[i] && screen.duziAnis()[i]->visible()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    static std::vector<int> iconFrames(const DuziSelectScreen& screen) {
        std::vector<int> frames;
        for (const auto& icon : screen.duziSlots()) frames.push_back(icon->currentFrame());
        return frames;
    }
    static std::vector<bool> lockMarks(const DuziSelectScreen& screen) {
        std::vector<bool> marks;
        for (const auto& mark : screen.lockIcons()) marks.push_back(mark->visible());
        return marks;
    }

    std::string loadingText() { return game().interLoading()->loadingStr(); }
    /// The screen changes asked of the root so far, in order.
    const std::vector<std::string>& changes() const { return mChanges; }

  private:
    std::vector<std::string> mChanges;
};
