#pragma once

#include <array>
#include <string_view>

#include "net/ReplyBalances.hpp"

/// One way an action's reply can be refused: the server's error code, the balances such a
/// reply carries back, the message it opens and what else the client does. The frame of the
/// server client takes every refusal by its action's table before the reply handler is asked,
/// so a handler only ever takes what the action does on success.
struct Refusal {
    /// What the client does after the balances and the message.
    enum class Then {
        NOTHING,
        /// The device forgets its account (the server holds no such account).
        FORGET_ACCOUNT,
        /// The mail at the reply's `idx` goes from the list (claimed already or expired).
        DROP_MAIL,
        /// The account lookup is asked again a few times before the start-up gives up.
        ASK_ACCOUNT_AGAIN,
        /// The title screen offers its tap again.
        OFFER_TAP_AGAIN,
        /// The store purchase stays owned, to be reported again.
        KEEP_PURCHASE,
        /// Not a refusal: the reply handler takes this code as it takes "TRUE" (the actions
        /// whose replies are read without their error code).
        HANDLER_TAKES_IT,
    };

    /// An "E" code, or `ANY` for every code without a row of its own.
    std::string_view code;
    /// The keys of the balances written, those the reply carries; "" ends the list.
    std::array<std::string_view, 3> balances{};
    /// The message opened; "" opens none.
    std::string_view message;
    Then then = Then::NOTHING;
    reply_balances::Show show = reply_balances::Show::COUNTING;

    static constexpr std::string_view ANY = "*";
};
