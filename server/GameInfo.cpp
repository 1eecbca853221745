#include "server/GameInfo.hpp"

#include <array>
#include <string_view>

#include "server/Database.hpp"
#include "server/Roster.hpp"
#include "server/ServerClock.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/ArmourStore.hpp"
#include "server/store/MailStore.hpp"
#include "server/store/NoticeStore.hpp"
#include "server/store/QuestStore.hpp"

namespace server {

namespace {

using nlohmann::json;

// The per-dinobot quest strings of a `quest_list` entry, in the client's order.
constexpr std::array<std::string_view, 15> DINOBOT_QUEST_KEYS = {
    "st",      "stage",   "tier",    "win",   "winning", "duziLv", "upgEqpD", "upgEqpC",
    "upgEqpB", "upgEqpA", "upgEqpS", "attUp", "defUp",   "staUp",  "sklUp",
};
constexpr std::array<std::string_view, 2> ACCOUNT_QUEST_KEYS = {"upgEqp", "slotEqp"};

json userInfo(const AccountRow& a) {
    return {
        {"tuto", a.tuto},
        {"nick", a.nick},
        {"user_duzi", a.userDuzi},
        {"jewel", a.jewel},
        {"user_gold", a.gold},
        {"user_energy", a.energy},
        {"slot_eqp", a.slotEqp},
        {"maxUpg", a.maxUpg},
        {"vip", a.vip},
        {"dvip", a.dvip},
        {"boxA", a.boxA},
        {"boxB", a.boxB},
        {"videoCash", a.videoCash},
        {"pack_a", a.packA},
        {"pack_b", a.packB},
        {"free_ge", a.freeGe},
        {"free_ee", a.freeEe},
        {"free_je", a.freeJe},
        {"skil_lv_0", a.skillLv[0]},
        {"skil_lv_1", a.skillLv[1]},
        {"dpow_lv_0", a.powerLv[0]},
        {"dpow_lv_1", a.powerLv[1]},
        {"reset_flag", a.resetFlag},
        {"remad", std::to_string(a.remad)},
    };
}

json dinobotEntry(const DinobotRow& d) {
    return {
        {"dcode", d.dcode},    {"exp", d.exp},    {"a_lv", d.attackLv},
        {"d_lv", d.defenceLv}, {"h_lv", d.hpLv},  {"s_lv", d.skillLv},
        {"lockf", d.lockf},    {"sup_t", d.supT}, {"stage", d.stage},
    };
}

json tierEntry(const DinobotRow& d) {
    return {{"tier", d.tier}, {"score", d.score}, {"mmr", d.mmr},
            {"win", d.win},   {"lose", d.lose},   {"arenaYN", d.arenaYN}};
}

json armourEntry(const ArmourRow& item) {
    return {
        {"idx", item.idx}, {"code", item.code}, {"duzi_code", item.duziCode},
        {"att", item.att}, {"def", item.def},   {"sta", item.sta},
        {"spd", item.spd}, {"ctd", item.ctd},   {"ctp", item.ctp},
        {"exp", item.exp},
    };
}

std::string questString(const QuestStore::Strings& strings, std::string_view dcode, std::string_view key) {
    auto it = strings.find({std::string(dcode), std::string(key)});
    return it == strings.end() ? std::string() : it->second;
}

// A daily quest state counts only on the server day it was set; the client reads the
// "T" key as that validity.
void dailyQuest(json& out, const char* key, std::int64_t state, std::int64_t day, std::int64_t today) {
    const bool valid = day == today && day != 0;
    out[key] = valid ? std::to_string(state) : "0";
    out[std::string(key) + "T"] = valid ? "1" : "0";
}

}  // namespace

std::optional<json> GameInfo::build(Database& db, const ServerClock& clock, std::int64_t custno) {
    AccountStore accounts(db);
    auto account = accounts.load(custno);
    if (!account) return std::nullopt;
    const std::int64_t now = clock.now();
    const std::int64_t today = clock.dayOf(now);

    json eqpList = json::array();
    for (const auto& item : ArmourStore(db).list(custno)) eqpList.push_back(armourEntry(item));

    // Every one of the eight has an entry, in roster order, even if a row went missing.
    const auto stored = accounts.dinobots(custno);
    json duziList = json::array();
    json tierList = json::array();
    for (std::string_view code : Roster::CODES) {
        DinobotRow row;
        row.dcode = code;
        row.lockf = "Y";
        for (const auto& s : stored)
            if (s.dcode == code) row = s;
        duziList.push_back(dinobotEntry(row));
        tierList.push_back(tierEntry(row));
    }

    const auto quests = QuestStore(db).load(custno);
    json cquest = json::object();
    dailyQuest(cquest, "dayStage", account->dayStage, account->dayStageDay, today);
    dailyQuest(cquest, "dayArena", account->dayArena, account->dayArenaDay, today);
    dailyQuest(cquest, "dayDraw", account->dayDraw, account->dayDrawDay, today);
    for (std::string_view key : ACCOUNT_QUEST_KEYS) cquest[std::string(key)] = questString(quests, "", key);
    json questList = json::array();
    for (std::string_view code : Roster::CODES) {
        json entry = json::object();
        for (std::string_view key : DINOBOT_QUEST_KEYS)
            entry[std::string(key)] = questString(quests, code, key);
        questList.push_back(std::move(entry));
    }

    json notices = json::array();
    for (const auto& n : NoticeStore(db).running(now)) {
        notices.push_back({{"type", n.type},
                           {"sdate", n.sdate},
                           {"edate", n.edate},
                           {"desc_k", n.descK},
                           {"desc_e", n.descE},
                           {"data", n.data},
                           {"ver_min", n.verMin},
                           {"ver_max", n.verMax}});
    }
    json mail = json::array();
    for (const auto& m : MailStore(db).open(custno, now)) {
        mail.push_back({{"idx", m.idx},
                        {"mail_type", m.mailType},
                        {"desc_k", m.descK},
                        {"desc_e", m.descE},
                        {"desc_j", m.descJ},
                        {"ret_type", m.retType},
                        {"ret_value", m.retValue},
                        {"rdate", m.rdate},
                        {"dcode", m.dcode}});
    }

    return json{
        {"svrtime", now},
        {"eqp_list", std::move(eqpList)},
        {"duzi_list", std::move(duziList)},
        {"user_info", userInfo(*account)},
        {"tier_list", std::move(tierList)},
        {"cquest_list", std::move(cquest)},
        {"quest_list", std::move(questList)},
        {"notice", std::move(notices)},
        {"mail", std::move(mail)},
    };
}

}  // namespace server
