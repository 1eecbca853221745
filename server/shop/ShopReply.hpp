#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "server/ActionContext.hpp"
#include "server/store/AccountRow.hpp"

namespace server {

/// The balances every purchase reply carries, success or refusal, under each name the
/// client's handlers read them by.
struct ShopReply {
    static nlohmann::json balances(const AccountRow& account) {
        return {
            {"user_gold", account.gold},   {"gold", account.gold},      {"jewel", account.jewel},
            {"user_jewel", account.jewel}, {"energy", account.energy},  {"user_energy", account.energy},
            {"free_ge", account.freeGe},   {"free_ee", account.freeEe}, {"free_je", account.freeJe},
            {"draw_ge", account.freeGe},   {"draw_ee", account.freeEe},
        };
    }
    /// The balances with the action's own values on top.
    static nlohmann::json with(const AccountRow& account, const nlohmann::json& values) {
        nlohmann::json result = balances(account);
        for (const auto& [key, value] : values.items()) result[key] = value;
        return result;
    }
    static Reply refuse(const ActionContext& ctx, std::string_view code, const AccountRow& account,
                        const char* why, const nlohmann::json& values = nlohmann::json::object()) {
        Reply reply = ctx.error(code, with(account, values));
        reply.logNote = why;
        return reply;
    }
    /// A request whose fields failed their checks, still with the balances.
    static Reply invalid(const ActionContext& ctx, const AccountRow& account) {
        Reply reply = ctx.invalid();
        reply.result = balances(account);
        return reply;
    }
};

}  // namespace server
