#pragma once

#include <string>
#include <vector>

#include "Main.hpp"
#include "events/NavigationEvent.hpp"
#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"
#include "objects/TopStatusSp.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Button.hpp"
#include "platform/random/Random.hpp"
#include "ui/GameDevInter.hpp"
#include "ui/GameEqpInter.hpp"
#include "ui/GameShopInter.hpp"
#include "ui/InterLoading.hpp"
#include "ui/TopInter.hpp"

/// The base screen in the real root, with the server client on the fake transport, reached as
/// the selection screen leaves for it. The account is new: level 1, no quests cleared.
class BaseTestEnv : public ConnectTestEnv {
  protected:
    static constexpr long long NOW = 1'718'150'400;
    /// Frames from the change's start until the base screen has drawn and entered: 0.5 s of
    /// the change, 0.7 s of drawing.
    static constexpr int ENTRY_FRAMES = 72;
    /// Frames from the entry until "stage_in" (1.2 s into the entrance).
    static constexpr int STAGE_IN_FRAMES = 72;

    void SetUp() override {
        ConnectTestEnv::SetUp();
        serverNow(NOW);
        mVersion = Main::GAME_VERSION;
        Main::GAME_VERSION = 1'000'000;
        nlohmann::json quests = nlohmann::json::array();
        for (int d = 0; d < QuestMgr::DUZI_COUNT; ++d) quests.push_back({{"st", "0"}, {"win", ""}});
        QuestMgr::getInstance().init(nlohmann::json::object(), quests, nullptr);
        mChanges.clear();
        game().addEventListener(NavigationEvent::CHANGE_SCREEN, this, [this](platform::Event& event) {
            mChanges.push_back(static_cast<NavigationEvent&>(event).params()->id);
        });
    }
    void TearDown() override {
        Main::GAME_VERSION = mVersion;
        ConnectTestEnv::TearDown();
    }

    InGame& base() { return *game().inGame(); }
    TopInter& bar() { return *game().topInter(); }

    /// Starts the change from the selection and steps until the base screen has entered.
    void enterBase() {
        navigate("selectToGame");
        frame(ENTRY_FRAMES);
        ASSERT_TRUE(base().isDrawn());
        ASSERT_FALSE(game().isChanging());
    }
    /// Enters, lets the entrance bring the menus in with their buttons armed, and answers the
    /// first visit's requests, so that nothing covers the screen.
    void enterToMenus() {
        enterBase();
        frame(STAGE_IN_FRAMES + 31);
        ASSERT_TRUE(base().interfaceShown());
        ASSERT_TRUE(base().inputArmed());
        answerAll();
    }
    /// Refuses every request the fake transport holds, oldest first, and closes the messages.
    void answerAll() {
        while (!fake().pendingIds().empty()) answer("E9999");
        while (box().visible()) box().destroy();
    }
    /// The flags of every request sent so far, in order.
    std::vector<std::string> flags() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < sentCount(); ++i) {
            const auto& request = sent(i);
            // Form posts carry `myObject`, the account upload `flag`; picture downloads neither.
            if (request.fields.size() == 1 && !request.field("myObject").empty())
                out.push_back(flagOf(i));
            else
                out.push_back(request.field("flag"));
        }
        return out;
    }
    void tapButton(const std::string& name) {
        platform::Button* button = base().button(name);
        ASSERT_NE(button, nullptr) << name;
        tapOn(*button);
    }
    const std::vector<std::string>& changes() const { return mChanges; }

  private:
    std::vector<std::string> mChanges;
    double mVersion = 1;
};
