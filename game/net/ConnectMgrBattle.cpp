// The battle actions: the main dinobot's choice, the weekly ranking views, the start of a battle
// (the arena opponent search, the crystal charge of stage buffs), the battle saves and the
// account reset.
#include <cmath>

#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/BuffMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/RankMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "net/ConnectView.hpp"
#include "net/ReplyBalances.hpp"
#include "platform/base/Log.hpp"
#include "util/ReplyValue.hpp"

namespace {
// A constexpr reference needs a row with static storage, which fits the way send keeps the row's
// address in its callbacks until the reply comes.
constexpr const ConnectAction& SAVE_CHAR = connect_actions::of("save_char");
constexpr const ConnectAction& GET_RANK = connect_actions::of("get_rank");
constexpr const ConnectAction& GET_RANK_DUZI = connect_actions::of("get_rank_duzi");
constexpr const ConnectAction& SEARCH_ARENA = connect_actions::of("search_arena");
constexpr const ConnectAction& BUY_STAGE_BUFF = connect_actions::of("buy_stage_buff");
constexpr const ConnectAction& SAVE_STAGE_BATTLE = connect_actions::of("save_stage_battle");
constexpr const ConnectAction& SAVE_ARENA_BATTLE = connect_actions::of("save_arena_battle");
constexpr const ConnectAction& RESET_USER = connect_actions::of("reset_user");

using K = ServerReply::Kind;

// A whole number of a team save object: a number or a text of digits, 0 to `highest`.
bool wholeIn(const nlohmann::json& object, const char* key, long long lowest, long long highest) {
    // Looked up with find because operator[] on a const object must not be used with a key that is
    // absent.
    const auto found = object.find(key);
    if (found == object.end()) return false;
    const nlohmann::json& value = *found;
    long long number = 0;
    if (value.is_number_integer()) {
        // Unsigned values count as integers here too. One too large for long long turns negative,
        // 18446744073709551615 into -1, and the range check refuses it because the callers' lower
        // bounds are 0 or 1.
        number = value.get<long long>();
    } else if (value.is_number_float()) {
        const double real = value.get<double>();
        // Checked before the cast, since converting a double that long long can't hold is
        // undefined. The cast then drops the fraction, so 49.9 is judged as 49.
        if (!std::isfinite(real) || real < -1e15 || real > 1e15) return false;
        number = static_cast<long long>(real);
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // Fifteen digits always fit a long long, so stoll can't overflow or throw once the loop
        // has passed. The loop admits digits only: "12" is read, while "+12", " 12" and "1.5" are
        // refused.
        if (text.empty() || text.size() > 15) return false;
        for (char c : text)
            if (c < '0' || c > '9') return false;
        number = std::stoll(text);
    } else {
        return false;
    }
    return number >= lowest && number <= highest;
}

// A missing key is fine, but a key that is present with null or a number is not.
bool textOrAbsent(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_string();
}

}  // namespace

