#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameTestEnv.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/runtime/ObjectFile.hpp"
#include "util/Lang.hpp"

/// The game-state environment (whose one reset leaves every manager fresh) plus the roster,
/// armour and battle managers wired as the root wires them at start; top messages and level
/// quests are recorded.
class RosterTestEnv : public GameTestEnv {
  protected:
    void SetUp() override {
        GameTestEnv::SetUp();
        DataMgr::getInstance().init();
        EqpMgr::getInstance().init();
        DuziMgr& duzi = DuziMgr::getInstance();
        duzi.init();
        duzi.setGame([this](const std::string& key, const std::vector<std::string>& message) {
            topMsgs.push_back(key + ":" + (message.empty() ? "" : message[0]) + ":" +
                              (message.size() > 1 ? message[1] : ""));
        });
        duzi.setDuziLvQuestHook([this](int level) { questLevels.push_back(level); });
    }

    /// A `duzi_list` entry as the server writes it (numbers as decimal texts).
    static nlohmann::json duziEntry(const std::string& code, int exp = 0, const std::string& lockf = "N",
                                    const std::string& stage = "") {
        return {{"dcode", code},  {"exp", std::to_string(exp)},
                {"a_lv", "0"},    {"d_lv", "0"},
                {"h_lv", "0"},    {"s_lv", "0"},
                {"lockf", lockf}, {"sup_t", "0"},
                {"stage", stage}};
    }

    /// Eight unlocked dinobots at experience 0.
    static nlohmann::json plainDuziList() {
        nlohmann::json list = nlohmann::json::array();
        for (auto code : DuziMgr::DUZI_CODES) list.push_back(duziEntry(std::string(code)));
        return list;
    }

    /// Writes the worn-armour file: part key + index -> item id.
    static void writeWornFile(const platform::ObjectRecord& record) {
        ASSERT_TRUE(platform::ObjectFile::write(platform::AppStorage::file(SaveMgr::FILE_EQP), record));
    }

    std::vector<std::string> topMsgs;
    std::vector<int> questLevels;
};
