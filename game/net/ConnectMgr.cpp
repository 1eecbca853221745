#include "net/ConnectMgr.hpp"

#include <exception>

#include "custom/InGameConst.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/base/Log.hpp"
#include "ui/PopMsg.hpp"

namespace {
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}
}  // namespace

ConnectMgr::ConnectMgr() = default;

// Other managers are not touched here: at the end of the run they may be gone already.
ConnectMgr::~ConnectMgr() {
    platform::Tween::killOwnedBy(this);
}

void ConnectMgr::setGame(Game* game, Main* main, Intro* intro, InGame* inGame, InSelect* inSelect,
                         InArena* inArena, InSelectSub* inSelectSub) {
    mGame = game;
    mMain = main;
    mIntro = intro;
    mInGame = inGame;
    mInSelect = inSelect;
    mInArena = inArena;
    mInSelectSub = inSelectSub;
    if (mShared) return;
    mVerChkObject = makeVerChkObject();
    mShared = std::make_unique<ConnectLoader>(ConnectLoader::Mode::ONE_AT_A_TIME);
    QuestMgr::getInstance().setSender(this);
}

// ---- the frame ----

bool ConnectMgr::readyToSend(const ConnectAction& action) const {
    if (mShared) return true;
    platform::Log::warn("server client: " + quoted(action.flag) +
                        " asked for before the root was set; not sent");
    return false;
}

void ConnectMgr::post(const ConnectAction& action, nlohmann::ordered_json fields, ReplyHandler onReply,
                      FailHandler onFailed) {
    nlohmann::ordered_json object;
    object["flag"] = std::string(action.flag);
    if (action.custno) object["custno"] = custno();
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) object[key] = std::move(value);
    }
    postObject(action, std::move(object), onReply, std::move(onFailed));
}

void ConnectMgr::postObject(const ConnectAction& action, nlohmann::ordered_json object, ReplyHandler onReply,
                            FailHandler onFailed) {
    if (!readyToSend(action)) return;
    if (action.busy == ConnectAction::Busy::USUAL || action.busy == ConnectAction::Busy::SENDER_SHOWS)
        showLoading();
    send(action, ConnectRequest::actionPost(action.endpoint, object), onReply, std::move(onFailed));
}

void ConnectMgr::upload(const ConnectAction& action, platform::HttpFields fields, ReplyHandler onReply) {
    if (!readyToSend(action)) return;
    if (action.busy == ConnectAction::Busy::USUAL || action.busy == ConnectAction::Busy::SENDER_SHOWS)
        showLoading();
    fields.insert(fields.begin(), {"flag", std::string(action.flag)});
    send(action, ConnectRequest::uploadPost(action.endpoint, std::move(fields)), onReply);
}

ConnectLoader* ConnectMgr::loaderFor(const ConnectAction& action) {
    return action.channel == ConnectAction::Channel::SHARED ? mShared.get() : &mOwn;
}

void ConnectMgr::send(const ConnectAction& action, platform::HttpRequest request, ReplyHandler onReply,
                      FailHandler onFailed) {
    ConnectLoader* loader = loaderFor(action);
    if (action.channel == ConnectAction::Channel::FIRE_AND_FORGET) {
        loader->load(std::move(request));
        return;
    }
    // The rows of the action table live for the whole run, so the handlers may keep them.
    const ConnectAction* row = &action;
    loader->load(
        std::move(request),
        [this, row, onReply, onFailed](const std::string& body) { receive(*row, onReply, body, onFailed); },
        [this, row, onFailed](const std::string& why) {
            platform::Log::warn("server client: " + quoted(row->flag) + " failed in transport (" + why + ")");
            failed(*row, onFailed);
        });
}

void ConnectMgr::receive(const ConnectAction& action, ReplyHandler onReply, const std::string& body,
                         const FailHandler& onFailed) {
    std::string why;
    std::optional<ServerReply> reply = ServerReply::parse(body, &why);
    if (!reply) {
        platform::Log::warn("server client: unreadable reply to " + quoted(action.flag) + " (" + why + ")");
        failed(action, onFailed);
        return;
    }
    bool taken = false;
    try {
        taken = onReply(*reply);
    } catch (const std::exception& e) {
        // The values come from outside; whatever they hold must not end the run.
        platform::Log::error("server client: reply to " + quoted(action.flag) + " could not be taken (" +
                             e.what() + ")");
    }
    if (!taken) {
        failed(action, onFailed);
        return;
    }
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
    PopMsg::getInstance().showLoading();
}

void ConnectMgr::hideLoading() {
    PopMsg::getInstance().hideLoading();
}

void ConnectMgr::message(const std::string& id) {
    PopMsg::getInstance().init(id);
}

void ConnectMgr::message(const std::string& id, const std::string& data) {
    PopMsg::getInstance().init(id, data);
}

std::string ConnectMgr::custno() {
    const auto& held = SaveMgr::getInstance().getCustno();
    return held ? *held : std::string();
}

std::string ConnectMgr::mainDuziCode() {
    const int index = DataMgr::getInstance().getUserDuzi();
    if (index < 0 || index >= static_cast<int>(InGameConst::DUZI_TEAM.size()))
        return std::string(InGameConst::DUZI_TEAM[0]);
    return std::string(InGameConst::DUZI_TEAM[static_cast<std::size_t>(index)]);
}
