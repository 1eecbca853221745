/*
 * Follows a device from its first contact to a playable account: the lookup by advertising id, the
 * upload that creates an account, and the requests that load or continue it. Creation gives the
 * account number that the later requests need, so most tests start with newAccount and then ask
 * the same server again to see what was stored. The rest send malformed nicknames, dinobot codes
 * and account numbers and compare the error code of each request kind, and the last test reads the
 * server's log lines.
 */
#include "tests/server/ServerFixture.hpp"

namespace server::testing {
namespace {

class AccountStartUpTest : public ServerFixture {
  protected:
    // Looks up the account of a device. A missing account is a normal answer with code "TRUE" and
    // the text "none" as its number, so callers must look at custno, not at the code.
    json chkUserDb(const std::string& adid) {
        return action({{"flag", "chk_user_db"}, {"adid", adid}, {"device_id", ""}});
    }
    // custno and dcode0 are JSON values rather than strings so that tests can send the wrong type
    // as well as the wrong text.
    json continueAccount(const json& custno, const json& dcode0 = "D0001") {
        return action({{"flag", "continue_user_db_gameinfo"},
                       {"custno", custno},
                       {"platform", "android"},
                       {"dcode0", dcode0},
                       {"dcode1", "D0002"}});
    }
};

TEST_F(AccountStartUpTest, AnUnknownAdvertisingIdHasNoAccount) {
    json reply = chkUserDb("ad-unknown");
    EXPECT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["info"]["flag"], "chk_user_db");
    EXPECT_EQ(reply["result"]["custno"], "none");
}

TEST_F(AccountStartUpTest, NewUserDbCreatesAnAccountThatTheLookupThenFinds) {
    const std::string custno = newAccount("Rexy", "ad-7");
    ASSERT_FALSE(custno.empty());
    EXPECT_EQ(custno.find_first_not_of("0123456789"), std::string::npos);

    json found = chkUserDb("ad-7");
    EXPECT_EQ(code(found), "TRUE");
    EXPECT_EQ(found["result"]["custno"], custno);
    EXPECT_EQ(found["result"]["nick"], "Rexy");
    EXPECT_EQ(code(gameInfo(custno)), "TRUE");

    // Another device gets another number; the first device still finds its own.
    const std::string other = newAccount("Tops", "ad-8");
    EXPECT_NE(other, custno);
    EXPECT_EQ(chkUserDb("ad-7")["result"]["custno"], custno);
}

TEST_F(AccountStartUpTest, AnEmptyAdvertisingIdNeverFindsAnAccount) {
    ASSERT_FALSE(newAccount("NoAd", "").empty());
    EXPECT_EQ(chkUserDb("")["result"]["custno"], "none");
}

TEST_F(AccountStartUpTest, NicknamesAreCheckedForTypeLengthAndText) {
    struct Case {
        const char* name;
        std::string nick;
        const char* expected;
    };
    // The length counts characters, not bytes: twelve Hangul syllables take 36 bytes in UTF-8 and
    // pass, while thirteen ASCII letters fail. Controls, broken UTF-8 and the marks that change
    // text direction are refused. Letters written right to left and the zero-width joiner pass, so
    // a rule against non-ASCII or invisible characters in general would be too strict.
    const Case cases[] = {
        {"twelve ASCII characters", "abcdefghijkl", "TRUE"},
        {"twelve Hangul syllables", "가나다라마바사아자차카타", "TRUE"},
        {"thirteen characters", "abcdefghijklm", "E9003"},
        {"empty", "", "E9003"},
        {"line break", "Rex\ny", "E9003"},
        {"broken UTF-8", "Rex\xC3", "E9003"},
        {"a C1 control", "Rex\xC2\x85y", "E9003"},
        {"a right-to-left override", "\xE2\x80\xAEyxeR", "E9003"},
        {"a left-to-right embedding", "\xE2\x80\xAARexy", "E9003"},
        {"a right-to-left isolate", "Rex\xE2\x81\xA7y", "E9003"},
        {"a right-to-left mark", "Rexy\xE2\x80\x8F", "E9003"},
        {"an Arabic letter mark", "Rexy\xD8\x9C", "E9003"},
        {"Hebrew letters, no marks", "\xD7\xA8\xD7\xA7\xD7\xA1", "TRUE"},
        {"a zero-width joiner", "Rex\xE2\x80\x8Dy", "TRUE"},
    };
    for (const Case& c : cases) {
        json reply =
            upload({{"flag", "new_user_db"}, {"adid", "ad-n"}, {"device_id", ""}, {"t_nick", c.nick}});
        EXPECT_EQ(code(reply), c.expected) << c.name;
        EXPECT_EQ(reply["info"]["flag"], "new_user_db") << c.name;
    }
    // A form without the t_nick field gets the same code as a bad nickname.
    json missing = upload({{"flag", "new_user_db"}, {"adid", "ad-n"}, {"device_id", ""}});
    EXPECT_EQ(code(missing), "E9003");
}

TEST_F(AccountStartUpTest, SqlInANicknameIsStoredAsPlainText) {
    // Both texts are exactly twelve characters long, the most a nickname may have, so they reach
    // the database instead of failing the length check.
    const std::string sneaky = "1' OR '1'='1";
    const std::string dropper = "';DROP TABLE";
    const std::string first = newAccount(sneaky, "ad-sql");
    const std::string second = newAccount(dropper, "ad-sql2");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(gameInfo(first)["result"]["user_info"]["nick"], sneaky);
    EXPECT_EQ(gameInfo(second)["result"]["user_info"]["nick"], dropper);
    EXPECT_EQ(chkUserDb("ad-sql")["result"]["nick"], sneaky);
    // Every table is still there and the adid lookup matches only its own account.
    EXPECT_EQ(chkUserDb("' OR '1'='1")["result"]["custno"], "none");
    EXPECT_FALSE(newAccount("After", "ad-after").empty());
}

TEST_F(AccountStartUpTest, ContinueGivesTheFullGameInfoUnderItsOwnFlag) {
    const std::string custno = newAccount("Rexy", "ad-c");
    json reply = continueAccount(custno);
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["info"]["flag"], "continue_user_db_gameinfo");
    json plain = gameInfo(custno);
    // The test's clock stands still between the two requests, so the results can be compared
    // whole, time fields included.
    EXPECT_EQ(reply["result"], plain["result"]);
}

