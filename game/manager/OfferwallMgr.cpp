/*
 * Opens the three offerwalls and keeps track of whether a balance refresh is owed. `init` creates
 * the extension contexts and has to run before `initTapjoy`, which hands the Tapjoy context on to
 * the placement. Opening a wall raises `mChkUpRubyF`, `chkUpRuby` sends the request while it is
 * up, and `upJewelArrived` lowers it.
 */
#include "manager/OfferwallMgr.hpp"

#include "Main.hpp"
#include "extensions/ContactMgr.hpp"
#include "extensions/TnkANE.hpp"
#include "gameManager/SaveMgr.hpp"
#include "manager/TapjoyOfferwall.hpp"
#include "net/ConnectMgr.hpp"
#include "platform/settings/Settings.hpp"

namespace {

// Gives an empty text while the save holds no account number.
std::string accountNumber() {
    const auto& custno = SaveMgr::getInstance().getCustno();
    return custno ? *custno : std::string();
}

}  // namespace

OfferwallMgr::OfferwallMgr() = default;
OfferwallMgr::~OfferwallMgr() = default;

void OfferwallMgr::init() {
    mChkUpRubyF = false;
    mTnkANE = &TnkANE::getInstance();
    mNas = platform::ExtensionContext::create(NAS_CONTEXT_ID);
    // Developer-server mode on, test mode off.
    if (mNas) mNas->call("init", nlohmann::json::array({true, false}));
    mTapjoySdk = platform::ExtensionContext::create(TapjoyOfferwall::CONTEXT_ID);
    if (mTapjoySdk)
        mTapjoySdk->call(
            "connect",
            nlohmann::json::array({platform::Settings::instance().text("offerwall.tapjoy_sdk_key"), false}));
}

void OfferwallMgr::initTapjoy() {
    if (mTapjoySdk) mTapjoySdk->call("setUserID", nlohmann::json::array({accountNumber()}));
    tapjoy = std::make_unique<TapjoyOfferwall>(mTapjoySdk);
}

void OfferwallMgr::showTNK() {
    // Fetched here too, so the wall can open even if `init` has not run.
    if (!mTnkANE) mTnkANE = &TnkANE::getInstance();
    mTnkANE->setCustno(accountNumber());
    mTnkANE->showAdList(Main::LANG == "ko" ? "무료 보석 얻기" : "Get free crystal");
    mChkUpRubyF = true;
}

void OfferwallMgr::openNas(const std::string& userData) {
    if (mNas) mNas->call("open", nlohmann::json::array({userData}));
    // Goes up even without the extension; the cost is one refresh that may find nothing.
    mChkUpRubyF = true;
}

void OfferwallMgr::showTapjoy() {
    mChkUpRubyF = true;
    if (tapjoy) tapjoy->showContent();
}

void OfferwallMgr::chkUpRuby(bool force) {
    // Counts every call, including those that send no request.
    ++mChkUpRubyCount;
    if (!mChkUpRubyF && !force) return;
    // The mark goes down only when a reply is in, so a refresh lost on the way is asked for
    // again at the next activation (a second one in flight only finds nothing more credited).
    ConnectMgr& connect = ConnectMgr::getInstance();
    // When the connection is not ready the mark stays as it is, so a later call tries again.
    if (connect.isReady()) connect.getUpJewel();
}

void OfferwallMgr::upJewelArrived() {
    mChkUpRubyF = false;
}

void OfferwallMgr::makeJewel(int count) {
    if (count <= 0) return;
    mMadeJewel.push_back(count);
    const std::string digits = std::to_string(count);
    showToast(Main::LANG == "ko" ? "무료 보석 " + digits + "개를 획득하였습니다!"
                                 : "Received " + digits + " free crystals!");
}

void OfferwallMgr::showToast(const std::string& text) {
    if (!cm) cm = &ContactMgr::getInstance();
    cm->toastMsg(text);
}

void OfferwallMgr::setGame(InGame* inGame, InArena* inArena) {
    mInGame = inGame;
    mInArena = inArena;
}
