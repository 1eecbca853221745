#pragma once

#include <array>
#include <string_view>

#include "net/ConnectRequest.hpp"

/// What the server client's frame needs to know of one server action: its endpoint, the
/// channel it travels on, who shows and hides the busy mark, whether the frame puts the
/// account number in, and the message a transport error opens. The senders and reply
/// handlers of `ConnectMgr` bring the rest.
struct ConnectAction {
    enum class Channel {
        SHARED,           // the shared loader, one request at a time
        OWN,              // a loader of its own, beside the shared one
        FIRE_AND_FORGET,  // a loader of its own with no handlers: nothing is read or reported
    };
    enum class Busy {
        USUAL,          // the sender shows it, the frame hides it after the reply handler
        SENDER_SHOWS,   // the sender shows it, the reply handler hides it where the action says
        HANDLER_HIDES,  // already up from the caller; the frame hides it after the reply handler
        NONE,           // never touched, not even on a transport error
    };

    std::string_view flag;
    ConnectRequest::Endpoint endpoint;
    Channel channel;
    Busy busy;
    /// The frame adds `custno` of the account right after `flag`; actions that carry none,
    /// or another player's, say false and put theirs in their own fields.
    bool custno;
    /// Opened on a transport error and on a reply that cannot be read; "" opens nothing.
    std::string_view transportError;
};

namespace connect_actions {

using A = ConnectAction;
using E = ConnectRequest::Endpoint;
using C = ConnectAction::Channel;
using B = ConnectAction::Busy;

inline constexpr std::string_view EXIT = "network_err_exit";
inline constexpr std::string_view CONTINUE = "network_err_continue";

// clang-format off
// The start-up actions end the run on a transport error; later ones let the player go on.
// "verchk" sends a nested object of its own, "new_user_db" the multipart form.
//                               flag                          endpoint      channel             busy mark          custno  transport error
inline constexpr std::array<ConnectAction, 35> ALL = {{
    {"verchk",                    E::VERSION,   C::SHARED,          B::SENDER_SHOWS,   false,  EXIT},
    {"chk_user_db",               E::ACTION,    C::SHARED,          B::USUAL,          false,  EXIT},
    {"new_user_db",               E::UPLOAD,    C::OWN,             B::SENDER_SHOWS,   false,  EXIT},
    {"continue_user_db_gameinfo", E::ACTION,    C::SHARED,          B::USUAL,          false,  EXIT},
    {"gameinfo",                  E::ACTION,    C::SHARED,          B::HANDLER_HIDES,  true,   EXIT},
    {"charge_gold",               E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"buy_duzi",                  E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"buy_eqp",                   E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"sell_eqp",                  E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"upg_eqp",                   E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"ex_slot",                   E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"open_box",                  E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"open_box_re",               E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"upg_duzi",                  E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"upg_skill",                 E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"upg_power",                 E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"save_char",                 E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"get_rank",                  E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"get_rank_duzi",             E::ACTION,    C::SHARED,          B::SENDER_SHOWS,   false,  CONTINUE},
    {"search_arena",              E::ACTION,    C::SHARED,          B::SENDER_SHOWS,   true,   CONTINUE},
    {"buy_stage_buff",            E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"save_stage_battle",         E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"save_arena_battle",         E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"reset_user",                E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"update_quest",              E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"quest_reward",              E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    // Sent from inside other actions while their busy mark is up; it cannot know when to
    // hide the mark, so it never shows it and leaves it to the action around it.
    {"update_day_quest",          E::ACTION,    C::FIRE_AND_FORGET, B::NONE,           true,   ""},
    {"receive_mail",              E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"attend",                    E::ACTION,    C::OWN,             B::SENDER_SHOWS,   true,   CONTINUE},
    {"newgame",                   E::GAME_LIST, C::SHARED,          B::HANDLER_HIDES,  true,   CONTINUE},
    {"get_video_cash",            E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"unlock_support",            E::ACTION,    C::SHARED,          B::USUAL,          true,   CONTINUE},
    {"video_log",                 E::ACTION,    C::FIRE_AND_FORGET, B::NONE,           true,   ""},
    {"inapp",                     E::ACTION,    C::OWN,             B::SENDER_SHOWS,   true,   CONTINUE},
    {"upjewel",                   E::ACTION,    C::OWN,             B::NONE,           true,   ""},
}};
// clang-format on

/// The row of a flag; a flag without a row does not compile.
consteval const ConnectAction& of(std::string_view flag) {
    for (const ConnectAction& action : ALL) {
        if (action.flag == flag) return action;
    }
    throw "no such server action";
}

}  // namespace connect_actions
