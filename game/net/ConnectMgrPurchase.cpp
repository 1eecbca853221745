// The purchase and upgrade actions: gold, dinobot unlocks, armour draws, selling and
// enhancing armour, slot expansions, the free chests and the lab levels. The server decides
// every price and outcome; the handlers write its totals into the managers and hand the
// outcome to the screens that sell them.
#include <array>
#include <string>
#include <vector>

#include "custom/InGameConst.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpData.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "net/ReplyBalances.hpp"
#include "platform/base/Log.hpp"
#include "util/ReplyValue.hpp"

namespace {

using Kind = ServerReply::Kind;
namespace lenient = platform::lenient;

// These are constexpr references, so each is bound at compile time to an entry with static
// storage. That is what lets openBox and upgDev take their addresses, and lets the flag arrays
// below be built from them as constants.
constexpr const ConnectAction& CHARGE_GOLD = connect_actions::of("charge_gold");
constexpr const ConnectAction& BUY_DUZI = connect_actions::of("buy_duzi");
constexpr const ConnectAction& BUY_EQP = connect_actions::of("buy_eqp");
constexpr const ConnectAction& SELL_EQP = connect_actions::of("sell_eqp");
constexpr const ConnectAction& UPG_EQP = connect_actions::of("upg_eqp");
constexpr const ConnectAction& EX_SLOT = connect_actions::of("ex_slot");
constexpr const ConnectAction& OPEN_BOX = connect_actions::of("open_box");
constexpr const ConnectAction& OPEN_BOX_RE = connect_actions::of("open_box_re");
constexpr const ConnectAction& UPG_DUZI = connect_actions::of("upg_duzi");
constexpr const ConnectAction& UPG_SKILL = connect_actions::of("upg_skill");
constexpr const ConnectAction& UPG_POWER = connect_actions::of("upg_power");

/// The actions each shared handler serves, by the flag the reply echoes.
constexpr std::array<std::string_view, 2> CHEST_ACTIONS = {OPEN_BOX.flag, OPEN_BOX_RE.flag};
constexpr std::array<std::string_view, 3> LAB_ACTIONS = {UPG_DUZI.flag, UPG_SKILL.flag, UPG_POWER.flag};

/// The slots of the main dinobot's lab in the order of `d_idx`, with the quest each raises.
constexpr std::array<int, 4> LAB_QUESTS = {QuestMgr::QUEST_ATT_UP, QuestMgr::QUEST_DEF_UP,
                                           QuestMgr::QUEST_STA_UP, QuestMgr::QUEST_SKL_UP};

// The main dinobot as a position in the roster. The armour calls take it as the owner, and
// onBuyEqp compares the same value with what rosterIndexOf returns.
int mainIndex() {
    return DataMgr::getInstance().getUserDuzi();
}

// Walks DUZI_TEAM in order and gives the position of the first match. An unknown code gives -1,
// which a caller has to rule out before using the result as an owner index.
int rosterIndexOf(const std::string& code) {
    for (std::size_t i = 0; i < InGameConst::DUZI_TEAM.size(); ++i)
        if (InGameConst::DUZI_TEAM[i] == code) return static_cast<int>(i);
    return -1;
}

// An armour code the inventories can show: head, body or leg of a known grade.
bool drawableCode(const std::string& code) {
    // The length test has to come first, because code[0] and substr(1, 1) need characters to read.
    // A four-character code starting with H passes if its second character is a known grade; the
    // last two characters are not looked at.
    if (code.size() != 4) return false;
    const char type = code[0];
    return (type == 'H' || type == 'B' || type == 'L') && EqpMgr::isKnownGrade(code.substr(1, 1));
}

void play(const char* sound) {
    SoundMgr::getInstance().playSound(sound);
}

// Converts element by element, so order and duplicates are kept. Anything that is not an array
// gives an empty list, which lets callers loop over the result without a check.
std::vector<int> intList(const nlohmann::json& list) {
    std::vector<int> values;
    if (!list.is_array()) return values;
    for (const nlohmann::json& value : list) values.push_back(reply::toInt(value));
    return values;
}

}  // namespace

// ---- gold ----

void ConnectMgr::chargeGold(const std::string& chargeType) {
    // Only the type of charge is sent. The gold gained comes back as charge_amount, so no amount
    // has to be remembered between request and reply.
    post(CHARGE_GOLD, {{"charge_type", chargeType}},
         [this](const ServerReply& reply) { return onChargeGold(reply); });
}

