// "inapp": a store purchase reported for crediting. The server believes only the store's
// signature, checked with the key of its own settings (the key the request carries proves
// nothing), and credits each order once; a report of an order already credited to the same
// account answers success again and credits nothing.
#include <string>

#include <nlohmann/json.hpp>

#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/InappProducts.hpp"
#include "server/PurchaseSignature.hpp"
#include "server/ServerClock.hpp"
#include "server/ServerConfig.hpp"
#include "server/actions/Actions.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/InappStore.hpp"

namespace server::actions {

namespace {

constexpr std::size_t ID_MAX_LENGTH = 64;
constexpr std::size_t ORDER_MAX_LENGTH = 128;
constexpr std::size_t DATA_MAX_LENGTH = 4096;
constexpr std::size_t SIGNATURE_MAX_LENGTH = 1024;

std::string textOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

Reply inapp(ActionContext& ctx) {
    const std::string productId = ctx.fields.text("inapp_id", 1, ID_MAX_LENGTH);
    const std::string order = ctx.fields.text("order", 1, ORDER_MAX_LENGTH);
    const std::string signedData = ctx.fields.text("signedData", 1, DATA_MAX_LENGTH);
    // No signature at all is a bad signature too, and answered as one.
    const std::string signature =
        ctx.fields.has("signature") ? ctx.fields.text("signature", 0, SIGNATURE_MAX_LENGTH) : std::string();
    if (!ctx.fields.ok()) return ctx.invalid();

    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);
    // Every answer carries the bought VIP points the client reads.
    auto answer = [&ctx, &account](std::string_view code, const char* why) {
        Reply reply =
            code == codes::OK ? ctx.ok({{"vip", account->vip}}) : ctx.error(code, {{"vip", account->vip}});
        if (why) reply.logNote = why;
        return reply;
    };

    if (!PurchaseSignature::verify(ctx.config.billingPublicKey, signedData, signature))
        return answer(codes::INAPP_BAD_SIGNATURE, "signature");
    const nlohmann::json purchase = nlohmann::json::parse(signedData, nullptr, false);
    if (!purchase.is_object()) return answer(codes::INAPP_UNKNOWN_PRODUCT, "purchase data");
    // The signed purchase must be the one reported: its order and its product.
    if (textOf(purchase, "orderId") != order || textOf(purchase, "productId") != productId)
        return answer(codes::INAPP_UNKNOWN_PRODUCT, "report differs from the signed purchase");
    const InappProduct* product = findInappProduct(productId);
    if (!product) return answer(codes::INAPP_UNKNOWN_PRODUCT, "product");

    InappStore orders(ctx.db);
    if (auto owner = orders.creditedTo(order)) {
        if (*owner != ctx.custno) return answer(codes::INAPP_UNKNOWN_PRODUCT, "order of another account");
        return answer(codes::OK, "credited before");
    }
    orders.credit(ctx.custno, order, *product, ctx.clock.now());
    account = accounts.load(ctx.custno);
    return answer(codes::OK, nullptr);
}

}  // namespace server::actions
