// "video_log": which provider played a rewarded video and what it paid for.
#include "server/ActionContext.hpp"
#include "server/ServerClock.hpp"
#include "server/actions/Actions.hpp"
#include "server/store/OfferwallStore.hpp"

namespace server::actions {

Reply videoLog(ActionContext& ctx) {
    const std::string videoType = ctx.fields.oneOf("video_type", {"unity", "admob"});
    const std::string callType = ctx.fields.oneOf("call_type", {"ready_buff", "more_box", "unlock"});
    if (!ctx.fields.ok()) return ctx.invalid();
    OfferwallStore(ctx.db).logVideo(ctx.custno, videoType, callType, ctx.clock.now());
    return ctx.ok();
}

}  // namespace server::actions
