#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "gameManager/QuestSender.hpp"
#include "net/ConnectAction.hpp"
#include "net/ConnectLoader.hpp"
#include "net/ServerReply.hpp"
#include "util/Singleton.hpp"

class Game;
class Main;
class Intro;
class InGame;
class InSelect;
class InArena;
class InSelectSub;

/// The game's only client of the game server. Every read or change of the account is one
/// server action: a public sender that returns at once, and a reply handler that writes the
/// server's answer into the managers, then calls the screen waiting for it; failures become
/// message ids of the message box. The frame shared by every action (request forms, channels,
/// busy mark, reply envelope, transport errors) is built once here; an action is its row in
/// `connect_actions::ALL`, one sender and one reply handler.
///
/// Each reply reaches only the request that asked for it. The shared channel carries one
/// request at a time, in the order sent; "new_user_db" and the other own-loader actions run
/// beside it. A transport error, or a reply that is not a readable envelope, hides the busy
/// mark and opens the action's transport-error message ("network_err_exit" during start-up,
/// "network_err_continue" later) and changes no state. The account number is sent, never
/// logged.
class ConnectMgr : public Singleton<ConnectMgr>, public QuestSender {
  public:
    /// How often the version check waits 0.1 s for the advertising id before it goes without.
    static constexpr int VERCHK_MAX_TRY = 10;
    static constexpr double VERCHK_RETRY_SECONDS = 0.1;

    ConnectMgr();
    ~ConnectMgr();

    /// The root, the entry object and the five screens, in this order; called by the root once
    /// the display framework has made it. The first call also makes the version-check object
    /// and the shared loader and hands this client to the quest engine. No sender runs before.
    void setGame(Game* game, Main* main, Intro* intro, InGame* inGame, InSelect* inSelect, InArena* inArena,
                 InSelectSub* inSelectSub);
    bool isReady() const { return mShared != nullptr; }

    // ---- start-up ----

    /// "verchk": the version gate; waits up to 0.9 s for the advertising id first.
    void chkVersion();
    /// "chk_user_db": the account the server holds for this device's advertising id.
    void chkUserDataDB();
    /// "new_user_db": a new account with this nickname (multipart upload form).
    void newUserDataDB(const std::string& nick);
    /// "continue_user_db_gameinfo": adopts the account "chk_user_db" found and loads it.
    void continueUserDataDB();
    /// "gameinfo": loads the account; its caller has shown the busy mark.
    void getGameInfo();

    // ---- quests (the quest engine calls these) ----

    void updateQuestState() override;
    /// Fire and forget; it leaves the busy mark to the action around it.
    void updateDayQuestState(const std::string& qtype, int qdata) override;
    void getQuestReward(int type, int index) override;

    // ---- store purchases and the balance refresh ----

    /// "inapp": reports a store purchase for the server to verify and credit.
    void connInapp(const std::string& inappId, const std::string& noti, const std::string& order,
                   const std::string& signedData, const std::string& signature);
    /// "upjewel": the balances that change outside the game's own actions.
    void getUpJewel();

    // ---- what start-up leaves for the managers built later ----

    /// How often the version check was asked for (once a run, by start-up).
    int chkVersionCount() const { return mChkVersionCount; }
    /// Version-check attempts made in this run, the waits for the advertising id included;
    /// never reset.
    int verChkCount() const { return mVerChkCount; }
    /// The `result` of the last accepted version check: the house-ad list and folder, the
    /// interstitial probabilities, the video-provider weights and the exit-popup icons, for the
    /// ad managers; null before.
    const nlohmann::json& verChkResult() const { return mVerChkResult; }
    /// True once a game-info reply said the account bought the ad-free pack (`remad` "1").
    bool adFreeFromGameInfo() const { return mAdFree; }
    /// Successful game-info replies in this run; the title screen leaves after the first.
    int gameInfoCount() const { return mGameInfoCount; }
    /// The quest of the last granted reward claim (type, index), for the quest popup's list.
    const std::optional<std::pair<int, int>>& lastQuestReward() const { return mLastQuestReward; }

