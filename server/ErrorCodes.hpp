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

/// "unlock_support": too few crystals.
inline constexpr std::string_view NOT_ENOUGH_JEWEL = "E1001";
/// "receive_mail": the mail was received already, has expired, or is not this account's.
inline constexpr std::string_view MAIL_GONE = "E5001";
// Our own refusals of the reward actions; the client's handlers name none of them, so
// nothing is shown and nothing changes.
/// "attend": this account checked in already on this server day.
inline constexpr std::string_view ATTENDED_TODAY = "E9007";
/// "get_video_cash": the wait after the last video reward is not over.
inline constexpr std::string_view VIDEO_CASH_WAIT = "E9008";
/// "unlock_support": the dinobot is not resting.
inline constexpr std::string_view NOT_RESTING = "E9009";

// Refused arena and battle requests. The battle saves open "network_err_intro" on any of
// them; the ranking views show nothing.
/// A battle save asks for more gold, energy or experience than that battle can pay.
inline constexpr std::string_view REWARD_TOO_HIGH = "E9101";
/// "get_rank_duzi" names a player by anything but a public id (an account number included).
inline constexpr std::string_view NOT_PUBLIC_ID = "E9102";
/// No ranked player or stored team of that public id and dinobot.
inline constexpr std::string_view NO_RANKED_TEAM = "E9103";
/// "buy_stage_buff" or "search_arena" with a buff charge that is no whole number of buffs.
inline constexpr std::string_view BAD_BUFF_CHARGE = "E9104";
/// A battle save of a battle the server cannot have seen: an arena save without a search of
/// that pair that no save has used, a stage save that marks more than one clear, a clear of a
/// stage or difficulty that was not open, or a clear of a battle that was not won.
inline constexpr std::string_view BATTLE_NOT_FOUGHT = "E9106";
/// A battle save sooner after the account's last one (or its search) than a battle can last.
inline constexpr std::string_view BATTLE_TOO_SOON = "E9107";
// The purchase actions' refusals, as the client's handlers name them.
/// Not enough crystals (gold charges, unlocks, draws, slot expansions).
inline constexpr std::string_view SHORT_OF_JEWEL = "E1001";
/// Not enough energy for a gold charge.
inline constexpr std::string_view CHARGE_SHORT_OF_ENERGY = "E1003";
/// Draws: not enough energy, not enough gold.
inline constexpr std::string_view DRAW_SHORT_OF_ENERGY = "E3003";
inline constexpr std::string_view DRAW_SHORT_OF_GOLD = "E3004";
/// Enhancements and lab upgrades: the request does not fit the account's own data (an
/// item it does not hold, a level that is not the stored one, the top level, gold short
/// for an enhancement); the client goes back to the title and loads the account again.
inline constexpr std::string_view UPGRADE_DATA = "E2001";
/// Lab upgrades: not enough gold, crystals, energy.
inline constexpr std::string_view LAB_SHORT_OF_GOLD = "E2002";
inline constexpr std::string_view LAB_SHORT_OF_JEWEL = "E2003";
inline constexpr std::string_view LAB_SHORT_OF_ENERGY = "E2004";

// Our own purchase refusals; the client's handlers name none of them, so nothing changes
// there, which is right for each.
/// The dinobot is not for sale or is unlocked already.
inline constexpr std::string_view NOT_FOR_SALE = "E9007";
/// The dinobot's armour has no room for the draw, or the slots are at their limit.
inline constexpr std::string_view NO_SLOT_ROOM = "E9008";
/// The item to sell is not the account's.
inline constexpr std::string_view NO_SUCH_ITEM = "E9009";
/// The chest's cool-down runs, or its second opening was taken or is not offered.
inline constexpr std::string_view CHEST_NOT_READY = "E9010";
/// "offerwall_credit": the credit is not signed with the offerwall services' shared secret.
inline constexpr std::string_view OFFERWALL_BAD_SIGNATURE = "E9105";
// Refused store purchases; the client shows "err_inapp" and keeps the purchase unconsumed.
/// The purchase data is not signed by the store's key.
inline constexpr std::string_view INAPP_BAD_SIGNATURE = "E9990";
/// The product is not one we sell, or the report does not match the signed purchase.
inline constexpr std::string_view INAPP_UNKNOWN_PRODUCT = "E9999";

}  // namespace server::codes
