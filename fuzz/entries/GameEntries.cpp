// The game's inputs from outside: server replies, the game-info load, device files, the cipher.
#include <string>

#include "Main.hpp"
#include "fuzz/entries/ConnectActions.hpp"
#include "fuzz/entries/FuzzEntries.hpp"
#include "fuzz/entries/Scratch.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/json/Lenient.hpp"
#include "platform/net/FakeTransport.hpp"
#include "platform/net/Http.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/runtime/ObjectFile.hpp"
#include "platform/settings/Settings.hpp"
#include "ui/PopMsg.hpp"
#include "util/EncDec.hpp"

namespace fuzz {

namespace {

// The length is passed on, so zero bytes inside the input are kept and do not end the string.
std::string bytes(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Runs at both ends of an input, from freshGame and from endGame, so that what one input leaves in
// the singletons or in a running tween does not reach the next. A manager that is added to the
// game and keeps state needs its reset here too.
void resetManagers() {
    ConnectMgr::resetInstance();
    QuestMgr::resetInstance();
    AniMgr::resetInstance();
    ArenaMgr::resetInstance();
    DuziMgr::resetInstance();
    EqpMgr::resetInstance();
    DataMgr::resetInstance();
    BoardMgr::resetInstance();
    SaveMgr::resetInstance();
    PopMsg::resetInstance();
    platform::Tween::killAll();
}

// Fresh managers over an empty storage folder, a known cipher and the fake transport.
platform::FakeTransport& freshGame() {
    // The order matters: the old managers go first, then the folder is emptied and named as the
    // storage directory, then the settings are filled. Only after that do the init calls below
    // create managers again, so they start over the empty folder and the fixed cipher.
    muteLog();
    resetManagers();
    emptyScratchFolder();
    platform::AppStorage::setDirectory(scratchFolder());
    platform::Settings::resetForTests();
    // The alphabet has 62 characters, and the key has 27, each of them found in the alphabet.
    // fuzzCipher uses the same pair, and cuts a key taken from its input to the same 27.
    platform::Settings::instance().set("cipher.alphabet",
                                       "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    platform::Settings::instance().set("cipher.key", "123456789abcdefghijklmnopqr");
    Main::resetStatics();
    Main::AD_ID = "fuzz-ad-id";
    DataMgr::getInstance().init();
    EqpMgr::getInstance().init();
    DuziMgr::getInstance().init();
    SaveMgr::getInstance().setCustno("K7Q2Z9");
    // The caller answers requests through this reference and must be done with it before endGame,
    // which resets Http.
    return platform::Http::useFake();
}

// Undoes freshGame. The managers are reset while the transport and the settings are still in
// place. The files in the scratch folder stay until the next freshGame empties it.
void endGame() {
    resetManagers();
    platform::Http::resetForTests();
    Main::resetStatics();
    platform::Settings::resetForTests();
}

// The senders whose replies are taken, in the order byte 0 picks them.
void sendAction(ConnectMgr& net, int which) {
    switch (which % 8) {
        case 0:
            net.chkVersion();
            break;
        case 1:
            net.chkUserDataDB();
            break;
        case 2:
            net.newUserDataDB("fuzz");
            break;
        case 3:
            net.continueUserDataDB();
            break;
        case 4:
            net.getGameInfo();
            break;
        case 5:
            net.updateQuestState();
            break;
        case 6:
            // The rest of the byte varies the arguments: 54 picks this case (54 % 8 = 6) and gives
            // 54 / 8 % 3 = 0 and 54 / 24 = 2. The second argument reaches 10 at most, for byte
            // 254.
            net.getQuestReward(which / 8 % 3, which / 24);
            break;
        default:
            // The whole byte is passed on, so the number is one of 7, 15, 23 and so on up to 255.
            net.updateDayQuestState("stage", which);
            break;
    }
}

// The account of the test fixture, loaded as a game-info reply loads it: the handlers find
// dinobots, armour and balances to change, as they do in a running game.
void loadFixtureAccount() {
    // The fixture is read and parsed on the first call only. Later calls hand the same constant
    // document to the managers, which freshGame has made anew.
    static const nlohmann::json result = [] {
        std::string text;
        platform::AppStorage::readAll(DINO_FUZZ_GAMEINFO, text);
        return platform::lenient::at(platform::lenient::parse(text), "result");
    }();
    namespace lenient = platform::lenient;
    // The server time goes in first, then equipment, dinobots, user info, quests and mail.
    // fuzzGameInfo loads in the same order and adds the notices before the mail, so a change to
    // the one usually belongs in the other.
    BoardMgr::getInstance().setSvrTime(lenient::intAt(result, "svrtime"));
    EqpMgr::getInstance().setUserEqpData(lenient::at(result, "eqp_list"));
    DuziMgr::getInstance().setDuziData(lenient::at(result, "duzi_list"));
    DataMgr::getInstance().setUserInfo("gameinfo", lenient::at(result, "user_info"),
                                       lenient::at(result, "tier_list"));
    QuestMgr::getInstance().init(lenient::at(result, "cquest_list"), lenient::at(result, "quest_list"),
                                 nullptr);
    BoardMgr::getInstance().setMailData(lenient::at(result, "mail"));
}

// sendConnectAction writes the lengths of these four tables as plain numbers: 6, 3, 3 and 2. If a
// table grows, its new entries are not reached until the modulus grows too; if it shrinks, the old
// modulus reads past its end.
constexpr const char* BUY_TYPES[] = {"eqp_g", "eqp_g5", "eqp_e", "eqp_e5", "eqp_j", "eqp_j5"};
constexpr const char* LAB_FLAGS[] = {"upg_duzi", "upg_skill", "upg_power"};
constexpr const char* PAY_TYPES[] = {"g", "e", "j"};
constexpr const char* VIDEO_TYPES[] = {"unity", "admob"};

}  // namespace

// Counts cases 0 to 31 of sendConnectAction and its default, which is action 32. A new case must
// raise this number, or neither fuzzConnectActions nor the seed recorder will pick it. Raising it
// also changes what an existing input means, because byte 0 is divided by it: byte 33 is now
// action 0 with variant 1.
int connectActionCount() {
    return 33;
}

// Sends one request as the game would, with arguments picked by variant. fuzzConnectActions passes
// variants 0 to 7, since 255 / 33 = 7, and the seed recorder passes 0. The account must be loaded
// first, because several actions take their arguments from it.
void sendConnectAction(int which, int variant) {
    ConnectMgr& net = ConnectMgr::getInstance();
    DuziMgr& duzi = DuziMgr::getInstance();
    // The lookup may find nothing. The code then falls back to a fixed one, so the actions that
    // need only a code are still sent, while action 25 needs the dinobot itself and sends nothing.
    const auto partner = duzi.getMyDuziData(1);
    const std::string dcode = partner ? partner->duziCode() : "D0002";
    // Actions 27 and 28 work on this piece of equipment and send nothing if the account does not
    // hold it. The caller then finds no request to answer.
    const auto firstEqp = EqpMgr::getInstance().getEqpDataByIdx(0, 501);
    const auto secondEqp = EqpMgr::getInstance().getEqpDataByIdx(0, 502);
    switch (which) {
        case 0:
            net.chkVersion();
            break;
        case 1:
            net.chkUserDataDB();
            break;
        case 2:
            net.newUserDataDB("fuzz");
            break;
        case 3:
            net.continueUserDataDB();
            break;
        case 4:
            net.getGameInfo();
            break;
        case 5:
            net.updateQuestState();
            break;
        case 6:
            net.getQuestReward(variant % 3, variant % 7);
            break;
        case 7:
            net.updateDayQuestState(variant % 2 ? "arena" : "stage", variant);
            break;
        case 8:
            net.getMailReward(variant % 4);
            break;
        case 9:
            net.connAttend();
            break;
        case 10:
            net.getNewGameList();
            break;
        case 11:
            net.getVideoCash(VIDEO_TYPES[variant % 2], "main");
            break;
        case 12:
            net.connSupportT(dcode, variant % 2 ? 0 : 10);
            break;
        case 13:
            net.saveVideoLog(VIDEO_TYPES[variant % 2], "support");
            break;
        case 14:
            net.unlockSupportByVideo(VIDEO_TYPES[variant % 2], dcode);
            break;
        case 15:
            net.saveChar(variant % 8);
            break;
        case 16:
            net.getRank(variant % 6);
            break;
        case 17:
            net.getRankDuziData("P0001", dcode, nullptr);
            break;
        case 18:
            net.searchArenaData();
            break;
        case 19:
            net.buyStageBuff();
            break;
        case 20:
            net.saveStageBattle();
            break;
        case 21:
            net.saveArenaBattle();
            break;
        case 22:
            net.resetUser();
            break;
        case 23:
            net.getUpJewel();
            break;
        case 24:
            net.chargeGold("gold" + std::to_string(variant % 3));
            break;
        case 25:
            if (partner) net.buyDuzi(*partner);
            break;
        case 26:
            net.buyEqp(BUY_TYPES[variant % 6]);
            break;
        case 27:
            if (firstEqp) net.sellEqp(*firstEqp, 100);
            break;
        case 28:
            if (firstEqp) net.upgEqp(*firstEqp, {secondEqp}, 300, 40);
            break;
        case 29:
            net.exSlot("eqp");
            break;
        case 30:
            // Bit 0 of the variant picks the flag and bit 1 the box, so variants 0 to 3 cover the
            // four pairs: 1 gives open_box_re with A, 2 gives open_box with B.
            net.openBox(variant % 2 ? "open_box_re" : "open_box", variant / 2 % 2 ? "B" : "A");
            break;
        case 31:
            // Dividing by 3 before the second modulus lets the payment type change apart from the
            // flag: variant 5 gives upg_power, 5 % 4 = 1 and payment e.
            net.upgDev(LAB_FLAGS[variant % 3], variant % 4, 1, PAY_TYPES[variant / 3 % 3], 100);
            break;
        default:
            net.connInapp("kz_jewel_1", "noti", "GPA.0000-0000", "{\"orderId\":\"GPA.0000-0000\"}", "c2ln");
            break;
    }
}

// The fixture has to be loaded after freshGame, which throws the managers away. Each call needs an
// endConnectAccount after it, and the transport returned is for use between the two.
platform::FakeTransport& startConnectAccount() {
    platform::FakeTransport& fake = freshGame();
    ConnectMgr::getInstance().start();
    loadFixtureAccount();
    return fake;
}

void endConnectAccount() {
    endGame();
}

int fuzzConnectActions(const std::uint8_t* data, std::size_t size) {
    // Two control bytes come first and the rest is the reply body, which may be empty.
    if (size < 2) return 0;
    platform::FakeTransport& fake = startConnectAccount();
    // One byte holds both numbers, as variant * 33 + action: 72 is action 72 % 33 = 6 with variant
    // 72 / 33 = 2, the quest reward with arguments 2 and 2.
    sendConnectAction(data[0] % connectActionCount(), data[0] / connectActionCount());
    // Byte 1: the status (bit 0), and how many of the requests that follow are answered.
    const int status = data[1] % 2 == 0 ? 200 : 500;
    // Bits 1 and 2 give one to four rounds, and the higher bits are ignored. Byte 5 is odd, so the
    // status is 500, and 1 + 5 / 2 % 4 = 3 requests are answered.
    const int rounds = 1 + data[1] / 2 % 4;
    const std::string body = bytes(data + 2, size - 2);
    // The pending list is asked for again in each round, since handling a reply can send another
    // request. The loop ends early when nothing waits, which is also the case when the action sent
    // nothing.
    for (int round = 0; round < rounds && !fake.pendingIds().empty(); ++round)
        fake.respond(fake.pendingIds().front(), status, body);
    endConnectAccount();
    return 0;
}

// Differs from fuzzConnectActions in that no fixture account is loaded, so the handlers meet
// managers that have only been initialised. It has eight senders to pick from, and only bit 0 of
// byte 1 counts.
int fuzzConnectReply(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    platform::FakeTransport& fake = freshGame();
    ConnectMgr& net = ConnectMgr::getInstance();
    net.start();
    const int status = data[1] % 2 == 0 ? 200 : 500;
    const std::string body = bytes(data + 2, size - 2);
    sendAction(net, data[0]);
    // A reply may lead to the next request (the version check to the account lookup); each
    // is answered with the same body, a few times at most.
    for (int round = 0; round < 4 && !fake.pendingIds().empty(); ++round)
        fake.respond(fake.pendingIds().front(), status, body);
    endGame();
    return 0;
}

// Hands the input straight to the managers as the result object of a game-info reply, with no
// request and no transport between. There is no control byte: the whole input is JSON.
int fuzzGameInfo(const std::uint8_t* data, std::size_t size) {
    freshGame();
    const nlohmann::json result = platform::lenient::parse(bytes(data, size));
    // Any other JSON value, such as an array or a number, ends the run here without touching the
    // managers.
    if (result.is_object()) {
        namespace lenient = platform::lenient;
        const nlohmann::json& userInfo = lenient::at(result, "user_info");
        BoardMgr::getInstance().setSvrTime(lenient::intAt(result, "svrtime"));
        EqpMgr::getInstance().setUserEqpData(lenient::at(result, "eqp_list"));
        DuziMgr::getInstance().setDuziData(lenient::at(result, "duzi_list"));
        DataMgr::getInstance().setUserInfo("gameinfo", userInfo, lenient::at(result, "tier_list"));
        QuestMgr::getInstance().init(lenient::at(result, "cquest_list"), lenient::at(result, "quest_list"),
                                     nullptr);
        BoardMgr::getInstance().setNoticeData(lenient::at(result, "notice"));
        BoardMgr::getInstance().setMailData(lenient::at(result, "mail"));
    }
    endGame();
    return 0;
}

// Tries the bytes in two ways: decoded directly as a record, and then as files on the device, read
// by the save manager's own loaders.
int fuzzDeviceFile(const std::uint8_t* data, std::size_t size) {
    freshGame();
    const std::string input = bytes(data, size);
    if (auto record = platform::ObjectFile::decode(input)) {
        // What was read writes back and reads again.
        platform::ObjectFile::decode(platform::ObjectFile::encode(*record));
        SaveMgr::getSavedEqpId(*record, SaveMgr::EQP_KEY_HEAD, 0);
        SaveMgr::getSavedEqpId(*record, SaveMgr::EQP_KEY_LEG, 7);
    }
    // The same bytes are stored under each name, so every loader called below gets the input,
    // whichever record it expects. They find the files because freshGame made the scratch folder
    // the storage directory.
    for (auto name : {SaveMgr::FILE_CUSTNO, SaveMgr::FILE_EQP, SaveMgr::FILE_OPTION, SaveMgr::FILE_RATE,
                      SaveMgr::FILE_NEWGAME, SaveMgr::FILE_BATTLE})
        writeScratch(std::string(name), input);
    SaveMgr& save = SaveMgr::getInstance();
    save.loadCustnoLocal();
    save.loadEqpLocal();
    save.loadOptionLocal();
    save.loadRatePopLocal();
    save.loadNewGameLocal();
    endGame();
    return 0;
}

// Needs no managers, only the two cipher settings, so it skips freshGame and sets them itself.
int fuzzCipher(const std::uint8_t* data, std::size_t size) {
    muteLog();
    platform::Settings::resetForTests();
    auto& settings = platform::Settings::instance();
    settings.set("cipher.alphabet", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Byte 0 chooses between a key of ours and one made of the input itself.
    const std::string text = bytes(data, size);
    // An odd first byte makes the key the first 27 bytes of the text, or fewer if the text is
    // shorter. An even one, or an empty input, takes the fixed key. An input starting with the
    // character 1 (49, odd) is therefore its own key.
    settings.set("cipher.key", size > 0 && data[0] % 2 ? text.substr(0, 27) : "123456789abcdefghijklmnopqr");
    // Both calls take the raw text, so this is no round trip. The results are dropped, and only a
    // crash or a sanitizer report counts.
    EncDec::decrypt0(text);
    EncDec::encrypt0(text);
    // Keeps a key taken from this input from staying in the settings for the next one.
    platform::Settings::resetForTests();
    return 0;
}

}  // namespace fuzz
