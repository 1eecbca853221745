#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/UiTestEnv.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/sound/RecordingSoundBackend.hpp"
#include "platform/sound/Sound.hpp"

namespace {

class ACenterTxtTest : public UiTestEnv {
  protected:
    void SetUp() override {
        UiTestEnv::SetUp();
        mSound = &platform::Sound::useRecording();
        SoundMgr::getInstance().init();
        mSound->clearLog();
        banner = std::make_shared<ACenterTxt>();
    }
    void TearDown() override {
        banner->destroy();
        platform::Tween::killAll();
        UiTestEnv::TearDown();
    }

    static void frames(int n) { platform::Juggler::defaultJuggler().advanceFrames(n); }
    std::vector<std::string> played() const { return mSound->played(); }

    struct Look {
        bool visible;
        int frame;
        double wordX, alpha, scale;
        double bar;         // share of the bar's full height; -1: between 0 and 1
        double brightness;  // -1: no filter on the word
    };
    Look look() const {
        const auto& word = *banner->word();
        return {banner->visible(),
                word.currentFrame(),
                word.x(),
                word.alpha(),
                word.scaleX(),
                banner->barOpen(),
                word.filter() ? banner->flash()->brightness() : -1};
    }

    struct Moment {
        int frame;
        Look expected;
        std::vector<std::string> sounds;  // every sound played so far
    };
    // Walks the moments in order from the `init` call, checking the look and the sounds.
    void walk(const std::vector<Moment>& moments) {
        int at = 0;
        for (const Moment& m : moments) {
            SCOPED_TRACE("frame " + std::to_string(m.frame));
            frames(m.frame - at);
            at = m.frame;
            const Look now = look();
            EXPECT_EQ(now.visible, m.expected.visible);
            EXPECT_EQ(now.frame, m.expected.frame);
            EXPECT_NEAR(now.wordX, m.expected.wordX, 1e-9);
            EXPECT_NEAR(now.alpha, m.expected.alpha, 1e-9);
            EXPECT_NEAR(now.scale, m.expected.scale, 1e-9);
            if (m.expected.bar >= 0)
                EXPECT_NEAR(now.bar, m.expected.bar, 1e-9);
            else
                EXPECT_TRUE(now.bar > 0 && now.bar < 1) << now.bar;
            EXPECT_NEAR(now.brightness, m.expected.brightness, 1e-9);
            EXPECT_EQ(played(), m.sounds);
        }
    }

    std::shared_ptr<ACenterTxt> banner;

