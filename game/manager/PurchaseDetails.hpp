#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

/// One purchase as the billing extension reports it: the product, the store's order id, the
/// purchase data as the store signed it (JSON text), the signature over that text and the item
/// type ("inapp" for an in-app item, "subs" for a subscription).
struct PurchaseDetails {
    static constexpr const char* ITEM_TYPE_INAPP = "inapp";
    static constexpr const char* ITEM_TYPE_SUBS = "subs";

    std::string productId;
    std::string orderId;
    std::string purchaseData;
    std::string signature;
    std::string itemType;

    bool isInapp() const { return itemType == ITEM_TYPE_INAPP; }

    nlohmann::json toJson() const {
        return {{"productId", productId},
                {"orderId", orderId},
                {"purchaseData", purchaseData},
                {"signature", signature},
                {"itemType", itemType}};
    }

    /// The details in an extension's answer; none when it is no record of texts with a product
    /// id and an order id (the answer comes from outside the game).
    static std::optional<PurchaseDetails> fromJson(const nlohmann::json& value) {
        if (!value.is_object()) return std::nullopt;
        auto text = [&value](const char* key, std::string& out) {
            auto it = value.find(key);
            if (it == value.end() || !it->is_string()) return false;
            out = it->get<std::string>();
            return true;
        };
        PurchaseDetails details;
        if (!text("productId", details.productId) || !text("orderId", details.orderId) ||
            !text("purchaseData", details.purchaseData) || !text("signature", details.signature) ||
            !text("itemType", details.itemType)) {
            return std::nullopt;
        }
        if (details.productId.empty() || details.orderId.empty()) return std::nullopt;
        return details;
    }
};
