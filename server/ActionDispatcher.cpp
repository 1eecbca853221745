#include "server/ActionDispatcher.hpp"

#include <algorithm>
#include <exception>

#include "platform/json/BoundedJson.hpp"

#include "server/AccountNumber.hpp"
#include "server/ActionContext.hpp"
#include "server/Database.hpp"
#include "server/ServerClock.hpp"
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

struct ActionDispatcher::WriteJob {
    const ActionEntry* entry;
    const nlohmann::json* request;
    Reply reply;
    std::exception_ptr failure;
    bool done = false;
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
    // An answer kept for the same text in this second and state needs no parse and no read.
    std::string cacheKey;
    if (mParallelReads) {
        cacheKey.reserve(myObject.size() + 1);
        cacheKey.push_back(static_cast<char>('0' + static_cast<int>(endpoint)));
        cacheKey.append(myObject);
        if (auto kept = mCache.find(cacheKey, mClock.now(), mDb.commits())) return std::move(*kept);
    }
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
    return dispatchParsed(endpoint, request, cacheKey);
}

Reply ActionDispatcher::dispatch(Endpoint endpoint, const nlohmann::json& request) {
    return dispatchParsed(endpoint, request, {});
}

Reply ActionDispatcher::dispatchParsed(Endpoint endpoint, const nlohmann::json& request,
                                       std::string_view cacheKey) {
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
    if (!entry->readsOnly || !mParallelReads) return runWrite(*entry, request);

    // Both taken before the read begins: a commit after this point makes the answer old even
    // if the read still saw the state before it.
    const std::uint64_t commits = mDb.commits();
    const std::int64_t second = mClock.now();
    Reader reader(*this);
    Reply reply;
    reader.db().transaction([&] {
        reply = runInside(*entry, request, reader.db());
        return reply.succeeded();
    });
    // An answer already older than a commit is not worth keeping.
    if (!cacheKey.empty() && mClock.now() == second && mDb.commits() == commits)
        mCache.keep(cacheKey, second, commits, reply);
    return reply;
}

Reply ActionDispatcher::runWrite(const ActionEntry& entry, const nlohmann::json& request) {
    WriteJob job{&entry, &request, {}, {}, false};
    std::unique_lock lock(mQueueMutex);
    mQueue.push_back(&job);
    // Each pass either carries out the waiting actions (this one among them) or waits for the
    // batch under way, which finishes every action it took; the queue is served in order.
    while (!job.done) {
        if (mWriting) {
            mBatchDone.wait(lock);
            continue;
        }
        mWriting = true;
        const std::size_t count = std::min(mQueue.size(), MAX_BATCH);
        std::vector<WriteJob*> batch(mQueue.begin(), mQueue.begin() + static_cast<std::ptrdiff_t>(count));
        mQueue.erase(mQueue.begin(), mQueue.begin() + static_cast<std::ptrdiff_t>(count));
        lock.unlock();
        runBatch(batch);
        lock.lock();
        for (WriteJob* done : batch) done->done = true;
        mWriting = false;
        mBatchDone.notify_all();
    }
    lock.unlock();
    if (job.failure) std::rethrow_exception(job.failure);
    return std::move(job.reply);
}

void ActionDispatcher::whileNoWrites(const std::function<void()>& work) {
    std::unique_lock lock(mQueueMutex);
    // Waits only for the batch under way; queued writes wait in turn for the work.
    mBatchDone.wait(lock, [this] { return !mWriting; });
    mWriting = true;
    lock.unlock();
    try {
        work();
    } catch (...) {
        lock.lock();
        mWriting = false;
        mBatchDone.notify_all();
        throw;
    }
    lock.lock();
    mWriting = false;
    mBatchDone.notify_all();
}

void ActionDispatcher::runBatch(const std::vector<WriteJob*>& batch) {
    ++mWriteCommits;
    if (batch.size() == 1) {
        WriteJob& job = *batch.front();
        try {
            mDb.transaction([&] {
                job.reply = runInside(*job.entry, *job.request, mDb);
                return job.reply.succeeded();
            });
        } catch (...) {
            job.failure = std::current_exception();
        }
        return;
    }
    try {
        mDb.transaction([&] {
            for (WriteJob* job : batch) {
                mDb.runFixed("SAVEPOINT action");
                bool keep = false;
                try {
                    job->reply = runInside(*job->entry, *job->request, mDb);
                    keep = job->reply.succeeded();
                } catch (...) {
                    job->failure = std::current_exception();
                }
                if (!keep) mDb.runFixed("ROLLBACK TO action");
                mDb.runFixed("RELEASE action");
            }
            return true;
        });
    } catch (...) {
        // The commit (or a rollback to a savepoint) failed: nothing of the batch was kept.
        for (WriteJob* job : batch) job->failure = std::current_exception();
    }
}

Reply ActionDispatcher::runInside(const ActionEntry& entry, const nlohmann::json& request, Database& db) {
    // The account is checked inside the action's transaction, so it cannot vanish between
    // the check and the handler, and a reading action sees one snapshot throughout.
    std::int64_t custno = 0;
    if (entry.needsAccount) {
        auto number = request.contains("custno") ? AccountNumber::parse(request["custno"]) : std::nullopt;
        // A malformed number is looked up too (as 0, which no account has), so that the
        // answer and its time are the same for "no such account" and "not a number".
        const bool known = AccountStore(db).exists(number.value_or(0));
        if (!number || !known) {
            Reply reply = Reply::error(entry.flag, entry.unknownAccountCode);
            reply.logNote = "unknown account";
            return reply;
        }
        custno = *number;
    }
    FieldReader fields(request);
    ActionContext ctx{db, mRandom, mClock, mConfig, fields, entry.flag, entry.invalidCode, custno};
    return entry.handler(ctx);
}

}  // namespace server
