#pragma once

/// The integers the ad-mediation calls take for sizes and alignments. The values are the
/// native half's own and are not in sequence: send them exactly.
struct AdParams {
    static constexpr int SIZE_BANNER = 1;
    static constexpr int SIZE_MEDIUM_RECTANGLE = 2;
    static constexpr int SIZE_FULL_BANNER = 3;
    static constexpr int SIZE_LEADERBOARD = 4;
    static constexpr int SIZE_SMART_BANNER = 5;
    static constexpr int SIZE_WIDE_SKYSCRAPER = 6;
    static constexpr int HALIGN_LEFT = 9;
    static constexpr int HALIGN_CENTER = 14;
    static constexpr int HALIGN_RIGHT = 11;
    static constexpr int VALIGN_TOP = 10;
    static constexpr int VALIGN_MIDDLE = 15;
    static constexpr int VALIGN_BOTTOM = 12;
};