bool ConnectMgr::isTeamSaveObject(const nlohmann::json& saveObj) {
    // Another player's dinobot: it must name one of ours and carry stats a battle can use.
    if (!saveObj.is_object()) return false;
    const auto code = saveObj.find("dcode");
    if (code == saveObj.end() || !code->is_string()) return false;
    // A negative frame means the code is not in our own table, so there would be nothing to draw
    // or fight with.
    if (DuziMgr::findFrameForCode(code->get_ref<const std::string&>()) < 0) return false;
    constexpr long long STAT_MAX = 10'000'000;
    // The level starts at 1, unlike the stats below, which may be 0. A missing stat refuses the
    // whole object, because wholeIn returns false for an absent key.
    if (!wholeIn(saveObj, "lv", 1, DuziMgr::DUZI_MAX_LV)) return false;
    for (const char* key : {"att", "def", "sta"})
        if (!wholeIn(saveObj, key, 0, STAT_MAX)) return false;
    for (const char* key : {"spd", "ctd", "ctp"})
        if (!wholeIn(saveObj, key, 0, 100'000)) return false;
    if (!wholeIn(saveObj, "skill", 0, 49)) return false;
    for (const char* key : {"eqpH", "eqpB", "eqpL"})
        if (!textOrAbsent(saveObj, key)) return false;
    return true;
}

bool ConnectMgr::isArenaOpponent(const nlohmann::json& result) {
    // Another player's pair as the pre-battle screen and the battle show it: two different
    // dinobots of ours with usable stats, a tier of the badge table, a count of wins, a nick
    // of a sensible length and lab levels that are whole numbers of no sign (the battle holds
    // them to its tables).
    if (!result.is_object()) return false;
    const auto duzi0 = result.find("duzi0");
    const auto duzi1 = result.find("duzi1");
    if (duzi0 == result.end() || duzi1 == result.end()) return false;
    if (!isTeamSaveObject(*duzi0) || !isTeamSaveObject(*duzi1)) return false;
    // Reading dcode directly is allowed only after both isTeamSaveObject calls, which proved that
    // the key exists and holds text. Two objects with the same code are no valid pair, whatever
    // their stats.
    if ((*duzi0)["dcode"] == (*duzi1)["dcode"]) return false;
    if (!wholeIn(result, "tier", 0, ArenaMgr::TIER_MAX)) return false;
    if (!wholeIn(result, "win", 0, 10'000'000)) return false;
    const auto nick = result.find("nick");
    constexpr std::size_t NICK_MAX_BYTES = 64;
    // The limit counts bytes, not characters: in UTF-8 a nick of three-byte letters may have 21 of
    // them, 63 bytes, and 22 are too many. A null or a number passes this test, but onSearchArena
    // also asks for text.
    if (nick == result.end() || nick->is_object() || nick->is_array() ||
        platform::lenient::textAt(result, "nick").size() > NICK_MAX_BYTES)
        return false;
    const auto dev = result.find("dev");
    // The lab levels are optional as a whole and one by one. Each key is tested with contains
    // first, because wholeIn would refuse a missing one.
    if (dev == result.end()) return true;
    if (!dev->is_object()) return false;
    for (const char* key : {"skillUp0", "skillUp1", "powerUp0", "powerUp1"})
        if (dev->contains(key) && !wholeIn(*dev, key, 0, 1'000'000'000)) return false;
    return true;
}

void ConnectMgr::saveChar(int position, int type) {
    post(SAVE_CHAR, {{"char", position}, {"type", type}},
         [this, position](const ServerReply& reply) { return onSaveChar(reply, position); });
}

bool ConnectMgr::onSaveChar(const ServerReply& reply, int position) {
    if (!expect(reply, SAVE_CHAR, {{"type", K::INT}, {"char", K::INT}})) return false;
    const nlohmann::json& result = reply.result();
    // Only type 0 changes the main dinobot. A reply for another type is accepted without storing
    // anything or telling the screens.
    if (reply::intAt(result, "type") != 0) return true;
    int chosen = reply::intAt(result, "char");
    // The answer names the position this request sent; any other is not a dinobot of ours.
    if (chosen < 0 || chosen >= DuziMgr::DUZI_COUNT) chosen = position;
    // Stored before the screens are told, so one that reads the chosen dinobot inside afterAni
    // gets the new position.
    DataMgr::getInstance().setUserDuzi(chosen);
    tell<SelectListener>([](SelectListener& screen) { screen.afterAni(); });
    return true;
}

void ConnectMgr::getRank(int tier) {
    const DataMgr& data = DataMgr::getInstance();
    post(GET_RANK, {{"rank_tier", tier}, {"my_tier", data.tier()}, {"my_score", data.tierscore()}},
         [this](const ServerReply& reply) { return onGetRank(reply); });
}

bool ConnectMgr::onGetRank(const ServerReply& reply) {
    if (!expect(reply, GET_RANK,
                {{"rank_tier", K::INT}, {"total_rank", K::LIST}, {"my_tier", K::INT}, {"my_rank", K::INT}}))
        return false;
    // The whole result goes to the ranking manager in one piece, so the kinds checked above are
    // the last test in this handler before it is used. No listener is told from here.
    RankMgr::getInstance().setRankList(reply.result());
    return true;
}

// The popup is held as a plain pointer until the reply arrives, so it must stay alive that long. A
// null popup is allowed and ends in the refused branch of the handler.
void ConnectMgr::getRankDuziData(const std::string& rankedCustno, const std::string& dcode,
                                 PopupListener* popup) {
    // The ranked player goes by the public id the ranking row carries; the caller by its own
    // account number.
    post(GET_RANK_DUZI, {{"custno", rankedCustno}, {"dcode", dcode}, {"my_custno", custno()}},
         [this, popup](const ServerReply& reply) { return onGetRankDuzi(reply, popup); });
}

bool ConnectMgr::onGetRankDuzi(const ServerReply& reply, PopupListener* popup) {
    const nlohmann::json& result = reply.result();
    const auto duzi0 = result.find("duzi0");
    const auto duzi1 = result.find("duzi1");
    if (duzi0 != result.end() && duzi1 != result.end() && isTeamSaveObject(*duzi0) &&
        isTeamSaveObject(*duzi1) && popup) {
        // The popup hides the busy mark once it shows the pair.
        popup->makeRankDuzi(*duzi0, *duzi1);
        return true;
    }
    platform::Log::warn("server client: reply to \"get_rank_duzi\" refused (no usable pair)");
    // Returning true keeps receive from opening the transport message, so an unusable pair is only
    // logged. No popup takes over the mark on this path, so it is lowered here.
    hideLoading();
    return true;
}

void ConnectMgr::searchArenaData() {
    DataMgr& data = DataMgr::getInstance();
    DuziMgr& duzi = DuziMgr::getInstance();
    // Either dinobot may be missing; its entry is then sent as an empty object, so the keys duzi0
    // and duzi1 are in the request all the same. The pair, levels and buffs are those held at the
    // moment of sending.
    const auto main = duzi.getMyDuziData();
    const auto partner = duzi.getMyDuziData(data.getSubDuzi());
    nlohmann::ordered_json fields{
        {"bmmr", duzi.getMyBmmr()},
        {"smmr", duzi.getMySmmr()},
        {"nick", SaveMgr::getInstance().getNick().value_or("")},
        {"duzi0", main ? main->getSaveObj() : nlohmann::ordered_json::object()},
        {"duzi1", partner ? partner->getSaveObj() : nlohmann::ordered_json::object()},
        {"skillUp0", data.getSkillLv(0)},
        {"skillUp1", data.getSkillLv(1)},
        {"powerUp0", data.getPowerLv(0)},
        {"powerUp1", data.getPowerLv(1)},
        {"buffC", BuffMgr::getInstance().getShopBuffCach()},
        {"sup_t", partner && partner->getLeftSubT() <= 0 ? 1 : 0},
    };
    post(SEARCH_ARENA, std::move(fields), [this](const ServerReply& reply) { return onSearchArena(reply); });
    // Set after post, because a mark that the action raises goes up inside that call.
    if (mView) mView->setMkStr("Searching");
}

bool ConnectMgr::onSearchArena(const ServerReply& reply) {
    // Lowered before the checks, so the failure message and the battle start both find the mark
    // gone, unless another request still holds it.
    hideLoading();
    const nlohmann::json& result = reply.result();
    DataMgr& data = DataMgr::getInstance();
    const auto duzi0 = result.find("duzi0");
    const auto duzi1 = result.find("duzi1");
    const auto dev = result.find("dev");
    const bool usable = reply.resultHas({{"tier", K::INT},
                                         {"win", K::INT},
                                         {"nick", K::TEXT},
                                         {"user_jewel", K::INT},
                                         {"sup_t", K::TEXT}}) &&
                        isArenaOpponent(result);
    // An unusable opponent is answered here with its own message. Returning true then stops
    // receive from adding the transport message of the action's row; returning false would open
    // it.
    if (!usable) {
        platform::Log::warn("server client: reply to \"search_arena\" refused (no usable opponent)");
        message("search_fail");
        return true;
    }
    // The lab levels are held to their tables by the battle manager.
    ArenaMgr::getInstance().setEnUserData(
        reply::intAt(result, "tier"), platform::lenient::textAt(result, "nick"), reply::intAt(result, "win"),
        dev == result.end() ? nlohmann::json::object() : *dev);
    DuziMgr& duzi = DuziMgr::getInstance();
    // Both iterators are known to be valid here because isArenaOpponent found the two objects. The
    // opponent's user data and pair must be in place before the listeners are told, since that
    // call starts the battle.
    duzi.makeEnArenaDuziData(*duzi0, *duzi1);
    tell<BattleListener>([](BattleListener& screen) { screen.afterSearchStartBattle(); });
    reply_balances::write(result, {"user_jewel"}, reply_balances::Show::AT_ONCE);
    // The request sends sup_t as a number, 1 when the partner has no rest left, but the answer
    // comes back as text. On "1" the partner is stamped with the server's time; it is looked up
    // again, so it is the one chosen when the reply arrives.
    if (platform::lenient::textAt(result, "sup_t") == "1") {
        if (const auto partner = duzi.getMyDuziData(data.getSubDuzi()))
            partner->setSup_t(BoardMgr::getInstance().getSvrTime());
    }
    return true;
}

void ConnectMgr::buyStageBuff() {
    post(BUY_STAGE_BUFF, {{"buffC", BuffMgr::getInstance().getShopBuffCach()}},
         [this](const ServerReply& reply) { return onBuyStageBuff(reply); });
}

bool ConnectMgr::onBuyStageBuff(const ServerReply& reply) {
    // A charge of the wrong kind returns before the listeners are told, so the battle does not
    // start on a reply that can't be booked.
    if (!expect(reply, BUY_STAGE_BUFF, {{"user_jewel", K::INT}})) return false;
    // The same call that follows an arena search, so the battle screen has one way into a battle
    // for both modes.
    tell<BattleListener>([](BattleListener& screen) { screen.afterSearchStartBattle(); });
    reply_balances::write(reply.result(), {"user_jewel"}, reply_balances::Show::AT_ONCE);
    return true;
}

void ConnectMgr::saveStageBattle() {
    saveStageBattle(DataMgr::getInstance().getNowStageStr());
}

void ConnectMgr::saveStageBattle(const std::string& stage) {
    const ArenaMgr& arena = ArenaMgr::getInstance();
    const DataMgr& data = DataMgr::getInstance();
    // The rewards are read from the arena manager at each call, so a resend after a failure needs
    // them still there. The failure handler also runs for an unreadable reply or a value of the
    // wrong kind, not just for a lost connection.
    post(
        SAVE_STAGE_BATTLE,
        {{"gold", arena.getRewardGold()},
         {"energy", arena.getRewardEnergy()},
         {"dvip", data.getDuziVip()},
         {"dcode", mainDuziCode()},
         {"exp", arena.getRewardExp()},
         {"stage", stage}},
        [this](const ServerReply& reply) { return onSaveStageBattle(reply); },
        [this] { message("network_err_continue", SAVE_BATTLE_AGAIN); });
}

bool ConnectMgr::onSaveStageBattle(const ServerReply& reply) {
    if (!expect(reply, SAVE_STAGE_BATTLE, {{"gold", K::INT}, {"energy", K::INT}, {"exp", K::INT}}))
        return false;
    const nlohmann::json& result = reply.result();
    // The screens are told before the new totals and experience are stored, so a listener can't
    // read them from the managers during this call.
    tell<BattleListener>([](BattleListener& screen) { screen.afterSaveBattle(); });
    // A battle's totals show at once, under the result panel.
    reply_balances::write(result, {"gold", "energy"}, reply_balances::Show::AT_ONCE);
    // A reply without exp leaves the dinobot's experience untouched, where an unconditional update
    // would pass on a value the server did not send.
    if (result.contains("exp")) DuziMgr::getInstance().updateMyDuziExp(reply::intAt(result, "exp"));
    return true;
}

void ConnectMgr::saveArenaBattle() {
    const ArenaMgr& arena = ArenaMgr::getInstance();
    // Without a partner the second code is sent as empty text, so the key is still present.
    const auto partner = DuziMgr::getInstance().getMySubDuziData();
    post(
        SAVE_ARENA_BATTLE,
        {{"dcode0", mainDuziCode()},
         {"dcode1", partner ? partner->duziCode() : std::string()},
         {"gold", arena.getRewardGold()},
         {"energy", arena.getRewardEnergy()},
         {"exp", arena.getRewardExp()},
         {"diff", arena.rTierDiff()},
         {"winF", arena.rWin() ? "true" : "false"}},
        [this](const ServerReply& reply) { return onSaveArenaBattle(reply); },
        [this] { message("network_err_continue", SAVE_BATTLE_AGAIN); });
}

bool ConnectMgr::onSaveArenaBattle(const ServerReply& reply) {
    // Tested together before anything is touched: a single value of the wrong kind sends the save
    // to its failure handler, with no screen told and no total, tier or rank changed.
    if (!expect(reply, SAVE_ARENA_BATTLE,
                {{"gold", K::INT},
                 {"energy", K::INT},
                 {"exp0", K::INT},
                 {"exp1", K::INT},
                 {"tier", K::INT},
                 {"score", K::INT},
                 {"mmr", K::INT},
                 {"win", K::INT},
                 {"lose", K::INT},
                 {"rewardYN", K::TEXT},
                 {"rank", K::INT}}))
        return false;
    const nlohmann::json& result = reply.result();
    tell<BattleListener>([](BattleListener& screen) { screen.afterSaveBattle(); });
    // A battle's totals show at once, under the result panel.
    reply_balances::write(result, {"gold", "energy"}, reply_balances::Show::AT_ONCE);
    DuziMgr::getInstance().updateMyDuziExp(reply::intAt(result, "exp0"), reply::intAt(result, "exp1"));
    DataMgr& data = DataMgr::getInstance();
    // Must come before the ranking step below, which asks for the tier again and has to get the
    // new one. After a move from tier 3 to tier 4, the list reset is the one for 4.
    data.setTierData(reply::intAt(result, "tier"), reply::intAt(result, "score"), reply::intAt(result, "mmr"),
                     reply::intAt(result, "win"), reply::intAt(result, "lose"),
                     platform::lenient::textAt(result, "rewardYN"), "Y");
    RankMgr& rank = RankMgr::getInstance();
    rank.setMyRank(reply::intAt(result, "rank"));
    // The limit is inclusive: a player at rank 50 resets the list of the current tier, one at 51
    // leaves it alone.
    if (rank.myRank() <= 50) rank.resetRankList(data.tier());
    // The outcome comes from the arena manager, not from the reply, so it must still hold this
    // battle's result when the answer arrives. The quest check comes last, after tier and rank are
    // stored.
    QuestMgr::getInstance().chkArenaSaved(ArenaMgr::getInstance().rWin());
    return true;
}

void ConnectMgr::resetUser() {
    // An empty object adds no fields of its own, so the request carries the action's flag and, if
    // its row asks for it, the account number.
    post(RESET_USER, nlohmann::ordered_json::object(),
         [this](const ServerReply& reply) { return onResetUser(reply); });
}

bool ConnectMgr::onResetUser(const ServerReply&) {
    // The device's data goes only once the server has answered; a failed request leaves the
    // account usable. It is cleared before the listeners are told, so a start-up begun from
    // accountReset finds no old account number.
    resetLocal();
    tell<StartUpListener>([](StartUpListener& listener) { listener.accountReset(); });
    return true;
}
