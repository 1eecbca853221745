/*
 * Carries each server action from its sender to its outcome. A sender goes through post,
 * postObject or upload into send, which picks a loader and hands it two callbacks. A reply then
 * passes through receive, which leads to the action's handler, to refuse or to failed, while a
 * transport error goes straight to failed. start must have run first, because without the shared
 * loader nothing is sent. The busy mark is shared by all requests, so the count of those that
 * raised it decides when it may go.
 */
#include "net/ConnectMgr.hpp"

#include <algorithm>
#include <exception>

#include "custom/InGameConst.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "manager/IAPManager.hpp"
#include "net/ConnectRefusals.hpp"
#include "net/ConnectView.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/base/Log.hpp"
#include "util/ReplyValue.hpp"

namespace {
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}
}  // namespace

ConnectMgr::ConnectMgr() = default;

// Other managers are not touched here: at the end of the run they may be gone already.
ConnectMgr::~ConnectMgr() {
    // Delayed calls made here carry this object as owner and capture it. Killing them keeps a
    // pending account retry from running on a destroyed object.
    platform::Tween::killOwnedBy(this);
}

void ConnectMgr::start() {
    // A second call must not replace the loader, which may hold requests still waiting for their
    // replies.
    if (mShared) return;
    mVerChkObject = makeVerChkObject();
    mShared = std::make_unique<ConnectLoader>(ConnectLoader::Mode::ONE_AT_A_TIME);
    QuestMgr::getInstance().setSender(this);
}

// ---- the frame ----

bool ConnectMgr::readyToSend(const ConnectAction& action) const {
    // The shared loader stands for the whole client being started, so actions on the own loader
    // wait for it too. When this is false the senders return silently: neither the reply handler
    // nor the failure handler runs.
    if (mShared) return true;
    platform::Log::warn("server client: " + quoted(action.flag) +
                        " asked for before the root was set; not sent");
    return false;
}

void ConnectMgr::post(const ConnectAction& action, nlohmann::ordered_json fields, ReplyHandler onReply,
                      FailHandler onFailed, Echoes echoes) {
    nlohmann::ordered_json object;
    object["flag"] = std::string(action.flag);
    // Written before the caller's fields, so a field also named custno replaces this value and
    // keeps its place in the order.
    if (action.custno) object["custno"] = custno();
    // An empty {} argument arrives as null, not as an object, and adds nothing. getUpJewel sends
    // its action that way.
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) object[key] = std::move(value);
    }
    postObject(action, std::move(object), std::move(onReply), std::move(onFailed), echoes);
}

void ConnectMgr::postObject(const ConnectAction& action, nlohmann::ordered_json object, ReplyHandler onReply,
                            FailHandler onFailed, Echoes echoes) {
    if (!readyToSend(action)) return;
    if (action.busy == ConnectAction::Busy::USUAL || action.busy == ConnectAction::Busy::SENDER_SHOWS)
        showLoading();
    send(action, ConnectRequest::actionPost(action.endpoint, object), std::move(onReply), std::move(onFailed),
         echoes);
}

void ConnectMgr::upload(const ConnectAction& action, platform::HttpFields fields, ReplyHandler onReply) {
    if (!readyToSend(action)) return;
    if (action.busy == ConnectAction::Busy::USUAL || action.busy == ConnectAction::Busy::SENDER_SHOWS)
        showLoading();
    fields.insert(fields.begin(), {"flag", std::string(action.flag)});
    send(action, ConnectRequest::uploadPost(action.endpoint, std::move(fields)), std::move(onReply), nullptr,
         {});
}

ConnectLoader* ConnectMgr::loaderFor(const ConnectAction& action) {
    return action.channel == ConnectAction::Channel::SHARED ? mShared.get() : &mOwn;
}

