/*
 * Plays the server for the purchase, sale, enhancement, chest and lab requests and checks what
 * every kind of reply changes. A test calls a sender on net(), may inspect the posted object, then
 * feeds a reply and reads the outcome from the data managers, the base screen's panels, the reward
 * popup or the message on show. The managers are singletons, so the fixture writes known balances
 * before each test and later expectations are counted from them. The last tests start one step
 * earlier, at the confirm button of a message box, which ends in the same senders.
 */
#include <functional>

#include "events/NavigationEvent.hpp"
#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/EqpData.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "ui/GameDevInter.hpp"
#include "ui/GameEqpInter.hpp"
#include "ui/PopReward.hpp"

namespace {

using Q = QuestMgr;
using LabRow = GameDevInter::Row;

class ConnectPurchaseTest : public ConnectTestEnv {
  protected:
    void SetUp() override {
        // The parent set-up runs first because the steps below use the game it provides. The
        // balances written next, 1000 gold, 2000 energy and 300 jewels, are the "nothing changed"
        // values that many later checks compare against.
        ConnectTestEnv::SetUp();
        DataMgr& data = DataMgr::getInstance();
        data.setGold(1000);
        data.setEnergy(2000);
        data.setJewel(300);
        data.setSlotEqp(20);
        data.setFree_ge(1);
        data.setFree_ee(1);
        data.setFree_je(1);
        nlohmann::json quests = nlohmann::json::array();
        // One record per dinobot, all in the same starting state, so a quest found cleared later
        // was cleared by the reply under test.
        for (int d = 0; d < Q::DUZI_COUNT; ++d) quests.push_back({{"st", "0"}, {"win", ""}});
        QuestMgr::getInstance().init(nlohmann::json::object(), quests, nullptr);
        // The replies reach the base screen's panels only while it is drawn.
        enterBaseQuietly();
        // Drops the sounds logged so far, so that plays() counts only those the test itself
        // causes.
        sound().clearLog();
    }

    static DataMgr& data() { return DataMgr::getInstance(); }
    static EqpMgr& eqp() { return EqpMgr::getInstance(); }
    InGame& base() { return *game().inGame(); }
    GameEqpInter& eqpPanel() { return *base().getEqpInter(); }
    GameDevInter& labPanel() { return *base().getDevInter(); }
    PopReward& reward() { return *game().popReward(); }
    /// True while no reply has reached the base screen's hooks.
    bool noHookReached() {
        // A successful lab reply leaves a level on a card, so a nonzero level in either slot of
        // the three rows means a hook ran.
        for (LabRow row : {GameDevInter::ROW_DUZI, GameDevInter::ROW_SKILL, GameDevInter::ROW_POWER})
            for (int i = 0; i < 2; ++i)
                if (labPanel().cardLevel(row, i) != 0) return false;
        // These are traces that draw, enhancement, chest and slot replies leave behind. Nothing
        // here clears them, so one call after a loop covers all the cases that ran before it.
        return base().tempBuyIdxList().empty() && !base().tempBuyItem() && !base().tempUpgItem() &&
               reward().text().empty() && eqpPanel().slotStr().empty();
    }

