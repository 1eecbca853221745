// The server client's purchase actions against this server over loopback HTTP: each action
// from the real managers, then a game-info load that must give the managers back the same
// state.
#include <httplib.h>

#include <memory>

#include "game/roundtrip/RoundTripTestEnv.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/EqpData.hpp"
#include "server/Database.hpp"
#include "server/GameServer.hpp"
#include "server/store/ArmourStore.hpp"

namespace {

// Each test follows one path: a request through net(), run() to let its reply reach the managers,
// checks on them, then reload() and the same checks again. The first round shows what the reply
// changed, the second what the server stored, so an action that altered only the client would fail
// after the reload.
class PurchaseClientRoundTripTest : public RoundTripTestEnv {
  protected:
    // The account is changed on the server side, so the managers learn these balances only from
    // reload(). The totals expected in the tests are counted from them: 100000 gold, 100000
    // energy, 2000 crystals and 50 armour slots.
    void SetUp() override {
        RoundTripTestEnv::SetUp();
        startServer(seeded(42), "Rexy", "ad-rt");
        useRealTransport();
        setAccount("user_gold", 100000);
        setAccount("user_energy", 100000);
        setAccount("jewel", 2000);
        setAccount("slot_eqp", 50);
        reload();
        enterBaseQuietly();
    }
    static void run() { finishInFlight(); }
    // Puts a piece straight into the server's store, past the client, and returns its new idx. The
    // client can't find it until a reload(). The owner code D0001 makes it show up in list 0,
    // which ids() reads by default.
    std::int64_t armour(const std::string& code) {
        server::ArmourRow row;
        row.code = code;
        row.duziCode = "D0001";
        return server::ArmourStore(mServer->database()).insert(std::stoll(mCustno), row);
    }

    struct Balances {
        int gold, energy, jewel;
        bool operator==(const Balances&) const = default;
    };
    // Reads the client's managers, not the database; it speaks for the server only right after a
    // reload().
    static Balances balances() {
        DataMgr& d = DataMgr::getInstance();
        return {d.getGold(), d.getEnergy(), d.getJewel()};
    }
    // Keeps the manager's list order, so comparing two results checks the order of the pieces as
    // well as which ones are there.
    static std::vector<int> ids(int duzi = 0) {
        std::vector<int> list;
        for (const auto& item : EqpMgr::getInstance().getEqpDataAll(duzi)) list.push_back(item->idx());
        return list;
    }
};

TEST_F(PurchaseClientRoundTripTest, GoldCharge) {
    net().chargeGold("gold1");
    run();
    EXPECT_EQ(shown(), "confirm_gold");
    // The charge takes 500 crystals (2000 to 1500) and adds 200000 gold.
    EXPECT_EQ(balances(), (Balances{300000, 100000, 1500}));
    reload();
    EXPECT_EQ(balances(), (Balances{300000, 100000, 1500}));
}

TEST_F(PurchaseClientRoundTripTest, DinobotUnlock) {
    auto mosa = DuziMgr::getInstance().getMyDuziDataForCode("D0005");
    ASSERT_TRUE(mosa->lockFlag());
    net().buyDuzi(*mosa);
    run();
    // The entry fetched before the request shows the unlock, so the reply changes it in place.
    // After the reload it is looked up afresh by its code.
    EXPECT_FALSE(mosa->lockFlag());
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 1900);
    reload();
    EXPECT_FALSE(DuziMgr::getInstance().getMyDuziDataForCode("D0005")->lockFlag());
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 1900);
}

TEST_F(PurchaseClientRoundTripTest, ArmourDrawAndSale) {
    net().buyEqp("eqp_g5");
    run();
    const std::vector<int> drawn = ids();
    ASSERT_EQ(drawn.size(), 5u);
    // The reveal shows the first drawn item and keeps the others in order.
    ASSERT_TRUE(game().inGame()->tempBuyItem());
    EXPECT_EQ(game().inGame()->tempBuyItem()->idx(), drawn[0]);
    EXPECT_EQ(game().inGame()->tempBuyIdxList(), std::vector<int>(drawn.begin() + 1, drawn.end()));
    const Balances afterDraw = balances();
    // The draw of five costs 6000 gold: 100000 - 6000 = 94000.
    EXPECT_EQ(afterDraw.gold, 94000);
    reload();
    EXPECT_EQ(ids(), drawn);
    EXPECT_EQ(balances(), afterDraw);

    // A piece from the middle of the draw, so the sale must find it by idx and not by its place at
    // either end.
    auto sold = EqpMgr::getInstance().getEqpDataByIdx(0, drawn[2]);
    net().sellEqp(*sold, EqpMgr::getSellPrice(*sold));
    run();
    const int gold = DataMgr::getInstance().getGold();
    // The price the client worked out and sent must be exactly what is credited; the check after
    // the reload holds the server to the same sum.
    EXPECT_EQ(gold, afterDraw.gold + EqpMgr::getSellPrice(*sold));
    EXPECT_FALSE(EqpMgr::getInstance().getEqpDataByIdx(0, drawn[2]));
    reload();
    EXPECT_EQ(ids().size(), 4u);
    EXPECT_FALSE(EqpMgr::getInstance().getEqpDataByIdx(0, drawn[2]));
    EXPECT_EQ(DataMgr::getInstance().getGold(), gold);
}