  private:
    platform::RecordingSoundBackend* mSound = nullptr;
};

const std::vector<std::string> NONE;
const std::vector<std::string> READY_START = {SoundMgr::SOUND_READY_START};

TEST_F(ACenterTxtTest, BuiltHiddenAndUntouchableWithTheBarAcrossTheMiddle) {
    EXPECT_FALSE(banner->visible());
    EXPECT_FALSE(banner->touchable());
    EXPECT_DOUBLE_EQ(banner->bar()->width(), ACenterTxt::BAR_WIDTH);
    EXPECT_DOUBLE_EQ(banner->bar()->height(), ACenterTxt::BAR_HEIGHT);
    const auto bounds = banner->bar()->getBounds(banner.get());
    EXPECT_DOUBLE_EQ(bounds.x + bounds.width / 2, 0);
    EXPECT_DOUBLE_EQ(bounds.y + bounds.height / 2, 0);
    EXPECT_EQ(banner->word()->numFrames(), 6);
    EXPECT_EQ(warnings().size(), 0u);
}

// READY slides in (0.2 s), is there from 0.5 s, flashes into START with its sound at 1.2 s,
// leaves from 1.7 s, the bar closes from 2.0 s and the banner is gone at 2.2 s.
TEST_F(ACenterTxtTest, ReadyTurnsIntoStartOnItsTimeline) {
    banner->init(ACenterTxt::TXT_READY);
    walk({
        {0, {true, 0, 700, 1, 1, 0, -1}, NONE},
        {6, {true, 0, 700, 1, 1, -1, -1}, NONE},
        {12, {true, 0, 700, 1, 1, 1, -1}, NONE},
        {30, {true, 0, 0, 1, 1, 1, -1}, NONE},
        {71, {true, 0, 0, 1, 1, 1, -1}, NONE},
        {72, {true, 1, 0, 1, 1, 1, 1}, READY_START},
        {90, {true, 1, 0, 1, 1, 1, 0}, READY_START},
        {102, {true, 1, 0, 1, 1, 1, 0}, READY_START},
        {120, {true, 1, -600, 1, 1, 1, -1}, READY_START},
        {126, {true, 1, -600, 1, 1, -1, -1}, READY_START},
        {131, {true, 1, -600, 1, 1, -1, -1}, READY_START},
        {132, {false, 1, -600, 1, 1, 0, -1}, READY_START},
    });
}

// The word alone: grows in washed white, settles at 1.45, shrinks from 1.7 s, hidden at 2.1 s;
// the bar is shut throughout and the banner plays no sound of its own.
TEST_F(ACenterTxtTest, WinLoseAndTierUpGrowWithoutTheBar) {
    for (int kind : {ACenterTxt::TXT_WIN, ACenterTxt::TXT_LOSE, ACenterTxt::TXT_TIER_UP}) {
        SCOPED_TRACE(kind);
        banner->init(kind);
        walk({
            {0, {true, kind, 0, 0, 1, 0, 1}, NONE},
            {12, {true, kind, 0, 1, 2, 0, 1}, NONE},
            {18, {true, kind, 0, 1, 1.45, 0, 0}, NONE},
            {101, {true, kind, 0, 1, 1.45, 0, 0}, NONE},
            {114, {true, kind, 0, 0, 0.1, 0, -1}, NONE},
            {125, {true, kind, 0, 0, 0.1, 0, -1}, NONE},
            {126, {false, kind, 0, 0, 0.1, 0, -1}, NONE},
        });
        for (int f = 0; f < 130; ++f) EXPECT_EQ(banner->barOpen(), 0);
    }
}

TEST_F(ACenterTxtTest, OtherWordsCrossTheOpenBarLingeringInTheMiddle) {
    banner->init(ACenterTxt::TXT_LEVELUP);
    walk({
        {0, {true, 4, 700, 1, 1, 0, -1}, NONE},
        {12, {true, 4, 700, 1, 1, 1, -1}, NONE},
        {102, {true, 4, -600, 1, 1, 1, -1}, NONE},
        {108, {true, 4, -600, 1, 1, -1, -1}, NONE},
        {114, {false, 4, -600, 1, 1, 0, -1}, NONE},
    });
    // The middle of the crossing moves slowly: from 30 % to 70 % of the time the word covers
    // much less than 40 % of the way.
    banner->init(ACenterTxt::TXT_START);
    frames(12 + 27);
    const double early = banner->word()->x();
    frames(36);
    const double late = banner->word()->x();
    EXPECT_LT(early - late, 0.4 * 1300 * 0.5);
    EXPECT_GT(early, late);
}

TEST_F(ACenterTxtTest, DestroyingMidChainLeavesNothingScheduled) {
    const int before = platform::Tween::pendingCount();
    size_t sounds = 0;
    for (int kind : {ACenterTxt::TXT_READY, ACenterTxt::TXT_WIN, ACenterTxt::TXT_LEVELUP}) {
        for (int at : {0, 20, 80, 110}) {
            SCOPED_TRACE(std::to_string(kind) + " at " + std::to_string(at));
            auto b = std::make_shared<ACenterTxt>();
            b->init(kind);
            frames(at);
            EXPECT_GT(platform::Tween::pendingCount(), before);
            b->destroy();
            EXPECT_EQ(platform::Tween::pendingCount(), before);
            sounds = played().size();
            EXPECT_FALSE(b->visible());
            EXPECT_EQ(b->word()->filter(), nullptr);
            EXPECT_EQ(b->flash(), nullptr);
            // Never used again: a late init does nothing.
            b->init(kind);
            EXPECT_FALSE(b->visible());
            EXPECT_EQ(platform::Tween::pendingCount(), before);
        }
    }
    // Nothing of them fires later, READY's sound included: only READY chains past 1.2 s played it.
    frames(200);
    EXPECT_EQ(played().size(), sounds);
    EXPECT_EQ(sounds, 2u);
}

TEST_F(ACenterTxtTest, ANewBannerDropsTheChainOfTheOldOne) {
    banner->init(ACenterTxt::TXT_READY);
    frames(60);
    banner->init(ACenterTxt::TXT_WIN);
    frames(12);
    // READY's switch to START at 72 frames never comes.
    EXPECT_EQ(banner->word()->currentFrame(), ACenterTxt::TXT_WIN);
    EXPECT_EQ(played(), NONE);
    frames(114);
    EXPECT_FALSE(banner->visible());
}

}  // namespace
