#include "server/NewAccount.hpp"

#include "server/Roster.hpp"
#include "server/ServerClock.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/MailStore.hpp"

namespace server {

std::int64_t NewAccount::create(Database& db, const ServerClock& clock, std::string_view adid,
                                std::string_view deviceId, std::string_view nick) {
    const std::int64_t now = clock.now();
    AccountRow account;
    account.adid = adid;
    account.deviceId = deviceId;
    account.nick = nick;
    account.created = now;
    // There is no tutorial dialogue in this game, and nothing would ever end the tutorial,
    // so new accounts start outside it (check-in, notices and quests all work from day one).
    account.tuto = "N";
    account.userDuzi = 0;
    account.gold = START_GOLD;
    account.jewel = START_JEWEL;
    account.energy = START_ENERGY;
    account.slotEqp = START_SLOT_EQP;
    account.freeGe = START_FREE_GE;
    // Chest times 0: both chests can be opened at once.
    AccountStore accounts(db);
    const std::int64_t custno = accounts.insert(account);

    for (std::size_t i = 0; i < Roster::SIZE; ++i) {
        DinobotRow dinobot;
        dinobot.dcode = Roster::CODES[i];
        dinobot.lockf = Roster::STARTS_LOCKED[i] ? "Y" : "N";
        dinobot.mmr = START_MMR;
        accounts.insertDinobot(custno, dinobot);
    }

    MailRow gift;
    gift.mailType = "tuto0";
    gift.retType = "tuto0";
    gift.retValue = 1;
    gift.rdate = now + GIFT_LIFETIME;
    MailStore(db).insert(custno, gift);
    return custno;
}

}  // namespace server