bool ConnectMgr::onChargeGold(const ServerReply& reply) {
    if (!expect(reply, CHARGE_GOLD,
                {{"charge_amount", Kind::INT}, {"jewel", Kind::INT}, {"energy", Kind::INT}}))
        return false;
    const nlohmann::json& result = reply.result();
    const int amount = reply::intAt(result, "charge_amount");
    // Gold arrives as an amount gained and goes through incGold, while jewel and energy are
    // written from the reply as totals. Passing charge_amount to the balance writer instead would
    // replace the player's gold with the size of the charge.
    DataMgr::getInstance().incGold(amount, true);
    reply_balances::write(result, {"jewel", "energy"});
    message("confirm_gold", std::to_string(amount));
    return true;
}

// ---- dinobot unlock ----

void ConnectMgr::buyDuzi(const ArenaDuziData& duzi) {
    // Nothing about the record is kept for the reply: the handler finds the dinobot again through
    // the dcode the server sends back, so the caller's object need not outlive this call.
    post(BUY_DUZI, {{"dcode", duzi.duziCode()}, {"price", duzi.lockBuyPrice()}},
         [this](const ServerReply& reply) { return onBuyDuzi(reply); });
}

bool ConnectMgr::onBuyDuzi(const ServerReply& reply) {
    if (!expect(reply, BUY_DUZI, {{"jewel", Kind::INT}, {"dcode", Kind::TEXT}})) return false;
    const nlohmann::json& result = reply.result();
    reply_balances::write(result, {"jewel"});
    // A code that matches no record unlocks nothing, but the jewel total is already written and
    // the screen is still told, so the balance follows the server either way.
    if (auto record = DuziMgr::getInstance().getMyDuziDataForCode(lenient::textAt(result, "dcode")))
        record->setLockFlag(false);
    // Only the selection screen on show is drawn, and only a drawn one redraws its icons.
    tell<SelectListener>([](SelectListener& screen) { screen.updateDuziSlot(); });
    play(SoundMgr::SOUND_SELL);
    return true;
}

// ---- armour ----

void ConnectMgr::buyEqp(const std::string& buyType) {
    // The draw is asked for the dinobot that is main at this moment. The main dinobot may change
    // before the reply comes, which is why each item in the reply is filed by its own duzi_code.
    post(BUY_EQP, {{"buy_type", buyType}, {"duzi_code", mainDuziCode()}},
         [this](const ServerReply& reply) { return onBuyEqp(reply); });
}

bool ConnectMgr::onBuyEqp(const ServerReply& reply) {
    if (!expect(reply, BUY_EQP,
                {{"user_energy", Kind::INT},
                 {"jewel", Kind::INT},
                 {"user_gold", Kind::INT},
                 {"free_ge", Kind::INT},
                 {"free_ee", Kind::INT},
                 {"free_je", Kind::INT},
                 {"item_list", Kind::LIST},
                 {"buy_type", Kind::TEXT}}))
        return false;
    const nlohmann::json& result = reply.result();
    reply_balances::write(result, {"user_energy", "jewel", "user_gold"});
    reply_balances::write(result, {"free_ge", "free_ee", "free_je"});
    // The reveal shows the main dinobot's new items: an entry for another dinobot goes to
    // that dinobot's armour only, and one naming no dinobot or no armour goes nowhere.
    const int mainOwner = DataMgr::getInstance().getUserDuzi();
    // Holds item ids rather than the items themselves, in the order of the reply.
    std::vector<int> revealed;
    for (const nlohmann::json& entry : lenient::arrayAt(result, "item_list")) {
        // The object test stands first so that the code is read only from an entry that has
        // fields. A refused entry is skipped alone; the ones after it are still taken in.
        if (!entry.is_object() || !drawableCode(lenient::textAt(entry, "code"))) {
            platform::Log::warn("buy_eqp: an item of an unknown kind is left out");
            continue;
        }
        const int owner = rosterIndexOf(lenient::textAt(entry, "duzi_code"));
        if (owner < 0) {
            platform::Log::warn("buy_eqp: an item for no known dinobot is left out");
            continue;
        }
        // Each accepted item is stored under its own owner, but only the main dinobot's are shown.
        // With main dinobot 2 and entries for 2 and 0, both are stored and one id is revealed. An
        // empty result from inputBuyEqp is left out of the reveal too.
        auto item = EqpMgr::getInstance().inputBuyEqp(owner, entry);
        if (item && owner == mainOwner) revealed.push_back(item->idx());
    }
    const std::string buyType = lenient::textAt(result, "buy_type");
    // Told after the loop, so the revealed ids are already in the inventory when the screen looks
    // them up. The lambda captures locals by reference and must therefore run before this handler
    // returns.
    tell<PurchaseListener>([&](PurchaseListener& screen) { screen.buyAfterEqp(buyType, revealed); });
    // Raised once for an accepted reply, not once for each item drawn.
    QuestMgr::getInstance().chkQuest(QuestMgr::QUEST_DAY_DRAW, 0, true);
    return true;
}

