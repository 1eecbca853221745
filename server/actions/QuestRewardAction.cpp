// "quest_reward": the claim of one cleared quest. The server pays what its own catalogue
// gives for that quest, once: it checks the quest against its own record (rewarded
// already? a daily quest cleared today? the mission met by the server's own values?) and never
// takes an amount from the client.
#include <string>

#include "server/ActionContext.hpp"
#include "server/ArmourEntry.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Roster.hpp"
#include "server/ServerClock.hpp"
#include "server/StartSet.hpp"
#include "server/actions/Actions.hpp"
#include "server/quest/QuestCatalogue.hpp"
#include "server/quest/QuestMission.hpp"
#include "server/quest/QuestPayout.hpp"
#include "server/quest/QuestString.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/QuestStore.hpp"
#include "server/store/RecordStore.hpp"

namespace server::actions {

namespace {

/// The longest quest string of the catalogue (the stage quests).
constexpr std::size_t QSTR_MAX_LENGTH = 16;

// The claim string is the client's string of the claimed type with the claimed quest
// already written as rewarded; the daily quests send none.
bool claimStringFits(const QuestType& type, std::string_view qstr, int index) {
    if (type.scope == QuestScope::DAILY) return qstr.empty();
    return QuestString::wellFormed(qstr, type.count()) &&
           QuestString::stateAt(qstr, index) == QuestString::DONE;
}

DinobotRow dinobotOf(AccountStore& accounts, std::int64_t custno, std::string_view dcode) {
    for (auto& row : accounts.dinobots(custno))
        if (row.dcode == dcode) return row;
    DinobotRow none;
    none.dcode = dcode;
    return none;
}

}  // namespace

Reply questReward(ActionContext& ctx) {
    const std::string dcode = ctx.fields.oneOf("dcode", Roster::CODES);
    const auto id = static_cast<int>(ctx.fields.integer("qtype", 0, INT32_MAX));
    const auto index = static_cast<int>(ctx.fields.integer("qidx", 0, INT32_MAX));
    const std::string qstr = ctx.fields.text("qstr", 0, QSTR_MAX_LENGTH);
    const QuestType* type = QuestCatalogue::find(id);
    if (ctx.fields.ok() && !type) ctx.fields.fail("qtype", "not a quest type");
    if (ctx.fields.ok() && index >= type->count()) ctx.fields.fail("qidx", "out of range");
    if (ctx.fields.ok() && !claimStringFits(*type, qstr, index))
        ctx.fields.fail("qstr", "not a claim string");
    if (!ctx.fields.ok()) return ctx.invalid();

    auto refuse = [&ctx](std::string_view code, const char* why) {
        Reply reply = ctx.error(code);
        reply.logNote = why;
        return reply;
    };

    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    QuestStore quests(ctx.db);
    const QuestReward reward = type->rewards[static_cast<std::size_t>(index)];
    std::string stateNow;

    if (type->scope == QuestScope::DAILY) {
        const std::int64_t today = ctx.clock.today();
        const QuestStore::Daily daily = QuestStore::dailyOf(*account, type->key);
        // A state from an earlier day is over: that day's quest can no longer be claimed.
        const bool setToday = daily.day == today;
        if (setToday && daily.state == QuestStore::Daily::DONE)
            return refuse(codes::QUEST_REWARDED, "rewarded today");
        if (!setToday || daily.state != QuestStore::Daily::CLEAR)
            return refuse(codes::QUEST_NOT_CLEARED, "not cleared today");
        quests.setDaily(ctx.custno, type->key, {QuestStore::Daily::DONE, today});
        stateNow = std::to_string(QuestStore::Daily::DONE);
    } else {
        const std::string owner = type->scope == QuestScope::ACCOUNT ? std::string() : dcode;
        const std::string stored = quests.get(ctx.custno, owner, type->key);
        if (QuestString::stateAt(stored, index) == QuestString::DONE)
            return refuse(codes::QUEST_REWARDED, "rewarded");
        const DinobotRow dinobot = dinobotOf(accounts, ctx.custno, dcode);
        const DinobotRecord record = RecordStore(ctx.db).load(ctx.custno, dcode);
        const auto met = QuestMission::metOnServer(id, index, *account, dinobot, record);
        if (met && !*met) return refuse(codes::QUEST_NOT_CLEARED, "mission not met");
        if (reward.kind == RewardKind::START_SET &&
            !StartSet::fits(ctx.db, ctx.custno, dcode, account->slotEqp))
            return refuse(codes::NO_ARMOUR_ROOM, "no room for the start set");
        // The claim string is also the client's upload of the type's other states.
        stateNow =
            QuestString::withDone(QuestString::merge(stored, qstr, type->count()), index, type->count());
        quests.store(ctx.custno, owner, type->key, stateNow);
    }

    QuestPayout::credit(*account, reward);
    accounts.updateBalances(*account);
    nlohmann::json items = nlohmann::json::array();
    if (reward.kind == RewardKind::START_SET)
        for (const auto& item : StartSet::grant(ctx.db, ctx.custno, dcode))
            items.push_back(ArmourEntry::of(item));

    return ctx.ok({
        {"qtype", id},
        {"qidx", index},
        {"qstr", stateNow},
        {"user_gold", account->gold},
        {"user_energy", account->energy},
        {"jewel", account->jewel},
        {"free_ge", account->freeGe},
        {"free_ee", account->freeEe},
        {"free_je", account->freeJe},
        {"ret_eqp", std::move(items)},
    });
}

}  // namespace server::actions
