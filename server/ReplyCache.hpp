#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/Reply.hpp"

namespace server {

/// Answers of reading actions kept for the next identical request. A reading action's answer
/// follows from the request text, the stored state and the second it is asked in, nothing
/// else; so an answer is handed out again only for the same request text, in the same second,
/// while the stored state is the one it was read from. The state is named by the count of
/// commits on the file: any write at all, to any account, makes every kept answer old.
///
/// Keeping is not free (the answer outlives its request, and another thread frees it), and a
/// player's own requests seldom repeat. So while hardly any kept answer is asked for again
/// (fewer hits than one in RARE_HITS of the answers kept, over each WINDOW of them), only one
/// answer in SAMPLE is kept, which is enough to notice when requests start repeating again.
/// Safe to use from many threads at once.
class ReplyCache {
  public:
    /// Keeps at most about `capacity` answers; beyond that the oldest part is dropped.
    explicit ReplyCache(std::size_t capacity = 8192);

    /// The answer kept for this request, asked in `second` with the state `commits`, or none.
    std::optional<Reply> find(std::string_view request, std::int64_t second, std::uint64_t commits);
    /// Keeps a successful answer read in `second` from the state `commits`, both taken before
    /// the read began; the caller checks that its clock did not move during the read. A reply
    /// kept gets its written text, so that sending it does not write it again.
    void keep(std::string_view request, std::int64_t second, std::uint64_t commits, Reply& reply);

    /// Answers handed out again, for the load tool's figures and the tests.
    std::uint64_t hits() const;
    /// Whether only a sample of the answers is kept, because kept ones were not asked for.
    bool sampling() const { return mSampling.load(std::memory_order_relaxed); }

    static constexpr std::uint32_t WINDOW = 256;
    static constexpr std::uint32_t RARE_HITS = 8;
    static constexpr std::uint32_t SAMPLE = 16;

  private:
    struct Kept {
        std::int64_t second = 0;
        std::uint64_t commits = 0;
        std::string flag;
        std::string errcode;
        std::shared_ptr<const std::string> text;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    /// One of several independently locked parts, so that readers rarely wait for each other.
    struct Shard {
        mutable std::mutex mutex;
        std::unordered_map<std::string, Kept, TextHash, std::equal_to<>> kept;
        std::uint64_t hits = 0;
    };
    static constexpr std::size_t SHARDS = 16;

    Shard& shardOf(std::string_view request);
    /// Whether an answer offered now is kept, and the window's reckoning when it is full.
    bool admits();

    std::size_t mShardCapacity;
    std::array<Shard, SHARDS> mShards;
    /// The current window: answers kept and hits; and the answers offered while sampling.
    /// Counted loosely across threads: a reckoning a few answers off changes nothing.
    std::atomic<std::uint32_t> mWindowKept{0};
    std::atomic<std::uint32_t> mWindowHits{0};
    std::atomic<std::uint32_t> mOffered{0};
    std::atomic<bool> mSampling{false};
};

}  // namespace server
