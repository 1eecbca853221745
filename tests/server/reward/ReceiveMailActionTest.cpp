/*
 * Claims mails and checks that each one pays its reward once, to its own account and before it
 * expires. Mails come from the new account itself, from the addMail helper or straight from the
 * mail store, and the balances are read back after the claim. A refused claim changes nothing. The
 * last test sends two claims for one mail at the same time, so the single payment must hold under
 * concurrent requests too.
 */
#include <thread>

#include "tests/server/reward/RewardFixture.hpp"

namespace server::testing {
namespace {

using ReceiveMailActionTest = RewardFixture;

TEST_F(ReceiveMailActionTest, ANewAccountHoldsTheArmourSetMailThatCreatesThreeItems) {
    json list = mails();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["ret_type"], "tuto0");
    // The count before the claim is also the index of the first new item, because new items are
    // added at the end of the list.
    const std::size_t before = info()["eqp_list"].size();

    json reply = receiveMail(list[0]["idx"]);
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["result"]["idx"], list[0]["idx"]);
    for (const char* key : {"user_gold", "user_energy", "jewel", "free_ge", "free_ee", "free_je"})
        EXPECT_TRUE(reply["result"].contains(key)) << key;
    json items = info()["eqp_list"];
    ASSERT_EQ(items.size(), before + 3);
    EXPECT_EQ(items[before]["duzi_code"], "D0001") << "the set goes to the main dinobot";
    EXPECT_TRUE(mails().empty());
}

// Each mail carries 7 of one kind, and the case names the balance it belongs to. The reply and a
// fresh read must both show the gain.
TEST_F(ReceiveMailActionTest, EveryRewardKindIsPaidToItsBalance) {
    struct Case {
        const char* retType;
        const char* balance;
    };
    for (const Case& c : {Case{"gold", "user_gold"}, Case{"energy", "user_energy"}, Case{"jewel", "jewel"},
                          Case{"ge", "free_ge"}, Case{"ee", "free_ee"}, Case{"je", "free_je"}}) {
        SCOPED_TRACE(c.retType);
        const std::int64_t before = balance(c.balance);
        const std::int64_t idx = addMail(c.retType, 7);
        json reply = receiveMail(idx);
        ASSERT_EQ(code(reply), "TRUE");
        EXPECT_EQ(reply["result"][c.balance], before + 7);
        EXPECT_EQ(balance(c.balance), before + 7);
    }
}

TEST_F(ReceiveMailActionTest, ASecondClaimAnExpiredMailOrAnotherAccountsMailIsE5001WithItsIdx) {
    const std::int64_t paid = addMail("jewel", 50);
    ASSERT_EQ(code(receiveMail(paid)), "TRUE");
    // Taken after the paid claim, so it already holds those 50 crystals and none of the refusals
    // may add to it.
    const std::int64_t jewel = balance("jewel");

    // The third argument is the mail's lifetime in seconds. Moving the clock by the same 60 puts
    // it exactly on the expiry, which already counts as expired.
    const std::int64_t expiring = addMail("jewel", 50, 60);
    now += 60;  // the expiry is not after the server time any more
    const std::string other = newAccount("Raptor", "ad-0002");
    MailRow row;
    row.mailType = "rank0";
    row.retType = "jewel";
    row.retValue = 50;
    // The foreign mail is still valid for ten minutes, so its owner is the only reason to refuse
    // it.
    row.rdate = now + 600;
    const std::int64_t foreign = MailStore(game->database()).insert(std::stoll(other), row);

    // The last idx belongs to no mail. All four cases answer the same code, so the reply does not
    // tell them apart.
    for (std::int64_t idx : {paid, expiring, foreign, std::int64_t{999999}}) {
        SCOPED_TRACE(idx);
        json reply = receiveMail(idx);
        EXPECT_EQ(code(reply), "E5001");
        EXPECT_EQ(reply["result"]["idx"], idx);
        EXPECT_EQ(reply["result"]["jewel"], jewel) << "refusals carry the balances too";
    }
    EXPECT_EQ(balance("jewel"), jewel);
}

