#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameManager/QuestSender.hpp"
#include "net/ConnectAction.hpp"
#include "net/ConnectListeners.hpp"
#include "net/ConnectLoader.hpp"
#include "net/Refusal.hpp"
#include "net/ServerReply.hpp"
#include "util/Singleton.hpp"

class ArenaDuziData;
class ConnectView;
class EqpData;
class QuestRoot;

/// The game's only client of the game server. Every read or change of the account is one
/// server action: a public sender that returns at once, and a reply handler that writes the
/// server's answer into the managers, then tells the screens through the listeners the root
/// registered; failures become message ids of the message box. The frame shared by every
/// action (request forms, channels, busy mark, reply envelope, refusals, transport errors) is
/// built once here; an action is its row in `connect_actions::ALL`, its refusal table in
/// `connect_refusals::ALL`, one sender and one reply handler that takes only its success.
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
    /// A refused account lookup is asked again this often, so far apart, before the start-up
    /// gives up with "network_err_exit": the title never waits with nothing offered.
    static constexpr int CHK_USER_MAX_TRY = 3;
    static constexpr double CHK_USER_RETRY_SECONDS = 1.0;
    /// The value "err_custno_save" is opened with when the game load waits for its answer.
    static constexpr const char* CUSTNO_SAVE_THEN_LOAD = "then_load";

    ConnectMgr();
    ~ConnectMgr();

    /// Called by the root once the display framework has made it: the first call makes the
    /// version-check object and the shared loader and hands this client to the quest engine.
    /// No sender runs before.
    void start();
    bool isReady() const { return mShared != nullptr; }

    // ---- what the root hands over, and takes back when it goes ----

    /// Where the busy mark and the messages show; none shows nothing.
    void setView(ConnectView* view) { mView = view; }
    ConnectView* view() const { return mView; }
    /// The screens around the quest engine, handed to it with the game info.
    void setQuestRoot(QuestRoot* root) { mQuestRoot = root; }
    /// A listener of one family (`StartUpListener`, `PurchaseListener`, `SelectListener`,
    /// `BattleListener`, `PopupListener`); adding one twice adds it once. Whoever adds a
    /// listener removes it before the listener goes.
    template <class L>
    void addListener(std::type_identity_t<L>* listener) {
        mListeners.add<L>(listener);
    }
    template <class L>
    void removeListener(std::type_identity_t<L>* listener) {
        mListeners.remove<L>(listener);
    }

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
    /// Opens the more-games page in the browser, with the player's language.
    void linkMoreGames();
    /// Opens the app's page in the store.
    void linkMarket();

    // ---- quests (the quest engine calls these) ----

    void updateQuestState() override;
    /// Fire and forget; it leaves the busy mark to the action around it.
    void updateDayQuestState(const std::string& qtype, int qdata) override;
    void getQuestReward(int type, int index) override;

    // ---- mail, check-in and rewards ----

    /// "receive_mail": the attachment of one mail, by its `idx`.
    void getMailReward(int idx);
    /// "attend": the daily check-in, once a run on the first base-screen visit.
    void connAttend();
    /// "newgame": the other-games list; the check-in reply that sends it left the busy mark up.
    void getNewGameList();
    /// "get_video_cash": the crystals of a rewarded video watched to the end.
    void getVideoCash(const std::string& videoType, const std::string& callType);
    /// "unlock_support": ends a partner's rest at once, for 10 crystals or 0 after a video.
    void connSupportT(const std::string& dcode, int price);
    /// "video_log": fire and forget, no busy mark.
    void saveVideoLog(const std::string& videoType, const std::string& callType);
    /// A partner's rest ended by a video: "video_log" with "unlock", and once the server has
    /// answered it, the free "unlock_support" that the logged video pays for.
    void unlockSupportByVideo(const std::string& videoType, const std::string& dcode);
    // ---- battles, ranking and the main dinobot's choice ----

    /// "save_char": the main dinobot at that roster position (type 0).
    void saveChar(int position, int type = 0);
    /// "get_rank": the weekly ranking of a tier.
    void getRank(int tier);
    /// "get_rank_duzi": the pair of dinobots of a ranking row (the row's public id and code),
    /// shown by the popup that asked.
    void getRankDuziData(const std::string& rankedCustno, const std::string& dcode, PopupListener* popup);
    /// "search_arena": the arena opponent; the busy mark reads "Searching".
    void searchArenaData();
    /// "buy_stage_buff": the crystal charge of the chosen shop buffs before a stage battle.
    void buyStageBuff();
    /// "save_stage_battle" and "save_arena_battle": the battle's outcome and rewards. The stage
    /// save carries the current dinobot's stage-clear text, or the one given (a first clear the
    /// device writes only once the server took it). A save that does not reach the server
    /// opens "network_err_continue" with `SAVE_BATTLE_AGAIN`, whose OK asks the battle screen
    /// to send it again.
    void saveStageBattle();
    void saveStageBattle(const std::string& stage);
    void saveArenaBattle();
    static constexpr const char* SAVE_BATTLE_AGAIN = "save_battle_again";
    /// "reset_user": deletes the account on the server and returns to the title screen.
    void resetUser();
    /// True when a team save object of another player names one of our dinobots and carries
    /// stats a battle can use.
    static bool isTeamSaveObject(const nlohmann::json& saveObj);
    /// True when a "search_arena" result holds an opponent the pre-battle screen can show.
    static bool isArenaOpponent(const nlohmann::json& result);
    // ---- ads and offerwalls: the balance refresh after an offerwall, the video log ----

    /// "upjewel": the crystals offerwalls credited since the last refresh, and the balances.
    void getUpJewel();
    // ---- purchases and upgrades: the server prices them and answers with the new totals ----

    /// "charge_gold": "gold0" the lucky chest, "gold1" and "gold2" the gold cards.
    void chargeGold(const std::string& chargeType);
    /// "buy_duzi": unlocks a locked dinobot for crystals.
    void buyDuzi(const ArenaDuziData& duzi);
    /// "buy_eqp": "eqp_g", "eqp_g5", "eqp_e", "eqp_e5", "eqp_j" or "eqp_j5" for the main dinobot.
    void buyEqp(const std::string& buyType);
    void sellEqp(const EqpData& item, int price);
    /// "upg_eqp": the target, its materials in the panel's order, their summed gold price and
    /// experience.
    void upgEqp(const EqpData& target, const std::vector<std::shared_ptr<EqpData>>& materials, int price,
                int exp);
    /// "ex_slot": five more armour slots ("eqp").
    void exSlot(const std::string& slotType);
    /// "open_box" or "open_box_re" (the second opening after a video) of chest "A" or "B".
    /// One handler serves both and goes by the action the reply echoes.
    void openBox(const std::string& flag, const std::string& boxType);
    /// "upg_duzi", "upg_skill" or "upg_power": one lab slot at its current level, paid "g",
    /// "e" or "j". One handler serves the three and goes by the action the reply echoes.
    void upgDev(const std::string& flag, int slot, int level, const std::string& payType, int price);
    // ---- store purchases and the balance refresh ----

    /// "inapp": reports a store purchase for the server to verify and credit.
    void connInapp(const std::string& inappId, const std::string& noti, const std::string& order,
                   const std::string& signedData, const std::string& signature);

    // ---- what start-up leaves for the managers built later ----

    /// Version-check attempts made in this run, the waits for the advertising id included;
    /// never reset.
    int verChkCount() const { return mVerChkCount; }
    /// The `result` of the last accepted version check: the house-ad list and folder, the
    /// interstitial probabilities, the video-provider weights and the exit-popup icons, for the
    /// ad managers; null before.
    const nlohmann::json& verChkResult() const { return mVerChkResult; }
    /// True once a game-info reply said the account bought the ad-free pack (`remad` "1").
    bool adFreeFromGameInfo() const { return mAdFree; }
    /// The quest of the last granted reward claim (type, index), for the quest popup's list.
    const std::optional<std::pair<int, int>>& lastQuestReward() const { return mLastQuestReward; }

  private:
    /// Deletes the device's account files and forgets the account number: the next start
    /// asks for the account again.
    static void resetLocal();

    /// An action's reply handler, asked only for what its refusal table leaves to it (a
    /// success): true when it took the reply; false when the reply holds a value of the wrong
    /// kind, which then goes the way of a transport error. It refuses before it changes
    /// anything.
    using ReplyHandler = std::function<bool(const ServerReply&)>;
    /// Replaces the frame's transport-error handling of one request: the busy mark is hidden
    /// first, then this runs instead of the row's message.
    using FailHandler = std::function<void()>;
    /// The actions a shared handler serves: a reply echoing another is refused as unreadable.
    using Echoes = std::span<const std::string_view>;

    // ---- the frame ----
    /// Form 1: {`flag`, `custno` when the action's row says so, then `fields`} as `myObject`.
    void post(const ConnectAction& action, nlohmann::ordered_json fields, ReplyHandler onReply,
              FailHandler onFailed = nullptr, Echoes echoes = {});
    /// Form 1 with an object of the action's own shape (the version check's nested one).
    void postObject(const ConnectAction& action, nlohmann::ordered_json object, ReplyHandler onReply,
                    FailHandler onFailed = nullptr, Echoes echoes = {});
    /// Form 2: multipart text fields, `flag` first.
    void upload(const ConnectAction& action, platform::HttpFields fields, ReplyHandler onReply);
    void send(const ConnectAction& action, platform::HttpRequest request, ReplyHandler onReply,
              FailHandler onFailed, Echoes echoes);
    /// The one order of checks: a readable envelope, an echo the handler serves, the refusal
    /// table, then the handler.
    void receive(const ConnectAction& action, const ReplyHandler& onReply, const std::string& body,
                 const FailHandler& onFailed, Echoes echoes);
    /// A refused reply by its row: the balances, the message, then the row's own step. False
    /// when a value the row reads is of the wrong kind.
    bool refuse(const ConnectAction& action, const Refusal& row, const ServerReply& reply);
    /// Tells each listener of a family.
    template <class L, class F>
    void tell(F&& call) {
        mListeners.each<L>(std::forward<F>(call));
    }
    /// The transport-error handler of every action: busy mark hidden, the row's message (or
    /// the request's own failure handler).
    void failed(const ConnectAction& action, const FailHandler& onFailed = nullptr);
    ConnectLoader* loaderFor(const ConnectAction& action);
    bool readyToSend(const ConnectAction& action) const;
    /// The kinds check of a handler, logging the first value of the wrong kind.
    static bool expect(const ServerReply& reply, const ConnectAction& action,
                       std::initializer_list<ServerReply::Expect> expected);

    void showLoading();
    void hideLoading();
    void message(const std::string& id);
    void message(const std::string& id, const std::string& data);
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

    // ---- ads and offerwalls ----
    bool onUpJewel(const ServerReply& reply);
    // ---- purchases and upgrades ----
    bool onChargeGold(const ServerReply& reply);
    bool onBuyDuzi(const ServerReply& reply);
    bool onBuyEqp(const ServerReply& reply);
    bool onSellEqp(const ServerReply& reply);
    bool onUpgEqp(const ServerReply& reply);
    bool onExSlot(const ServerReply& reply);
    bool onOpenBox(const ServerReply& reply);
    bool onUpgDev(const ServerReply& reply);

    // ---- quests ----
    bool onUpdateQuestState(const ServerReply& reply);
    bool onQuestReward(const ServerReply& reply, int type, int index);

    // ---- mail, check-in and rewards ----
    bool onMailReward(const ServerReply& reply);
    bool onAttend(const ServerReply& reply);
    bool onNewGameList(const ServerReply& reply);
    bool onVideoCash(const ServerReply& reply);
    bool onSupportT(const ServerReply& reply);
    // ---- battles, ranking and the main dinobot's choice ----
    bool onSaveChar(const ServerReply& reply, int position);
    bool onGetRank(const ServerReply& reply);
    bool onGetRankDuzi(const ServerReply& reply, PopupListener* popup);
    bool onSearchArena(const ServerReply& reply);
    bool onBuyStageBuff(const ServerReply& reply);
    bool onSaveStageBattle(const ServerReply& reply);
    bool onSaveArenaBattle(const ServerReply& reply);
    bool onResetUser(const ServerReply& reply);
    // ---- store purchases and the balance refresh ----
    bool onInapp(const ServerReply& reply);
    void onInappLost();

    ConnectView* mView = nullptr;
    QuestRoot* mQuestRoot = nullptr;
    ConnectListeners mListeners;

    /// {`info` {`gid`}, `value` {}}, completed by each version check.
    nlohmann::ordered_json mVerChkObject;
    std::unique_ptr<ConnectLoader> mShared;
    // Stands for the loaders of their own: each request on it runs beside the others.
    ConnectLoader mOwn{ConnectLoader::Mode::BESIDE};

    int mVerChkCount = 0;
    nlohmann::json mVerChkResult;
    bool mAdFree = false;
    /// Refused account lookups in a row.
    int mChkUserRefused = 0;
    /// Requests on the wire that raised the busy mark; it is hidden only when none is left.
    int mRaisingInFlight = 0;
    std::optional<std::pair<int, int>> mLastQuestReward;
};
