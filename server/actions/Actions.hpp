#pragma once

namespace server {
struct ActionContext;
struct Reply;
}  // namespace server

/// The action handlers, one file each. A handler reads and checks its fields, answers
/// `invalid` when they fail, and otherwise does its work and builds its reply.
namespace server::actions {

Reply verChk(ActionContext& ctx);
Reply chkUserDb(ActionContext& ctx);
Reply newUserDb(ActionContext& ctx);
Reply gameInfo(ActionContext& ctx);
Reply continueUserDbGameInfo(ActionContext& ctx);
Reply newGame(ActionContext& ctx);
Reply updateQuest(ActionContext& ctx);
Reply updateDayQuest(ActionContext& ctx);
Reply questReward(ActionContext& ctx);
Reply receiveMail(ActionContext& ctx);
Reply attend(ActionContext& ctx);
Reply getVideoCash(ActionContext& ctx);
Reply unlockSupport(ActionContext& ctx);
Reply videoLog(ActionContext& ctx);
// The battle actions: main dinobot, rankings, arena search, buffs, battle saves, reset.
Reply saveChar(ActionContext& ctx);
Reply getRank(ActionContext& ctx);
Reply getRankDuzi(ActionContext& ctx);
Reply searchArena(ActionContext& ctx);
Reply buyStageBuff(ActionContext& ctx);
Reply saveStageBattle(ActionContext& ctx);
Reply saveArenaBattle(ActionContext& ctx);
Reply resetUser(ActionContext& ctx);
// Offerwalls and rewarded videos.
Reply upJewel(ActionContext& ctx);
Reply offerwallCredit(ActionContext& ctx);
// The exit popup's icon click log.
Reply houseIconLog(ActionContext& ctx);

// Purchases and upgrades; "open_box" and "open_box_re" share one handler, as do the three
// lab upgrades.
Reply chargeGold(ActionContext& ctx);
Reply buyDuzi(ActionContext& ctx);
Reply buyEqp(ActionContext& ctx);
Reply sellEqp(ActionContext& ctx);
Reply upgEqp(ActionContext& ctx);
Reply exSlot(ActionContext& ctx);
Reply openBox(ActionContext& ctx);
Reply upgDev(ActionContext& ctx);
Reply inapp(ActionContext& ctx);

}  // namespace server::actions