    // Only the id, the code and the owner vary; the stats are fixed because no test here depends
    // on them. The default owner D0001 is the main dinobot, whose items are read back under index
    // 0.
    static nlohmann::json item(int idx, const std::string& code, const std::string& owner = "D0001") {
        return {{"idx", idx}, {"code", code}, {"duzi_code", owner}, {"exp", 0}, {"att", 3},
                {"def", 0},   {"sta", 0},     {"spd", 0},           {"ctd", 0}, {"ctp", 0}};
    }
    /// Puts an item in the main dinobot's armour and gives it.
    static std::shared_ptr<EqpData> own(int idx, const std::string& code = "HC21") {
        return eqp().inputBuyEqp(0, item(idx, code));
    }
    static std::shared_ptr<ArenaDuziData> lockedMosa() {
        nlohmann::json list = rosterList();
        // Entry 4 of the roster and code D0005 are the same dinobot, and the select screen's icon
        // 4 shows it too. If the roster's order changes, all three places must change together.
        list[4]["lockf"] = "Y";
        DuziMgr::getInstance().setDuziData(list);
        return DuziMgr::getInstance().getMyDuziDataForCode("D0005");
    }
    int gold() { return data().getGold(); }
    int energy() { return data().getEnergy(); }
    int jewel() { return data().getJewel(); }
};

// ---- what each sender puts in the request ----

TEST_F(ConnectPurchaseTest, EachSenderPostsItsFieldsAfterFlagAndAccount) {
    auto target = own(11);
    auto matA = own(12, "HD11");
    auto matB = own(13, "HD11");
    auto mosa = lockedMosa();
    struct Case {
        std::function<void()> send;
        // An ordered_json keeps insertion order and compares it, so the check in the loop covers
        // the order of the fields as well as their values.
        nlohmann::ordered_json fields;
    };
    const std::vector<Case> cases = {
        {[] { net().chargeGold("gold1"); }, {{"flag", "charge_gold"}, {"charge_type", "gold1"}}},
        {[&] { net().buyDuzi(*mosa); }, {{"flag", "buy_duzi"}, {"dcode", "D0005"}, {"price", 100}}},
        {[] { net().buyEqp("eqp_j5"); },
         {{"flag", "buy_eqp"}, {"buy_type", "eqp_j5"}, {"duzi_code", "D0001"}}},
        {[&] { net().sellEqp(*target, 96); }, {{"flag", "sell_eqp"}, {"sell_idx", 11}, {"sell_price", 96}}},
        {[&] {
             // The materials go in as 13 then 12, against their id order, so the expected list
             // {13, 12} proves that the sender keeps the caller's order.
             net().upgEqp(*target, {matB, matA}, 40, 20);
         },
         {{"flag", "upg_eqp"},
          {"upg_idx", 11},
          {"upg_price", 40},
          {"upg_exp", 20},
          {"mat_idx_list", {13, 12}}}},
        {[] { net().exSlot("eqp"); }, {{"flag", "ex_slot"}, {"slot_type", "eqp"}}},
        {[] { net().openBox("open_box", "A"); }, {{"flag", "open_box"}, {"box_type", "A"}}},
        {[] { net().openBox("open_box_re", "B"); }, {{"flag", "open_box_re"}, {"box_type", "B"}}},
        {[] { net().upgDev("upg_duzi", 2, 7, "g", 4000); },
         {{"flag", "upg_duzi"},
          {"d_idx", 2},
          {"d_lv", 7},
          {"p_type", "g"},
          {"price", 4000},
          {"dcode", "D0001"}}},
        {[] { net().upgDev("upg_skill", 1, 0, "e", 2000); },
         {{"flag", "upg_skill"},
          {"d_idx", 1},
          {"d_lv", 0},
          {"p_type", "e"},
          {"price", 2000},
          {"dcode", "D0001"}}},
        {[] { net().upgDev("upg_power", 0, 3, "j", 1000); },
         {{"flag", "upg_power"},
          {"d_idx", 0},
          {"d_lv", 3},
          {"p_type", "j"},
          {"price", 1000},
          {"dcode", "D0001"}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].send();
        ASSERT_EQ(sentCount(), i + 1);
        // Rebuilds the full object from the short table entry: flag, then the account, then the
        // remaining fields. For the slot case that gives flag "ex_slot", custno, slot_type "eqp".
        nlohmann::ordered_json want{{"flag", cases[i].fields["flag"]}, {"custno", CUSTNO}};
        for (const auto& entry : cases[i].fields.items())
            if (entry.key() != "flag") want[entry.key()] = entry.value();
        EXPECT_EQ(object(i), want) << i;
        // With a start position of 0, rfind can match only at the very beginning, so a result of 0
        // means that the URL starts with ACT.
        EXPECT_EQ(sent(i).url.rfind(ACT, 0), 0u) << i;
        EXPECT_TRUE(busy()) << i;
        // Even an error answer must end the busy state. Answering here also leaves no request open
        // when the next case sends its own.
        answer("E9999");
        EXPECT_FALSE(busy()) << i;
    }
}

TEST_F(ConnectPurchaseTest, AnUnknownChestOrLabActionSendsNothing) {
    net().openBox("open_box_x", "A");
    // "upg_eqp" is a real action with its own sender, but not one of the three that upgDev serves,
    // so it is dropped before anything is posted or the busy state is raised.
    net().upgDev("upg_eqp", 0, 0, "g", 1);
    EXPECT_EQ(sentCount(), 0u);
    EXPECT_FALSE(busy());
}

// ---- successes ----

TEST_F(ConnectPurchaseTest, GoldChargeAddsWhatWasBoughtAndShowsIt) {
    net().chargeGold("gold2");
    // The bought gold is an amount to add, 1000 + 500 = 1500, while jewel and energy are new
    // totals that overwrite the old ones. Two of the numbers arrive as strings and must be read
    // all the same.
    answer("TRUE", {{"charge_amount", "500"}, {"jewel", 250}, {"energy", "1900"}});
    EXPECT_EQ(gold(), 1500);
    EXPECT_EQ(jewel(), 250);
    EXPECT_EQ(energy(), 1900);
    EXPECT_EQ(shown(), "confirm_gold");
}

TEST_F(ConnectPurchaseTest, BoughtDinobotShowsUnlockedOnTheScreenItWasBoughtFrom) {
    // A server clock long past the rest stamps, so that no partner rests.
    serverNow(1'700'000'000);
    auto mosa = lockedMosa();
    for (const char* screen : {"Select", "SelectSub"}) {
        // The purchase in the first round unlocks the dinobot, so it has to be locked again before
        // the second screen is tried.
        mosa->setLockFlag(true);
        NavigationEvent change = NavigationEvent::changeScreen(std::string("introTo") + screen);
        game().dispatchEvent(change);
        // Lets the screen change play out; the assertion after it stops the test if the wrong
        // screen is up, since the casts below rely on it.
        stage().frame(90);
        ASSERT_EQ(game().getNowScreen(), screen);
        net().buyDuzi(*mosa);
        answer("TRUE", {{"jewel", 200}, {"dcode", "D0005"}});
        EXPECT_FALSE(mosa->lockFlag()) << screen;
        EXPECT_EQ(jewel(), 200);
        // The screen on show redraws the icon at once: open picture, no lock mark.
        const DuziSelectScreen& shownScreen = screen == std::string("Select")
                                                  ? static_cast<const DuziSelectScreen&>(*game().inSelect())
                                                  : *game().inSelectSub();
        EXPECT_EQ(shownScreen.duziSlots()[4]->currentFrame(), DuziSelectScreen::ICON_OPEN) << screen;
        EXPECT_FALSE(shownScreen.lockIcons()[4]->visible()) << screen;
    }
    // One sale sound for each of the two purchases.
    EXPECT_EQ(plays(SoundMgr::SOUND_SELL), 2);
}

TEST_F(ConnectPurchaseTest, FiveItemDrawAddsFiveItemsAndRevealsThemInListOrder) {
    net().buyEqp("eqp_j5");
    nlohmann::json list = nlohmann::json::array();
    // The ids are shuffled on purpose: a reveal that sorted them would start with 41 instead of 45
    // and fail the checks below.
    for (int idx : {45, 41, 43, 42, 44}) list.push_back(item(idx, "BB31"));
    // The balances and free draw counts are new totals, not changes: energy goes from 2000 to 1800
    // because the reply says 1800. Again, gold arrives as a string.
    answer("TRUE", {{"user_energy", 1800},
                    {"jewel", 0},
                    {"user_gold", "900"},
                    {"free_ge", 0},
                    {"free_ee", 2},
                    {"free_je", 0},
                    {"item_list", list},
                    {"buy_type", "eqp_j5"}});
    EXPECT_EQ(eqp().getEqpDataAll(0).size(), 5u);
    // The reveal shows the first and keeps the rest in the reply's order.
    ASSERT_TRUE(base().tempBuyItem());
    EXPECT_EQ(base().tempBuyItem()->idx(), 45);
    EXPECT_EQ(base().tempBuyIdxList(), (std::vector<int>{41, 43, 42, 44}));
    EXPECT_EQ(energy(), 1800);
    EXPECT_EQ(jewel(), 0);
    EXPECT_EQ(gold(), 900);
    EXPECT_EQ(data().free_ge(), 0);
    EXPECT_EQ(data().free_ee(), 2);
    EXPECT_EQ(data().free_je(), 0);
    // The test sent one request itself; the second was sent by the handling of the draw's reply.
    ASSERT_EQ(sentCount(), 2u);
    EXPECT_EQ(flagOf(1), "update_day_quest") << "the daily draw quest clears";
}

// Mend: the reveal only ever gets ids of items the main dinobot now holds.
TEST_F(ConnectPurchaseTest, DrawEntriesOfUnknownCodesOrOtherDinobotsNeverReachTheReveal) {
    net().buyEqp("eqp_g");
    // Of the six entries two are kept. 51 has a known code and belongs to the main dinobot. 52 and
    // 53 carry unknown codes, 55 has an unknown owner, and "junk" is not even an object. 54 is
    // valid but belongs to D0003. A bad entry is skipped without spoiling the rest of the list.
    answer("TRUE", {{"item_list",
                     {item(51, "HA11"), item(52, "XX11"), item(53, "HQ11"), item(54, "LS41", "D0003"),
                      item(55, "BC11", "D9999"), "junk"}},
                    {"buy_type", "eqp_g"}});
    ASSERT_TRUE(base().tempBuyItem());
    EXPECT_EQ(base().tempBuyItem()->idx(), 51);
    EXPECT_TRUE(base().tempBuyIdxList().empty());
    EXPECT_EQ(eqp().getEqpDataAll(0).size(), 1u);
    // D0003 is dinobot index 2. Its item is stored there, yet stays out of the main dinobot's
    // reveal.
    ASSERT_EQ(eqp().getEqpDataAll(2).size(), 1u);
    EXPECT_EQ(eqp().getEqpDataAll(2)[0]->idx(), 54);
    EXPECT_EQ(gold(), 1000) << "balances the reply leaves out stay";
    EXPECT_EQ(data().free_ge(), 1);
}

TEST_F(ConnectPurchaseTest, SellingRemovesTheItemAndWritesTheGold) {
    own(21);
    own(22);
    // Two items are owned and one is sold, so the checks can tell removing the right item from
    // emptying the list.
    net().sellEqp(*eqp().getEqpDataByIdx(0, 21), 80);
    answer("TRUE", {{"sell_idx", 21}, {"user_gold", 1080}});
    EXPECT_FALSE(eqp().getEqpDataByIdx(0, 21));
    EXPECT_TRUE(eqp().getEqpDataByIdx(0, 22));
    EXPECT_EQ(gold(), 1080);
    EXPECT_EQ(eqpPanel().itemCount(), 1) << "the equipment panel lists what is left";
    EXPECT_EQ(plays(SoundMgr::SOUND_SELL), 1);
}

TEST_F(ConnectPurchaseTest, EnhancementGivesTheExperienceAndUsesUpTheMaterials) {
    auto target = own(31, "HD11");
    own(32, "HD11");
    own(33, "HD11");
    net().upgEqp(*target, {eqp().getEqpDataByIdx(0, 32), eqp().getEqpDataByIdx(0, 33)}, 40, 20);
    // The request announced 20 experience, but the reply grants 40, and the reply's figure is the
    // one applied: 0 + 40 = 40. The materials to remove are named by the reply too, and of three
    // items only the target remains.
    answer("TRUE", {{"succ_mode", "GREAT"},
                    {"upg_idx", 31},
                    {"upg_exp", 40},
                    {"mat_idx_list", {32, 33}},
                    {"user_gold", 960},
                    {"maxUpg", "3"}});
    // This pointer was taken before the enhancement, so reading 40 through it shows that the held
    // item is changed in place and not replaced by a new object.
    EXPECT_EQ(target->exp(), 40);
    EXPECT_EQ(eqp().getEqpDataAll(0).size(), 1u);
    ASSERT_TRUE(base().tempUpgItem());
    EXPECT_EQ(base().tempUpgItem()->idx(), 31);
    EXPECT_EQ(base().tempUpgExpLeft(), 40);
    EXPECT_EQ(eqpPanel().itemCount(), 1);
    EXPECT_EQ(gold(), 960);
    EXPECT_EQ(data().myMaxUpg(), 3);
}

TEST_F(ConnectPurchaseTest, EverySlotExpansionAddsFiveToTheClientsOwnCount) {
    for (int i = 1; i <= 2; ++i) {
        net().exSlot("eqp");
        // The reply carries no slot count, so the client adds five by itself: 20, then 25, then
        // 30. The jewel total does come from the reply, 200 in the first round and 100 in the
        // second.
        answer("TRUE", {{"jewel", 300 - 100 * i}, {"slot_type", "eqp"}});
        EXPECT_EQ(data().slotEqp(), 20 + 5 * i);
        EXPECT_EQ(shown(), "ex_slot_comp");
        // Closes the message, so that the next round's shown() cannot pass on the one left from
        // this round.
        box().destroy();
    }
    EXPECT_EQ(jewel(), 100);
    EXPECT_EQ(eqpPanel().slotStr(), "0/30") << "the panel's counter follows each expansion";
}

TEST_F(ConnectPurchaseTest, ChestOpeningsHandTheirFlagToThePopup) {
    for (const char* flag : {"open_box", "open_box_re"}) {
        net().openBox(flag, "B");
        // gold is the new total and up_gold the prize to display. Both rounds send 1500 and the
        // balance ends at 1500, so the 500 is not added on top. For the chests, the negative boxA
        // makes getBoxA() true and the positive boxB makes getBoxB() false.
        answer("TRUE", {{"jewel", 301},
                        {"gold", 1500},
                        {"energy", 2001},
                        {"draw_ge", 4},
                        {"draw_ee", 5},
                        {"boxA", -30000},
                        {"boxB", 7000},
                        {"up_gold", 500},
                        {"up_energy", 0},
                        {"up_jewel", 0},
                        {"up_ge", 0},
                        {"up_ee", 0},
                        {"box_type", "B"}});
        // Only a first opening offers the video for one more.
        EXPECT_EQ(reward().icon(), 0);
        EXPECT_EQ(reward().text(), "500Golds");
        EXPECT_EQ(reward().videoOffer(), std::string(flag) == "open_box") << flag;
        EXPECT_EQ(reward().getRewardBoxType(), "B");
    }
    EXPECT_EQ(gold(), 1500);
    EXPECT_EQ(energy(), 2001);
    EXPECT_EQ(jewel(), 301);
    EXPECT_EQ(data().free_ge(), 4);
    EXPECT_EQ(data().free_ee(), 5);
    EXPECT_TRUE(data().getBoxA());
    EXPECT_FALSE(data().getBoxB());
    EXPECT_EQ(plays(SoundMgr::SOUND_DEV_UPG), 2);
}

TEST_F(ConnectPurchaseTest, LabUpgradesStoreTheLevelAndRunTheSlotsQuest) {
    // The request posts the present level, 4, and the reply brings the new one, 5, which is stored
    // as it stands.
    net().upgDev("upg_duzi", 0, 4, "g", 2000);
    answer("TRUE",
           {{"d_idx", 0}, {"d_lv", 5}, {"user_gold", 10}, {"user_jewel", 300}, {"user_energy", 2000}});
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziDataForCode("D0001")->getDuziUpLv(0), 5);
    // The upgrade was made in slot 0, which is tied to the attack quest; the quest is cleared for
    // dinobot index 0, the main one.
    EXPECT_EQ(QuestMgr::getInstance().getQuestState(Q::QUEST_ATT_UP, 0), Q::QUEST_CLEAR);
    EXPECT_EQ(gold(), 10);

    // The slots differ between the upgrades, 0, 1 and 0, and so do the levels, 5, 1 and 3. A level
    // written to the wrong row or slot therefore shows up in the card checks at the end.
    net().upgDev("upg_skill", 1, 0, "e", 2000);
    answer("TRUE", {{"d_idx", 1}, {"d_lv", 1}, {"user_gold", 10}, {"user_jewel", 300}, {"user_energy", 0}});
    EXPECT_EQ(data().getSkillLv(1), 1);
    net().upgDev("upg_power", 0, 2, "j", 450);
    answer("TRUE", {{"d_idx", 0}, {"d_lv", 3}, {"user_gold", 10}, {"user_jewel", 0}, {"user_energy", 0}});
    EXPECT_EQ(data().getPowerLv(0), 3);
    EXPECT_EQ(labPanel().cardLevel(GameDevInter::ROW_DUZI, 0), 5);
    EXPECT_EQ(labPanel().cardLevel(GameDevInter::ROW_SKILL, 1), 1);
    EXPECT_EQ(labPanel().cardLevel(GameDevInter::ROW_POWER, 0), 3);
}

// ---- the shared handlers go by the action the reply echoes ----

TEST_F(ConnectPurchaseTest, SharedHandlersFollowTheEchoedAction) {
    const nlohmann::json chest = {{"up_gold", 10}, {"box_type", "A"}};
    const nlohmann::json lab = {{"d_idx", 1}, {"d_lv", 2}};
    struct Case {
        std::function<void()> send;
        const char* echo;
        // A reference to one of the two results above, which must therefore be declared before the
        // table and outlive it.
        const nlohmann::json& result;
        std::function<bool()> reached;
    };
    // Every case sends one action and gets a reply that echoes a sibling action, so sender and
    // echo point to different outcomes. Sending upg_duzi with upg_skill echoed, for instance, must
    // set skill card 1 to level 2. Each lab action is echoed once, which is why all three stores
    // hold level 2 after the loop.
    const std::vector<Case> cases = {
        {[] { net().openBox("open_box", "A"); }, "open_box_re", chest,
         [this] { return !reward().videoOffer() && reward().getRewardBoxType() == "A"; }},
        {[] { net().openBox("open_box_re", "A"); }, "open_box", chest,
         [this] { return reward().videoOffer() && reward().text() == "10Golds"; }},
        {[] { net().upgDev("upg_duzi", 1, 1, "g", 400); }, "upg_skill", lab,
         [this] { return labPanel().cardLevel(GameDevInter::ROW_SKILL, 1) == 2; }},
        {[] { net().upgDev("upg_skill", 1, 1, "g", 400); }, "upg_power", lab,
         [this] { return labPanel().cardLevel(GameDevInter::ROW_POWER, 1) == 2; }},
        {[] { net().upgDev("upg_power", 1, 1, "g", 400); }, "upg_duzi", lab,
         [this] { return labPanel().cardLevel(GameDevInter::ROW_DUZI, 1) == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.echo);
        c.send();
        // The reply is put together by hand because its echo has to differ from the flag that was
        // sent. at(0) throws if the sender left nothing pending.
        ASSERT_TRUE(fake().respond(fake().pendingIds().at(0), 200, envelope("TRUE", c.echo, c.result)));
        EXPECT_TRUE(c.reached());
        EXPECT_EQ(shown(), "");
    }
    EXPECT_EQ(data().getSkillLv(1), 2);
    EXPECT_EQ(data().getPowerLv(1), 2);
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziDataForCode("D0001")->getDuziUpLv(1), 2);
}

TEST_F(ConnectPurchaseTest, AnEchoTheSharedHandlerDoesNotServeIsRefusedAsUnreadable) {
    // Every balance here differs from the starting values, so a handler that wrote any of them
    // before refusing the reply would be caught: gold would become 9 or 12, and jewel 7.
    const nlohmann::json balances = {{"jewel", 7}, {"user_gold", 9}, {"gold", 12}, {"box_type", "A"}};
    struct Case {
        std::function<void()> send;
        const char* code;
        const char* echo;
    };
    // The echo is judged before the result code. E6001 and E2002 have messages of their own when
    // the echo fits, but here they end in the same network message as a TRUE reply does.
    const std::vector<Case> cases = {
        {[] { net().openBox("open_box", "A"); }, "TRUE", "buy_eqp"},
        {[] { net().openBox("open_box_re", "A"); }, "TRUE", ""},
        {[] { net().openBox("open_box", "A"); }, "E6001", "upg_duzi"},
        {[] { net().upgDev("upg_duzi", 0, 0, "g", 400); }, "TRUE", "open_box"},
        {[] { net().upgDev("upg_skill", 0, 0, "g", 400); }, "TRUE", "upg_eqp"},
        {[] { net().upgDev("upg_power", 0, 0, "g", 400); }, "E2002", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " echoing \"" + c.echo + "\"");
        c.send();
        ASSERT_TRUE(fake().respond(fake().pendingIds().at(0), 200, envelope(c.code, c.echo, balances)));
        EXPECT_EQ(shown(), "network_err_continue");
        EXPECT_EQ(gold(), 1000);
        EXPECT_EQ(jewel(), 300);
        EXPECT_FALSE(busy());
        box().destroy();
    }
    EXPECT_TRUE(noHookReached());
    EXPECT_EQ(plays(SoundMgr::SOUND_DEV_UPG), 0);
}

// ---- the root's listeners ----

TEST_F(ConnectPurchaseTest, ARootThatIsGoneTakesItsListenersAndItsViewWithIt) {
    net().buyEqp("eqp_g");
    // Called while the draw is still unanswered, so it is held back and goes out after the draw's
    // reply. That makes it the last request sent, behind the quest update which that reply sets
    // off.
    net().exSlot("eqp");
    answer("TRUE", {{"user_gold", 900}, {"item_list", {item(61, "HA11")}}, {"buy_type", "eqp_g"}});
    ASSERT_TRUE(base().tempBuyItem());
    ASSERT_EQ(base().tempBuyItem()->idx(), 61);
    // The root goes away while the slot request is still open, so its answer arrives with no view
    // attached.
    game().dispose();
    EXPECT_EQ(net().view(), nullptr);
    // The draw's daily quest update waits unanswered before it.
    ASSERT_EQ(flagOf(sentCount() - 1), "ex_slot");
    // The id is given explicitly because the quest update is also pending and is older; the slot
    // request is the newest one.
    answerId(fake().pendingIds().back(), "TRUE", {{"jewel", 200}, {"slot_type", "eqp"}});
    // The managers still take the answer; no screen hears of it and no message opens.
    EXPECT_EQ(data().slotEqp(), 25);
    EXPECT_EQ(eqpPanel().slotStr(), "") << "the base screen heard nothing";
    EXPECT_EQ(shown(), "");
}

// ---- refusals, each with the balances its branch writes ----

TEST_F(ConnectPurchaseTest, EachErrorCodeOpensItsMessageAndWritesItsBalances) {
    // Each balance appears under two names with different values, so the result tells which field
    // a branch reads: jewel 7 or 11, energy 8 or 10, gold 9 or 12. No row expects 12, so the plain
    // gold field is never taken on a refusal.
    const nlohmann::json all = {{"jewel", 7},        {"energy", 8},      {"user_gold", 9},
                                {"user_energy", 10}, {"user_jewel", 11}, {"gold", 12}};
    struct Case {
        const char* name;
        std::function<void()> send;
        const char* code;
        const char* message;
        // The balances expected after the refusal; 1000, 2000 and 300 mean that the branch leaves
        // that balance alone.
        int gold, energy, jewel;
        // True where the refusal also erases the stored account number.
        bool reset;
    };
    // What a code does depends on the action it answers. E1001 on a gold charge writes jewel 7 and
    // opens a message, but on a sale it does nothing. Lab refusals write all three user balances
    // whatever the code, even the unnamed E4242, giving 9, 10 and 11. E6001 shows the same message
    // everywhere, but erases the account number only for the charge, dinobot, draw and slot
    // requests, not for chests or the lab.
    const std::vector<Case> cases = {
        {"charge jewel", [] { net().chargeGold("gold1"); }, "E1001", "not_enough_jewel", 1000, 2000, 7,
         false},
        {"charge energy", [] { net().chargeGold("gold1"); }, "E1003", "not_enough_energy", 1000, 8, 7, false},
        {"charge custno", [] { net().chargeGold("gold1"); }, "E6001", "err_custno_exit", 1000, 2000, 300,
         true},
        {"duzi jewel", [] { net().buyDuzi(*lockedMosa()); }, "E1001", "not_enough_jewel", 1000, 2000, 7,
         false},
        {"duzi custno", [] { net().buyDuzi(*lockedMosa()); }, "E6001", "err_custno_exit", 1000, 2000, 300,
         true},
        {"draw gold", [] { net().buyEqp("eqp_g"); }, "E3004", "not_enough_gold", 9, 2000, 300, false},
        {"draw energy", [] { net().buyEqp("eqp_e"); }, "E3003", "not_enough_energy", 1000, 10, 300, false},
        {"draw jewel", [] { net().buyEqp("eqp_j"); }, "E1001", "not_enough_jewel", 1000, 2000, 7, false},
        {"draw custno", [] { net().buyEqp("eqp_j"); }, "E6001", "err_custno_exit", 1000, 2000, 300, true},
        {"upgrade data", [] { net().upgEqp(*own(1), {own(2)}, 20, 10); }, "E2001", "network_err_intro", 1000,
         2000, 300, false},
        {"slot jewel", [] { net().exSlot("eqp"); }, "E1001", "not_enough_jewel", 1000, 2000, 7, false},
        {"slot custno", [] { net().exSlot("eqp"); }, "E6001", "err_custno_exit", 1000, 2000, 300, true},
        {"box custno", [] { net().openBox("open_box", "A"); }, "E6001", "err_custno_exit", 1000, 2000, 300,
         false},
        {"box re custno", [] { net().openBox("open_box_re", "A"); }, "E6001", "err_custno_exit", 1000, 2000,
         300, false},
        {"lab custno", [] { net().upgDev("upg_duzi", 0, 0, "g", 400); }, "E6001", "err_custno_exit", 9, 10,
         11, false},
        {"lab data", [] { net().upgDev("upg_skill", 0, 0, "e", 600); }, "E2001", "network_err_intro", 9, 10,
         11, false},
        {"lab gold", [] { net().upgDev("upg_duzi", 0, 0, "g", 400); }, "E2002", "not_enough_gold", 9, 10, 11,
         false},
        {"lab jewel", [] { net().upgDev("upg_power", 0, 0, "j", 50); }, "E2003", "not_enough_jewel", 9, 10,
         11, false},
        {"lab energy", [] { net().upgDev("upg_power", 0, 0, "e", 2000); }, "E2004", "not_enough_energy", 9,
         10, 11, false},
        {"sell names none", [] { net().sellEqp(*own(3), 20); }, "E1001", "", 1000, 2000, 300, false},
        {"unnamed code", [] { net().chargeGold("gold1"); }, "E4242", "", 1000, 2000, 300, false},
        {"unnamed lab code", [] { net().upgDev("upg_duzi", 0, 0, "g", 400); }, "E4242", "", 9, 10, 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier rows overwrite the balances and some erase the account number, so all four are
        // put back before every case; otherwise the outcome would depend on the order of the rows.
        data().setGold(1000);
        data().setEnergy(2000);
        data().setJewel(300);
        SaveMgr::getInstance().setCustno(CUSTNO);
        c.send();
        answer(c.code, all);
        EXPECT_EQ(shown(), c.message);
        EXPECT_EQ(gold(), c.gold);
        EXPECT_EQ(energy(), c.energy);
        EXPECT_EQ(jewel(), c.jewel);
        EXPECT_EQ(SaveMgr::getInstance().getCustno().has_value(), !c.reset);
        EXPECT_FALSE(busy());
        EXPECT_TRUE(noHookReached());
        // Needed for the rows that expect no message, which would otherwise still see the previous
        // one.
        box().destroy();
    }
}

// Mend: a reply that leaves out a balance keeps the balance instead of emptying it.
TEST_F(ConnectPurchaseTest, ABalanceTheReplyLeavesOutStaysAsItIs) {
    net().upgDev("upg_duzi", 0, 0, "g", 400);
    answer("E2002", {{"user_jewel", 5}});
    net().chargeGold("gold0");
    answer("TRUE", {{"charge_amount", 300}});
    net().openBox("open_box", "A");
    answer("TRUE", {{"up_gold", 10}, {"box_type", "A"}});
    // 1000 is kept through the lab refusal, the charge adds 300, and the chest's up_gold of 10 is
    // not added because that reply carries no gold total. Jewel takes the 5 from the first reply
    // and is left alone by the other two.
    EXPECT_EQ(gold(), 1300);
    EXPECT_EQ(energy(), 2000);
    EXPECT_EQ(jewel(), 5);
    EXPECT_EQ(data().free_ge(), 1);
}

TEST_F(ConnectPurchaseTest, AValueOfTheWrongShapeChangesNothing) {
    net().buyEqp("eqp_g");
    // The item in the list is well formed, yet it must not be stored either: a bad balance rejects
    // the whole reply, so nothing is applied halfway.
    answer("TRUE", {{"user_gold", {1, 2}}, {"item_list", {item(61, "HA11")}}});
    EXPECT_EQ(gold(), 1000);
    EXPECT_TRUE(eqp().getEqpDataAll(0).empty());
    EXPECT_EQ(shown(), "network_err_continue");
}

// ---- the confirm buttons ----

TEST_F(ConnectPurchaseTest, ConfirmButtonsSendTheirActionOrAskForCrystals) {
    auto item = own(71);
    struct Case {
        const char* type;
        PopMsgValue data, data2;
        // The jewel balance held at the moment the button is pressed.
        int crystals;
        const char* sentFlag;  // "" sends nothing
        const char* shownAfter;
    };
    // Most priced messages are tried with just enough crystals and with too few. A slot expansion
    // costs 100, so 100 sends and 99 asks for crystals; the gold charge turns at 50 and the lab
    // upgrade at 25, both prices carried in the message's values. Selling and a gold draw need no
    // crystals and send with 0. After sending, the two slot messages stay open while the others
    // close, and a dinobot that is too expensive opens not_enough_jewel instead of the charge
    // offer.
    const std::vector<Case> cases = {
        {"sell_eqp_confirm", PopMsgValue(item), 80, 0, "sell_eqp", ""},
        {"ex_eqp_slot_num", {}, {}, 100, "ex_slot", "ex_eqp_slot_num"},
        {"ex_eqp_slot_num", {}, {}, 99, "", "not_enough_jewel_charge"},
        {"buy_eqp_not_enought_slot", {}, {}, 100, "ex_slot", "buy_eqp_not_enought_slot"},
        {"buy_eqp_not_enought_slot", {}, {}, 0, "", "not_enough_jewel_charge"},
        {"shop_gold_jewel_confirm", PopMsgValue::List{50, "20,000 Gold"}, "gold2", 50, "charge_gold", ""},
        {"shop_gold_jewel_confirm", PopMsgValue::List{50, "20,000 Gold"}, "gold2", 49, "",
         "not_enough_jewel_charge"},
        {"buy_eqp_confirm", 1, "eqp_g5", 0, "buy_eqp", ""},
        {"not_enough_energy_buy_jewel", 25, PopMsgValue::List{"upg_skill", 1, 3}, 25, "upg_skill", ""},
        {"not_enough_energy_buy_jewel", 25, PopMsgValue::List{"upg_skill", 1, 3}, 24, "",
         "not_enough_jewel_charge"},
        {"buy_duzi", PopMsgValue(lockedMosa()), {}, 100, "buy_duzi", ""},
        {"buy_duzi", PopMsgValue(lockedMosa()), {}, 99, "", "not_enough_jewel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " with " + std::to_string(c.crystals));
        data().setJewel(c.crystals);
        const std::size_t before = sentCount();
        box().init(c.type, c.data, c.data2);
        // The box has to finish opening before it can take the press, and the second settle() lets
        // the follow-up message replace it before shown() is read.
        settle();
        pressOk();
        settle();
        EXPECT_EQ(shown(), c.shownAfter);
        if (*c.sentFlag) {
            ASSERT_EQ(sentCount(), before + 1);
            // Requests are numbered from 0, so the count taken before the press is the index of
            // the new request.
            EXPECT_EQ(flagOf(before), c.sentFlag);
            // A code without a message ends the request without selling or granting anything, so
            // the shared item is still there for later cases.
            answer("E4242");
        } else {
            EXPECT_EQ(sentCount(), before);
        }
        box().destroy();
    }
}

TEST_F(ConnectPurchaseTest, ConfirmButtonsSendTheKeptValues) {
    auto item = own(81);
    // Plenty for the 25 crystals asked below, so the shortage branch stays out of the way.
    data().setJewel(1000);
    box().init("sell_eqp_confirm", PopMsgValue(item), 96);
    settle();
    pressOk();
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(object(0)["sell_idx"], 81);
    EXPECT_EQ(object(0)["sell_price"], 96);
    answer("E4242");
    // The first value is the price in crystals, and the list holds the action, the slot and the
    // level. They come out as price 25, flag upg_power, d_idx 1 and d_lv 2, with p_type "j"
    // because the upgrade is now paid in jewels instead of energy.
    box().init("not_enough_energy_buy_jewel", 25, PopMsgValue::List{"upg_power", 1, 2});
    settle();
    pressOk();
    ASSERT_EQ(sentCount(), 2u);
    EXPECT_EQ(object(1), (nlohmann::ordered_json{{"flag", "upg_power"},
                                                 {"custno", CUSTNO},
                                                 {"d_idx", 1},
                                                 {"d_lv", 2},
                                                 {"p_type", "j"},
                                                 {"price", 25},
                                                 {"dcode", "D0001"}}));
}

}  // namespace
