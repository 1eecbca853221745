// The equipment view's sale against this server: the tap on Sell, the OK of its confirmation,
// the request the grid sends and the answer the server prices from its own table.
#include <string>

#include "game/roundtrip/RoundTripTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"
#include "screens/InGame.hpp"
#include "server/Database.hpp"
#include "server/shop/ShopTable.hpp"
#include "server/store/ArmourStore.hpp"
#include "ui/GameEqpInter.hpp"
#include "ui/GameEqpSc.hpp"
#include "ui/GameEqpSlot.hpp"
#include "ui/PopMsg.hpp"
#include "ui/UpgBtn.hpp"
#include "util/Lang.hpp"

namespace {

class EqpRoundTripTest : public RoundTripTestEnv {
  protected:
    static constexpr std::int64_t GOLD = 5000;

    void SetUp() override {
        RoundTripTestEnv::SetUp();
        Lang::set("en");
        startServer(seeded(47), "Rexy", "ad-eqp");
        setAccount("user_gold", GOLD);
    }
    int armour(const std::string& code, std::int64_t exp) {
        server::ArmourRow row;
        row.code = code;
        row.duziCode = "D0001";
        row.exp = exp;
        return static_cast<int>(server::ArmourStore(mServer->database()).insert(std::stoll(mCustno), row));
    }
    // This test keeps the fake transport, so its game-info load is carried by hand.
    void reload() {
        BoardMgr::getInstance().setSvrTime(0);
        net().getGameInfo();
        carry();
        ASSERT_EQ(BoardMgr::getInstance().getSvrTime(), START_TIME);
    }
    /// Carries the one request waiting to the server and gives back the server's answer.
    nlohmann::json carryOne() {
        EXPECT_EQ(fake().pendingIds().size(), 1u);
        return carryOldest().value_or(nlohmann::json());
    }
    GameEqpInter& panel() { return *game().inGame()->getEqpInter(); }
    GameEqpSc& grid() { return *panel().getEqpSc(); }
    GameEqpSlot& cellOf(int idx) {
        for (const auto& cell : grid().cells())
            if (cell->eqpData() && cell->eqpData()->idx() == idx) return *cell;
        ADD_FAILURE() << "no cell holds item " << idx;
        return *grid().cells().front();
    }
    static std::int64_t tablePrice(char grade, std::int64_t exp) {
        const int g = server::ShopTable::gradeOf(grade);
        const auto i = static_cast<std::size_t>(g);
        return server::ShopTable::SELL_PRICE[i] +
               server::ShopTable::SELL_PRICE_PLUS[i] * (server::ShopTable::levelOf(g, exp) - 1);
    }
};

TEST_F(EqpRoundTripTest, TheSaleSendsTheTappedItemAndTheServerPaysItsOwnPrice) {
    // A grade B item at level 4 and another one to keep.
    const std::int64_t exp = server::ShopTable::EXP_TABLE[3][2];
    const int sold = armour("HB11", exp);
    const int kept = armour("BD11", 0);
    reload();
    enterBaseQuietly();
    game().inGame()->setInterface(InGame::INTER_EQP);
    frame(31);
    ASSERT_EQ(DataMgr::getInstance().getGold(), GOLD);

    tapOn(cellOf(sold));
    frame(31);
    tapOn(grid().button(UpgBtn::BTN_SELL));
    ASSERT_EQ(shown(), "sell_eqp_confirm");
    settle();
    pressOk();
    const nlohmann::ordered_json request = object(sentCount() - 1);
    ASSERT_EQ(request.value("flag", ""), "sell_eqp");
    EXPECT_EQ(request.value("sell_idx", 0), sold);
    const nlohmann::json reply = carryOne();
    ASSERT_EQ(reply["info"].value("errcode", ""), "TRUE");
    const std::int64_t price = reply["result"].value("sell_price", std::int64_t{-1});
    EXPECT_EQ(price, tablePrice('B', exp));
    EXPECT_EQ(reply["result"].value("sell_idx", std::int64_t{0}), sold);
    EXPECT_EQ(DataMgr::getInstance().getGold(), GOLD + price);
    EXPECT_FALSE(EqpMgr::getInstance().getEqpDataByIdx(0, sold));
    EXPECT_EQ(grid().cells()[0]->eqpData()->idx(), kept);
    EXPECT_EQ(grid().botMode(), GameEqpSc::BOT_MODE_NONE);

    // Whatever price a request names, the server pays the one of its table.
    const nlohmann::json forged =
        post({{"flag", "sell_eqp"}, {"custno", mCustno}, {"sell_idx", kept}, {"sell_price", 999'999}});
    ASSERT_EQ(forged["info"].value("errcode", ""), "TRUE");
    EXPECT_EQ(forged["result"].value("sell_price", std::int64_t{-1}), tablePrice('D', 0));
    reload();
    EXPECT_EQ(DataMgr::getInstance().getGold(), GOLD + price + tablePrice('D', 0));
    EXPECT_TRUE(EqpMgr::getInstance().getEqpDataAll().empty());
}

}  // namespace
