#include <gtest/gtest.h>

#include <vector>

#include "game/screens/BattleTestEnv.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "objects/arena/ADamageSpObj.hpp"
#include "objects/arena/ComboObj.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "ui/ArenaTopInter.hpp"

namespace {

using InArenaHudTest = BattleTestEnv;

// Drawn with the screen, the HUD ends over the fighters that come with the first battle and
// under the result panel and its banner; a rematch keeps that order.
TEST_F(InArenaHudTest, HudLiesOverTheWorldAndUnderTheResultPanel) {
    arena().initialize();
    ASSERT_NE(arena().arenaTopInter(), nullptr);
    ASSERT_NE(arena().resultInter(), nullptr);
    // Before a battle is set up the bars have nothing to show.
    EXPECT_FALSE(arena().arenaTopInter()->visible());
    EXPECT_FALSE(arena().arenaBotInter()->visible());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_1ON1);
        ArenaMgr::getInstance().reinitArenaData();
        arena().initFighters({fighter(true, team("D0001"))}, {fighter(false, team("D0002"))});
        const std::vector<const platform::DisplayObject*> order = {
            arena().duziSp(),        arena().damageSpObj(),   &arena().myComboObj(), &arena().enComboObj(),
            arena().arenaTopInter(), arena().arenaBotInter(), arena().resultInter(), arena().centerTxt()};
        EXPECT_TRUE(arena().arenaTopInter()->visible());
        EXPECT_TRUE(arena().arenaBotInter()->visible());
        for (std::size_t i = 1; i < order.size(); ++i)
            EXPECT_LT(arena().getChildIndex(order[i - 1]), arena().getChildIndex(order[i])) << i;
    }
    arena().disposeTemporarily();
    EXPECT_EQ(arena().arenaTopInter(), nullptr);
    EXPECT_EQ(arena().arenaBotInter(), nullptr);
    EXPECT_EQ(arena().damageSpObj(), nullptr);
}

}  // namespace
