#pragma once

#include <string>

#include "server/Database.hpp"
#include "server/arena/ArenaRules.hpp"
#include "server/store/RecordStore.hpp"
#include "tests/server/ServerFixture.hpp"

namespace server::testing {

/// A server with one new account, and the three quest requests as the client builds them.
class QuestFixture : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        custno = newAccount("Rexy");
        ASSERT_FALSE(custno.empty());
    }

    /// Every string of an upload, "" unless given.
    static json questData(const json& strings = json::object()) {
        json data = json::object();
        for (const char* key :
             {"upgEqp", "slotEqp", "st", "stage", "tier", "win", "winning", "duziLv", "upgEqpD", "upgEqpC",
              "upgEqpB", "upgEqpA", "upgEqpS", "attUp", "defUp", "staUp", "sklUp"})
            data[key] = "";
        for (const auto& [key, value] : strings.items()) data[key] = value;
        return data;
    }
    json updateQuest(const json& data, const std::string& dcode = "D0001") {
        return action({{"flag", "update_quest"}, {"custno", custno}, {"dcode", dcode}, {"quest_data", data}});
    }
    json dayQuest(const std::string& qtype, const json& qdata = 1) {
        return action({{"flag", "update_day_quest"}, {"custno", custno}, {"qtype", qtype}, {"qdata", qdata}});
    }
    json claim(int qtype, int qidx, const std::string& qstr, const std::string& dcode = "D0001") {
        return action({{"flag", "quest_reward"},
                       {"custno", custno},
                       {"dcode", dcode},
                       {"qtype", qtype},
                       {"qidx", qidx},
                       {"qstr", qstr}});
    }

    /// One gold armour draw for D0001, paid for here, as the shop sends it.
    json drawArmour() {
        setAccount("user_gold", 1500);
        setAccount("free_ge", 0);
        return action(
            {{"flag", "buy_eqp"}, {"custno", custno}, {"buy_type", "eqp_g"}, {"duzi_code", "D0001"}});
    }

    /// A stage battle of D0001 at stage A, Normal, saved as the battle screen sends it, a
    /// battle's time after the last: a win earns a VIP point and marks the clear, a loss earns
    /// none.
    json saveStage(bool won, int gold) {
        now += ArenaRules::SHORTEST_BATTLE;
        const std::int64_t dvip = info()["user_info"]["dvip"];
        return action({{"flag", "save_stage_battle"},
                       {"custno", custno},
                       {"gold", gold},
                       {"energy", won ? 10 : 1},
                       {"dvip", dvip + (won ? 1 : 0)},
                       {"dcode", "D0001"},
                       {"exp", won ? 30 : 3},
                       {"stage", won ? "1000000000000000" : "0000000000000000"}});
    }
    json winStage() { return saveStage(true, 300); }
    /// An arena battle of D0001 with D0002: the search, the battle's time, and the save as the
    /// battle screen sends it.
    json saveArena(bool won, int gold) {
        json team0{{"dcode", "D0001"}, {"lv", 1},   {"att", 100}, {"def", 40},  {"sta", 900}, {"spd", 100},
                   {"ctd", 150},       {"ctp", 10}, {"eqpH", ""}, {"eqpB", ""}, {"eqpL", ""}, {"skill", 0}};
        json team1 = team0;
        team1["dcode"] = "D0002";
        const json found = action({{"flag", "search_arena"},
                                   {"custno", custno},
                                   {"bmmr", 1000},
                                   {"smmr", 1000},
                                   {"nick", "Rexy"},
                                   {"duzi0", team0},
                                   {"duzi1", team1},
                                   {"skillUp0", 0},
                                   {"skillUp1", 0},
                                   {"powerUp0", 0},
                                   {"powerUp1", 0},
                                   {"buffC", 0},
                                   {"sup_t", 0}});
        EXPECT_EQ(found["info"].value("errcode", ""), "TRUE");
        now += ArenaRules::SHORTEST_ARENA_BATTLE;
        return action({{"flag", "save_arena_battle"},
                       {"custno", custno},
                       {"dcode0", "D0001"},
                       {"dcode1", "D0002"},
                       {"gold", gold},
                       {"energy", won ? 20 : 2},
                       {"exp", won ? 30 : 3},
                       {"diff", 0},
                       {"winF", won ? "true" : "false"}});
    }
    json winArena() { return saveArena(true, 100); }

    json info() { return gameInfo(custno)["result"]; }
    /// One quest string of the game-info reply: an account key, or a dinobot's by roster index.
    std::string questString(const std::string& key, int dinobot = -1) {
        json r = info();
        return dinobot < 0 ? r["cquest_list"][key].get<std::string>()
                           : r["quest_list"][dinobot][key].get<std::string>();
    }

    // Stored values the server judges missions by; the column names are fixed texts here.
    void setAccount(const char* column, std::int64_t value) {
        game->database()
            .prepare(std::string("UPDATE accounts SET ") + column + " = ?1 WHERE custno = ?2")
            .bind(1, value)
            .bind(2, std::stoll(custno))
            .run();
    }
    void setDinobot(const std::string& dcode, const char* column, const json& value) {
        Statement update = game->database().prepare(std::string("UPDATE dinobots SET ") + column +
                                                    " = ?1 WHERE custno = ?2 AND dcode = ?3");
        if (value.is_string())
            update.bind(1, value.get<std::string>());
        else
            update.bind(1, value.get<std::int64_t>());
        update.bind(2, std::stoll(custno)).bind(3, dcode).run();
    }
    /// The dinobots' records, written as the battle and armour actions write them.
    RecordStore records() { return RecordStore(game->database()); }
    void winBattles(const std::string& dcode, int n) {
        for (int i = 0; i < n; ++i) records().battleWon(std::stoll(custno), dcode);
    }
    void addArmour(const std::string& dcode, int n) {
        for (int i = 0; i < n; ++i)
            game->database()
                .prepare("INSERT INTO armour (custno, duzi_code, code) VALUES (?1, ?2, 'HD12')")
                .bind(1, std::stoll(custno))
                .bind(2, dcode)
                .run();
    }

    std::string custno;
};

}  // namespace server::testing