void ConnectMgr::send(const ConnectAction& action, platform::HttpRequest request, ReplyHandler onReply,
                      FailHandler onFailed, Echoes echoes) {
    ConnectLoader* loader = loaderFor(action);
    // No callbacks are given to the loader here, so the reply handler, failure handler and echo
    // list are dropped and the request stays out of the busy count.
    if (action.channel == ConnectAction::Channel::FIRE_AND_FORGET) {
        loader->load(std::move(request));
        return;
    }
    // The rows of the action table, and the echo lists, live for the whole run, so the
    // handlers may keep them.
    const ConnectAction* row = &action;
    const bool raises =
        action.busy == ConnectAction::Busy::USUAL || action.busy == ConnectAction::Busy::SENDER_SHOWS;
    if (raises) ++mRaisingInFlight;
    loader->load(
        std::move(request),
        [this, row, raises, onReply, onFailed, echoes](const std::string& body) {
            // The count drops before the reply is handled, because hideLoading refuses while it is
            // above zero. With two such requests out, the first reply takes it from 2 to 1 and the
            // mark stays; the second takes it to 0 and the mark can go.
            if (raises) --mRaisingInFlight;
            receive(*row, onReply, body, onFailed, echoes);
        },
        [this, row, raises, onFailed](const std::string& why) {
            if (raises) --mRaisingInFlight;
            platform::Log::warn("server client: " + quoted(row->flag) + " failed in transport (" + why + ")");
            failed(*row, onFailed);
        });
}

void ConnectMgr::receive(const ConnectAction& action, const ReplyHandler& onReply, const std::string& body,
                         const FailHandler& onFailed, Echoes echoes) {
    std::string why;
    std::optional<ServerReply> reply = ServerReply::parse(body, &why);
    if (!reply) {
        platform::Log::warn("server client: unreadable reply to " + quoted(action.flag) + " (" + why + ")");
        failed(action, onFailed);
        return;
    }
    // An empty list switches this check off. Handlers that serve several actions choose their
    // branch by the echoed flag, so a foreign one must be stopped before they see it.
    if (!echoes.empty() && std::find(echoes.begin(), echoes.end(), reply->flag()) == echoes.end()) {
        platform::Log::warn("server client: reply to " + quoted(action.flag) + " refused (it answers " +
                            quoted(std::string_view(reply->flag())) + ")");
        failed(action, onFailed);
        return;
    }
    // Stays false when a handler or a refusal throws, so the exception ends in failed like an
    // unreadable reply.
    bool taken = false;
    try {
        const Refusal* row = reply->succeeded() ? nullptr
                                                : connect_refusals::rowFor(connect_refusals::of(action.flag),
                                                                           reply->errcode());
        if (reply->succeeded() || (row && row->then == Refusal::Then::HANDLER_TAKES_IT)) {
            taken = onReply(*reply);
        } else {
            // A refusal without a row in the table counts as taken: the mark is hidden and nothing
            // else happens, with no message and no call to either handler.
            taken = !row || refuse(action, *row, *reply);
            // A refusal ends the action, whoever was to hide the busy mark.
            if (taken) {
                if (action.busy != ConnectAction::Busy::NONE) hideLoading();
                return;
            }
        }
    } catch (const std::exception& e) {
        // The values come from outside; whatever they hold must not end the run.
        platform::Log::error("server client: reply to " + quoted(action.flag) + " could not be taken (" +
                             e.what() + ")");
    }
    if (!taken) {
        failed(action, onFailed);
        return;
    }
    // After a success a SENDER_SHOWS action keeps its mark, so its handler or the screen it tells
    // must hide it. HANDLER_HIDES is the reverse: postObject raises no mark for it, but one
    // already up is lowered here.
    if (action.busy == ConnectAction::Busy::USUAL || action.busy == ConnectAction::Busy::HANDLER_HIDES)
        hideLoading();
}

bool ConnectMgr::expect(const ServerReply& reply, const ConnectAction& action,
                        std::initializer_list<ServerReply::Expect> expected) {
    std::string why;
    if (reply.resultHas(expected, &why)) return true;
    platform::Log::warn("server client: reply to " + quoted(action.flag) + " refused (" + why + ")");
    return false;
}

