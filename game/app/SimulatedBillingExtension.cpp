/*
 * Plays the store for in-app purchases: it sells through a dialog or a preset outcome, signs
 * orders and keeps owned products in a JSON file. Setup has to succeed before other calls are
 * accepted. A purchase then passes through purchase() and makeOrder() into mOwned, which save()
 * writes out; a refresh reads the file back, and consuming an entry removes it so the product can
 * be bought again. Results go out as events, and settings under billing.store can force faults and
 * outcomes.
 */
#include "app/SimulatedBillingExtension.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <utility>

#include "app/PurchaseSigner.hpp"
#include "app/StoreDialog.hpp"
#include "manager/IAPManager.hpp"
#include "platform/base/GlobalState.hpp"
#include "platform/base/Log.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/random/Random.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/settings/Settings.hpp"

namespace {

using M = IAPManager;

// The prices the sheet shows (ours; the store lists its own).
constexpr std::array<std::pair<const char*, const char*>, 9> PRICES{{
    {"kz_jewel1", "$0.99"},
    {"kz_jewel2", "$2.99"},
    {"kz_jewel3", "$9.99"},
    {"kz_jewel4", "$19.99"},
    {"kz_jewel5", "$39.99"},
    {"kz_remad", "$2.99"},
    {"kz_pack_a", "$4.99"},
    {"kz_pack_b", "$9.99"},
    {"kz_pack_gj", "$14.99"},
}};

std::string setting(const char* key) {
    return platform::Settings::instance().text(std::string("billing.store.") + key);
}

// The sheet opened for a look without a shop; it belongs to no extension, so the run keeps it.
std::shared_ptr<StoreDialog>& previewSheet() {
    static std::shared_ptr<StoreDialog> sheet;
    return sheet;
}

// A fresh run has no sheet on show.
const platform::GlobalState::Registration PREVIEW_STATE{"SimulatedBillingExtension.preview",
                                                        platform::GlobalState::Layer::GAME, [] {
                                                            if (previewSheet())
                                                                previewSheet()->removeFromParent();
                                                            previewSheet().reset();
                                                        }};

// An empty setting falls back to billing/purchases.json. The setting is read on each call, so
// load() and save() follow a change.
std::filesystem::path purchasesFile() {
    std::string name = setting("file");
    return platform::AppStorage::file(name.empty() ? "billing/purchases.json" : name);
}

std::string argText(const nlohmann::json& args, std::size_t index) {
    return args.is_array() && args.size() > index && args[index].is_string() ? args[index].get<std::string>()
                                                                             : std::string();
}

}  // namespace

SimulatedBillingExtension::SimulatedBillingExtension() {
    load();
}

// An open sheet's answer calls back into this object, so the sheet is taken down along with it.
SimulatedBillingExtension::~SimulatedBillingExtension() {
    if (mDialog) mDialog->removeFromParent();
}

void SimulatedBillingExtension::detach() {
    if (mDialog) mDialog->removeFromParent();
    mDialog.reset();
    NativeExtension::detach();
}

std::string SimulatedBillingExtension::priceOf(const std::string& productId) {
    for (const auto& [id, price] : PRICES)
        if (productId == id) return price;
    return "$0.99";
}

nlohmann::json SimulatedBillingExtension::call(const std::string& name, const nlohmann::json& args) {
    const std::string fault = setting("fault");
    if (name == M::CALL_SETUP) {
        // Setup needs a non-empty first argument, and a failed repeat closes the store again by
        // clearing the flag.
        mSetUp = fault != "setup" && !argText(args, 0).empty();
        notify(mSetUp ? M::SETUP_SUCCESS : M::SETUP_ERROR, "");
    } else if (!mSetUp) {
        throw platform::ExtensionCallError(1, "billing is not set up");
    } else if (name == M::CALL_PURCHASE) {
        purchase(argText(args, 0));
    } else if (name == M::CALL_REFRESH) {
        // The file is read again before answering, even when the fault setting makes the answer an
        // error.
        load();
        notify(fault == "refresh" ? M::REFRESH_ERROR : M::REFRESH_SUCCESS, "");
    } else if (name == M::CALL_GET_PURCHASE) {
        auto it = mOwned.find(argText(args, 0));
        return it == mOwned.end() ? nlohmann::json() : it->second;
    } else if (name == M::CALL_CONSUME) {
        auto it = mOwned.find(argText(args, 0));
        if (fault == "consume" || it == mOwned.end()) {
            notify(M::CONSUME_ERROR, "");
        } else {
            mOwned.erase(it);
            save();
            notify(M::CONSUME_SUCCESS, "");
        }
    }
    return nullptr;
}

