#include "server/ActionDispatcher.hpp"

#include "platform/json/BoundedJson.hpp"

#include "server/AccountNumber.hpp"
#include "server/ActionContext.hpp"
#include "server/Database.hpp"
#include "server/ServerConfig.hpp"
#include "server/store/AccountStore.hpp"

namespace server {

namespace {

// The flag to echo in a refusal: the text the client sent when it is a short plain name.
std::string_view echoFlag(const nlohmann::json& flag) {
    if (!flag.is_string()) return {};
    const auto& text = flag.get_ref<const std::string&>();
    if (text.size() > 40) return {};
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return {};
    return text;
}

}  // namespace

class ActionDispatcher::Reader {
  public:
    explicit Reader(ActionDispatcher& owner) : mOwner(owner) {
        {
            std::lock_guard lock(owner.mReadersMutex);
            if (!owner.mReaders.empty()) {
                mDb = std::move(owner.mReaders.back());
                owner.mReaders.pop_back();
            }
        }
        if (!mDb) mDb = std::make_unique<Database>(owner.mDb.path(), Database::Access::READ);
    }
    ~Reader() {
        std::lock_guard lock(mOwner.mReadersMutex);
        mOwner.mReaders.push_back(std::move(mDb));
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    Database& db() { return *mDb; }

  private:
    ActionDispatcher& mOwner;
    std::unique_ptr<Database> mDb;
};

ActionDispatcher::ActionDispatcher(Database& db, Random& random, const ServerClock& clock,
                                   const ServerConfig& config)
    : mDb(db),
      mRandom(random),
      mClock(clock),
      mConfig(config),
      mParallelReads(Database::shareable(db.path())) {}

ActionDispatcher::~ActionDispatcher() = default;

Reply ActionDispatcher::dispatchText(Endpoint endpoint, std::string_view myObject) {
    if (!platform::boundedjson::nestedWithin(myObject, MAX_DEPTH)) {
        Reply reply = Reply::error("", codes::MALFORMED);
        reply.logNote = "nested too deeply";
        return reply;
    }
    nlohmann::json request = nlohmann::json::parse(myObject, nullptr, /*allow_exceptions=*/false);
    if (request.is_discarded() || !request.is_object()) {
        Reply reply = Reply::error("", codes::MALFORMED);
        reply.logNote = "not a JSON object";
        return reply;
    }
    return dispatch(endpoint, request);
}

Reply ActionDispatcher::dispatch(Endpoint endpoint, const nlohmann::json& request) {
    if (!request.is_object()) return Reply::error("", codes::MALFORMED);
    // The version check is the one request whose flag sits inside `info`.
    const nlohmann::json* flagValue = nullptr;
    if (endpoint == Endpoint::VERSION) {
        auto info = request.find("info");
        if (info != request.end() && info->is_object() && info->contains("flag"))
            flagValue = &(*info)["flag"];
    } else if (request.contains("flag")) {
        flagValue = &request["flag"];
    }
    if (!flagValue || !flagValue->is_string()) {
        Reply reply = Reply::error("", codes::MALFORMED);
        reply.logNote = "no flag";
        return reply;
    }
    const std::string& flag = flagValue->get_ref<const std::string&>();
    const ActionEntry* entry = ActionTable::find(endpoint, flag);
    if (!entry) {
        Reply reply = Reply::error(echoFlag(*flagValue), codes::UNKNOWN_ACTION);
        reply.logNote = "unknown action";
        return reply;
    }

    if (entry->readsOnly && mParallelReads) {
        Reader reader(*this);
        return run(*entry, request, reader.db());
    }
    std::lock_guard lock(mMutex);
    return run(*entry, request, mDb);
}

Reply ActionDispatcher::run(const ActionEntry& entry, const nlohmann::json& request, Database& db) {
    Reply reply;
    // The account is checked inside the action's transaction, so it cannot vanish between
    // the check and the handler, and a reading action sees one snapshot throughout.
    db.transaction([&] {
        std::int64_t custno = 0;
        if (entry.needsAccount) {
            auto number = request.contains("custno") ? AccountNumber::parse(request["custno"]) : std::nullopt;
            // A malformed number is looked up too (as 0, which no account has), so that the
            // answer and its time are the same for "no such account" and "not a number".
            const bool known = AccountStore(db).exists(number.value_or(0));
            if (!number || !known) {
                reply = Reply::error(entry.flag, entry.unknownAccountCode);
                reply.logNote = "unknown account";
                return false;
            }
            custno = *number;
        }
        FieldReader fields(request);
        ActionContext ctx{db, mRandom, mClock, mConfig, fields, entry.flag, entry.invalidCode, custno};
        reply = entry.handler(ctx);
        return reply.succeeded();
    });
    return reply;
}

}  // namespace server