TEST_F(PurchaseClientRoundTripTest, Enhancement) {
    const auto target = static_cast<int>(armour("HD11"));
    const auto a = static_cast<int>(armour("HD11"));
    const auto b = static_cast<int>(armour("HD12"));
    reload();
    EqpMgr& eqp = EqpMgr::getInstance();
    // Pieces a and b are the material: they are used up and only the target stays. The 40 is the
    // gold charged, and the 20 is the least experience the target must gain.
    net().upgEqp(*eqp.getEqpDataByIdx(0, target), {eqp.getEqpDataByIdx(0, a), eqp.getEqpDataByIdx(0, b)}, 40,
                 20);
    run();
    // The gain may exceed 20, so the value reached is kept and compared after the reload instead
    // of a fixed number.
    const int exp = eqp.getEqpDataByIdx(0, target)->exp();
    EXPECT_GE(exp, 20);
    EXPECT_EQ(ids(), std::vector<int>{target});
    EXPECT_EQ(DataMgr::getInstance().getGold(), 100000 - 40);
    reload();
    EXPECT_EQ(ids(), std::vector<int>{target});
    EXPECT_EQ(EqpMgr::getInstance().getEqpDataByIdx(0, target)->exp(), exp);
    EXPECT_EQ(DataMgr::getInstance().getGold(), 100000 - 40);
}

TEST_F(PurchaseClientRoundTripTest, SlotExpansion) {
    net().exSlot("eqp");
    run();
    EXPECT_EQ(shown(), "ex_slot_comp");
    EXPECT_EQ(DataMgr::getInstance().slotEqp(), 55);
    reload();
    EXPECT_EQ(DataMgr::getInstance().slotEqp(), 55);
    // One expansion adds 5 slots (50 to 55) for 100 crystals (2000 to 1900).
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 1900);
}

TEST_F(PurchaseClientRoundTripTest, ChestAndItsSecondOpening) {
    EXPECT_TRUE(DataMgr::getInstance().getBoxA());
    net().openBox("open_box", "A");
    run();
    net().openBox("open_box_re", "A");
    run();
    EXPECT_FALSE(game().popReward()->videoOffer()) << "a second opening offers no video";
    EXPECT_EQ(game().popReward()->getRewardBoxType(), "A");
    EXPECT_FALSE(DataMgr::getInstance().getBoxA());
    // The chest's contents are not fixed here, so the totals after both openings are recorded and
    // the reload must repeat them. Chest B has to stay available throughout.
    const Balances opened = balances();
    const int ge = DataMgr::getInstance().free_ge();
    reload();
    EXPECT_EQ(balances(), opened);
    EXPECT_EQ(DataMgr::getInstance().free_ge(), ge);
    EXPECT_FALSE(DataMgr::getInstance().getBoxA());
    EXPECT_TRUE(DataMgr::getInstance().getBoxB());
}

TEST_F(PurchaseClientRoundTripTest, LabUpgrades) {
    // The letter picks the balance that pays: "g" takes 400 gold (99600 left), "e" 600 energy
    // (99400) and "j" 50 crystals (1950). The number after the action name is the index whose
    // level rises, so upg_power with 1 is read back through getPowerLv(1).
    net().upgDev("upg_duzi", 0, 0, "g", 400);
    run();
    net().upgDev("upg_skill", 0, 0, "e", 600);
    run();
    net().upgDev("upg_power", 1, 0, "j", 50);
    run();
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziDataForCode("D0001")->getDuziUpLv(0), 1);
    EXPECT_EQ(DataMgr::getInstance().getSkillLv(0), 1);
    EXPECT_EQ(DataMgr::getInstance().getPowerLv(1), 1);
    EXPECT_EQ(balances(), (Balances{99600, 99400, 1950}));
    reload();
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziDataForCode("D0001")->getDuziUpLv(0), 1);
    EXPECT_EQ(DataMgr::getInstance().getSkillLv(0), 1);
    EXPECT_EQ(DataMgr::getInstance().getPowerLv(1), 1);
    EXPECT_EQ(balances(), (Balances{99600, 99400, 1950}));
}

}  // namespace
