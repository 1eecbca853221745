#include <string>
#include <vector>

#include "game/screens/BaseTestEnv.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "ui/PopMsg.hpp"
#include "util/Lang.hpp"

namespace {

using Lab = GameDevInter;

// The lab panel in the real base screen, opened by its button, the server client on the fake
// transport. The main dinobot is the Tyrannosaurus ("D0001").
class GameDevInterTest : public BaseTestEnv {
  protected:
    void SetUp() override {
        BaseTestEnv::SetUp();
        Lang::set("en");
        enterToMenus();
        tapButton("devBtn");
        frame(31);
        ASSERT_TRUE(lab().inputArmed());
        sound().clearLog();
    }
    Lab& lab() { return *base().getDevInter(); }
    static std::shared_ptr<ArenaDuziData> record() { return DuziMgr::getInstance().getMyDuziData(); }
    GameShopSlot& card(Lab::Row row, int i) { return *lab().slots(row).at(static_cast<std::size_t>(i)); }
    void openTab(Lab::Row row) {
        if (lab().nowTab() != Lab::TABS[static_cast<std::size_t>(row)]) tapOn(*lab().tabButton(row));
        ASSERT_EQ(lab().nowTab(), Lab::TABS[static_cast<std::size_t>(row)]);
    }
    static void setLevel(Lab::Row row, int i, int lv) {
        if (row == Lab::ROW_DUZI) {
            record()->setDuziUpLv(i, lv);
            record()->updateDuziStatus();
        }
        if (row == Lab::ROW_SKILL) DataMgr::getInstance().setSkillLv(i, lv);
        if (row == Lab::ROW_POWER) DataMgr::getInstance().setPowerLv(i, lv);
    }
    static void setBalances(int gold, int energy, int jewel) {
        DataMgr& d = DataMgr::getInstance();
        d.setGold(gold);
        d.setEnergy(energy);
        d.setJewel(jewel);
    }
    int gold() { return DataMgr::getInstance().getGold(); }
    int energy() { return DataMgr::getInstance().getEnergy(); }
    int jewel() { return DataMgr::getInstance().getJewel(); }
};

// Every price of the three tabs: gold below level 9 of the dinobot cards, energy elsewhere, the
// cap refused, a balance equal to the price enough, and crystals for a short energy balance at
// ceil(price / 40) of the whole price.
TEST_F(GameDevInterTest, EachCardChargesItsLevelsPriceOrSaysWhatIsShort) {
    struct Case {
        Lab::Row row;
        int card, lv, gold, energy;
        const char* message;  // "" sends
        const char* payType;
        int price;  // gold or energy sent, or the crystals offered
    };
    const std::vector<Case> cases = {
        {Lab::ROW_DUZI, 0, 0, 400, 0, "", "g", 400},
        {Lab::ROW_DUZI, 0, 8, 6000, 0, "", "g", 6000},  // exactly the price
        {Lab::ROW_DUZI, 1, 8, 5999, 99999, "not_enough_gold_charge", "", 0},
        {Lab::ROW_DUZI, 2, 9, 0, 200, "", "e", 200},  // the first energy level
        {Lab::ROW_DUZI, 3, 9, 99999, 199, "not_enough_energy_buy_jewel", "", 5},
        {Lab::ROW_DUZI, 0, 48, 0, 11000, "", "e", 11000},
        {Lab::ROW_DUZI, 1, 48, 0, 10999, "not_enough_energy_buy_jewel", "", 275},
        {Lab::ROW_DUZI, 2, 49, 99999, 99999, "max_level", "", 0},
        {Lab::ROW_SKILL, 0, 0, 0, 600, "", "e", 600},
        {Lab::ROW_SKILL, 0, 18, 99999, 24799, "not_enough_energy_buy_jewel", "", 620},
        {Lab::ROW_SKILL, 0, 19, 99999, 99999, "max_level", "", 0},
        {Lab::ROW_SKILL, 1, 3, 0, 30000, "", "e", 30000},
        {Lab::ROW_SKILL, 1, 4, 99999, 99999, "max_level", "", 0},
        {Lab::ROW_POWER, 0, 0, 0, 2000, "", "e", 2000},
        {Lab::ROW_POWER, 1, 3, 0, 39999, "not_enough_energy_buy_jewel", "", 1000},
        {Lab::ROW_POWER, 0, 4, 99999, 99999, "max_level", "", 0},
    };
    const char* flags[] = {"upg_duzi", "upg_skill", "upg_power"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(flags[c.row]) + " card " + std::to_string(c.card) + " at level " +
                     std::to_string(c.lv));
        openTab(c.row);
        setLevel(c.row, c.card, c.lv);
        setBalances(c.gold, c.energy, 0);
        const std::size_t before = sentCount();
        tapOn(card(c.row, c.card));
        EXPECT_EQ(lab().selectedSlot(), &card(c.row, c.card));
        EXPECT_EQ(shown(), c.message);
        if (*c.message == '\0') {
            ASSERT_EQ(sentCount(), before + 1);
            EXPECT_EQ(object(before), (nlohmann::ordered_json{{"flag", flags[c.row]},
                                                              {"custno", CUSTNO},
                                                              {"d_idx", c.card},
                                                              {"d_lv", c.lv},
                                                              {"p_type", c.payType},
                                                              {"price", c.price},
                                                              {"dcode", "D0001"}}));
            answer("E9999");
        } else {
            EXPECT_EQ(sentCount(), before);
            if (std::string(c.message) == "not_enough_energy_buy_jewel") {
                EXPECT_EQ(box().data().integer(), c.price);
                EXPECT_EQ(box().data2().at(0).text(), flags[c.row]);
                EXPECT_EQ(box().data2().at(1).integer(), c.card);
                EXPECT_EQ(box().data2().at(2).integer(), c.lv);
            }
            box().destroy();
        }
    }
}

