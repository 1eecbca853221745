// The mail, the daily check-in, the other-games list and the rewards that come from no
// purchase: the crystals of a rewarded video and the early end of a partner's rest.
#include <algorithm>
#include <string_view>

#include "Main.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "net/ConnectView.hpp"
#include "net/ReplyBalances.hpp"
#include "util/ReplyValue.hpp"

namespace {

constexpr const ConnectAction& RECEIVE_MAIL = connect_actions::of("receive_mail");
constexpr const ConnectAction& ATTEND = connect_actions::of("attend");
constexpr const ConnectAction& NEWGAME = connect_actions::of("newgame");
constexpr const ConnectAction& GET_VIDEO_CASH = connect_actions::of("get_video_cash");
constexpr const ConnectAction& UNLOCK_SUPPORT = connect_actions::of("unlock_support");
constexpr const ConnectAction& VIDEO_LOG = connect_actions::of("video_log");

/// The reward popup's crystal icon.
constexpr int REWARD_ICON_JEWEL = 2;

using K = ServerReply::Kind;

/// "5Crystals", "5보석", "5宝石".
std::string crystalsText(int amount) {
    const std::string_view unit = Main::LANG == "ko" ? "보석" : Main::LANG == "ja" ? "宝石" : "Crystals";
    return std::to_string(amount) + std::string(unit);
}

void playUpgradeSound() {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_DEV_UPG);
}

}  // namespace

// ---- mail ----

void ConnectMgr::getMailReward(int idx) {
    post(RECEIVE_MAIL, {{"tIdx", idx}}, [this](const ServerReply& reply) { return onMailReward(reply); });
}

bool ConnectMgr::onMailReward(const ServerReply& reply) {
    if (!expect(reply, RECEIVE_MAIL,
                {{"idx", K::INT},
                 {"user_gold", K::INT},
                 {"user_energy", K::INT},
                 {"jewel", K::INT},
                 {"free_ge", K::INT},
                 {"free_ee", K::INT},
                 {"free_je", K::INT}})) {
        return false;
    }
    const nlohmann::json& result = reply.result();
    const int idx = reply::intAt(result, "idx");
    reply_balances::write(result, {"user_gold", "user_energy", "jewel"});
    reply_balances::write(result, {"free_ge", "free_ee", "free_je"});
    tell<PopupListener>([idx](PopupListener& popup) { popup.updateMailResult(idx); });
    return true;
}

// ---- check-in and the other-games list ----

void ConnectMgr::connAttend() {
    post(ATTEND, {}, [this](const ServerReply& reply) { return onAttend(reply); });
}

bool ConnectMgr::onAttend(const ServerReply& reply) {
    if (reply.succeeded()) {
        if (!expect(reply, ATTEND,
                    {{"attend_cnt", K::INT},
                     {"show_jewel", K::LIST},
                     {"attend_jewel", K::INT},
                     {"evt_jewel", K::INT},
                     {"jewel", K::INT},
                     {"gold", K::INT},
                     {"energy", K::INT}})) {
            return false;
        }
        const nlohmann::json& result = reply.result();
        // The count and the row index the popup's five tiles: they are brought into range here,
        // whatever the reply holds.
        CheckIn checkIn;
        checkIn.days = std::clamp(reply::intAt(result, "attend_cnt"), 1, CheckIn::MAX_DAYS);
        for (const nlohmann::json& amount : platform::lenient::arrayAt(result, "show_jewel")) {
            if (checkIn.amounts.size() == CheckIn::ROW_DAYS) break;
            checkIn.amounts.push_back(std::max(0, reply::toInt(amount)));
        }
        checkIn.amounts.resize(CheckIn::ROW_DAYS, 0);
        checkIn.today = std::max(0, reply::intAt(result, "attend_jewel"));
        checkIn.event = std::max(0, reply::intAt(result, "evt_jewel"));
        tell<PopupListener>([&checkIn](PopupListener& popup) { popup.showAttend(checkIn); });
        reply_balances::write(result, {"jewel", "gold", "energy"});
    }
    // Whatever the check-in said, the other-games list follows when it is due; its reply then
    // hides the busy mark this request showed.
    if (SaveMgr::getInstance().loadNewGameLocal()) {
        getNewGameList();
    } else {
        hideLoading();
    }
    return true;
}

void ConnectMgr::getNewGameList() {
    post(NEWGAME, {{"platform", "android"}},
         [this](const ServerReply& reply) { return onNewGameList(reply); });
}

bool ConnectMgr::onNewGameList(const ServerReply& reply) {
    if (!expect(reply, NEWGAME, {{"new_list", K::LIST}})) return false;
    BoardMgr::getInstance().setNewList(platform::lenient::arrayAt(reply.result(), "new_list"));
    return true;
}

// ---- rewarded videos and the partner's rest ----

void ConnectMgr::getVideoCash(const std::string& videoType, const std::string& callType) {
    post(GET_VIDEO_CASH, {{"video_type", videoType}, {"call_type", callType}},
         [this](const ServerReply& reply) { return onVideoCash(reply); });
}

bool ConnectMgr::onVideoCash(const ServerReply& reply) {
    if (!expect(reply, GET_VIDEO_CASH, {{"jewel", K::INT}, {"reward", K::INT}, {"videoCashT", K::INT}}))
        return false;
    const nlohmann::json& result = reply.result();
    reply_balances::write(result, {"jewel"});
    playUpgradeSound();
    if (mView) mView->showReward(REWARD_ICON_JEWEL, crystalsText(reply::intAt(result, "reward")));
    if (auto time = reply_balances::given(result, "videoCashT"))
        DataMgr::getInstance().updateVideoCashTime(*time);
    tell<PurchaseListener>([](PurchaseListener& screen) { screen.updateFreeNewMark(); });
    return true;
}

void ConnectMgr::connSupportT(const std::string& dcode, int price) {
    post(UNLOCK_SUPPORT, {{"dcode", dcode}, {"price", price}},
         [this](const ServerReply& reply) { return onSupportT(reply); });
}

bool ConnectMgr::onSupportT(const ServerReply& reply) {
    if (!expect(reply, UNLOCK_SUPPORT, {{"jewel", K::INT}, {"price", K::INT}, {"dcode", K::TEXT}}))
        return false;
    const nlohmann::json& result = reply.result();
    if (reply::intAt(result, "price") > 0) reply_balances::write(result, {"jewel"});
    playUpgradeSound();
    if (auto duzi = DuziMgr::getInstance().getMyDuziDataForCode(platform::lenient::textAt(result, "dcode")))
        duzi->setSup_t(0);
    return true;
}

void ConnectMgr::saveVideoLog(const std::string& videoType, const std::string& callType) {
    post(VIDEO_LOG, {{"video_type", videoType}, {"call_type", callType}}, nullptr);
}

void ConnectMgr::unlockSupportByVideo(const std::string& videoType, const std::string& dcode) {
    if (!readyToSend(VIDEO_LOG)) return;
    const nlohmann::ordered_json object{{"flag", std::string(VIDEO_LOG.flag)},
                                        {"custno", custno()},
                                        {"video_type", videoType},
                                        {"call_type", "unlock"}};
    // The server makes the unlock free only for a video it has logged, and the log travels
    // beside the shared channel: the unlock waits for the log's end. Should the log be lost,
    // the server charges the unlock as a paid one, or refuses it, and the reply says which.
    auto unlock = [this, dcode] { connSupportT(dcode, 0); };
    mOwn.load(
        ConnectRequest::actionPost(VIDEO_LOG.endpoint, object), [unlock](const std::string&) { unlock(); },
        [unlock](const std::string&) { unlock(); });
}
