/*
 * Drives the server's purchase report end to end: a report signed the way the store would sign it
 * goes in over HTTP, and the reply code and the account's balances are read back. The fixture
 * gives the server the public half of a key pair and keeps the private half, so a test can make
 * both genuine and spoiled signatures. Balances are taken before and after each report, because a
 * reply of TRUE alone does not show whether something was credited. An order id belongs to its
 * first credited report, so tests on one account need fresh ids unless repetition is the point.
 */
#include <fstream>
#include <memory>
#include <thread>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "app/PurchaseSigner.hpp"
#include "tests/server/actions/QuestFixture.hpp"

namespace server::testing {
namespace {

/// The development key pair of the settings: the simulated store signs with its private half.
struct DevKeys {
    std::string publicBase64;
    std::string privatePem;
};
// Parsing runs with exceptions off, so a missing or malformed file yields a discarded value and
// the failure only shows at the key lookup below.
DevKeys devKeys() {
    std::ifstream file(std::string(DINO_SOURCE_DIR) + "/settings/development.json");
    const nlohmann::json settings = nlohmann::json::parse(file, nullptr, false);
    return {settings["billing"]["public_key"], settings["billing"]["private_key_pem"]};
}

/// A key of nobody's: what a forger signs with.
std::string otherPrivatePem() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), &EVP_PKEY_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
    // No cipher and no passphrase: the PEM comes out unencrypted, in a form the signer can read
    // without a prompt.
    PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long length = BIO_get_mem_data(out.get(), &data);
    // The pointer refers to the BIO's own buffer, so the text must be copied into the string
    // before the BIO is freed on return.
    return std::string(data, static_cast<std::size_t>(length));
}

class InappActionTest : public QuestFixture {
  protected:
    // Replaces the base SetUp instead of calling it: the key must be in the config before the
    // server starts, and the account must be created on that server.
    void SetUp() override {
        ServerConfig config;
        config.billingPublicKey = keys.publicBase64;
        startServer(config);
        custno = newAccount("Rexy");
        ASSERT_FALSE(custno.empty());
    }

    // A signature covers these exact bytes. Tests therefore keep the returned string and send the
    // same one, rather than building the JSON again.
    static std::string purchaseData(const std::string& order, const std::string& product) {
        return json{{"orderId", order},
                    {"productId", product},
                    {"purchaseTime", 1798000000000LL},
                    {"purchaseToken", "token-" + order}}
            .dump();
    }
    // Product and order are passed apart from the signed data, so that a test can make the request
    // disagree with what was signed. The pk field holds no key at all, yet genuine purchases pass
    // with it.
    json report(const std::string& product, const std::string& order, const std::string& data,
                const std::string& signature) {
        return action({{"flag", "inapp"},
                       {"custno", custno},
                       {"platform", "android"},
                       {"inapp_id", product},
                       {"noti", ""},
                       {"order", order},
                       {"signedData", data},
                       {"signature", signature},
                       {"pk", "whatever the request says"}});
    }
    json buy(const std::string& product, const std::string& order) {
        const std::string data = purchaseData(order, product);
        return report(product, order, data, PurchaseSigner::sign(keys.privatePem, data));
    }
    // A snapshot of what a purchase can change. The defaulted comparison lets one check cover all
    // fields, and the stream operator makes a failed check print them.
    struct Held {
        std::int64_t jewel, gold, vip, packA, packB;
        std::string remad;
        bool operator==(const Held&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const Held& h) {
        return out << h.jewel << "/" << h.gold << "/" << h.vip << "/" << h.packA << "/" << h.packB << "/"
                   << h.remad;
    }
    Held held() {
        const json u = info()["user_info"];
        return {u["jewel"], u["user_gold"], u["vip"], u["pack_a"], u["pack_b"], u["remad"]};
    }

