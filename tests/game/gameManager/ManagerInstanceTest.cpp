/*
 * Checks that each listed manager is a singleton whose constructor refuses a second object, and
 * that resetAll brings back the default values.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/GameTestEnv.hpp"

namespace {

class ManagerInstanceTest : public GameTestEnv {};

template <class Manager>
void expectOneInstance() {
    // getInstance has to run first: the constructor below is expected to throw because an instance
    // already exists.
    Manager& first = Manager::getInstance();
    EXPECT_EQ(&first, &Manager::getInstance());
    try {
        Manager second;
        ADD_FAILURE() << "a second manager was built";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()), "인스턴스 생성 오류");
    }
}

TEST_F(ManagerInstanceTest, EveryManagerIsOneInstance) {
    expectOneInstance<DataMgr>();
    expectOneInstance<SaveMgr>();
    expectOneInstance<BoardMgr>();
    expectOneInstance<RankMgr>();
    expectOneInstance<BuffMgr>();
}

TEST_F(ManagerInstanceTest, AResetManagerStartsFresh) {
    // Each manager gets a value other than its default, so state surviving the reset would show up
    // in the checks below.
    DataMgr::getInstance().setGold(900);
    SaveMgr::getInstance().setCustno("1002345");
    BoardMgr::getInstance().setSvrTime(1718150400);
    RankMgr::getInstance().setMyRank(4);
    BuffMgr::getInstance().setShopBuff(0, BuffMgr::BUFF_IN_USE);
    resetAll();
    EXPECT_EQ(DataMgr::getInstance().getGold(), 0);
    EXPECT_FALSE(SaveMgr::getInstance().getCustno().has_value());
    EXPECT_EQ(BoardMgr::getInstance().getSvrTime(), 0);
    EXPECT_EQ(RankMgr::getInstance().myRank(), 0);
    EXPECT_EQ(BuffMgr::getInstance().getShopBuff(0), BuffMgr::BUFF_DEACTIVE);
}

}  // namespace
