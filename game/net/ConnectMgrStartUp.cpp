// The start-up actions: version gate, account lookup and creation, and the game-info load.
#include "Main.hpp"
#include "custom/InGameConst.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "manager/AdMgr.hpp"
#include "manager/HouseAdMgr.hpp"
#include "manager/OfferwallMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/json/Lenient.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/settings/Settings.hpp"
#include "util/Lang.hpp"
#include "util/ReplyValue.hpp"

namespace lenient = platform::lenient;
using Kind = ServerReply::Kind;

namespace {

constexpr const ConnectAction& VERCHK = connect_actions::of("verchk");
constexpr const ConnectAction& CHK_USER_DB = connect_actions::of("chk_user_db");
constexpr const ConnectAction& NEW_USER_DB = connect_actions::of("new_user_db");
constexpr const ConnectAction& CONTINUE_USER_DB = connect_actions::of("continue_user_db_gameinfo");
constexpr const ConnectAction& GAMEINFO = connect_actions::of("gameinfo");

// The region of a locale name such as "ko-KR" or "en_US.UTF-8": "KR", "US"; "" without one.
std::string countryOf(const std::string& locale) {
    const auto start = locale.find_first_of("-_");
    if (start == std::string::npos) return "";
    const auto end = locale.find_first_of(".@", start + 1);
    return locale.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

}  // namespace

nlohmann::ordered_json ConnectMgr::makeVerChkObject() {
    return {{"info", {{"gid", std::string(Main::GAME_ID)}}}, {"value", nlohmann::ordered_json::object()}};
}

// ---- "verchk" ----

void ConnectMgr::chkVersion() {
    attemptVersionCheck();
}

void ConnectMgr::attemptVersionCheck() {
    if (!readyToSend(VERCHK)) return;
    showLoading();
    ++mVerChkCount;
    // The advertising id arrives from the device some time after start; give it 0.9 s.
    if (Main::AD_ID.empty() && mVerChkCount < VERCHK_MAX_TRY) {
        platform::Tween::delayedCall(
            VERCHK_RETRY_SECONDS, [this] { attemptVersionCheck(); }, this);
        return;
    }
    sendVersionCheck();
}

void ConnectMgr::sendVersionCheck() {
    nlohmann::ordered_json& info = mVerChkObject["info"];
    info["flag"] = std::string(VERCHK.flag);
    info["pub"] = std::string(Main::GAME_PUB);
    info["platform"] = std::string(Main::PLATFORM);
    nlohmann::ordered_json& value = mVerChkObject["value"];
    value["adid"] = Main::AD_ID;
    value["lang"] = Lang::code();
    value["country"] = countryOf(platform::AppRuntime::instance().localeName());
    value["ver"] = static_cast<long long>(Main::GAME_VERSION);
    postObject(VERCHK, mVerChkObject, [this](const ServerReply& reply) { return onVerChk(reply); });
}

bool ConnectMgr::onVerChk(const ServerReply& reply) {
    // The version check is read without its error code.
    if (!expect(reply, VERCHK,
                {{"version", Kind::INT},
                 {"housead_list", Kind::LIST},
                 {"housead_path", Kind::TEXT},
                 {"housead_time", Kind::INT},
                 {"housealert_prob", Kind::INT}})) {
        return false;
    }
    const nlohmann::json& result = reply.result();
    double serverVersion = 0;
    const nlohmann::json& version = lenient::at(result, "version");
    // A version that is missing or no number never holds the app back.
    const bool known = version.is_number() ||
                       (version.is_string() &&
                        lenient::parseNumericText(version.get_ref<const std::string&>(), serverVersion));
    if (version.is_number()) serverVersion = version.get<double>();
    if (known && static_cast<double>(Main::GAME_VERSION) < serverVersion) {
        hideLoading();
        message("ver_err", lenient::toText(version));
        return true;
    }
    // The house ads and the ad manager set themselves up from these values.
    mVerChkResult = result;
    const nlohmann::json& houseAds = lenient::at(result, "housead_list");
    HouseAdMgr::getInstance().init(
        houseAds.is_array() ? houseAds : nlohmann::json::array(), lenient::textAt(result, "housead_path"),
        reply::intAt(result, "housead_time"), lenient::numberAt(result, "housealert_prob"));
    tell<StartUpListener>([&result](StartUpListener& listener) { listener.versionChecked(result); });

    if (SaveMgr::getInstance().loadCustnoLocal()) {
        // The title screen now offers its tap, which loads the account.
        hideLoading();
    } else {
        chkUserDataDB();
    }
    return true;
}

// ---- "chk_user_db" ----

void ConnectMgr::chkUserDataDB() {
    post(CHK_USER_DB, {{"adid", Main::AD_ID}, {"device_id", Main::DEVICE_ID}},
         [this](const ServerReply& reply) { return onChkUserDataDB(reply); });
}

bool ConnectMgr::onChkUserDataDB(const ServerReply& reply) {
    if (!expect(reply, CHK_USER_DB, {{"custno", Kind::TEXT}, {"nick", Kind::TEXT}})) return false;
    mChkUserRefused = 0;
    SaveMgr::getInstance().setTempUser(lenient::textAt(reply.result(), "custno"),
                                       lenient::textAt(reply.result(), "nick"));
    return true;
}

// ---- "new_user_db" ----

void ConnectMgr::newUserDataDB(const std::string& nick) {
    upload(NEW_USER_DB, {{"adid", Main::AD_ID}, {"device_id", Main::DEVICE_ID}, {"t_nick", nick}},
           [this](const ServerReply& reply) { return onNewUserDataDB(reply); });
}

// A refusal leaves the nickname popup open for another try.
bool ConnectMgr::onNewUserDataDB(const ServerReply& reply) {
    if (!expect(reply, NEW_USER_DB, {{"custno", Kind::TEXT}})) return false;
    const std::string number = lenient::textAt(reply.result(), "custno");
    if (number.empty()) {
        // An account without a number cannot be loaded; nothing is stored.
        hideLoading();
        return true;
    }
    SaveMgr& save = SaveMgr::getInstance();
    save.setCustno(number);
    if (!save.saveCustnoLocal()) {
        // The server holds the account now: the player hears that the device does not, and the
        // box's answer goes on with the load.
        hideLoading();
        message("err_custno_save", CUSTNO_SAVE_THEN_LOAD);
        return true;
    }
    // The busy mark stays up through the game-info load.
    getGameInfo();
    return true;
}

// ---- "continue_user_db_gameinfo" and "gameinfo" ----

void ConnectMgr::continueUserDataDB() {
    const auto temp = SaveMgr::getInstance().getTempUser();
    post(CONTINUE_USER_DB,
         {{"custno", temp ? temp->custno : std::string()},
          {"platform", std::string(Main::PLATFORM)},
          {"dcode0", std::string(InGameConst::DUZI_TEAM[0])},
          {"dcode1", std::string(InGameConst::DUZI_TEAM[1])}},
         [this](const ServerReply& reply) { return onGameInfo(reply, CONTINUE_USER_DB); });
}

void ConnectMgr::linkMoreGames() {
    const std::string page = platform::Settings::instance().text("server.more_games_url");
    if (page.empty()) return;
    platform::AppRuntime::instance().navigateToURL(page + "?LANG=" + Lang::code());
}

void ConnectMgr::linkMarket() {
    platform::AppRuntime::instance().navigateToURL("market://details?id=" + Main::APP_ID());
}

void ConnectMgr::getGameInfo() {
    post(GAMEINFO, {{"platform", std::string(Main::PLATFORM)}},
         [this](const ServerReply& reply) { return onGameInfo(reply, GAMEINFO); });
}

bool ConnectMgr::onGameInfo(const ServerReply& reply, const ConnectAction& action) {
    if (!expect(reply, action,
                {{"svrtime", Kind::INT},
                 {"eqp_list", Kind::LIST},
                 {"duzi_list", Kind::LIST},
                 {"user_info", Kind::RECORD},
                 {"tier_list", Kind::LIST},
                 {"cquest_list", Kind::RECORD},
                 {"quest_list", Kind::LIST},
                 {"notice", Kind::LIST},
                 {"mail", Kind::LIST}})) {
        return false;
    }
    const nlohmann::json& result = reply.result();
    const nlohmann::json& userInfo = lenient::at(result, "user_info");
    SaveMgr& save = SaveMgr::getInstance();

    if (lenient::isYes(userInfo, "reset_flag", "Y")) save.resetAllLocal();
    // The request tells which of the two actions this answers; the echo is not needed.
    if (&action == &CONTINUE_USER_DB) {
        if (const auto temp = save.getTempUser()) save.setCustno(temp->custno);
        // The game goes on with the account; the box says the device did not keep it.
        if (!save.saveCustnoLocal()) message("err_custno_save");
    }
    BoardMgr::getInstance().setSvrTime(reply::intAt(result, "svrtime"));
    // Armour first: each dinobot's worn armour is looked up by item id among it.
    EqpMgr::getInstance().setUserEqpData(lenient::at(result, "eqp_list"));
    DuziMgr::getInstance().setDuziData(lenient::at(result, "duzi_list"));
    DataMgr::getInstance().setUserInfo(action.flag, userInfo, lenient::at(result, "tier_list"));
    QuestMgr::getInstance().init(lenient::at(result, "cquest_list"), lenient::at(result, "quest_list"),
                                 mQuestRoot);
    if (lenient::isYes(userInfo, "remad", "1")) {
        mAdFree = true;
        AdMgr::getInstance().setAdfree(true);
    }
    BoardMgr::getInstance().setNoticeData(lenient::at(result, "notice"));
    BoardMgr::getInstance().setMailData(lenient::at(result, "mail"));
    // The offerwall takes the account number as its user id; a drawn title screen leaves for
    // the dinobot selection now.
    OfferwallMgr::getInstance().initTapjoy();
    tell<StartUpListener>([](StartUpListener& listener) { listener.gameInfoLoaded(); });
    return true;
}
