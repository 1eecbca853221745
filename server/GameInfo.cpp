/*
 * Gathers what the stores hold for one account and writes it in a single pass as the result of a
 * success reply. The account row is loaded first, since a missing account ends the work before
 * anything is written; it later supplies the user values and the daily quests too. The helpers
 * above `reply` each write one object or field into the shared writer, so each must close what it
 * opens. Keys appear in the order of the calls, and every list or object must be closed before the
 * next key is written.
 */
#include "server/GameInfo.hpp"

#include <array>
#include <optional>
#include <string_view>

#include "server/Database.hpp"
#include "server/JsonText.hpp"
#include "server/Roster.hpp"
#include "server/ServerClock.hpp"
#include "server/quest/QuestCatalogue.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/ArmourStore.hpp"
#include "server/store/MailStore.hpp"
#include "server/store/NoticeStore.hpp"
#include "server/store/QuestStore.hpp"

namespace server {

namespace {

// The keys are the names the client reads and differ from the row's field names in places, so
// renaming a field here must leave its key alone. `remad` is converted to text before it is
// written.
void userInfo(JsonText& out, const AccountRow& a) {
    out.openObject()
        .field("tuto", a.tuto)
        .field("nick", a.nick)
        .field("user_duzi", a.userDuzi)
        .field("jewel", a.jewel)
        .field("user_gold", a.gold)
        .field("user_energy", a.energy)
        .field("slot_eqp", a.slotEqp)
        .field("maxUpg", a.maxUpg)
        .field("vip", a.vip)
        .field("dvip", a.dvip)
        .field("boxA", a.boxA)
        .field("boxB", a.boxB)
        .field("videoCash", a.videoCash)
        .field("pack_a", a.packA)
        .field("pack_b", a.packB)
        .field("free_ge", a.freeGe)
        .field("free_ee", a.freeEe)
        .field("free_je", a.freeJe)
        .field("skil_lv_0", a.skillLv[0])
        .field("skil_lv_1", a.skillLv[1])
        .field("dpow_lv_0", a.powerLv[0])
        .field("dpow_lv_1", a.powerLv[1])
        .field("reset_flag", a.resetFlag)
        .field("remad", std::to_string(a.remad))
        .closeObject();
}

void dinobotEntry(JsonText& out, const DinobotRow& d) {
    out.openObject()
        .field("dcode", d.dcode)
        .field("exp", d.exp)
        .field("a_lv", d.attackLv)
        .field("d_lv", d.defenceLv)
        .field("h_lv", d.hpLv)
        .field("s_lv", d.skillLv)
        .field("lockf", d.lockf)
        .field("sup_t", d.supT)
        .field("stage", d.stage)
        .closeObject();
}

// An entry carries no dinobot code: only its position tells whose it is. The tier list must
// therefore be written from the same rows, in the same order, as the dinobot list.
void tierEntry(JsonText& out, const DinobotRow& d) {
    out.openObject()
        .field("tier", d.tier)
        .field("score", d.score)
        .field("mmr", d.mmr)
        .field("win", d.win)
        .field("lose", d.lose)
        .field("arenaYN", d.arenaYN)
        .closeObject();
}

void armourEntry(JsonText& out, const ArmourRow& item) {
    out.openObject()
        .field("idx", item.idx)
        .field("code", item.code)
        .field("duzi_code", item.duziCode)
        .field("att", item.att)
        .field("def", item.def)
        .field("sta", item.sta)
        .field("spd", item.spd)
        .field("ctd", item.ctd)
        .field("ctp", item.ctp)
        .field("exp", item.exp)
        .closeObject();
}

// A string that is not stored reads as empty, so callers can write the key without a check of
// their own.
std::string_view questString(const QuestStore::Strings& strings, std::string_view dcode,
                             std::string_view key) {
    auto it = strings.find(std::pair<std::string_view, std::string_view>(dcode, key));
    return it == strings.end() ? std::string_view() : std::string_view(it->second);
}

// A daily quest state counts only on the server day it was set; the client reads the
// "T" key as that validity.
void dailyQuest(JsonText& out, std::string_view key, std::int64_t state, std::int64_t day,
                std::int64_t today) {
    // A day of 0 never counts, even if today were 0. A state of 2 set on day 100 is written as "2"
    // with "1" under the "T" key on day 100, and as "0" with "0" on day 101.
    const bool valid = day == today && day != 0;
    out.field(key, valid ? std::to_string(state) : std::string("0"));
    out.field(std::string(key) + "T", valid ? "1" : "0");
}

}  // namespace

// Written as text rather than built as a tree first: this is the largest answer and the one
// every start of the game asks for, and the tree's many small allocations cost most of it.
std::optional<Reply> GameInfo::reply(Database& db, const ServerClock& clock, std::int64_t custno,
                                     std::string_view flag) {
    AccountStore accounts(db);
    auto account = accounts.load(custno);
    if (!account) return std::nullopt;
    const std::int64_t now = clock.now();
    // The day comes from the same reading of the clock as `svrtime`, and notices and mail are
    // selected with it as well, so one reply cannot mix two moments around a change of day.
    const std::int64_t today = clock.dayOf(now);

    // The envelope around the result is written in the same text, so it is never copied.
    JsonText out = Reply::okWriter(flag);
    out.openObject().field("svrtime", now);

    out.key("eqp_list").openList();
    for (const auto& item : ArmourStore(db).list(custno)) armourEntry(out, item);
    out.closeList();

    // Every one of the eight has an entry, in roster order, even if a row went missing (a
    // stand-in, made only then: each row holds texts that would be allocated for nothing).
    const auto stored = accounts.dinobots(custno);
    // Pointers into `stored` and `standIns`, placed by roster index, so the order in which the
    // store returns its rows does not matter. Both must stay alive and unmoved until the tier list
    // is written. A row whose code is not in the roster is skipped.
    std::array<const DinobotRow*, Roster::SIZE> rows{};
    for (const auto& row : stored)
        if (const auto at = Roster::indexOf(row.dcode)) rows[*at] = &row;
    std::array<std::optional<DinobotRow>, Roster::SIZE> standIns;
    for (std::size_t i = 0; i < Roster::SIZE; ++i) {
        if (rows[i]) continue;
        DinobotRow& standIn = standIns[i].emplace();
        // Only the code and `lockf` are set; the other fields go out with the row type's own
        // defaults.
        standIn.dcode = Roster::CODES[i];
        standIn.lockf = "Y";
        rows[i] = &standIn;
    }
    out.key("duzi_list").openList();
    for (const DinobotRow* row : rows) dinobotEntry(out, *row);
    out.closeList();
    out.key("user_info");
    userInfo(out, *account);
    out.key("tier_list").openList();
    for (const DinobotRow* row : rows) tierEntry(out, *row);
    out.closeList();

    // Every key of the catalogue is present, "" where nothing is stored yet.
    const auto quests = QuestStore(db).load(custno);
    const std::string accountScope;
    out.key("cquest_list").openObject();
    // This object mixes two sources: daily states come from the account row, account strings from
    // the quest store. Types of dinobot scope are passed over here and written in the list below.
    for (const QuestType& type : QuestCatalogue::all()) {
        if (type.scope == QuestScope::DAILY) {
            const auto daily = QuestStore::dailyOf(*account, type.key);
            dailyQuest(out, type.key, daily.state, daily.day, today);
        } else if (type.scope == QuestScope::ACCOUNT) {
            out.field(type.key, questString(quests, accountScope, type.key));
        }
    }
    out.closeObject();
    out.key("quest_list").openList();
    // These objects carry no code either, so the client can match them to dinobots only by roster
    // order. Each one goes through the whole catalogue again and keeps the types of dinobot scope.
    for (const std::string_view dcode : Roster::CODES) {
        out.openObject();
        for (const QuestType& type : QuestCatalogue::all())
            if (type.scope == QuestScope::DINOBOT) out.field(type.key, questString(quests, dcode, type.key));
        out.closeObject();
    }
    out.closeList();

    out.key("notice").openList();
    for (const auto& n : NoticeStore(db).running(now)) {
        out.openObject()
            .field("type", n.type)
            .field("sdate", n.sdate)
            .field("edate", n.edate)
            .field("desc_k", n.descK)
            .field("desc_e", n.descE)
            .field("data", n.data);
        out.key("ver_min").real(n.verMin).key("ver_max").real(n.verMax).closeObject();
    }
    out.closeList();
    out.key("mail").openList();
    for (const auto& m : MailStore(db).open(custno, now)) {
        out.openObject()
            .field("idx", m.idx)
            .field("mail_type", m.mailType)
            .field("desc_k", m.descK)
            .field("desc_e", m.descE)
            .field("desc_j", m.descJ)
            .field("ret_type", m.retType)
            .field("ret_value", m.retValue)
            .field("rdate", m.rdate)
            .field("dcode", m.dcode)
            .closeObject();
    }
    out.closeList();
    // Closes the result object opened before `svrtime`; it has to be complete before the text is
    // handed over as the reply of the same flag.
    out.closeObject();
    return Reply::okWritten(flag, out);
}

}  // namespace server
