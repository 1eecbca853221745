// The quest actions: the quest strings kept on the server and the reward claims.
#include "gameManager/DataMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "net/ReplyBalances.hpp"
#include "util/ReplyValue.hpp"

namespace {
constexpr const ConnectAction& UPDATE_QUEST = connect_actions::of("update_quest");
constexpr const ConnectAction& UPDATE_DAY_QUEST = connect_actions::of("update_day_quest");
constexpr const ConnectAction& QUEST_REWARD = connect_actions::of("quest_reward");
}  // namespace

void ConnectMgr::updateQuestState() {
    post(UPDATE_QUEST, {{"dcode", mainDuziCode()}, {"quest_data", QuestMgr::getInstance().getSaveObj()}},
         [this](const ServerReply& reply) { return onUpdateQuestState(reply); });
}

bool ConnectMgr::onUpdateQuestState(const ServerReply&) {
    // The strings were the client's own: taking them changes nothing here.
    return true;
}

void ConnectMgr::updateDayQuestState(const std::string& qtype, int qdata) {
    post(UPDATE_DAY_QUEST, {{"qtype", qtype}, {"qdata", qdata}}, nullptr);
}

void ConnectMgr::getQuestReward(int type, int index) {
    post(QUEST_REWARD,
         {{"dcode", mainDuziCode()},
          {"qtype", type},
          {"qidx", index},
          {"qstr", QuestMgr::getInstance().getSaveTempStr(type, index)}},
         [this, type, index](const ServerReply& reply) { return onQuestReward(reply, type, index); });
}

bool ConnectMgr::onQuestReward(const ServerReply& reply, int type, int index) {
    const nlohmann::json& result = reply.result();
    if (!expect(reply, QUEST_REWARD,
                {{"user_gold", ServerReply::Kind::INT},
                 {"user_energy", ServerReply::Kind::INT},
                 {"jewel", ServerReply::Kind::INT},
                 {"free_ge", ServerReply::Kind::INT},
                 {"free_ee", ServerReply::Kind::INT},
                 {"free_je", ServerReply::Kind::INT},
                 {"ret_eqp", ServerReply::Kind::LIST}})) {
        return false;
    }

    reply_balances::write(result, {"user_gold", "user_energy", "jewel"});
    reply_balances::write(result, {"free_ge", "free_ee", "free_je"});
    // The claim this reply answers is the one this request made: a reply that leaves out or
    // garbles its echo of the quest must not mark another quest rewarded.
    if (type == QuestMgr::QUEST_START) {
        for (const nlohmann::json& entry : platform::lenient::arrayAt(result, "ret_eqp")) {
            if (entry.is_object()) EqpMgr::getInstance().inputBuyEqp(-1, entry);
        }
    }
    QuestMgr::getInstance().afterGetReward(type, index);
    mLastQuestReward = std::make_pair(type, index);
    tell<PopupListener>([type, index](PopupListener& popup) { popup.updateQuestResult(type, index); });
    return true;
}
