#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Game.hpp"
#include "Main.hpp"
#include "game/RootTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "platform/base/Log.hpp"
#include "platform/net/FakeTransport.hpp"
#include "platform/net/Http.hpp"
#include "platform/random/Random.hpp"
#include "platform/settings/Settings.hpp"
#include "screens/InArena.hpp"
#include "screens/InGame.hpp"
#include "screens/InSelect.hpp"
#include "screens/InSelectSub.hpp"
#include "screens/Intro.hpp"
#include "ui/PopReward.hpp"

/// The connect environment: the root environment's real root (built, not started) with the
/// server client talking to the fake transport; the account holds a known account number and a
/// loaded roster.
class ConnectTestEnv : public RootTestEnv {
  protected:
    static constexpr const char* ACT = "http://act.test:81/game/kz/action_kz_v1.0.4.php";
    static constexpr const char* UPLOAD = "http://upload.test/game/kz/user_upload.php";
    static constexpr const char* VER = "http://ver.test/manager/game_action_v1.1.php";
    static constexpr const char* GAME_LIST = "http://list.test/android/hv/game_list.php";
    static constexpr const char* CUSTNO = "K7Q2Z9";

    void SetUp() override {
        RootTestEnv::SetUp();
        mFake = &platform::Http::useFake();
        auto& settings = platform::Settings::instance();
        settings.set("server.action_url", "http://act.test:81");
        settings.set("server.upload_url", "http://upload.test/");
        settings.set("server.version_url", "http://ver.test");
        settings.set("server.game_list_url", "http://list.test");
        platform::Log::setSink([this](const std::string& level, const std::string& text) {
            mLog.push_back(level + ": " + text);
        });

        makeGame(false, false);

        DataMgr::getInstance().init();
        EqpMgr::getInstance().init();
        DuziMgr::getInstance().init();
        DuziMgr::getInstance().setDuziData(rosterList());
        SaveMgr::getInstance().setCustno(CUSTNO);
        wire();
        sound().clearLog();
    }

    /// The base screen drawn and entered as the selection leaves for it, in the tutorial so
    /// that its first visit sends nothing; the replies' hooks reach its panels from here on.
    void enterBaseQuietly() {
        DataMgr& data = DataMgr::getInstance();
        const bool tuto = data.tuto();
        data.setTuto(true);
        completeChange("selectToGame");
        data.setTuto(tuto);
        ASSERT_TRUE(game().inGame()->isDrawn());
    }

    /// What the root does with the client when the framework has made it.
    void wire() { game().setMain(nullptr); }

    /// Drops the client as the end of the run does; the quest engine forgets it too.
    static void dropClient() {
        ConnectMgr::resetInstance();
        QuestMgr::getInstance().setSender(nullptr);
    }

    static ConnectMgr& net() { return ConnectMgr::getInstance(); }
    platform::FakeTransport& fake() { return *mFake; }

    // ---- what went out ----
    const platform::HttpRequest& sent(std::size_t i) const { return mFake->requests().at(i).request; }
    std::size_t sentCount() const { return mFake->requests().size(); }
    /// The `myObject` of a form-1 request, keys in the order sent.
    nlohmann::ordered_json object(std::size_t i) const {
        return nlohmann::ordered_json::parse(sent(i).field("myObject"));
    }
    std::string flagOf(std::size_t i) const { return object(i).value("flag", ""); }
    std::vector<std::string> keysOf(std::size_t i) const {
        std::vector<std::string> keys;
        const nlohmann::ordered_json sentObject = object(i);
        for (const auto& item : sentObject.items()) keys.push_back(item.key());
        return keys;
    }

    // ---- what comes back ----
    static std::string envelope(const std::string& errcode, const std::string& flag,
                                const nlohmann::json& result = nlohmann::json::object()) {
        return nlohmann::json{{"info", {{"errcode", errcode}, {"flag", flag}}}, {"result", result}}.dump();
    }
    /// Answers the oldest request still waiting.
    void answer(const std::string& errcode, const nlohmann::json& result = nlohmann::json::object()) {
        const auto ids = mFake->pendingIds();
        ASSERT_FALSE(ids.empty()) << "nothing is waiting for an answer";
        answerId(ids.front(), errcode, result);
    }
    void answerId(platform::HttpRequestId id, const std::string& errcode,
                  const nlohmann::json& result = nlohmann::json::object()) {
        std::string flag;
        for (const auto& s : mFake->requests())
            if (s.id == id && s.request.fields.size() == 1)
                flag = nlohmann::json::parse(s.request.field("myObject")).value("flag", "");
        ASSERT_TRUE(mFake->respond(id, 200, envelope(errcode, flag, result)));
    }
    void answerRaw(const std::string& body) { ASSERT_TRUE(mFake->respondNext(200, body)); }
    void failTransport() { ASSERT_TRUE(mFake->failNext("connection refused")); }

    // ---- what the player sees ----
    bool busy() { return game().isMkShown(); }
    /// The message id on show, or "" with the box hidden.
    std::string shown() { return box().visible() ? box().type() : ""; }

    /// Every log line so far, as "level: text".
    const std::vector<std::string>& log() const { return mLog; }

    static nlohmann::json rosterList() {
        nlohmann::json list = nlohmann::json::array();
        for (auto code : DuziMgr::DUZI_CODES) {
            list.push_back({{"dcode", std::string(code)},
                            {"exp", "0"},
                            {"a_lv", "0"},
                            {"d_lv", "0"},
                            {"h_lv", "0"},
                            {"s_lv", "0"},
                            {"lockf", "N"},
                            {"sup_t", "0"},
                            {"stage", ""}});
        }
        return list;
    }

  private:
    platform::FakeTransport* mFake = nullptr;
    std::vector<std::string> mLog;
};