// All values are checked before the first one is written, so a false return leaves balances and
// mail as they were and receive treats the reply as failed.
bool ConnectMgr::refuse(const ConnectAction& action, const Refusal& row, const ServerReply& reply) {
    const nlohmann::json& result = reply.result();
    for (std::string_view key : row.balances) {
        if (!key.empty() && !expect(reply, action, {{key, ServerReply::Kind::INT}})) return false;
    }
    if (row.then == Refusal::Then::DROP_MAIL && !expect(reply, action, {{"idx", ServerReply::Kind::INT}}))
        return false;
    reply_balances::write(result, row.balances, row.show);
    if (!row.message.empty()) message(std::string(row.message));
    switch (row.then) {
        case Refusal::Then::FORGET_ACCOUNT:
            resetLocal();
            break;
        case Refusal::Then::DROP_MAIL:
            BoardMgr::getInstance().removeMailData(reply::intAt(result, "idx"));
            break;
        case Refusal::Then::ASK_ACCOUNT_AGAIN:
            // The title has nothing to offer without an answer: ask again a few times, then end.
            if (++mChkUserRefused < CHK_USER_MAX_TRY) {
                platform::Tween::delayedCall(
                    CHK_USER_RETRY_SECONDS, [this] { chkUserDataDB(); }, this);
            } else {
                mChkUserRefused = 0;
                message("network_err_exit");
            }
            break;
        case Refusal::Then::OFFER_TAP_AGAIN:
            tell<StartUpListener>([](StartUpListener& listener) { listener.gameInfoRefused(); });
            break;
        case Refusal::Then::KEEP_PURCHASE:
            IAPManager::getInstance().keepUnconsumed();
            break;
        case Refusal::Then::NOTHING:
        // receive gives these rows to the action's handler and does not call refuse for them; the
        // case only completes the switch.
        case Refusal::Then::HANDLER_TAKES_IT:
            break;
    }
    return true;
}

// A request's own failure handler replaces the row's message, which is how the battle saves attach
// their resend value. A row with an empty message fails without telling the player.
void ConnectMgr::failed(const ConnectAction& action, const FailHandler& onFailed) {
    if (action.busy != ConnectAction::Busy::NONE) hideLoading();
    if (onFailed) {
        onFailed();
        return;
    }
    if (!action.transportError.empty()) message(std::string(action.transportError));
}

// ---- what the actions share ----

void ConnectMgr::showLoading() {
    if (mView) mView->showMk();
}

void ConnectMgr::hideLoading() {
    // Another request that raised the mark is still out (the base screen's first visit sends
    // several at once): the mark and its hold on input go only with the last of them.
    if (mRaisingInFlight > 0) return;
    if (mView) mView->hideMk();
}

void ConnectMgr::message(const std::string& id) {
    if (mView) mView->showMessage(id);
}

void ConnectMgr::message(const std::string& id, const std::string& data) {
    if (mView) mView->showMessage(id, data);
}

void ConnectMgr::resetLocal() {
    SaveMgr& save = SaveMgr::getInstance();
    save.resetAllLocal();
    save.resetCustnoLocal();
}

std::string ConnectMgr::custno() {
    const auto& held = SaveMgr::getInstance().getCustno();
    return held ? *held : std::string();
}

std::string ConnectMgr::mainDuziCode() {
    const int index = DataMgr::getInstance().getUserDuzi();
    // An index outside the table falls back to the first code, so a request names an existing
    // entry instead of reading past the end.
    if (index < 0 || index >= static_cast<int>(InGameConst::DUZI_TEAM.size()))
        return std::string(InGameConst::DUZI_TEAM[0]);
    return std::string(InGameConst::DUZI_TEAM[static_cast<std::size_t>(index)]);
}