// Short of energy, the crystals pay: the OK sends pay type "j" with the crystal amount, or, with
// fewer crystals than that, asks to buy some.
TEST_F(GameDevInterTest, CrystalsPayAShortEnergyPriceOnTheOk) {
    setLevel(Lab::ROW_DUZI, 0, 9);  // 200 energy
    for (int crystals : {5, 4}) {
        SCOPED_TRACE(crystals);
        setBalances(0, 10, crystals);
        const std::size_t before = sentCount();
        tapOn(card(Lab::ROW_DUZI, 0));
        ASSERT_EQ(shown(), "not_enough_energy_buy_jewel");
        settle();
        pressOk();
        settle();
        if (crystals == 5) {
            EXPECT_EQ(shown(), "");
            ASSERT_EQ(sentCount(), before + 1);
            EXPECT_EQ(object(before)["p_type"], "j");
            EXPECT_EQ(object(before)["price"], 5);
            EXPECT_EQ(object(before)["d_lv"], 9);
            answer("E9999");
        } else {
            EXPECT_EQ(shown(), "not_enough_jewel_charge");
            EXPECT_EQ(sentCount(), before);
            box().destroy();
        }
    }
}

// The gold offer's OK leads to the shop's gold and crystal tab; so does the crystal offer's.
TEST_F(GameDevInterTest, ShortOfGoldOrCrystalsTheOkOpensTheShopsGoldTab) {
    for (const char* message : {"not_enough_gold_charge", "not_enough_jewel_charge"}) {
        SCOPED_TRACE(message);
        setBalances(0, 0, 0);
        if (std::string(message) == "not_enough_gold_charge") {
            tapOn(card(Lab::ROW_DUZI, 0));
        } else {
            setLevel(Lab::ROW_DUZI, 0, 9);
            tapOn(card(Lab::ROW_DUZI, 0));
            settle();
            pressOk();
        }
        ASSERT_EQ(shown(), message);
        settle();
        pressOk();
        EXPECT_EQ(shown(), "");
        EXPECT_EQ(base().getNowInter(), InGame::INTER_SHOP);
        EXPECT_EQ(base().getShopInter()->nowTab(), GameShopInter::SELECT_GOLD);
        EXPECT_FALSE(base().inputArmed()) << "the menus stay unarmed in the shop";
        frame(40);
        EXPECT_FALSE(base().inputArmed());
        EXPECT_FALSE(lab().visible());
        base().setInterface(InGame::INTER_DEV);
        frame(31);
        setLevel(Lab::ROW_DUZI, 0, 0);
    }
}