TEST_F(AccountStartUpTest, ContinueChecksTheDinobotCodes) {
    const std::string custno = newAccount("Rexy", "ad-c");
    // A well-formed but unknown code and a number in place of text both give the field error
    // E9003, not the E1001 of an unknown account.
    EXPECT_EQ(code(continueAccount(custno, "D0009")), "E9003");
    EXPECT_EQ(code(continueAccount(custno, 1)), "E9003");
}

TEST_F(AccountStartUpTest, UnknownOrMalformedAccountNumbersGetTheActionsCode) {
    const std::string custno = newAccount("Rexy");
    struct Case {
        const char* name;
        json custno;
    };
    // Several rows are built from the real account number. A lenient conversion such as stoll
    // skips a leading space, so " " + custno would find the account unless the text itself is
    // checked to be digits.
    const Case cases[] = {
        {"never issued", "99999999"},
        {"a number, not a text", std::stoll(custno)},
        {"letters", "abc"},
        {"signed", "-" + custno},
        {"spaces", " " + custno},
        {"too long", std::string(30, '1')},
        {"none", "none"},
    };
    for (const Case& c : cases) {
        json info = action({{"flag", "gameinfo"}, {"custno", c.custno}, {"platform", "android"}});
        EXPECT_EQ(code(info), "E1001") << c.name;
        json cont = continueAccount(c.custno);
        EXPECT_EQ(code(cont), "E1001") << c.name;
        // The games list is another path and answers the same bad numbers with its own code,
        // E6001, where the two actions give E1001.
        json list = gameList({{"flag", "newgame"}, {"custno", c.custno}, {"platform", "android"}});
        EXPECT_EQ(code(list), "E6001") << c.name;
    }
    json noCustno = action({{"flag", "gameinfo"}, {"platform", "android"}});
    EXPECT_EQ(code(noCustno), "E1001");
}

TEST_F(AccountStartUpTest, TheOtherGamesListIsEmpty) {
    const std::string custno = newAccount("Rexy");
    json reply = gameList({{"flag", "newgame"}, {"custno", custno}, {"platform", "android"}});
    EXPECT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["info"]["flag"], "newgame");
    EXPECT_EQ(reply["result"]["new_list"], json::array());
}

TEST_F(AccountStartUpTest, TheLogNeverNamesAnAccountAnIdOrANickname) {
    const std::string custno = newAccount("SecretNick", "ad-secret-id");
    gameInfo(custno);
    chkUserDb("ad-secret-id");
    action({{"flag", "gameinfo"}, {"custno", "12345678"}, {"platform", "android"}});
    // Takes a copy made under the log's mutex, since server threads may still be adding lines.
    const auto lines = log();
    // Four requests were sent, so at least four lines are expected; with an empty log the loop
    // below would pass without checking anything.
    ASSERT_GE(lines.size(), 4u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(custno), std::string::npos) << line;
        EXPECT_EQ(line.find("12345678"), std::string::npos) << line;
        EXPECT_EQ(line.find("ad-secret-id"), std::string::npos) << line;
        EXPECT_EQ(line.find("SecretNick"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace server::testing
