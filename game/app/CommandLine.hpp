#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The game executable's options. Headless runs can be driven from outside by frame count,
/// an input script and snapshots.
struct CommandLine {
    bool help = false;
    bool headless = false;
    /// A headless run paced at 60 frames a second instead of waiting for every reply.
    bool realtime = false;
    /// Headless with nothing drawn at all: the painter only counts draws (benchmarks, logic runs).
    bool nullVideo = false;
    /// -1: run until quit. With an input script: the frames run after its last command.
    std::int64_t frames = -1;
    std::string snapshot;
    std::int64_t snapshotEvery = 0;
    std::string snapshotDir;
    std::string inputScript;
    /// Frames to write as PNGs into `snapshotAtDir` (frame-000120.png ...), in any order.
    std::vector<std::int64_t> snapshotAt;
    std::string snapshotAtDir;
    /// Frames run as standard input says ("run N", "quit"), holding in between; the run
    /// repeats like a headless one (see DrivenRun).
    bool driven = false;
    int windowWidth = 852;
    int windowHeight = 480;
    std::vector<std::string> settings;  // key=value overrides
    std::string locale;
    /// Information lines too (the simulated vendors' status lines among them), not only warnings.
    bool verbose = false;

    /// Reads argv; on a bad option returns none and says why in `error`.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};
