// "receive_mail": the attachment of one mail, paid once. The mail is marked received in the
// same step that finds it open, so a second claim of it, also one sent at the same moment,
// finds nothing and is answered "E5001"; so is a mail past its expiry or of another account.
#include "server/ActionContext.hpp"
#include "server/ErrorCodes.hpp"
#include "server/Roster.hpp"
#include "server/ServerClock.hpp"
#include "server/StartSet.hpp"
#include "server/actions/Actions.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/MailStore.hpp"

namespace server::actions {

namespace {

nlohmann::json balancesOf(const AccountRow& account, std::int64_t idx) {
    return {
        {"idx", idx},
        {"user_gold", account.gold},
        {"user_energy", account.energy},
        {"jewel", account.jewel},
        {"free_ge", account.freeGe},
        {"free_ee", account.freeEe},
        {"free_je", account.freeJe},
    };
}

/// The dinobot an armour-set mail is for: the one it names, else the account's main dinobot.
std::string_view setOwner(const MailRow& mail, const AccountRow& account) {
    if (Roster::indexOf(mail.dcode)) return Roster::CODES[*Roster::indexOf(mail.dcode)];
    const auto main = static_cast<std::size_t>(account.userDuzi);
    return main < Roster::SIZE ? Roster::CODES[main] : Roster::CODES[0];
}

/// Adds the mail's reward; false for a kind of reward this server does not know.
bool credit(AccountRow& account, const MailRow& mail) {
    const std::int64_t value = mail.retValue;
    if (mail.retType == "gold")
        account.gold += value;
    else if (mail.retType == "energy")
        account.energy += value;
    else if (mail.retType == "jewel")
        account.jewel += value;
    else if (mail.retType == "ge")
        account.freeGe += value;
    else if (mail.retType == "ee")
        account.freeEe += value;
    else if (mail.retType == "je")
        account.freeJe += value;
    else
        return mail.retType == "tuto0";
    return true;
}

}  // namespace

Reply receiveMail(ActionContext& ctx) {
    const std::int64_t idx = ctx.fields.integer("tIdx", 1, INT64_MAX);
    if (!ctx.fields.ok()) return ctx.invalid();

    AccountStore accounts(ctx.db);
    auto account = accounts.load(ctx.custno);
    if (!account) return ctx.error(codes::NO_ACCOUNT);

    auto mail = MailStore(ctx.db).claim(ctx.custno, idx, ctx.clock.now());
    if (!mail) {
        Reply reply = ctx.error(codes::MAIL_GONE, balancesOf(*account, idx));
        reply.logNote = "received already, expired or not this account's";
        return reply;
    }
    if (mail->retType == "tuto0") {
        const std::string_view dcode = setOwner(*mail, *account);
        // Refused, the transaction is rolled back and the mail stays to be claimed later.
        if (!StartSet::fits(ctx.db, ctx.custno, dcode, account->slotEqp)) {
            Reply reply = ctx.error(codes::NO_ARMOUR_ROOM, balancesOf(*account, idx));
            reply.logNote = "no room for the armour set";
            return reply;
        }
        StartSet::grant(ctx.db, ctx.custno, dcode);
    }
    if (!credit(*account, *mail)) {
        Reply reply = ctx.error(codes::MAIL_GONE, balancesOf(*account, idx));
        reply.logNote = "unknown reward kind";
        return reply;
    }
    accounts.updateBalances(*account);
    return ctx.ok(balancesOf(*account, idx));
}

}  // namespace server::actions
