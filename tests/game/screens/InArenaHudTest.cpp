#include <gtest/gtest.h>

#include <vector>

#include "game/screens/BattleTestEnv.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "objects/arena/ADamageSpObj.hpp"
#include "objects/arena/AllSp.hpp"
#include "objects/arena/ComboObj.hpp"
#include "objects/arena/ShakeAllSp.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "ui/ArenaTopInter.hpp"

namespace {

using InArenaHudTest = BattleTestEnv;

// Drawn with the screen, the HUD lies over the battle world (damage numbers inside it, over the
// fighters) and under the result panel and its banner; a rematch keeps that order.
TEST_F(InArenaHudTest, HudLiesOverTheWorldAndUnderTheResultPanel) {
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_1ON1);
    enter();
    ASSERT_NE(arena().arenaTopInter(), nullptr);
    ASSERT_NE(arena().resultInter(), nullptr);
    // While the pre-battle screen is open the bars have nothing to show.
    EXPECT_FALSE(arena().arenaTopInter()->visible());
    EXPECT_FALSE(arena().arenaBotInter()->visible());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 0) {
            battle({team("D0001")}, {team("D0002")});
        } else {
            arena().reinitArena();
            arena().readyInter()->readyBattle();
            frames(30);
            arena().readyArena();
            ASSERT_TRUE(framesUntil([this] { return !arena().readyInter()->visible(); }));
        }
        const std::vector<const platform::DisplayObject*> order = {
            arena().shakeobjSp(),    &arena().myComboObj(), &arena().enComboObj(), arena().arenaBotInter(),
            arena().arenaTopInter(), arena().resultInter(), arena().centerTxt()};
        EXPECT_TRUE(arena().arenaTopInter()->visible());
        EXPECT_TRUE(arena().arenaBotInter()->visible());
        for (std::size_t i = 1; i < order.size(); ++i)
            EXPECT_LT(arena().getChildIndex(order[i - 1]), arena().getChildIndex(order[i])) << i;
        EXPECT_LT(arena().objSp()->getChildIndex(arena().duziSp()),
                  arena().objSp()->getChildIndex(arena().damageSpObj()));
    }
    arena().disposeTemporarily();
    EXPECT_EQ(arena().arenaTopInter(), nullptr);
    EXPECT_EQ(arena().arenaBotInter(), nullptr);
    EXPECT_EQ(arena().damageSpObj(), nullptr);
}

}  // namespace