TEST_F(ReceiveMailActionTest, AnEventMailReachesEveryAccountAndEachClaimsItOnce) {
    const std::string other = newAccount("Raptor", "ad-0002");
    MailRow row;
    row.mailType = "sp0";
    row.descE = "Thanks for playing";
    row.retType = "je";
    row.retValue = 1;
    row.rdate = now + 3600;
    // The return value is the number of accounts reached, here the fixture's own and the second
    // one.
    EXPECT_EQ(MailStore(game->database()).insertForAll(row), 2);
    for (const std::string& account : {custno, other}) {
        SCOPED_TRACE(account);
        json list = gameInfo(account)["result"]["mail"];
        // Each account still holds its armour set mail at index 0, so the event mail stands at
        // index 1.
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[1]["mail_type"], "sp0");
        EXPECT_EQ(list[1]["desc_e"], "Thanks for playing");
        // Every account claims through the idx from its own list, so the first account's claim
        // does not use up the other's mail.
        json claim = action({{"flag", "receive_mail"}, {"custno", account}, {"tIdx", list[1]["idx"]}});
        ASSERT_EQ(code(claim), "TRUE");
        EXPECT_EQ(claim["result"]["free_je"], 1);
        EXPECT_EQ(code(action({{"flag", "receive_mail"}, {"custno", account}, {"tIdx", list[1]["idx"]}})),
                  "E5001");
    }
}

TEST_F(ReceiveMailActionTest, TheArmourSetWaitsWhenTheInventoryIsFull) {
    const std::int64_t idx = mails()[0]["idx"].get<std::int64_t>();
    // Two slots cannot hold the set's three pieces. The claim must be refused before it uses up
    // the mail, or the set would be lost.
    setAccount("slot_eqp", 2);
    EXPECT_EQ(code(receiveMail(idx)), "E9006");
    EXPECT_EQ(mails().size(), 1u) << "the mail stays to be claimed later";
    setAccount("slot_eqp", 20);
    EXPECT_EQ(code(receiveMail(idx)), "TRUE");
}

TEST_F(ReceiveMailActionTest, TwoClaimsSentAtOncePayOnce) {
    // Whether two requests really overlap depends on the scheduler, so the race is tried eight
    // times with a new mail each time.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const std::int64_t idx = addMail("jewel", 100);
        const std::int64_t before = balance("jewel");
        const std::string body = json{{"flag", "receive_mail"}, {"custno", custno}, {"tIdx", idx}}.dump();
        // Each thread writes only its own element, and both are read after the joins, so no lock
        // is needed.
        std::string codes[2];
        std::thread claims[2];
        for (int i = 0; i < 2; ++i) {
            // i is captured by value because the loop changes it while the thread runs. The other
            // names outlive the joins and can be held by reference.
            claims[i] = std::thread([&, i] {
                // A client for each thread gives each claim its own connection, so one does not
                // wait for the other.
                httplib::Client own("127.0.0.1", game->port());
                own.set_read_timeout(5);
                auto res = own.Post((std::string(GameServer::ACTION_PATH) + "?ran=0.1").c_str(),
                                    httplib::Params{{"myObject", body}});
                // If a request fails, its code stays empty and the sums below do not come out at
                // 1.
                if (res && res->status == 200) codes[i] = json::parse(res->body)["info"]["errcode"];
            });
        }
        for (auto& t : claims) t.join();
        // The comparisons add up as 0 or 1, so it does not matter which thread wins, only that
        // exactly one does.
        EXPECT_EQ((codes[0] == "TRUE") + (codes[1] == "TRUE"), 1);
        EXPECT_EQ((codes[0] == "E5001") + (codes[1] == "E5001"), 1);
        EXPECT_EQ(balance("jewel"), before + 100);
    }
}

}  // namespace
}  // namespace server::testing
