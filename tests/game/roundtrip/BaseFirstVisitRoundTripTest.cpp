#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "game/roundtrip/RoundTripTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"
#include "ui/PopAttend.hpp"
#include "ui/PopMsg.hpp"
#include "ui/TopMsgBar.hpp"

namespace {

// The base screen's first visit of a run against the local server: what it asks, what the
// answers open, and that a second visit asks none of it again.
class BaseFirstVisitRoundTripTest : public RoundTripTestEnv {
  protected:
    void SetUp() override {
        RoundTripTestEnv::SetUp();
        server::ServerConfig config = seeded(7);
        config.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mLogMutex);
            mLines.push_back(line);
        };
        startServer(std::move(config), "Rexy", "ad-first-visit");
        useRealTransport();
        PopMsg::getInstance().showLoading();
        net().getGameInfo();
        finishInFlight();
        ASSERT_FALSE(busy());
    }
    /// The actions the server answered since the last call, in order ("flag errcode" lines).
    std::vector<std::string> answered() {
        std::lock_guard<std::mutex> lock(mLogMutex);
        std::vector<std::string> flags;
        for (std::size_t i = mSeen; i < mLines.size(); ++i) {
            for (const char* flag : {"upjewel", "attend", "newgame", "update_quest", "inapp", "gameinfo"}) {
                if (mLines[i].find(std::string(" ") + flag + " ") != std::string::npos ||
                    mLines[i].rfind(std::string(flag) + " ", 0) == 0) {
                    flags.push_back(flag);
                    break;
                }
            }
        }
        mSeen = mLines.size();
        return flags;
    }
    /// Steps frames, carrying every request to the server and back after each.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            frame();
            finishInFlight();
        }
    }

    std::mutex mLogMutex;
    std::vector<std::string> mLines;
    std::size_t mSeen = 0;
};

TEST_F(BaseFirstVisitRoundTripTest, TheFirstVisitAsksOnceAndAgainNever) {
    answered();
    ASSERT_FALSE(DataMgr::getInstance().tuto()) << "our server's new accounts are not in the tutorial";
    ASSERT_FALSE(BoardMgr::getInstance().getMailData().empty()) << "the install mail";
    navigate("selectToGame");
    run(72);
    ASSERT_TRUE(game().inGame()->isDrawn());
    // Both go out at once, on loaders of their own (the order they are sent in is the fake
    // transport's test); the server answers each once.
    const std::vector<std::string> first = answered();
    EXPECT_EQ(std::count(first.begin(), first.end(), "upjewel"), 1);
    EXPECT_EQ(std::count(first.begin(), first.end(), "attend"), 1);
    // The check-in's reply opened its popup; the mail banner announced the install mail.
    EXPECT_TRUE(game().popAttend()->visible());
    EXPECT_EQ(game().popAttend()->args().days, 1);
    EXPECT_TRUE(game().topMsgBar()->visible());
    EXPECT_FALSE(busy());
    run(72 + 31);
    EXPECT_TRUE(game().inGame()->interfaceShown());

    // Back from the selection: neither the refresh nor the check-in again.
    game().popAttend()->setVisible(false);
    completeChange("gameToSelect");
    answered();
    navigate("selectToGame");
    run(72 + 72 + 31);
    for (const std::string& flag : answered()) {
        EXPECT_NE(flag, "upjewel");
        EXPECT_NE(flag, "attend");
    }
    EXPECT_TRUE(game().inGame()->interfaceShown());
    EXPECT_FALSE(busy());
}

}  // namespace
