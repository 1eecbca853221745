#pragma once

#include <array>
#include <span>
#include <string_view>

#include "net/ConnectAction.hpp"
#include "net/Refusal.hpp"

/// The refusal table of every server action that has a reply handler. A code with no row of
/// its own and no `ANY` row changes nothing; the busy mark is hidden after every refusal.
namespace connect_refusals {

using R = Refusal;
using T = Refusal::Then;
inline constexpr std::string_view ANY = Refusal::ANY;
inline constexpr auto AT_ONCE = reply_balances::Show::AT_ONCE;

// clang-format off
//                         code    balances written                          message               then
inline constexpr std::array<R, 1> READ_WITHOUT_CODE = {{
    {ANY,     {},                                            "",                   T::HANDLER_TAKES_IT},
}};
inline constexpr std::array<R, 0> NONE_NAMED = {};

inline constexpr std::array<R, 1> CHK_USER_DB = {{
    {ANY,     {},                                            "",                   T::ASK_ACCOUNT_AGAIN},
}};
inline constexpr std::array<R, 1> CONTINUE_USER_DB = {{
    {"E1001", {},                                            "err_custno_exit",    T::FORGET_ACCOUNT},
}};
inline constexpr std::array<R, 2> GAMEINFO = {{
    {"E1001", {},                                            "err_custno_exit",    T::FORGET_ACCOUNT},
    {ANY,     {},                                            "",                   T::OFFER_TAP_AGAIN},
}};
inline constexpr std::array<R, 3> CHARGE_GOLD = {{
    {"E1001", {"jewel"},                                     "not_enough_jewel"},
    {"E1003", {"jewel", "energy"},                           "not_enough_energy"},
    {"E6001", {},                                            "err_custno_exit",    T::FORGET_ACCOUNT},
}};
inline constexpr std::array<R, 2> BUY_DUZI = {{
    {"E1001", {"jewel"},                                     "not_enough_jewel"},
    {"E6001", {},                                            "err_custno_exit",    T::FORGET_ACCOUNT},
}};
inline constexpr std::array<R, 4> BUY_EQP = {{
    {"E3004", {"user_gold"},                                 "not_enough_gold"},
    {"E3003", {"user_energy"},                               "not_enough_energy"},
    {"E1001", {"jewel"},                                     "not_enough_jewel"},
    {"E6001", {},                                            "err_custno_exit",    T::FORGET_ACCOUNT},
}};
inline constexpr std::array<R, 1> UPG_EQP = {{
    {"E2001", {},                                            "network_err_intro"},
}};
inline constexpr std::array<R, 2> EX_SLOT = {{
    {"E1001", {"jewel"},                                     "not_enough_jewel"},
    {"E6001", {},                                            "err_custno_exit",    T::FORGET_ACCOUNT},
}};
// Both chest actions; the account stays on the device.
inline constexpr std::array<R, 1> OPEN_BOX = {{
    {"E6001", {},                                            "err_custno_exit"},
}};
// The three lab actions: every answer carries the three balances back.
inline constexpr std::array<R, 6> UPG_DEV = {{
    {"E6001", {"user_gold", "user_jewel", "user_energy"},    "err_custno_exit"},
    {"E2001", {"user_gold", "user_jewel", "user_energy"},    "network_err_intro"},
    {"E2002", {"user_gold", "user_jewel", "user_energy"},    "not_enough_gold"},
    {"E2003", {"user_gold", "user_jewel", "user_energy"},    "not_enough_jewel"},
    {"E2004", {"user_gold", "user_jewel", "user_energy"},    "not_enough_energy"},
    {ANY,     {"user_gold", "user_jewel", "user_energy"},    ""},
}};
inline constexpr std::array<R, 1> SAVE_CHAR = {{
    {"E6001", {},                                            "err_custno_exit"},
}};
inline constexpr std::array<R, 2> SEARCH_ARENA = {{
    {"E1001", {"user_jewel"},                                "not_enough_jewel",   T::NOTHING, AT_ONCE},
    {ANY,     {},                                            "search_fail"},
}};
inline constexpr std::array<R, 2> BUY_STAGE_BUFF = {{
    {"E1001", {"user_jewel"},                                "not_enough_jewel",   T::NOTHING, AT_ONCE},
    {ANY,     {},                                            "network_err_continue"},
}};
inline constexpr std::array<R, 1> SAVE_BATTLE = {{
    {ANY,     {},                                            "network_err_intro"},
}};
inline constexpr std::array<R, 1> QUEST = {{
    {"E2001", {},                                            "network_err_continue"},
}};
inline constexpr std::array<R, 1> RECEIVE_MAIL = {{
    {"E5001", {},                                            "mail_err",           T::DROP_MAIL},
}};
inline constexpr std::array<R, 2> UNLOCK_SUPPORT = {{
    {"E6001", {},                                            "err_custno_exit"},
    {"E1001", {"jewel"},                                     "not_enough_jewel"},
}};
inline constexpr std::array<R, 1> INAPP = {{
    {ANY,     {},                                            "err_inapp",          T::KEEP_PURCHASE},
}};
// clang-format on

/// Each action with a reply handler and its table.
struct ActionRefusals {
    std::string_view flag;
    std::span<const Refusal> rows;
};

// clang-format off
inline constexpr std::array<ActionRefusals, 33> ALL = {{
    {"verchk",                    READ_WITHOUT_CODE},
    {"chk_user_db",               CHK_USER_DB},
    {"new_user_db",               NONE_NAMED},
    {"continue_user_db_gameinfo", CONTINUE_USER_DB},
    {"gameinfo",                  GAMEINFO},
    {"charge_gold",               CHARGE_GOLD},
    {"buy_duzi",                  BUY_DUZI},
    {"buy_eqp",                   BUY_EQP},
    {"sell_eqp",                  NONE_NAMED},
    {"upg_eqp",                   UPG_EQP},
    {"ex_slot",                   EX_SLOT},
    {"open_box",                  OPEN_BOX},
    {"open_box_re",               OPEN_BOX},
    {"upg_duzi",                  UPG_DEV},
    {"upg_skill",                 UPG_DEV},
    {"upg_power",                 UPG_DEV},
    {"save_char",                 SAVE_CHAR},
    {"get_rank",                  NONE_NAMED},
    {"get_rank_duzi",             NONE_NAMED},
    {"search_arena",              SEARCH_ARENA},
    {"buy_stage_buff",            BUY_STAGE_BUFF},
    {"save_stage_battle",         SAVE_BATTLE},
    {"save_arena_battle",         SAVE_BATTLE},
    {"reset_user",                NONE_NAMED},
    {"update_quest",              QUEST},
    {"quest_reward",              QUEST},
    {"receive_mail",              RECEIVE_MAIL},
    {"attend",                    READ_WITHOUT_CODE},
    {"newgame",                   READ_WITHOUT_CODE},
    {"get_video_cash",            NONE_NAMED},
    {"unlock_support",            UNLOCK_SUPPORT},
    {"inapp",                     INAPP},
    {"upjewel",                   READ_WITHOUT_CODE},
}};
// clang-format on

/// The table of an action; none for the actions without a reply handler.
constexpr std::span<const Refusal> of(std::string_view flag) {
    for (const ActionRefusals& action : ALL)
        if (action.flag == flag) return action.rows;
    return {};
}

/// The row that takes a refused reply's code: its own, else `ANY`; none when neither.
constexpr const Refusal* rowFor(std::span<const Refusal> rows, std::string_view code) {
    for (const Refusal& row : rows)
        if (row.code == code) return &row;
    for (const Refusal& row : rows)
        if (row.code == ANY) return &row;
    return nullptr;
}

namespace detail {
// Every action with handlers has a table, and every table names an action.
consteval bool everyActionHasATable() {
    std::size_t handled = 0;
    for (const ConnectAction& action : connect_actions::ALL) {
        if (action.channel == ConnectAction::Channel::FIRE_AND_FORGET) continue;
        ++handled;
        bool found = false;
        for (const ActionRefusals& row : ALL) found = found || row.flag == action.flag;
        if (!found) return false;
    }
    return handled == ALL.size();
}
static_assert(everyActionHasATable(), "a server action with handlers lacks its refusal table");
}  // namespace detail

}  // namespace connect_refusals
