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
Reply inapp(ActionContext& ctx);

}  // namespace server::actions
