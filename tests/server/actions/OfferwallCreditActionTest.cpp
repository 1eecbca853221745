// Offerwall credits come from the provider only: each is signed with the secret the provider
// shares with the server, and a credit is kept once per transaction id.
#include <cctype>
#include <vector>

#include "server/ErrorCodes.hpp"
#include "server/OfferwallSignature.hpp"
#include "tests/server/ServerFixture.hpp"

namespace server::testing {
namespace {

constexpr const char* SECRET = "test-offerwall-secret";

// Starts each test on a server that knows SECRET, with one account to receive the credits.
class OfferwallCreditActionTest : public ServerFixture {
  protected:
    void SetUp() override {
        ServerConfig config;
        config.offerwallSecret = SECRET;
        startServer(std::move(config));
        custno = newAccount("Rexy");
        ASSERT_FALSE(custno.empty());
    }
    // A null signature leaves the field out of the request, while an empty string sends it empty,
    // so both forms can be tested.
    json credit(const std::string& txid, std::int64_t jewel, const json& sig) {
        json object = {{"flag", "offerwall_credit"},
                       {"custno", custno},
                       {"provider", "tnk"},
                       {"txid", txid},
                       {"jewel", jewel}};
        if (!sig.is_null()) object["sig"] = sig;
        return action(object);
    }
    // The signature covers provider, transaction, account and amount. The defaults give a genuine
    // one, and overriding a single argument spoils just that part. An empty account stands for
    // custno, which as a member cannot be a default argument.
    std::string signature(const std::string& txid, std::int64_t jewel, const std::string& secret = SECRET,
                          const std::string& provider = "tnk", const std::string& account = "") {
        return OfferwallSignature::sign(secret, {provider, txid, account.empty() ? custno : account, jewel});
    }
    // Collecting has a side effect: it hands out the waiting credits and leaves none, so a second
    // call answers 0.
    std::int64_t collected() {
        return action({{"flag", "upjewel"}, {"custno", custno}})["result"]["upjewel"].get<std::int64_t>();
    }

    std::string custno;
};

// The cases share one account and their order matters. The refused tx-1 and tx-2 reports come
// first and must not use up those ids, since the genuine ones after them still have to pay. The
// repeat of tx-1 then answers TRUE but credits 0.
TEST_F(OfferwallCreditActionTest, OnlyACreditSignedWithTheSharedSecretIsKeptAndOnlyOnce) {
    std::string good = signature("tx-1", 30);
    std::string upper = good;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string flipped = good;
    // Picks a digit that surely differs from the one there, keeping the length unchanged.
    flipped[10] = flipped[10] == '0' ? '1' : '0';
    struct Case {
        const char* what;
        std::string txid;
        std::int64_t jewel;
        json sig;
        std::string code;
        std::int64_t credited;
    };
    const std::vector<Case> cases = {
        {"no signature", "tx-1", 30, nullptr, std::string(codes::INVALID_FIELD), 0},
        {"an empty one", "tx-1", 30, "", std::string(codes::INVALID_FIELD), 0},
        {"another secret's", "tx-1", 30, signature("tx-1", 30, "guessed"),
         std::string(codes::OFFERWALL_BAD_SIGNATURE), 0},
        {"one digit changed", "tx-1", 30, flipped, std::string(codes::OFFERWALL_BAD_SIGNATURE), 0},
        {"more crystals than signed", "tx-1", 300, good, std::string(codes::OFFERWALL_BAD_SIGNATURE), 0},
        {"another transaction's", "tx-2", 30, good, std::string(codes::OFFERWALL_BAD_SIGNATURE), 0},
        {"another provider's", "tx-1", 30, signature("tx-1", 30, SECRET, "nas"),
         std::string(codes::OFFERWALL_BAD_SIGNATURE), 0},
        {"another account's", "tx-1", 30, signature("tx-1", 30, SECRET, "tnk", "12345"),
         std::string(codes::OFFERWALL_BAD_SIGNATURE), 0},
        {"a signature in capitals", "tx-1", 30, upper, std::string(codes::OFFERWALL_BAD_SIGNATURE), 0},
        {"the provider's", "tx-1", 30, good, "TRUE", 30},
        {"the same report again", "tx-1", 30, good, "TRUE", 0},
        {"the next offer", "tx-2", 5, signature("tx-2", 5), "TRUE", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json reply = credit(c.txid, c.jewel, c.sig);
        EXPECT_EQ(code(reply), c.code);
        EXPECT_EQ(reply["result"]["credited"], c.credited);
    }
    // Only the two genuine credits count, 30 for tx-1 and 5 for tx-2; the repeated report adds
    // nothing.
    EXPECT_EQ(collected(), 35);
    EXPECT_EQ(collected(), 0);
    // The secret must not reach the log, not even through the refused reports above.
    for (const auto& line : log()) EXPECT_EQ(line.find(SECRET), std::string::npos) << line;
}

TEST_F(OfferwallCreditActionTest, AServerWithoutASecretRefusesEveryCredit) {
    // The new server does not know the account from SetUp, so another is created before crediting.
    startServer(ServerConfig{});
    custno = newAccount("Rexy");
    // A signature made with an empty secret must not match a server that has none. It gets the
    // code that a missing signature gets, whereas one made with the real secret is refused as a
    // bad signature.
    EXPECT_EQ(code(credit("tx-1", 30, signature("tx-1", 30, ""))), std::string(codes::INVALID_FIELD));
    EXPECT_EQ(code(credit("tx-1", 30, signature("tx-1", 30))), std::string(codes::OFFERWALL_BAD_SIGNATURE));
    EXPECT_EQ(collected(), 0);
}

}  // namespace
}  // namespace server::testing