    DevKeys keys = devKeys();
};

// The expected gain is 100 jewel and 3 vip. The repeat also answers TRUE with the same vip total,
// so only the unchanged snapshot proves that it was not credited twice.
TEST_F(InappActionTest, AGenuinePurchaseIsCreditedOnceAndAReReportAnswersTrueAgain) {
    const Held before = held();
    json reply = buy("kz_jewel2", "GPA.0001");
    ASSERT_EQ(code(reply), "TRUE");
    Held after = before;
    after.jewel += 100;
    after.vip += 3;
    EXPECT_EQ(held(), after);
    EXPECT_EQ(reply["result"]["vip"], after.vip);

    reply = buy("kz_jewel2", "GPA.0001");
    EXPECT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["result"]["vip"], after.vip);
    EXPECT_EQ(held(), after) << "the same order credits nothing the second time";
}

// All cases run on one account, so numeric gains are differences between two snapshots. The remad
// flag is compared as it stands and remains "1" once set, which is why kz_jewel5, expecting "0",
// has to come first.
TEST_F(InappActionTest, EachProductCreditsWhatTheTableHolds) {
    struct Case {
        const char* product;
        Held gain;
    };
    const Case cases[] = {
        {"kz_jewel5", {1500, 0, 40, 0, 0, "0"}},     {"kz_remad", {0, 0, 5, 0, 0, "1"}},
        {"kz_pack_a", {300, 30000, 10, 1, 0, "1"}},  {"kz_pack_b", {600, 60000, 20, 0, 1, "1"}},
        {"kz_pack_gj", {500, 50000, 15, 0, 0, "1"}},
    };
    int order = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        const Held before = held();
        // The counter gives each case its own order, GPA.100 to GPA.104. A reused id would count
        // as a repeat and credit nothing.
        ASSERT_EQ(code(buy(c.product, "GPA.10" + std::to_string(order++))), "TRUE");
        const Held now = held();
        EXPECT_EQ(now.jewel - before.jewel, c.gain.jewel);
        EXPECT_EQ(now.gold - before.gold, c.gain.gold);
        EXPECT_EQ(now.vip - before.vip, c.gain.vip);
        EXPECT_EQ(now.packA - before.packA, c.gain.packA);
        EXPECT_EQ(now.packB - before.packB, c.gain.packB);
        EXPECT_EQ(now.remad, c.gain.remad);
    }
}

// Two kinds of refusal are told apart. E9990 means that the signature does not fit the data; E9999
// means that it does, but the signed contents differ from the request or name an unknown product.
TEST_F(InappActionTest, RefusedReportsCreditNothingAndStillCarryTheVipPoints) {
    const std::string data = purchaseData("GPA.0002", "kz_jewel1");
    const std::string genuine = PurchaseSigner::sign(keys.privatePem, data);
    const std::string forged = PurchaseSigner::sign(otherPrivatePem(), data);
    std::string flipped = genuine;
    // Swaps one character for another from the Base64 alphabet, so the text still decodes and the
    // refusal must come from the verification itself.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    const std::string unknownData = purchaseData("GPA.0003", "kz_jewel9");
    struct Case {
        const char* what;
        std::string product, order, data, signature, code;
    };
    const Case cases[] = {
        {"signed by another key", "kz_jewel1", "GPA.0002", data, forged, "E9990"},
        {"signature changed", "kz_jewel1", "GPA.0002", data, flipped, "E9990"},
        {"signature no Base64", "kz_jewel1", "GPA.0002", data, "not base64!", "E9990"},
        {"signature empty", "kz_jewel1", "GPA.0002", data, "", "E9990"},
        {"data changed after signing", "kz_jewel1", "GPA.0002", purchaseData("GPA.0002", "kz_jewel5"),
         genuine, "E9990"},
        {"product id changed in the report", "kz_jewel5", "GPA.0002", data, genuine, "E9999"},
        {"order id changed in the report", "kz_jewel1", "GPA.9999", data, genuine, "E9999"},
        {"unknown product, genuinely signed", "kz_jewel9", "GPA.0003", unknownData,
         PurchaseSigner::sign(keys.privatePem, unknownData), "E9999"},
    };
    const Held before = held();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json reply = report(c.product, c.order, c.data, c.signature);
        EXPECT_EQ(code(reply), c.code);
        EXPECT_EQ(reply["result"]["vip"], before.vip);
        EXPECT_EQ(held(), before);
    }
    // Built by hand because report() always sends a signature field, and here the field has to be
    // absent rather than empty.
    json unsigned_ = {{"flag", "inapp"},         {"custno", custno}, {"platform", "android"},
                      {"inapp_id", "kz_jewel1"}, {"noti", ""},       {"order", "GPA.0002"},
                      {"signedData", data}};
    const json noSignature = action(unsigned_);
    EXPECT_EQ(code(noSignature), "E9990") << "no signature at all";
    EXPECT_EQ(noSignature["result"]["vip"], before.vip);
    EXPECT_EQ(held(), before);
    // The genuine report of the same order is still credited afterwards.
    EXPECT_EQ(code(report("kz_jewel1", "GPA.0002", data, genuine)), "TRUE");
    // None of the refused reports above used up GPA.0002, so its genuine report still earns the 30
    // jewel.
    EXPECT_EQ(held().jewel, before.jewel + 30);
}

