/*
 * Drives the server's reward requests for one freshly created account. SetUp keeps the account
 * number as the string custno, which the request helpers send and account() turns into an integer
 * for the database helpers. A test writes its starting state straight into the database with
 * addMail, setAccount or setRest, sends a request, and reads the outcome back through info(),
 * which asks for the game state anew on each call.
 */
#pragma once

#include <string>

#include "server/Database.hpp"
#include "server/store/MailStore.hpp"
#include "server/store/RewardStore.hpp"
#include "tests/server/ServerFixture.hpp"

namespace server::testing {

/// A server with one new account, and the reward requests as the client builds them.
class RewardFixture : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        custno = newAccount("Rexy");
        // A fatal failure in SetUp keeps the test body from running, so no test reaches account()
        // with an empty custno, on which std::stoll would throw.
        ASSERT_FALSE(custno.empty());
    }
    std::int64_t account() const { return std::stoll(custno); }

    json receiveMail(const json& idx) {
        return action({{"flag", "receive_mail"}, {"custno", custno}, {"tIdx", idx}});
    }
    json attend() { return action({{"flag", "attend"}, {"custno", custno}}); }
    json videoCash(const std::string& videoType = "unity") {
        return action({{"flag", "get_video_cash"},
                       {"custno", custno},
                       {"video_type", videoType},
                       {"call_type", "rand_cash"}});
    }
    json unlock(const std::string& dcode, int price) {
        return action({{"flag", "unlock_support"}, {"custno", custno}, {"dcode", dcode}, {"price", price}});
    }
    json videoLog(const std::string& callType, const std::string& videoType = "admob") {
        return action(
            {{"flag", "video_log"}, {"custno", custno}, {"video_type", videoType}, {"call_type", callType}});
    }

    json info() { return gameInfo(custno)["result"]; }
    std::int64_t balance(const char* key) { return info()["user_info"][key].get<std::int64_t>(); }
    json mails() { return info()["mail"]; }

    // Only tuto0 keeps its own mail type, and every other retType is stored as etc. A negative
    // lifetime gives a mail whose rdate has already passed.
    std::int64_t addMail(const std::string& retType, std::int64_t value, std::int64_t lifetime = 86400,
                         const std::string& dcode = "") {
        MailRow row;
        row.mailType = retType == "tuto0" ? "tuto0" : "etc";
        row.retType = retType;
        row.retValue = value;
        row.rdate = now + lifetime;
        row.dcode = dcode;
        return MailStore(game->database()).insert(account(), row);
    }
    // A bound parameter can stand for a value but not for a column name, so column is joined into
    // the SQL text and has to name a real column of accounts.
    void setAccount(const char* column, std::int64_t value) {
        game->database()
            .prepare(std::string("UPDATE accounts SET ") + column + " = ?1 WHERE custno = ?2")
            .bind(1, value)
            .bind(2, account())
            .run();
    }
    void setRest(const std::string& dcode, std::int64_t supT) {
        game->database()
            .prepare("UPDATE dinobots SET sup_t = ?1 WHERE custno = ?2 AND dcode = ?3")
            .bind(1, supT)
            .bind(2, account())
            .bind(3, dcode)
            .run();
    }
    // The index counts from 0 in the order of duzi_list, so the tests find D0002 at 1 and D0003 at
    // 2.
    std::int64_t restOf(int rosterIndex) {
        return info()["duzi_list"][rosterIndex]["sup_t"].get<std::int64_t>();
    }

    std::string custno;
};

}  // namespace server::testing