    Game* game() const { return mGame; }
    Main* main() const { return mMain; }
    Intro* intro() const { return mIntro; }
    InGame* inGame() const { return mInGame; }
    InSelect* inSelect() const { return mInSelect; }
    InArena* inArena() const { return mInArena; }
    InSelectSub* inSelectSub() const { return mInSelectSub; }

  private:
    /// An action's reply handler: true when it took the reply; false when the reply holds a
    /// value of the wrong kind, which then goes the way of a transport error. It refuses before
    /// it changes anything.
    using ReplyHandler = std::function<bool(const ServerReply&)>;
    /// Replaces the frame's transport-error handling of one request: the busy mark is hidden
    /// first, then this runs instead of the row's message.
    using FailHandler = std::function<void()>;

    // ---- the frame ----
    /// Form 1: {`flag`, `custno` when the action's row says so, then `fields`} as `myObject`.
    void post(const ConnectAction& action, nlohmann::ordered_json fields, ReplyHandler onReply,
              FailHandler onFailed = nullptr);
    /// Form 1 with an object of the action's own shape (the version check's nested one).
    void postObject(const ConnectAction& action, nlohmann::ordered_json object, ReplyHandler onReply,
                    FailHandler onFailed = nullptr);
    /// Form 2: multipart text fields, `flag` first.
    void upload(const ConnectAction& action, platform::HttpFields fields, ReplyHandler onReply);
    void send(const ConnectAction& action, platform::HttpRequest request, ReplyHandler onReply,
              FailHandler onFailed = nullptr);
    void receive(const ConnectAction& action, ReplyHandler onReply, const std::string& body,
                 const FailHandler& onFailed = nullptr);
    /// The transport-error handler of every action: busy mark hidden, the row's message (or
    /// the request's own failure handler).
    void failed(const ConnectAction& action, const FailHandler& onFailed = nullptr);
    ConnectLoader* loaderFor(const ConnectAction& action);
    bool readyToSend(const ConnectAction& action) const;
    /// The kinds check of a handler, logging the first value of the wrong kind.
    static bool expect(const ServerReply& reply, const ConnectAction& action,
                       std::initializer_list<ServerReply::Expect> expected);

    static void showLoading();
    static void hideLoading();
    static void message(const std::string& id);
    static void message(const std::string& id, const std::string& data);
    /// The account number held by the device's account state, "" without one.
    static std::string custno();
    /// The code of the main dinobot ("D0001").
    static std::string mainDuziCode();

    // ---- start-up ----
    static nlohmann::ordered_json makeVerChkObject();
    void attemptVersionCheck();
    void sendVersionCheck();
    bool onVerChk(const ServerReply& reply);
    bool onChkUserDataDB(const ServerReply& reply);
    bool onNewUserDataDB(const ServerReply& reply);
    /// Both game-info actions; `flag` is the one this request sent.
    bool onGameInfo(const ServerReply& reply, const ConnectAction& action);

    // ---- quests ----
    bool onUpdateQuestState(const ServerReply& reply);
    bool onQuestReward(const ServerReply& reply, int type, int index);

    // ---- store purchases and the balance refresh ----
    bool onInapp(const ServerReply& reply);
    void onInappLost();
    bool onUpJewel(const ServerReply& reply);

    Game* mGame = nullptr;
    Main* mMain = nullptr;
    Intro* mIntro = nullptr;
    InGame* mInGame = nullptr;
    InSelect* mInSelect = nullptr;
    InArena* mInArena = nullptr;
    InSelectSub* mInSelectSub = nullptr;

    /// {`info` {`gid`}, `value` {}}, completed by each version check.
    nlohmann::ordered_json mVerChkObject;
    std::unique_ptr<ConnectLoader> mShared;
    // Stands for the loaders of their own: each request on it runs beside the others.
    ConnectLoader mOwn{ConnectLoader::Mode::BESIDE};

    int mChkVersionCount = 0;
    int mVerChkCount = 0;
    nlohmann::json mVerChkResult;
    bool mAdFree = false;
    int mGameInfoCount = 0;
    std::optional<std::pair<int, int>> mLastQuestReward;
};
