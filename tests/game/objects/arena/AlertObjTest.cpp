#include <gtest/gtest.h>

#include "game/ui/HudTestEnv.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/AlertObj.hpp"

namespace {

using AlertObjTest = HudTestEnv;

TEST_F(AlertObjTest, InitTwiceBuildsOnePicture) {
    AlertObj alert;
    alert.init();
    alert.init();
    EXPECT_EQ(alert.numChildren(), 1);
    EXPECT_TRUE(alert.hasPicture());
    alert.destroy();
    EXPECT_EQ(alert.numChildren(), 0);
    alert.destroy();
}

// An actor whose battle resources were released and that is armed again shows its mark: the
// picture is made whenever it is missing, not once.
TEST_F(AlertObjTest, AnActorArmedAgainAfterReleaseHasItsMarkAgain) {
    stageBattle();
    DuziAni& fighter = me();
    ASSERT_TRUE(fighter.alertMark()->hasPicture());
    fighter.alertMark()->destroy();
    EXPECT_FALSE(fighter.alertMark()->hasPicture());
    fighter.makeAlert();
    EXPECT_TRUE(fighter.alertMark()->hasPicture());
    EXPECT_EQ(fighter.alertMark()->numChildren(), 1);
    // The wind-up shows it.
    ASSERT_TRUE(fighter.readySuper());
    EXPECT_TRUE(fighter.alertMark()->visible());
}

}  // namespace