// The server's confirmation stores the level it names, redraws the card with the next level's
// value and price, plays the completion effect and writes the balances the reply carries.
TEST_F(GameDevInterTest, TheConfirmationStoresTheLevelAndRedrawsTheCard) {
    struct Case {
        Lab::Row row;
        int card;
        int lv;
        const char* titleAfter;
        int iconAfter;  // the price icon's frame: 0 gold, 1 energy
    };
    const std::vector<Case> cases = {
        {Lab::ROW_DUZI, 0, 8, "Lv.10 ", 1},  // the last gold level bought: energy from here
        {Lab::ROW_SKILL, 1, 3, "Lv.5 ", 1},  // the napalm count's cap
        {Lab::ROW_POWER, 1, 0, "Lv.2 ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titleAfter);
        openTab(c.row);
        setLevel(c.row, c.card, c.lv);
        lab().update();
        setBalances(100000, 100000, 50);
        const int attBefore = record()->duziAtt();
        tapOn(card(c.row, c.card));
        ASSERT_TRUE(busy());
        sound().clearLog();
        answer("TRUE", {{"d_idx", c.card},
                        {"d_lv", c.lv + 1},
                        {"user_gold", 1234},
                        {"user_jewel", 45},
                        {"user_energy", 6789}});
        EXPECT_FALSE(busy());
        EXPECT_EQ(lab().cardLevel(c.row, c.card), c.lv + 1);
        EXPECT_TRUE(card(c.row, c.card).titleText().starts_with(c.titleAfter))
            << card(c.row, c.card).titleText();
        EXPECT_EQ(card(c.row, c.card).priceIcon()->currentFrame(), c.iconAfter);
        EXPECT_TRUE(card(c.row, c.card).compGlow()->visible());
        EXPECT_EQ(plays(SoundMgr::SOUND_DEV_UPG), 1);
        EXPECT_EQ(gold(), 1234);
        EXPECT_EQ(jewel(), 45);
        EXPECT_EQ(energy(), 6789);
        if (c.row == Lab::ROW_DUZI) {
            EXPECT_EQ(record()->getDuziUpLv(0), 9);
            // floor(2.5 x 9) against floor(2.5 x 8): the lab bonus reaches the dinobot's attack.
            EXPECT_EQ(record()->duziAtt() - attBefore, 2);
        }
        if (c.row == Lab::ROW_SKILL) {
            EXPECT_EQ(DataMgr::getInstance().getSkillLv(1), 4);
            EXPECT_TRUE(card(c.row, c.card).maxPicture()->visible()) << "the cap shows its mark";
            tapOn(card(c.row, c.card));
            EXPECT_EQ(shown(), "max_level");
            box().destroy();
        }
        if (c.row == Lab::ROW_POWER) {
            EXPECT_EQ(DataMgr::getInstance().getPowerLv(1), 1);
        }
    }
}

// A refusal leaves the levels; the balances change only by what the reply carries.
TEST_F(GameDevInterTest, ARefusalKeepsTheLevelAndWritesOnlyTheBalancesItCarries) {
    struct Case {
        const char* code;
        nlohmann::json result;
        const char* message;
        int gold, energy, jewel;
    };
    const std::vector<Case> cases = {
        {"E2002", {{"user_gold", 300}, {"user_jewel", 7}, {"user_energy", 8}}, "not_enough_gold", 300, 8, 7},
        {"E2004", nlohmann::json::object(), "not_enough_energy", 5000, 5000, 50},
        {"E2003", {{"user_jewel", 3}}, "not_enough_jewel", 5000, 5000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        setBalances(5000, 5000, 50);
        tapOn(card(Lab::ROW_DUZI, 2));
        answer(c.code, c.result);
        EXPECT_EQ(shown(), c.message);
        EXPECT_EQ(lab().cardLevel(Lab::ROW_DUZI, 2), 0);
        EXPECT_EQ(record()->getDuziUpLv(2), 0);
        EXPECT_EQ(gold(), c.gold);
        EXPECT_EQ(energy(), c.energy);
        EXPECT_EQ(jewel(), c.jewel);
        EXPECT_EQ(plays(SoundMgr::SOUND_DEV_UPG), 0);
        box().destroy();
    }
}

// Mend: a confirmation that names no slot or level moves none; its balances still count.
TEST_F(GameDevInterTest, AConfirmationWithoutItsLevelMovesNoLevel) {
    setLevel(Lab::ROW_DUZI, 0, 5);
    lab().update();
    setBalances(10000, 0, 0);
    tapOn(card(Lab::ROW_DUZI, 0));
    answer("TRUE", {{"d_idx", 0}, {"user_gold", 7000}});
    EXPECT_EQ(record()->getDuziUpLv(0), 5);
    EXPECT_EQ(lab().cardLevel(Lab::ROW_DUZI, 0), 5);
    EXPECT_EQ(gold(), 7000);
    EXPECT_EQ(energy(), 0);
    EXPECT_EQ(plays(SoundMgr::SOUND_DEV_UPG), 0);
    EXPECT_FALSE(busy());
}

// A confirmation naming a card the lab has not is ignored; a level past the cap is held at it.
TEST_F(GameDevInterTest, AConfirmationOutsideTheCardsChangesNoCard) {
    setBalances(1000, 0, 0);
    tapOn(card(Lab::ROW_DUZI, 0));
    answer("TRUE", {{"d_idx", 7}, {"d_lv", 3}});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lab().cardLevel(Lab::ROW_DUZI, i), 0);
    EXPECT_EQ(plays(SoundMgr::SOUND_DEV_UPG), 0);
    lab().afterUpgSkill(1, 99);
    EXPECT_EQ(DataMgr::getInstance().getSkillLv(1), 4);
    lab().afterUpgPower(0, -3);
    EXPECT_EQ(DataMgr::getInstance().getPowerLv(0), 0);
}

TEST_F(GameDevInterTest, TabsSwitchStripsAndKeepTheirScroll) {
    EXPECT_EQ(lab().nowTab(), Lab::SELECT_DUZI);
    for (int t = 0; t < Lab::ROW_COUNT; ++t) {
        EXPECT_EQ(lab().row(static_cast<Lab::Row>(t))->visible(), t == 0);
        EXPECT_EQ(lab().row(static_cast<Lab::Row>(t))->touchArmed(), t == 0);
        EXPECT_EQ(lab().tabFrame(t), t == 0 ? "tabBg0000" : "tabBg0002");
    }
    EXPECT_EQ(lab().slots(Lab::ROW_DUZI).size(), 4u);
    EXPECT_EQ(lab().slots(Lab::ROW_SKILL).size(), 2u);
    EXPECT_EQ(lab().slots(Lab::ROW_POWER).size(), 2u);
    // The current tab only clicks.
    tapOn(*lab().tabButton(0));
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 1);
    EXPECT_EQ(lab().nowTab(), Lab::SELECT_DUZI);

    // Drag the four dinobot cards left: 873 px in 760 leaves 113 to scroll.
    CardRow& duzi = *lab().row(Lab::ROW_DUZI);
    EXPECT_DOUBLE_EQ(duzi.minX(), -113);
    const std::size_t sentBefore = sentCount();
    stage().down(500, 300);
    frame();
    stage().move(400, 300);
    frame();
    stage().up(400, 300);
    frame(60);
    EXPECT_EQ(shown(), "") << "a drag is no tap";
    EXPECT_EQ(sentCount(), sentBefore);
    EXPECT_DOUBLE_EQ(duzi.x(), -113);

    tapOn(*lab().tabButton(1));
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 2);
    EXPECT_EQ(lab().nowTab(), Lab::SELECT_UPG);
    EXPECT_FALSE(duzi.touchArmed());
    EXPECT_EQ(lab().selectedSlot(), nullptr);
    // Two cards fit: a drag springs back.
    CardRow& skill = *lab().row(Lab::ROW_SKILL);
    stage().down(300, 300);
    frame();
    stage().move(200, 300);
    frame();
    stage().up(200, 300);
    frame(90);
    EXPECT_DOUBLE_EQ(skill.x(), 0);
    tapOn(*lab().tabButton(0));
    EXPECT_DOUBLE_EQ(duzi.x(), -113) << "the dinobot strip kept its place";
}

