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
            // The connection this thread used last, if it is free: its pages and statements
            // are still in this core's caches.
            std::lock_guard lock(owner.mReadersMutex);
            auto& free = owner.mReaders;
            if (!free.empty()) {
                auto mine = std::find_if(free.begin(), free.end(), [](const Pooled& p) {
                    return p.lastUser == std::this_thread::get_id();
                });
                if (mine == free.end()) mine = free.end() - 1;
                mDb = std::move(mine->db);
                free.erase(mine);
            }
        }
        if (!mDb) mDb = std::make_unique<Database>(owner.mDb.path(), Database::Access::READ);
    }
    ~Reader() {
        std::lock_guard lock(mOwner.mReadersMutex);
        mOwner.mReaders.push_back(Pooled{std::move(mDb), std::this_thread::get_id()});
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
      mParallelReads(Database::shareable(db.path())) {
    mWriter = std::thread([this] { writerLoop(); });
}

ActionDispatcher::~ActionDispatcher() {
    {
        std::lock_guard lock(mQueueMutex);
        mStopping = true;
    }
    mQueued.notify_all();
    mWriter.join();
}

ActionDispatcher::Taken ActionDispatcher::take(Endpoint endpoint, std::string_view myObject) {
    // An answer kept for the same text in this second and state needs no parse and no read.
    std::string cacheKey;
    if (mParallelReads) {
        cacheKey.reserve(myObject.size() + 1);
        cacheKey.push_back(static_cast<char>('0' + static_cast<int>(endpoint)));
        cacheKey.append(myObject);
        if (auto kept = mCache.find(cacheKey, mClock.now(), mDb.commits())) return {std::move(kept), nullptr};
    }
    if (!platform::boundedjson::nestedWithin(myObject, MAX_DEPTH)) {
        Reply reply = Reply::error("", codes::MALFORMED);
        reply.logNote = "nested too deeply";
        return {std::move(reply), nullptr};
    }
    nlohmann::json request = nlohmann::json::parse(myObject, nullptr, /*allow_exceptions=*/false);
    if (request.is_discarded() || !request.is_object()) {
        Reply reply = Reply::error("", codes::MALFORMED);
        reply.logNote = "not a JSON object";
        return {std::move(reply), nullptr};
    }
    return takeParsed(endpoint, std::move(request), cacheKey);
}

Reply ActionDispatcher::dispatchText(Endpoint endpoint, std::string_view myObject) {
    Taken taken = take(endpoint, myObject);
    if (taken.reply) return std::move(*taken.reply);
    return finish(std::move(taken.write));
}

Reply ActionDispatcher::dispatch(Endpoint endpoint, const nlohmann::json& request) {
    Taken taken = takeParsed(endpoint, request, {});
    if (taken.reply) return std::move(*taken.reply);
    return finish(std::move(taken.write));
}

ActionDispatcher::Taken ActionDispatcher::takeParsed(Endpoint endpoint, nlohmann::json request,
                                                     std::string_view cacheKey) {
    auto refuse = [](std::string_view flag, std::string_view code, const char* note) {
        Reply reply = Reply::error(flag, code);
        reply.logNote = note;
        return Taken{std::move(reply), nullptr};
    };
    if (!request.is_object()) return refuse("", codes::MALFORMED, "not a JSON object");
    // The version check is the one request whose flag sits inside `info`.
    const nlohmann::json* flagValue = nullptr;
    if (endpoint == Endpoint::VERSION) {
        auto info = request.find("info");
        if (info != request.end() && info->is_object() && info->contains("flag"))
            flagValue = &(*info)["flag"];
    } else if (request.contains("flag")) {
        flagValue = &request["flag"];
    }
    if (!flagValue || !flagValue->is_string()) return refuse("", codes::MALFORMED, "no flag");
    const std::string& flag = flagValue->get_ref<const std::string&>();
    const ActionEntry* entry = ActionTable::find(endpoint, flag);
    if (!entry) return refuse(echoFlag(*flagValue), codes::UNKNOWN_ACTION, "unknown action");
    if (!entry->readsOnly || !mParallelReads) {
        auto write = std::make_unique<WriteJob>();
        write->entry = entry;
        write->request = std::move(request);
        return {std::nullopt, std::move(write)};
    }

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
    return {std::move(reply), nullptr};
}

void ActionDispatcher::submit(std::unique_ptr<WriteJob> write) {
    {
        std::lock_guard lock(mQueueMutex);
        mQueue.push_back(std::move(write));
    }
    mQueued.notify_one();
}

Reply ActionDispatcher::finish(std::unique_ptr<WriteJob> write) {
    std::mutex mutex;
    std::condition_variable through;
    bool done = false;
    Reply reply;
    std::exception_ptr failure;
    write->done = [&](WriteJob& job) {
        // Notified under the lock, so the waiting caller (and these locals) stay until then.
        std::lock_guard lock(mutex);
        reply = std::move(job.reply);
        failure = job.failure;
        done = true;
        through.notify_one();
    };
    submit(std::move(write));
    std::unique_lock lock(mutex);
    through.wait(lock, [&] { return done; });
    if (failure) std::rethrow_exception(failure);
    return reply;
}

std::size_t ActionDispatcher::waitingWrites() const {
    std::lock_guard lock(mQueueMutex);
    return mQueue.size();
}

void ActionDispatcher::whileNoWrites(const std::function<void()>& work) {
    auto pause = std::make_unique<WriteJob>();
    pause->pause = work;
    finish(std::move(pause));
}

void ActionDispatcher::writerLoop() {
    std::unique_lock lock(mQueueMutex);
    // Ends when the dispatcher goes and every queued write is through; each pass carries out
    // what waits (a pause alone, or up to a batch of writes).
    while (true) {
        mQueued.wait(lock, [this] { return mStopping || !mQueue.empty(); });
        if (mQueue.empty()) break;
        std::vector<std::unique_ptr<WriteJob>> batch;
        if (mQueue.front()->pause) {
            batch.push_back(std::move(mQueue.front()));
            mQueue.pop_front();
        } else {
            while (!mQueue.empty() && !mQueue.front()->pause && batch.size() < MAX_BATCH) {
                batch.push_back(std::move(mQueue.front()));
                mQueue.pop_front();
            }
        }
        lock.unlock();
        if (batch.front()->pause) {
            try {
                batch.front()->pause();
            } catch (...) {
                batch.front()->failure = std::current_exception();
            }
        } else {
            runBatch(batch);
        }
        for (auto& job : batch)
            if (job->done) job->done(*job);
        batch.clear();
        lock.lock();
    }
}

void ActionDispatcher::runBatch(const std::vector<std::unique_ptr<WriteJob>>& batch) {
    ++mWriteCommits;
    if (batch.size() == 1) {
        WriteJob& job = *batch.front();
        try {
            mDb.transaction([&] {
                job.reply = runInside(*job.entry, job.request, mDb);
                return job.reply.succeeded();
            });
        } catch (...) {
            job.failure = std::current_exception();
        }
        return;
    }
    try {
        mDb.transaction([&] {
            for (const auto& job : batch) {
                mDb.runFixed("SAVEPOINT action");
                bool keep = false;
                try {
                    job->reply = runInside(*job->entry, job->request, mDb);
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
        for (const auto& job : batch) job->failure = std::current_exception();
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
