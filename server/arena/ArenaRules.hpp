#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace server {

/// The arena's rules as the server keeps them: what a battle can pay at most, how a battle
/// moves a dinobot's tier, score and rating, the week the ranking counts by, and the numbers of
/// matchmaking. The reward ceilings follow the game's reward tables; everything else is ours.
struct ArenaRules {
    static constexpr int TIER_COUNT = 5;
    static constexpr int TOP_TIER = TIER_COUNT - 1;
    /// Crystals per shop buff bought before a battle; at most three buffs.
    static constexpr int BUFF_PRICE = 5;
    static constexpr int BUFF_MAX = 3;
    /// Seconds a partner rests after an arena battle.
    static constexpr std::int64_t PARTNER_REST = 3 * 60 * 60;
    /// The ranking lists show this many rows.
    static constexpr int RANK_ROWS = 50;

    // ---- how fast battles can come ----
    // A battle plays fixed stretches that no player can skip: from the tap on the start button
    // (or the buff purchase's reply) the VS intro hands over after 4.3 s, the fight is set up
    // 0.7 s later and starts 2 s after that, READY and START; however fast the knock-out, the
    // save goes 5 s after it. An arena battle reveals its opponent 0.2 s longer and knocks out
    // two fighters of one side, the partner coming in 1.5 s after the first fell.
    /// Seconds at least between two battle saves of an account: 4.3 + 0.7 + 2 + 5.
    static constexpr std::int64_t SHORTEST_BATTLE = 12;
    /// Seconds at least from the arena search's answer to its save: 4.5 + 0.7 + 2 + 1.5 + 5 =
    /// 13.7, in whole seconds of the server's clock.
    static constexpr std::int64_t SHORTEST_ARENA_BATTLE = 13;
    /// True when a battle that began at `since` cannot be over by `now`: the span has not
    /// passed. A clock that went back (`since` after `now`) holds nothing up.
    static bool tooSoon(std::int64_t since, std::int64_t now, std::int64_t span) {
        return since <= now && now - since < span;
    }

    struct Reward {
        std::int64_t gold, energy, exp;
    };
    /// The most a stage battle with this dinobot (a known code) can pay: the best stage at the
    /// hardest difficulty, the dinobot's factor and the top VIP bonus; a lost battle a tenth.
    static Reward stageCeiling(std::string_view dcode, bool won);
    /// The same for a battle fought at most at stage `stage` (0 "A" to 5 "F") at its hardest
    /// difficulty.
    static Reward stageCeiling(std::string_view dcode, int stage, bool won);
    static constexpr int STAGE_COUNT = 6;
    /// The furthest stage (0 "A" to 5 "F") that a dinobot with these clears (16 characters of
    /// "0" and "1", 3 x stage + difficulty, 15 for "F") can fight: "A" is always open, each
    /// other stage once the three difficulties of the one before are cleared.
    static int furthestOpenStage(std::string_view clears);
    /// Whether the stage and difficulty of a position of the clears (3 x stage + difficulty,
    /// 15 for "F") can be fought with these clears: its stage is open and every easier
    /// difficulty of it is cleared.
    static bool isOpenToFight(std::string_view clears, std::size_t position);
    /// The most an arena battle can pay in that tier against an opponent `diff` tiers above:
    /// the top streak bonus and the top VIP bonus; a lost battle a tenth.
    static Reward arenaCeiling(int tier, int diff, bool won);

    /// A dinobot's arena record before and after one battle.
    struct Standing {
        int tier = 0;
        int score = 0;
        int mmr = 1000;
        int win = 0;
        int lose = 0;
        int streak = 0;
    };
    /// One battle against an opponent `diff` tiers above (negative: below).
    static Standing afterBattle(const Standing& before, int diff, bool won);

    /// The ranking week of a time: the weeks close on Thursday 01:00 in the server's local time,
    /// `localDay` being the server's day count of that time less one hour (1970-01-01, day 0,
    /// was a Thursday).
    static std::int64_t weekOfShiftedDay(std::int64_t localDay);
    /// One hour: the close falls an hour into Thursday.
    static constexpr std::int64_t WEEK_CLOSE_OFFSET = 60 * 60;

    // ---- matchmaking (ours) ----
    /// An opponent counts as near when its matchmaking value is within this share of the
    /// searcher's, or within MATCH_FLOOR of it for small values.
    static constexpr double MATCH_SHARE = 0.25;
    static constexpr std::int64_t MATCH_FLOOR = 2000;
    /// The pick is made at random among this many nearest.
    static constexpr int MATCH_POOL = 3;
    /// Searches older than this are not matched against.
    static constexpr std::int64_t MATCH_MAX_AGE = 14 * 24 * 60 * 60;
    /// A synthetic opponent's stats are the searcher's times a factor in this range, in percent.
    static constexpr int SYNTHETIC_LOW = 90;
    static constexpr int SYNTHETIC_HIGH = 105;
};

}  // namespace server
