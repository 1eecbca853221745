// The ad and offerwall actions: the balance refresh after an offerwall and the video log.
#include "gameManager/DataMgr.hpp"
#include "manager/AdMgr.hpp"
#include "manager/OfferwallMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "net/ReplyBalances.hpp"
#include "util/ReplyValue.hpp"

namespace {
constexpr const ConnectAction& UPJEWEL = connect_actions::of("upjewel");

}  // namespace

void ConnectMgr::getUpJewel() {
    post(UPJEWEL, {}, [this](const ServerReply& reply) { return onUpJewel(reply); });
}

bool ConnectMgr::onUpJewel(const ServerReply& reply) {
    using Kind = ServerReply::Kind;
    if (!expect(reply, UPJEWEL,
                {{"upjewel", Kind::INT},
                 {"remad", Kind::INT},
                 {"gold", Kind::INT},
                 {"jewel", Kind::INT},
                 {"free_draw_je", Kind::INT},
                 {"pack_a", Kind::INT},
                 {"pack_b", Kind::INT}})) {
        return false;
    }
    // Its error code is not read: every reply is applied, and a balance it leaves out stays.
    const nlohmann::json& result = reply.result();
    OfferwallMgr& offerwall = OfferwallMgr::getInstance();
    offerwall.upJewelArrived();
    const int credited = reply::intAt(result, "upjewel");
    if (credited > 0) offerwall.makeJewel(credited);
    if (reply::intAt(result, "remad") > 0) AdMgr::getInstance().setAdfree(true);
    DataMgr& data = DataMgr::getInstance();
    reply_balances::write(result, {"gold", "jewel", "free_draw_je"});
    const auto packA = reply_balances::given(result, "pack_a");
    const auto packB = reply_balances::given(result, "pack_b");
    if (packA || packB) data.setPackage(packA.value_or(data.pack_a()), packB.value_or(data.pack_b()));
    tell<PurchaseListener>([](PurchaseListener& screen) { screen.updateAfterInapp(); });
    return true;
}
