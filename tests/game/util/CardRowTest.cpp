#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/util/CardRow.hpp"
#include "platform/display/Quad.hpp"
#include "support/HeadlessStage.hpp"

namespace {

// A row of 200 x 300 cards inside a panel at (20, 100) on the stage.
class CardRowTest : public ::testing::Test {
  protected:
    void make(int cards) {
        panel = std::make_shared<platform::Sprite>();
        panel->setPosition(20, 100);
        stage.stage().addChild(panel);
        row = std::make_shared<CardRow>();
        panel->addChild(row);
        for (int i = 0; i < cards; ++i) row->addCard(std::make_shared<platform::Quad>(200, 300, 0x3366CC));
        row->resetBounds();
        row->setOnTap([this](int index) { taps.push_back(index); });
        row->armTouch(true);
        row->armFrames(true);
    }
    // Press at a stage point, one move of dx per frame for `moves` frames, release.
    void drag(double x, double y, double dx, int moves) {
        stage.down(x, y);
        stage.frame();
        for (int i = 1; i <= moves; ++i) {
            stage.move(x + dx * i, y);
            stage.frame();
        }
        stage.up(x + dx * moves, y);
    }

    testsupport::HeadlessStage stage;
    std::shared_ptr<platform::Sprite> panel;
    CardRowPtr row;
    std::vector<int> taps;
};

TEST_F(CardRowTest, CardsStand221Apart_AndTheBoundsFollowTheWidth) {
    make(6);
    EXPECT_DOUBLE_EQ(row->cards()[3]->x(), 663);
    EXPECT_DOUBLE_EQ(row->maxX(), 0);
    EXPECT_DOUBLE_EQ(row->minX(), 760 - (5 * 221 + 200));
}

// A release less than 5 px from the press is a tap on the card under it; 5 px or more is a drag.
TEST_F(CardRowTest, ATapPicksTheCardUnderTheRelease) {
    make(6);
    struct Case {
        double x, dx;
        std::vector<int> taps;
    } cases[] = {
        {30, 0, {0}},             // card 0 (panel x 20, card 0 from 20 to 220 on the stage)
        {20 + 221 + 10, 4, {1}},  // 4 px: still a tap, on card 1
        {20 + 221 + 10, 5, {}},   // 5 px: a drag, no purchase
        {20 + 210, 0, {}},        // the gap between two cards
    };
    for (const Case& c : cases) {
        taps.clear();
        row->setX(0);
        stage.down(c.x, 200);
        stage.frame();
        if (c.dx != 0) {
            stage.move(c.x + c.dx, 200);
            stage.frame();
        }
        stage.up(c.x + c.dx, 200);
        stage.frame();
        EXPECT_EQ(taps, c.taps) << c.x << " + " << c.dx;
    }
}

TEST_F(CardRowTest, TheRowFollowsTheFingerThenGlidesAndSlowsDown) {
    make(8);
    drag(600, 200, -20, 5);
    EXPECT_DOUBLE_EQ(row->x(), -100);
    EXPECT_DOUBLE_EQ(row->speed(), -20);
    stage.frame();
    // Kept going at its speed, which then decays by 0.95.
    EXPECT_DOUBLE_EQ(row->x(), -120);
    EXPECT_DOUBLE_EQ(row->speed(), -19);
    stage.frame();
    EXPECT_DOUBLE_EQ(row->x(), -139);
    for (int i = 0; i < 200 && row->speed() != 0; ++i) stage.frame();
    EXPECT_EQ(row->speed(), 0);
    const double rest = row->x();
    stage.frame(10);
    EXPECT_DOUBLE_EQ(row->x(), rest);
    EXPECT_TRUE(taps.empty());
}

TEST_F(CardRowTest, PulledPastAnEndItSpringsBackAFifthOfTheGapEachFrame) {
    make(8);
    drag(100, 200, 25, 4);  // 100 px past the left end, no bound while the finger is down
    EXPECT_DOUBLE_EQ(row->x(), 100);
    stage.frame();
    EXPECT_DOUBLE_EQ(row->x(), 80);
    stage.frame();
    EXPECT_DOUBLE_EQ(row->x(), 64);
    stage.frame(40);
    EXPECT_DOUBLE_EQ(row->x(), 0) << "set on the bound once the gap is under a pixel";
}

TEST_F(CardRowTest, ARowNarrowerThanTheViewSpringsBackToZero) {
    make(2);
    EXPECT_DOUBLE_EQ(row->minX(), 0);
    drag(300, 200, -30, 3);
    EXPECT_DOUBLE_EQ(row->x(), -90);
    stage.frame(60);
    EXPECT_DOUBLE_EQ(row->x(), 0);
}

TEST_F(CardRowTest, DisarmedItTakesNoTouchAndHoldsStill) {
    make(8);
    row->armTouch(false);
    drag(600, 200, -20, 3);
    EXPECT_DOUBLE_EQ(row->x(), 0);
    row->armTouch(true);
    row->armFrames(false);
    row->setX(50);
    stage.frame(5);
    EXPECT_DOUBLE_EQ(row->x(), 50);
}

}  // namespace
