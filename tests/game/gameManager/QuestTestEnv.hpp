#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameTestEnv.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/QuestRoot.hpp"
#include "gameManager/QuestSender.hpp"

/// Records what the quest engine asks of the screens.
class RecordingQuestRoot : public QuestRoot {
  public:
    void showCustomPopup(const std::string& key, const std::vector<std::string>& message) override {
        popups.emplace_back(key, message);
    }
    void updateQuestNewMark() override { ++markRefreshes; }
    void showMessage(const std::string& id) override { messages.push_back(id); }
    void playSound(const std::string& id) override { sounds.push_back(id); }

    /// The texts of the quest announcements, in order.
    std::vector<std::string> toasts() const {
        std::vector<std::string> texts;
        for (const auto& [key, message] : popups) {
            if (key == "topMsg" && message.size() == 2 && message[0] == "desc_quest")
                texts.push_back(message[1]);
        }
        return texts;
    }

    std::vector<std::pair<std::string, std::vector<std::string>>> popups;
    int markRefreshes = 0;
    std::vector<std::string> messages;
    std::vector<std::string> sounds;
};

/// Stands in for the game-server client: builds each request's fields the way the client
/// fills them at the moment of the call, and keeps them in the order posted.
class RecordingQuestSender : public QuestSender {
  public:
    void updateQuestState() override {
        posts.push_back({{"flag", "update_quest"},
                         {"dcode", mainCode()},
                         {"quest_data", QuestMgr::getInstance().getSaveObj()}});
    }
    void updateDayQuestState(const std::string& qtype, int qdata) override {
        posts.push_back({{"flag", "update_day_quest"}, {"qtype", qtype}, {"qdata", qdata}});
    }
    void getQuestReward(int type, int index) override {
        posts.push_back({{"flag", "quest_reward"},
                         {"dcode", mainCode()},
                         {"qtype", type},
                         {"qidx", index},
                         {"qstr", QuestMgr::getInstance().getSaveTempStr(type, index)}});
    }

    static std::string mainCode() {
        return std::string(
            DuziMgr::DUZI_CODES[static_cast<std::size_t>(DataMgr::getInstance().getUserDuzi())]);
    }

    /// The flags of the posts, in order.
    std::vector<std::string> flags() const {
        std::vector<std::string> out;
        for (const auto& post : posts) out.push_back(post["flag"].get<std::string>());
        return out;
    }

    std::vector<nlohmann::ordered_json> posts;
};

/// The game-state environment plus fresh roster, armour, battle and quest managers, with
/// the quest engine wired to a recording root and a recording server client.
class QuestTestEnv : public GameTestEnv {
  protected:
    using Q = QuestMgr;

    void SetUp() override {
        GameTestEnv::SetUp();
        DataMgr::getInstance().init();
        EqpMgr::getInstance().init();
        DuziMgr::getInstance().init();
        DuziMgr::getInstance().setDuziData(duziList());
        QuestMgr::getInstance().setSender(&sender);
    }

    /// Loads quest strings as a game-info reply does; empty lists mean all ready.
    void loadQuests(const nlohmann::json& cquest = nlohmann::json::object(),
                    const nlohmann::json& questList = nlohmann::json::array()) {
        QuestMgr::getInstance().init(cquest, questList, &root);
    }

    /// Eight `quest_list` entries with every key present and empty, as the server writes
    /// them for a new account.
    static nlohmann::json emptyQuestList() {
        nlohmann::json list = nlohmann::json::array();
        for (int d = 0; d < Q::DUZI_COUNT; ++d) {
            list.push_back({{"st", "0"},
                            {"stage", ""},
                            {"tier", ""},
                            {"win", ""},
                            {"winning", ""},
                            {"duziLv", ""},
                            {"upgEqpD", ""},
                            {"upgEqpC", ""},
                            {"upgEqpB", ""},
                            {"upgEqpA", ""},
                            {"upgEqpS", ""},
                            {"attUp", ""},
                            {"defUp", ""},
                            {"staUp", ""},
                            {"sklUp", ""}});
        }
        return list;
    }

    /// A `duzi_list` entry (numbers as decimal texts, as the server writes them).
    static nlohmann::json duziEntry(const std::string& code, int exp = 0, const std::string& stage = "",
                                    std::array<int, 4> lab = {0, 0, 0, 0}) {
        return {{"dcode", code},
                {"exp", std::to_string(exp)},
                {"a_lv", std::to_string(lab[0])},
                {"d_lv", std::to_string(lab[1])},
                {"h_lv", std::to_string(lab[2])},
                {"s_lv", std::to_string(lab[3])},
                {"lockf", "N"},
                {"sup_t", "0"},
                {"stage", stage}};
    }

    static nlohmann::json duziList() {
        nlohmann::json list = nlohmann::json::array();
        for (auto code : DuziMgr::DUZI_CODES) list.push_back(duziEntry(std::string(code)));
        return list;
    }

    /// Replaces one roster record, keeping the others.
    static void setDuzi(int index, const nlohmann::json& entry) {
        nlohmann::json list = duziList();
        list[static_cast<std::size_t>(index)] = entry;
        DuziMgr::getInstance().setDuziData(list);
    }

    /// An `eqp_list` entry: code such as "HD11" (type, grade, sub-type, colour).
    static nlohmann::json eqpEntry(int idx, const std::string& code, const std::string& owner, int exp) {
        return {{"idx", std::to_string(idx)},
                {"code", code},
                {"duzi_code", owner},
                {"exp", std::to_string(exp)},
                {"att", "1"},
                {"def", "1"},
                {"sta", "1"},
                {"spd", "0"},
                {"ctd", "0"},
                {"ctp", "0"}};
    }

    /// `n` plain D-grade items for a dinobot.
    static nlohmann::json plainItems(int n, const std::string& owner = "D0001") {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < n; ++i) list.push_back(eqpEntry(100 + i, "HD11", owner, 0));
        return list;
    }

    static Q& quests() { return QuestMgr::getInstance(); }

    /// The states of one type on the main dinobot, as a digit string.
    static std::string statesOf(int type) {
        std::string text;
        for (int i = 0; i < Q::getQuestNum(type); ++i)
            text += static_cast<char>('0' + quests().getQuestState(type, i));
        return text;
    }

    RecordingQuestRoot root;
    RecordingQuestSender sender;
};
