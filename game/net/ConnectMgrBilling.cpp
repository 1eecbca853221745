// The store purchase report and the balance refresh that follows it.
#include "custom/InGameConst.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/AdMgr.hpp"
#include "manager/IAPManager.hpp"
#include "manager/OfferwallMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "net/ReplyBalances.hpp"
#include "util/ReplyValue.hpp"

namespace {
constexpr const ConnectAction& INAPP = connect_actions::of("inapp");

}  // namespace

void ConnectMgr::connInapp(const std::string& inappId, const std::string& noti, const std::string& order,
                           const std::string& signedData, const std::string& signature) {
    post(
        INAPP,
        {{"platform", "android"},
         {"inapp_id", inappId},
         {"noti", noti},
         {"order", order},
         {"signedData", signedData},
         {"signature", signature},
         {"pk", InGameConst::INAPP_PK()}},
        [this](const ServerReply& reply) { return onInapp(reply); }, [this] { onInappLost(); });
}

bool ConnectMgr::onInapp(const ServerReply& reply) {
    // Only the server's "TRUE" means credited. Anything else leaves the purchase owned in the
    // store, so it is reported again (by the next set-up scan, or when bought again).
    if (!expect(reply, INAPP, {{"vip", ServerReply::Kind::INT}})) return false;
    hideLoading();
    IAPManager::getInstance().consume();
    message("succ_inapp");
    DataMgr& data = DataMgr::getInstance();
    const int before = data.vipLv();
    const nlohmann::json& result = reply.result();
    if (auto vip = reply_balances::given(result, "vip")) data.setBuyVip(*vip);
    if (data.vipLv() > before) {
        tell<PopupListener>([](PopupListener& popup) { popup.showVipLevelUp(); });
        DuziMgr::getInstance().chkDuziUnlockAlert();
    }
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_BUY);
    getUpJewel();
    return true;
}

void ConnectMgr::onInappLost() {
    message("err_inapp");
    IAPManager::getInstance().keepUnconsumed();
}
