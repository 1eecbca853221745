// The lab's upgrades against this server over loopback HTTP: a tap on a card (and the crystal
// offer's OK when energy is short), the server's price from its own tables, the reply, and the
// levels and balances read back from a fresh game-info load.
#include <string>

#include "game/roundtrip/RoundTripTestEnv.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/BoardMgr.hpp"
#include "screens/InGame.hpp"
#include "server/Database.hpp"
#include "ui/GameDevInter.hpp"
#include "ui/PopMsg.hpp"
#include "util/Lang.hpp"

namespace {

using Lab = GameDevInter;

class LabRoundTripTest : public RoundTripTestEnv {
  protected:
    void SetUp() override {
        RoundTripTestEnv::SetUp();
        Lang::set("en");
        startServer(seeded(48), "Rexy", "ad-lab");
        useRealTransport();
        setAccount("user_gold", 1000);
        setAccount("user_energy", 700);
        setAccount("jewel", 100);
        reload();
        enterBaseQuietly();
        game().inGame()->setInterface(InGame::INTER_DEV);
        frame(31);
        ASSERT_TRUE(lab().inputArmed());
    }
    Lab& lab() { return *game().inGame()->getDevInter(); }
    GameShopSlot& card(Lab::Row row, int i) { return *lab().slots(row).at(static_cast<std::size_t>(i)); }
    static void run() { finishInFlight(); }
    struct Balances {
        int gold, energy, jewel;
        bool operator==(const Balances&) const = default;
    };
    static Balances balances() {
        DataMgr& d = DataMgr::getInstance();
        return {d.getGold(), d.getEnergy(), d.getJewel()};
    }
    static int attackLevel() { return DuziMgr::getInstance().getMyDuziData()->getDuziUpLv(0); }
};

TEST_F(LabRoundTripTest, TheAttackCardBuysItsFirstTwoLevelsForGold) {
    tapOn(card(Lab::ROW_DUZI, 0));
    run();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(attackLevel(), 1);
    EXPECT_EQ(balances(), (Balances{600, 700, 100}));
    EXPECT_EQ(lab().cardLevel(Lab::ROW_DUZI, 0), 1);
    // 800 gold for the next level: 600 is short, and the card says so without asking.
    tapOn(card(Lab::ROW_DUZI, 0));
    EXPECT_EQ(shown(), "not_enough_gold_charge");
    box().destroy();
    reload();
    EXPECT_EQ(attackLevel(), 1);
    EXPECT_EQ(balances(), (Balances{600, 700, 100}));
}

TEST_F(LabRoundTripTest, ANapalmLevelPaidInEnergyThenInCrystals) {
    lab().activeMenu(Lab::SELECT_UPG);
    tapOn(card(Lab::ROW_SKILL, 0));  // 600 energy
    run();
    EXPECT_EQ(DataMgr::getInstance().getSkillLv(0), 1);
    EXPECT_EQ(balances(), (Balances{1000, 100, 100}));
    // 1200 energy for the next: 30 crystals offered and paid on the OK.
    tapOn(card(Lab::ROW_SKILL, 0));
    ASSERT_EQ(shown(), "not_enough_energy_buy_jewel");
    EXPECT_EQ(box().data().integer(), 30);
    settle();
    pressOk();
    run();
    EXPECT_EQ(DataMgr::getInstance().getSkillLv(0), 2);
    EXPECT_EQ(balances(), (Balances{1000, 100, 70}));
    reload();
    EXPECT_EQ(DataMgr::getInstance().getSkillLv(0), 2);
    EXPECT_EQ(balances(), (Balances{1000, 100, 70}));
}

// The server charges its own table at the level it holds: a client a level behind is refused
// and keeps its level; the balances come back unchanged.
TEST_F(LabRoundTripTest, AClientBehindTheServersLevelIsRefused) {
    setAccount("dpow_lv_1", 2);
    lab().activeMenu(Lab::SELECT_POWER);
    tapOn(card(Lab::ROW_POWER, 1));  // the client still thinks level 0, 2000 energy
    EXPECT_EQ(shown(), "not_enough_energy_buy_jewel");
    DataMgr::getInstance().setEnergy(5000);
    box().destroy();
    tapOn(card(Lab::ROW_POWER, 1));
    run();
    EXPECT_EQ(shown(), "network_err_intro");
    EXPECT_EQ(DataMgr::getInstance().getPowerLv(1), 0);
    EXPECT_EQ(balances(), (Balances{1000, 700, 100}));
}

}  // namespace