void ConnectMgr::sellEqp(const EqpData& item, int price) {
    post(SELL_EQP, {{"sell_idx", item.idx()}, {"sell_price", price}},
         [this](const ServerReply& reply) { return onSellEqp(reply); });
}

bool ConnectMgr::onSellEqp(const ServerReply& reply) {
    if (!expect(reply, SELL_EQP, {{"sell_idx", Kind::INT}, {"user_gold", Kind::INT}})) return false;
    const nlohmann::json& result = reply.result();
    // The item to remove is named by the reply's sell_idx, not remembered from the request, and it
    // is removed from the armour of the current main dinobot.
    EqpMgr::getInstance().removeSellEqp(mainIndex(), reply::intAt(result, "sell_idx"));
    // The item has left the inventory by now, but the gold total is written on the next line. Code
    // in sellDuziEqp should not count on the new balance.
    tell<PurchaseListener>([](PurchaseListener& screen) { screen.sellDuziEqp(); });
    reply_balances::write(result, {"user_gold"});
    play(SoundMgr::SOUND_SELL);
    return true;
}

void ConnectMgr::upgEqp(const EqpData& target, const std::vector<std::shared_ptr<EqpData>>& materials,
                        int price, int exp) {
    // Made an array explicitly: a default json value is null and would be sent as null, not as an
    // empty list, when no material is added. Null pointers among the materials are skipped below.
    nlohmann::ordered_json ids = nlohmann::ordered_json::array();
    for (const auto& material : materials)
        if (material) ids.push_back(material->idx());
    post(UPG_EQP, {{"upg_idx", target.idx()}, {"upg_price", price}, {"upg_exp", exp}, {"mat_idx_list", ids}},
         [this](const ServerReply& reply) { return onUpgEqp(reply); });
}

bool ConnectMgr::onUpgEqp(const ServerReply& reply) {
    if (!expect(reply, UPG_EQP,
                {{"succ_mode", Kind::TEXT},
                 {"upg_idx", Kind::INT},
                 {"upg_exp", Kind::INT},
                 {"mat_idx_list", Kind::LIST},
                 {"user_gold", Kind::INT},
                 {"maxUpg", Kind::INT}}))
        return false;
    const nlohmann::json& result = reply.result();
    const int idx = reply::intAt(result, "upg_idx");
    const int gained = reply::intAt(result, "upg_exp");
    const std::vector<int> materials = intList(lenient::arrayAt(result, "mat_idx_list"));
    EqpMgr& eqp = EqpMgr::getInstance();
    // The experience is added as a gain to whatever the item holds. If the item is not found under
    // the main dinobot this step is skipped, and the materials are still removed.
    if (auto item = eqp.getEqpDataByIdx(mainIndex(), idx)) item->incExp(gained);
    // The upgraded item must survive even if the list names it. With idx 7 and the list 3, 7, 9,
    // only 3 and 9 are removed.
    for (int material : materials)
        if (material != idx) eqp.removeSellEqp(mainIndex(), material);
    const std::string succMode = lenient::textAt(result, "succ_mode");
    // The screen receives the list as the reply gave it, including an entry equal to idx that the
    // loop above passed over.
    tell<PurchaseListener>(
        [&](PurchaseListener& screen) { screen.afterUpgEqp(succMode, idx, gained, materials); });
    reply_balances::write(result, {"user_gold"});
    // A reply without maxUpg keeps the stored maximum; without this test a missing value would be
    // read as a number and overwrite it.
    if (!lenient::at(result, "maxUpg").is_null())
        DataMgr::getInstance().setMyMaxUpg(reply::intAt(result, "maxUpg"));
    return true;
}