// Checks run in a fixed order: an empty id or an open sheet is an error, an owned product is
// reported as owned, then a preset outcome answers without a sheet. Any other outcome text,
// including none, opens the sheet and leaves the answer to its callback.
void SimulatedBillingExtension::purchase(const std::string& productId) {
    if (productId.empty() || mDialog) {
        notify(M::PURCHASE_ERROR, "");
        return;
    }
    if (mOwned.count(productId)) {
        notify(M::PURCHASE_ALREADY_OWNED, "");
        return;
    }
    const std::string outcome = setting("outcome");
    // Both outcomes store an order first. With OUTCOME_OWNED the caller is told the product was
    // already owned and can then fetch and consume an order it never saw succeed.
    if (outcome == OUTCOME_BOUGHT || outcome == OUTCOME_OWNED) {
        makeOrder(productId);
        notify(outcome == OUTCOME_BOUGHT ? M::PURCHASE_SUCCESS : M::PURCHASE_ALREADY_OWNED, "");
        return;
    }
    if (outcome == OUTCOME_CANCELLED || outcome == OUTCOME_FAILED) {
        notify(M::PURCHASE_ERROR, outcome);
        return;
    }
    auto& runtime = platform::AppRuntime::instance();
    mDialog = StoreDialog::open(productId, priceOf(productId), runtime.screenWidth(), runtime.screenHeight(),
                                [this, productId](bool bought) {
                                    // Cleared before the event so that a listener can start
                                    // another purchase, which an open sheet would refuse. The
                                    // order is made before success is reported, so the listener
                                    // can fetch it at once.
                                    mDialog.reset();
                                    if (bought) makeOrder(productId);
                                    notify(bought ? M::PURCHASE_SUCCESS : M::PURCHASE_ERROR,
                                           bought ? "" : OUTCOME_CANCELLED);
                                });
}

void SimulatedBillingExtension::makeOrder(const std::string& productId) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    auto& random = platform::Random::cosmetic();
    auto digits = [&random](int n) {
        std::string text;
        // A draw of 0.73 gives 7.3, cut to the digit 7; the remainder keeps a draw of exactly 1
        // inside the table.
        for (int i = 0; i < n; ++i) text += "0123456789"[static_cast<int>(random.next() * 10) % 10];
        return text;
    };
    // The store's order form, made unique by the time and a random part.
    const std::string order = "GPA." + std::to_string(now) + "-" + digits(4) + "-" + digits(5);
    std::string token;
    for (int i = 0; i < 32; ++i)
        token += "abcdefghijklmnopqrstuvwxyz0123456789"[static_cast<int>(random.next() * 36) % 36];
    // This exact text is signed and stored as purchaseData. Building the JSON again could change
    // its bytes, and the signature would no longer match.
    const std::string data = nlohmann::json{
        {"orderId", order},
        {"productId", productId},
        {"purchaseTime", now},
        {"purchaseToken", token}}.dump();
    const std::string signature =
        PurchaseSigner::sign(platform::Settings::instance().text("billing.private_key_pem"), data);
    if (signature.empty()) platform::Log::warn("simulated store: no signing key in the settings");
    // An order is kept even when signing failed, with an empty signature. The key is the product
    // id, so a product has one order at a time.
    mOwned[productId] = {{"productId", productId},
                         {"orderId", order},
                         {"purchaseData", data},
                         {"signature", signature},
                         {"itemType", "inapp"}};
    save();
}

// Memory is emptied first, so a missing or unreadable file means nothing is owned. Parsing is told
// not to throw: broken text gives a value that is no object and ends in the warning.
void SimulatedBillingExtension::load() {
    std::string bytes;
    mOwned.clear();
    if (!platform::AppStorage::readAll(purchasesFile(), bytes)) return;
    const nlohmann::json kept = nlohmann::json::parse(bytes, nullptr, false);
    if (!kept.is_object()) {
        platform::Log::warn("simulated store: the kept purchases cannot be read");
        return;
    }
    for (const auto& [id, purchase] : kept.items())
        if (purchase.is_object()) mOwned[id] = purchase;
}

// Writes the whole set each time, so a consumed product vanishes from the file. A failed write
// only warns, and memory keeps the change until the next load().
void SimulatedBillingExtension::save() {
    nlohmann::json kept = nlohmann::json::object();
    for (const auto& [id, purchase] : mOwned) kept[id] = purchase;
    if (!platform::AppStorage::writeAtomically(purchasesFile(), kept.dump(2) + "\n"))
        platform::Log::warn("simulated store: the purchases could not be kept");
}

// Null while no preview sheet is held.
const std::shared_ptr<StoreDialog>& SimulatedBillingExtension::preview() {
    return previewSheet();
}

void SimulatedBillingExtension::install() {
    platform::ExtensionRegistry::instance().add(M::EXTENSION_ID,
                                                [] { return std::make_unique<SimulatedBillingExtension>(); });
}

void SimulatedBillingExtension::openPreview() {
    // A look at the sheet without a shop: its answer buys nothing.
    const std::string preview = setting("preview");
    // The setting holds the product id to show; when it is empty no sheet opens.
    if (!preview.empty()) {
        auto& runtime = platform::AppRuntime::instance();
        previewSheet() = StoreDialog::open(
            preview, priceOf(preview), runtime.screenWidth(), runtime.screenHeight(), [](bool bought) {
                platform::Log::info(std::string("simulated store preview: ") + (bought ? "buy" : "cancel"));
                previewSheet().reset();
            });
    }
}
