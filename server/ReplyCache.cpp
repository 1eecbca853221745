/*
 * Keeps written answers in a hash map split into separately locked shards. A request's hash picks
 * its shard for both find and keep, and an entry counts only while its second and commit count
 * match those asked for. Hits found by find feed the window counters, from which admits decides
 * whether keep stores everything or a sample.
 */
#include "server/ReplyCache.hpp"

#include <algorithm>

namespace server {

// The default of 8192 gives 512 answers per shard; a capacity below 16 still leaves room for one.
ReplyCache::ReplyCache(std::size_t capacity) : mShardCapacity(std::max<std::size_t>(1, capacity / SHARDS)) {}

ReplyCache::Shard& ReplyCache::shardOf(std::string_view request) {
    return mShards[TextHash{}(request) % SHARDS];
}

std::optional<Reply> ReplyCache::find(std::string_view request, std::int64_t second, std::uint64_t commits) {
    Shard& shard = shardOf(request);
    std::lock_guard lock(shard.mutex);
    auto entry = shard.kept.find(request);
    if (entry == shard.kept.end()) return std::nullopt;
    const Kept& kept = entry->second;
    // An outdated entry stays in place until keep overwrites it or the shard is cleared.
    if (kept.second != second || kept.commits != commits) return std::nullopt;
    ++shard.hits;
    mWindowHits.fetch_add(1, std::memory_order_relaxed);
    Reply reply;
    reply.flag = kept.flag;
    reply.errcode = kept.errcode;
    reply.text = kept.text;
    return reply;
}

bool ReplyCache::admits() {
    // While sampling, offers counted 0, 16, 32 and so on pass, and the others do not reach the
    // window count.
    if (mSampling.load(std::memory_order_relaxed) &&
        mOffered.fetch_add(1, std::memory_order_relaxed) % SAMPLE != 0)
        return false;
    if (mWindowKept.fetch_add(1, std::memory_order_relaxed) + 1 == WINDOW) {
        const std::uint32_t hits = mWindowHits.exchange(0, std::memory_order_relaxed);
        // Fewer than 32 hits for 256 kept answers turn sampling on; 32 or more turn it off.
        mSampling.store(hits * RARE_HITS < WINDOW, std::memory_order_relaxed);
        mWindowKept.store(0, std::memory_order_relaxed);
    }
    return true;
}

void ReplyCache::keep(std::string_view request, std::int64_t second, std::uint64_t commits, Reply& reply) {
    // Success is tested first, so failed replies do not use up a place in the window or the
    // sample.
    if (!reply.succeeded() || !admits()) return;
    // The text is written before the lock is taken, so other threads do not wait for the
    // serialising.
    std::shared_ptr<const std::string> text =
        reply.text ? reply.text : std::make_shared<const std::string>(reply.body());
    reply.text = text;
    Shard& shard = shardOf(request);
    std::lock_guard lock(shard.mutex);
    auto entry = shard.kept.find(request);
    if (entry == shard.kept.end()) {
        // Answers of past seconds or states are worth nothing: a full part starts afresh.
        if (shard.kept.size() >= mShardCapacity) shard.kept.clear();
        entry = shard.kept.emplace(std::string(request), Kept()).first;
    } else if (entry->second.commits > commits ||
               (entry->second.commits == commits && entry->second.second > second)) {
        // A newer answer is kept already.
        return;
    }
    entry->second = Kept{second, commits, reply.flag, reply.errcode, std::move(text)};
}

std::uint64_t ReplyCache::hits() const {
    std::uint64_t total = 0;
    for (const Shard& shard : mShards) {
        // Shards are locked one after another, so the total is not a snapshot of one moment.
        std::lock_guard lock(shard.mutex);
        total += shard.hits;
    }
    return total;
}

}  // namespace server