// ---- slots ----

void ConnectMgr::exSlot(const std::string& slotType) {
    post(EX_SLOT, {{"slot_type", slotType}}, [this](const ServerReply& reply) { return onExSlot(reply); });
}

bool ConnectMgr::onExSlot(const ServerReply& reply) {
    if (!expect(reply, EX_SLOT, {{"jewel", Kind::INT}, {"slot_type", Kind::TEXT}})) return false;
    const nlohmann::json& result = reply.result();
    reply_balances::write(result, {"jewel"});
    const std::string slotType = lenient::textAt(result, "slot_type");
    // Only the armour type changes a count here; for other slot types the screen alone is told.
    if (slotType == "eqp") {
        DataMgr& data = DataMgr::getInstance();
        // The handler reads no slot count from the reply, so the step of 5 must match what the
        // server grants. The quest line reads the count back after the write: from 30 slots, both
        // the stored count and the quest get 35.
        data.setSlotEqp(data.slotEqp() + 5);
        QuestMgr::getInstance().chkQuest(QuestMgr::QUEST_SLOT_EQP, data.slotEqp(), true);
    }
    tell<PurchaseListener>([&](PurchaseListener& screen) { screen.afterExSlot(slotType); });
    message("ex_slot_comp");
    return true;
}

// ---- chests ----

void ConnectMgr::openBox(const std::string& flag, const std::string& boxType) {
    // Maps the caller's text to one of the two known actions, so an unknown flag ends in a warning
    // and no request is sent.
    const ConnectAction* action = flag == OPEN_BOX.flag      ? &OPEN_BOX
                                  : flag == OPEN_BOX_RE.flag ? &OPEN_BOX_RE
                                                             : nullptr;
    if (!action) {
        platform::Log::warn("openBox: no such chest action");
        return;
    }
    // The nullptr is the place where connInapp passes its handler for a lost reply; chests have
    // none. The list names both chest flags because both actions share onOpenBox.
    post(
        *action, {{"box_type", boxType}}, [this](const ServerReply& reply) { return onOpenBox(reply); },
        nullptr, CHEST_ACTIONS);
}

bool ConnectMgr::onOpenBox(const ServerReply& reply) {
    // Replies to either chest action are checked here under OPEN_BOX with one field list. Which of
    // the two was answered is read from reply.flag() further down.
    if (!expect(reply, OPEN_BOX,
                {{"jewel", Kind::INT},
                 {"gold", Kind::INT},
                 {"energy", Kind::INT},
                 {"draw_ge", Kind::INT},
                 {"draw_ee", Kind::INT},
                 {"boxA", Kind::INT},
                 {"boxB", Kind::INT},
                 {"up_gold", Kind::INT},
                 {"up_energy", Kind::INT},
                 {"up_jewel", Kind::INT},
                 {"up_ge", Kind::INT},
                 {"up_ee", Kind::INT},
                 {"box_type", Kind::TEXT}}))
        return false;
    const nlohmann::json& result = reply.result();
    reply_balances::write(result, {"jewel", "gold", "energy"});
    reply_balances::write(result, {"draw_ge", "draw_ee"});
    DataMgr& data = DataMgr::getInstance();
    // The two box times are updated as a pair: a reply carrying only one of them changes neither.
    if (!lenient::at(result, "boxA").is_null() && !lenient::at(result, "boxB").is_null())
        data.updateBoxTime(lenient::intAt(result, "boxA"), lenient::intAt(result, "boxB"));
    play(SoundMgr::SOUND_DEV_UPG);
    // The offer of a second opening follows the action the reply answers.
    const std::string flag = reply.flag();
    const std::string boxType = lenient::textAt(result, "box_type");
    tell<PurchaseListener>([&](PurchaseListener& screen) {
        // The up_ values are what the chest gave and serve the display only, since the totals are
        // already written. With jewel 120 and up_jewel 20, 120 is stored and 20 is shown; adding
        // it again would count it twice.
        screen.afterOpenBox(reply::intAt(result, "up_gold"), reply::intAt(result, "up_energy"),
                            reply::intAt(result, "up_jewel"), reply::intAt(result, "up_ge"),
                            reply::intAt(result, "up_ee"), flag, boxType);
    });
    return true;
}

