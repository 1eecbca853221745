#pragma once

#include <string_view>

/// Reply codes: "TRUE" on success, otherwise "E" and four digits. The meaning of a code
/// belongs to its action; the client's handler for that action decides what it shows.
namespace server::codes {

inline constexpr std::string_view OK = "TRUE";

/// "gameinfo" and "continue_user_db_gameinfo": the server holds no such account.
inline constexpr std::string_view NO_ACCOUNT_GAMEINFO = "E1001";
/// Every other action that carries an account number: no such account.
inline constexpr std::string_view NO_ACCOUNT = "E6001";

// Our own codes for requests the protocol has no answer for. The client treats a code its
// action does not name as "nothing changes", which is the right outcome for all three.
/// The body was not a form with one `myObject` holding a JSON object.
inline constexpr std::string_view MALFORMED = "E9001";
/// The `flag` names no action of this endpoint.
inline constexpr std::string_view UNKNOWN_ACTION = "E9002";
/// A field is missing, of the wrong type, or out of its range or length.
inline constexpr std::string_view INVALID_FIELD = "E9003";

// Refused quest claims. The client's claim handler names none of them, so the quest just
// stays claimable on its side and nothing is granted.
/// The quest is not cleared: a daily quest not cleared today, or a mission the server's
/// own values do not meet.
inline constexpr std::string_view QUEST_NOT_CLEARED = "E9004";
/// The quest's reward was already granted.
inline constexpr std::string_view QUEST_REWARDED = "E9005";
/// The start set needs three free places in the dinobot's armour.
inline constexpr std::string_view NO_ARMOUR_ROOM = "E9006";

// Refused store purchases; the client shows "err_inapp" and keeps the purchase unconsumed.
/// The purchase data is not signed by the store's key.
inline constexpr std::string_view INAPP_BAD_SIGNATURE = "E9990";
/// The product is not one we sell, or the report does not match the signed purchase.
inline constexpr std::string_view INAPP_UNKNOWN_PRODUCT = "E9999";

}  // namespace server::codes