// The panel keeps its tab while the base screen lives; a new visit starts on the dinobot tab.
TEST_F(GameDevInterTest, ReopeningKeepsTheTabUntilTheScreenIsLeft) {
    tapOn(*lab().tabButton(2));
    ASSERT_EQ(lab().nowTab(), Lab::SELECT_POWER);
    tapOn(bar().mainRealBtn());
    EXPECT_FALSE(lab().isShown());
    EXPECT_FALSE(lab().row(Lab::ROW_POWER)->touchArmed());
    frame(31);
    EXPECT_FALSE(lab().visible());
    tapButton("devBtn");
    EXPECT_EQ(lab().nowTab(), Lab::SELECT_POWER);
    EXPECT_DOUBLE_EQ(lab().tabStrip()->x(), -400);
    EXPECT_DOUBLE_EQ(lab().cardArea()->y(), 400);
    frame(31);
    EXPECT_DOUBLE_EQ(lab().tabStrip()->x(), 0);
    EXPECT_DOUBLE_EQ(lab().cardArea()->y(), 0);

    navigate("gameToSelect", &base());
    frame(90);
    ASSERT_FALSE(base().isDrawn());
    enterToMenus();
    tapButton("devBtn");
    EXPECT_EQ(lab().nowTab(), Lab::SELECT_DUZI);
}

}  // namespace