// ---- the lab ----

void ConnectMgr::upgDev(const std::string& flag, int slot, int level, const std::string& payType, int price) {
    const ConnectAction* action = flag == UPG_DUZI.flag    ? &UPG_DUZI
                                  : flag == UPG_SKILL.flag ? &UPG_SKILL
                                  : flag == UPG_POWER.flag ? &UPG_POWER
                                                           : nullptr;
    if (!action) {
        platform::Log::warn("upgDev: no such lab action");
        return;
    }
    // One request shape serves all three labs, so the main dinobot's code travels with skill and
    // power upgrades as well.
    post(
        *action,
        {{"d_idx", slot}, {"d_lv", level}, {"p_type", payType}, {"price", price}, {"dcode", mainDuziCode()}},
        [this](const ServerReply& reply) { return onUpgDev(reply); }, nullptr, LAB_ACTIONS);
}

bool ConnectMgr::onUpgDev(const ServerReply& reply) {
    if (!expect(reply, UPG_DUZI,
                {{"d_idx", Kind::INT},
                 {"d_lv", Kind::INT},
                 {"user_gold", Kind::INT},
                 {"user_jewel", Kind::INT},
                 {"user_energy", Kind::INT}}))
        return false;
    const nlohmann::json& result = reply.result();
    // A confirmation that names no slot or no level moves no level: read as 0 it would set
    // the attack back to the start.
    if (lenient::at(result, "d_idx").is_null() || lenient::at(result, "d_lv").is_null()) {
        platform::Log::warn("lab: the confirmation names no slot or level; the levels stay");
        // The balances are still taken over, since the server may have charged for the upgrade.
        // The return that follows skips the screen and the quest, which have no slot or level to
        // be told.
        reply_balances::write(result, {"user_gold", "user_jewel", "user_energy"});
        return true;
    }
    const int slot = reply::intAt(result, "d_idx");
    const int level = reply::intAt(result, "d_lv");
    // The action the reply echoes decides which lab this is.
    const std::string flag = reply.flag();
    if (flag == UPG_DUZI.flag) {
        auto record = DuziMgr::getInstance().getMyDuziDataForCode(mainDuziCode());
        // Accepts slots 0 to 3, the positions of LAB_QUESTS; 4 or -1 changes no level. The size is
        // cast to int so that the comparison stays signed.
        if (record && slot >= 0 && slot < static_cast<int>(LAB_QUESTS.size())) {
            record->setDuziUpLv(slot, level);
            // Has to follow setDuziUpLv, so that the status is refreshed with the new level in
            // place.
            record->updateDuziStatus();
        }
        // Called with the reply's own slot and level even when no record was found or the slot is
        // out of range, so the listener has to do its own check before indexing with slot.
        tell<PurchaseListener>([&](PurchaseListener& screen) { screen.afterUpgDuzi(slot, level); });
        // The test is repeated because the quest is raised only after the screen has been told.
        // The level is read back from the record, so the quest sees what was stored, not what the
        // reply said.
        if (record && slot >= 0 && slot < static_cast<int>(LAB_QUESTS.size()))
            QuestMgr::getInstance().chkQuest(LAB_QUESTS[static_cast<std::size_t>(slot)],
                                             record->getDuziUpLv(slot), true);
    } else if (flag == UPG_SKILL.flag) {
        // Skill and power levels live in DataMgr, not in a dinobot's record, and neither branch
        // raises a quest here.
        DataMgr::getInstance().setSkillLv(slot, level);
        tell<PurchaseListener>([&](PurchaseListener& screen) { screen.afterUpgSkill(slot, level); });
    } else {
        // Reached by any flag other than the two tested above, which among LAB_ACTIONS leaves
        // upg_power. A further lab action would need its own branch before this one, or its level
        // would be stored as a power level.
        DataMgr::getInstance().setPowerLv(slot, level);
        tell<PurchaseListener>([&](PurchaseListener& screen) { screen.afterUpgPower(slot, level); });
    }
    // Written last, after the screens were told, so the afterUpg calls run while the old balances
    // are still in place.
    reply_balances::write(result, {"user_gold", "user_jewel", "user_energy"});
    return true;
}
