// "video_log": a rewarded video watched to the end, logged; a video for a partner unlock
// ("unlock") makes that account's next unlock free.
#include "server/ActionContext.hpp"
#include "server/ServerClock.hpp"
#include "server/actions/Actions.hpp"
#include "server/store/RewardStore.hpp"

namespace server::actions {

namespace {
constexpr std::string_view VIDEO_TYPES[] = {"unity", "admob"};
constexpr std::string_view CALL_TYPES[] = {"ready_buff", "more_box", "unlock"};
}  // namespace

Reply videoLog(ActionContext& ctx) {
    const std::string videoType = ctx.fields.oneOf("video_type", VIDEO_TYPES);
    const std::string callType = ctx.fields.oneOf("call_type", CALL_TYPES);
    if (!ctx.fields.ok()) return ctx.invalid();
    RewardStore(ctx.db).logVideo(ctx.custno, videoType, callType, ctx.clock.now());
    return ctx.ok();
}

}  // namespace server::actions
