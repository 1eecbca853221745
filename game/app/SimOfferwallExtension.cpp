/*
 * Shows a list of fixed offers and turns a tap into a signed credit request to the game server.
 * call() maps the three providers' call names onto one flow: keep the user id, open the panel,
 * complete offers, close. The user id must arrive before an offer is tapped, either in its own
 * call or, for NAS, with the open call. The panel stays up after a completion, so several offers,
 * or one offer repeatedly, can be completed until it is closed.
 */
#include "app/SimOfferwallExtension.hpp"

#include <array>

#include "app/EmbeddedServer.hpp"
#include "extensions/TNKANEEvent.hpp"
#include "extensions/TnkANE.hpp"
#include "manager/OfferwallMgr.hpp"
#include "manager/TapjoyOfferwall.hpp"
#include "net/ConnectRequest.hpp"
#include "platform/base/Log.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/net/Http.hpp"
#include "platform/runtime/AppClock.hpp"
#include "platform/settings/Settings.hpp"
#include "server/OfferwallSignature.hpp"

namespace {

struct Offer {
    const char* title;
    int crystals;
};
// Ours: what the simulated offerwalls offer.
constexpr std::array<Offer, 3> OFFERS{{
    {"Install Dino Puzzle - 10 crystals", 10},
    {"Reach level 5 in Robo Racer - 30 crystals", 30},
    {"Watch a trailer - 5 crystals", 5},
}};

// A missing or non-text argument reads as empty text, which complete() treats as no user.
std::string textArg(const nlohmann::json& args, std::size_t index) {
    return args.is_array() && args.size() > index && args[index].is_string() ? args[index].get<std::string>()
                                                                             : std::string();
}

}  // namespace

SimOfferwallExtension::SimOfferwallExtension(Kind kind) : mKind(kind) {}

// The rows and the close button call back through a plain this pointer, so the panel must not
// outlast the extension.
SimOfferwallExtension::~SimOfferwallExtension() {
    SimAdOverlay::removePanel(mPanel);
}

const char* SimOfferwallExtension::providerName(Kind kind) {
    switch (kind) {
        case Kind::TNK:
            return "tnk";
        case Kind::NAS:
            return "nas";
        case Kind::TAPJOY:
            return "tapjoy";
    }
    return "tnk";
}

// TNK answers with empty text and the others with null, whether or not the name is known.
nlohmann::json SimOfferwallExtension::call(const std::string& name, const nlohmann::json& args) {
    switch (mKind) {
        case Kind::TNK:
            if (name == "tnk_setCustno") mUser = textArg(args, 0);
            if (name == "tnk_showAdList") open();
            return "";
        case Kind::NAS:
            if (name == "open") {
                mUser = textArg(args, 0);
                open();
            }
            return nullptr;
        case Kind::TAPJOY:
            if (name == "setUserID") mUser = textArg(args, 0);
            if (name == "showContent") open();
            return nullptr;
    }
    return nullptr;
}

void SimOfferwallExtension::open() {
    // Opening again while a panel is up is ignored, though NAS has by then replaced the user id.
    if (mPanel.node) return;
    std::vector<SimAdOverlay::Row> rows;
    for (int i = 0; i < static_cast<int>(OFFERS.size()); ++i)
        rows.push_back({OFFERS[static_cast<std::size_t>(i)].title, [this, i] { complete(i); }});
    const std::string title = std::string("OFFERWALL (") + providerName(mKind) + ") - advertisers' offers";
    mPanel = SimAdOverlay::showPanel(title, "Tap an offer to complete it", rows, [this] { close(); });
}

// The transaction id joins provider, user, milliseconds since start, a counter and random text.
// Two taps within one millisecond still differ by the counter; the counter starts over with each
// extension, so the random tail keeps ids from separate instances and runs apart.
void SimOfferwallExtension::complete(int offer) {
    if (mUser.empty()) {
        platform::Log::warn("simulated offerwall: no user id, nothing credited");
        return;
    }
    const Offer& done = OFFERS[static_cast<std::size_t>(offer)];
    // The provider's transaction id: one per completion, so a repeated report credits once.
    const std::string txid = std::string(providerName(mKind)) + "-" + mUser + "-" +
                             std::to_string(platform::AppClock::millisSinceStart()) + "-" +
                             std::to_string(++mCompleted) + "-" + ConnectRequest::randomText().substr(2);
    // Signed as the provider's server signs its credits, with the secret it shares with ours.
    const std::string secret = platform::Settings::instance().text(EmbeddedServer::OFFERWALL_SECRET_SETTING);
    // Signs the same four values that the body carries as provider, txid, custno and jewel, so a
    // change to one must be made in both.
    const std::string signature =
        server::OfferwallSignature::sign(secret, {providerName(mKind), txid, mUser, done.crystals});
    nlohmann::ordered_json object{{"flag", CREDIT_ACTION},           {"custno", mUser},
                                  {"provider", providerName(mKind)}, {"txid", txid},
                                  {"jewel", done.crystals},          {"sig", signature}};
    platform::Http::send(ConnectRequest::actionPost(ConnectRequest::Endpoint::ACTION, object),
                         [](const platform::HttpResponse&) {});
    if (mPanel.setStatus) mPanel.setStatus(std::string("Completed: ") + done.title);
}

void SimOfferwallExtension::close() {
    SimAdOverlay::removePanel(mPanel);
    // Cleared before the events so that a listener may open the wall again at once; NAS closes
    // without an event.
    mPanel = {};
    if (mKind == Kind::TAPJOY) notify(TapjoyOfferwall::DISMISS, "");
    if (mKind == Kind::TNK) notify(TNKANEEvent::TNK_FULL_ONCLOSE, "");
}

void SimOfferwallExtension::install() {
    auto& registry = platform::ExtensionRegistry::instance();
    registry.add(TnkANE::CONTEXT_ID, [] { return std::make_unique<SimOfferwallExtension>(Kind::TNK); });
    registry.add(OfferwallMgr::NAS_CONTEXT_ID,
                 [] { return std::make_unique<SimOfferwallExtension>(Kind::NAS); });
    registry.add(TapjoyOfferwall::CONTEXT_ID,
                 [] { return std::make_unique<SimOfferwallExtension>(Kind::TAPJOY); });
}