TEST_F(InappActionTest, WithoutAKeyInItsSettingsTheServerRefusesEveryPurchase) {
    // Starts a second server with a default config in place of the one from SetUp, so the account
    // has to be created anew. The purchase below is signed with the real key, which leaves the
    // server's settings as the reason for the refusal.
    startServer(ServerConfig{});
    custno = newAccount("Spino", "ad-0003");
    ASSERT_FALSE(custno.empty());
    EXPECT_EQ(code(buy("kz_jewel1", "GPA.0004")), "E9990");
}

TEST_F(InappActionTest, AnOrderCreditedToOneAccountIsRefusedForAnother) {
    ASSERT_EQ(code(buy("kz_jewel1", "GPA.0005")), "TRUE");
    // buy() reports for whichever account custno holds, so reassigning it sends the identical
    // order as somebody else.
    custno = newAccount("Trike", "ad-0002");
    ASSERT_FALSE(custno.empty());
    const Held before = held();
    EXPECT_EQ(code(buy("kz_jewel1", "GPA.0005")), "E9999");
    EXPECT_EQ(held(), before);
}

TEST_F(InappActionTest, TwoReportsOfOneOrderSentAtOnceCreditItOnce) {
    const Held before = held();
    const std::string data = purchaseData("GPA.0006", "kz_jewel3");
    const std::string signature = PurchaseSigner::sign(keys.privatePem, data);
    const std::string body = json{
        {"flag", "inapp"}, {"custno", custno},    {"platform", "android"}, {"inapp_id", "kz_jewel3"},
        {"noti", ""},      {"order", "GPA.0006"}, {"signedData", data},    {"signature", signature},
        {"pk", ""}}.dump();
    // Each thread writes only its own element and the main thread reads them after both joins, so
    // no lock is needed.
    std::string codes[2];
    std::thread reporters[2];
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value because the loop goes on changing its own while the
        // thread runs. The references stay valid since both threads are joined before the function
        // ends.
        reporters[i] = std::thread([this, &body, &codes, i] {
            httplib::Client own("127.0.0.1", game->port());
            own.set_read_timeout(5);
            httplib::Params params{{"myObject", body}};
            auto res = own.Post((std::string(GameServer::ACTION_PATH) + "?ran=0.5").c_str(), params);
            // Without a response the code stays empty, and the comparison with TRUE below then
            // fails.
            if (res) codes[i] = json::parse(res->body, nullptr, false)["info"].value("errcode", "");
        });
    }
    for (auto& reporter : reporters) reporter.join();
    EXPECT_EQ(codes[0], "TRUE");
    EXPECT_EQ(codes[1], "TRUE");
    // Both replies are TRUE, so the balance is the real check: one credit gives 330 jewel, two
    // would give 660.
    EXPECT_EQ(held().jewel, before.jewel + 330);
    EXPECT_EQ(held().vip, before.vip + 10);
}

}  // namespace
}  // namespace server::testing
