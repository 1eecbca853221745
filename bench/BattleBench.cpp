// The battle's performance goals, on the real battle screen against the in-process server, the
// software renderer on a headless 852x480 stage. One line a goal with its figure and PASS or
// FAIL, and the machine's load beside the figures:
//   1. a whole arena battle, update only: at least 50,000 frames a second on one core;
//   2. a battle frame mid-fight (effects and damage numbers on screen), update and draw: at most
//      4 ms, and the drawing at most 1.3x the raw SDL calls of the same draw list, measured side
//      by side on the same frames;
//   3. 100 battles in a row (rematch on the same screen): the heap and the resident size within
//      1 MiB of what they were after the first.
// Usage: BattleBench [RUNS (default 5)] [GOAL (1, 2 or 3; default all)]. Exits 3 when a goal is missed, 1
// when a battle breaks.
#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "battle/BattleBenchEnv.hpp"
#include "battle/DrawList.hpp"
#include "platform/render/sdl/SdlHandles.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string load() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return "load " + one + " " + five + " " + fifteen;
}

const char* verdict(bool met) {
    return met ? "PASS" : "FAIL";
}

// Frames of a fight at most: a battle that has not ended by then is cut there.
constexpr int kFightCap = 60 * 60;

// ---- 1. update only ----

struct UpdateFigures {
    double framesPerSecond = 0;
    double frames = 0;
    int knockOuts = 0;
};

// A battle from the first frame of the fight to the save request, the player pressing every
// skill when ready; one run a battle, each after the last one's rematch.
bool measureUpdate(int runs, UpdateFigures& out) {
    BattleBenchEnv env;
    if (!env.open()) return false;
    std::vector<double> rates, lengths;
    for (int run = 0; run < runs; ++run) {
        if (!env.arenaFight()) return false;
        int frames = 0;
        double seconds = 0;
        while (frames < kFightCap && !env.arena().saveWaiting()) {
            env.playerActs();
            const auto start = Clock::now();
            env.step();
            seconds += secondsSince(start);
            ++frames;
        }
        if (env.arena().saveWaiting()) ++out.knockOuts;
        rates.push_back(frames / seconds);
        lengths.push_back(frames);
        const bool ended = env.arena().playStatus() == InArena::PLAY_END;
        if (!(ended ? env.saveAndRematch() : env.winAndRematch())) return false;
    }
    env.close();
    out.framesPerSecond = median(rates);
    out.frames = median(lengths);
    return true;
}

// ---- 2. a frame mid-fight, drawn ----

struct FrameFigures {
    double frameMs = 0, updateMs = 0, drawMs = 0, worstMs = 0;
    double treeMs = 0, rawMs = 0;
    double drawCalls = 0, damageNumbers = 0;
    int samples = 0;
};

bool samePicture(testsupport::HeadlessStage& stage, const DrawList& list, long& differing) {
    const int w = stage.backend().outputWidth(), h = stage.backend().outputHeight();
    stage.draw();
    std::vector<unsigned> tree;
    tree.reserve(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tree.push_back(stage.pixel(x, y));
    list.replay();
    differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) differing += stage.pixel(x, y) != tree[std::size_t(y) * w + x];
    return differing == 0;
}

// Several battles, each its first 15 s of fight: every frame timed (update, then draw), and
// every second one frame held still for the side-by-side rounds of the tree and the raw calls.
bool measureFrame(int runs, FrameFigures& out) {
    BattleBenchEnv env;
    if (!env.open()) return false;
    SDL_Renderer* renderer = platform::sdl(env.stage().backend().painter().renderer());
    DrawList list(renderer);
    std::vector<double> frameMs, updateMs, drawMs, treeMs, rawMs, calls, worst;
    constexpr int kFrames = 900, kWarmUp = 120, kEvery = 60, kRounds = 5;
    for (int run = 0; run < runs; ++run) {
        if (!env.arenaFight()) return false;
        std::vector<double> frame, update, draw;
        for (int f = 0; f < kFrames && env.arena().playStatus() != InArena::PLAY_END; ++f) {
            env.playerActs();
            const auto start = Clock::now();
            env.step();
            const double updated = secondsSince(start);
            env.stage().draw();
            SDL_RenderFlush(renderer);
            const double total = secondsSince(start);
            if (f < kWarmUp) continue;
            frame.push_back(total * 1000);
            update.push_back(updated * 1000);
            draw.push_back((total - updated) * 1000);
            if (f % kEvery) continue;
            // The same frame through the tree and as raw calls, alternating rounds.
            list.record(env.stage().stage());
            long differing = 0;
            if (!samePicture(env.stage(), list, differing)) {
                std::fprintf(stderr, "battle bench: the raw calls draw another picture (%ld pixels differ)\n",
                             differing);
                return false;
            }
            if (std::getenv("BATTLE_BENCH_PROFILE") && run == 0 && f == 600) {
                const std::vector<std::string> lines = list.profile(10);
                for (std::size_t i = 0; i < lines.size() && i < 25; ++i)
                    std::printf("  %s\n", lines[i].c_str());
            }
            std::vector<double> tree, raw;
            for (int r = 0; r < kRounds; ++r) {
                auto t = Clock::now();
                list.replay();
                raw.push_back(secondsSince(t) * 1000);
                t = Clock::now();
                env.stage().draw();
                SDL_RenderFlush(renderer);
                tree.push_back(secondsSince(t) * 1000);
            }
            treeMs.push_back(median(tree));
            rawMs.push_back(median(raw));
            calls.push_back(env.stage().framework().painter().drawCount());
        }
        frameMs.push_back(median(frame));
        updateMs.push_back(median(update));
        drawMs.push_back(median(draw));
        worst.push_back(*std::max_element(frame.begin(), frame.end()));
        if (!env.winAndRematch()) return false;
    }
    env.close();
    out.frameMs = median(frameMs);
    out.updateMs = median(updateMs);
    out.drawMs = median(drawMs);
    out.worstMs = median(worst);
    out.treeMs = median(treeMs);
    out.rawMs = median(rawMs);
    out.drawCalls = median(calls);
    out.samples = static_cast<int>(treeMs.size());
    return true;
}

// ---- 3. memory over battles ----

struct Memory {
    double heap = 0, resident = 0;  // bytes
};

Memory memoryNow() {
    const struct mallinfo2 info = mallinfo2();
    Memory m;
    m.heap = double(info.uordblks + info.hblkhd);
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    m.resident = double(resident) * double(sysconf(_SC_PAGESIZE));
    return m;
}

struct MemoryFigures {
    Memory first, last, most;
    int battles = 0;
};

bool measureMemory(int battles, MemoryFigures& out) {
    BattleBenchEnv env;
    if (!env.open()) return false;
    for (int b = 0; b < battles; ++b) {
        if (!env.arenaFight()) return false;
        for (int f = 0; f < 600 && env.arena().playStatus() != InArena::PLAY_END; ++f) {
            env.playerActs();
            env.step();
        }
        const bool ended = env.arena().playStatus() == InArena::PLAY_END;
        if (!(ended ? env.saveAndRematch() : env.winAndRematch())) return false;
        malloc_trim(0);
        const Memory now = memoryNow();
        if (b == 0) out.first = out.most = now;
        out.most.heap = std::max(out.most.heap, now.heap);
        out.most.resident = std::max(out.most.resident, now.resident);
        out.last = now;
        out.battles = b + 1;
    }
    env.close();
    return true;
}

double mib(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("battle bench: %d runs a goal, one core, %s\n", runs, load().c_str());
    const int only = argc > 2 ? std::atoi(argv[2]) : 0;
    bool missed = false;

    UpdateFigures update;
    if (only == 0 || only == 1) {
        if (!measureUpdate(runs, update)) return 1;
        const bool fast = update.framesPerSecond >= 50000;
        missed |= !fast;
        std::printf(
            "1. whole arena battle, update only: %.0f frames/s (median of %d battles, %.0f frames each, "
            "%d to the save), goal >= 50000: %s; %s\n",
            update.framesPerSecond, runs, update.frames, update.knockOuts, verdict(fast), load().c_str());
    }

    FrameFigures frame;
    if (only == 0 || only == 2) {
        if (!measureFrame(runs, frame)) return 1;
        const double ratio = frame.rawMs > 0 ? frame.treeMs / frame.rawMs : 0;
        const bool quick = frame.frameMs <= 4 && ratio <= 1.3;
        missed |= !quick;
        std::printf(
            "2. battle frame mid-fight 852x480, update and draw: %.3f ms (update %.3f, draw %.3f, worst "
            "%.3f), "
            "goal <= 4 ms; drawing %.3f ms against raw SDL %.3f ms, ratio %.3f (%d frames side by side, "
            "%.0f draw calls), goal <= 1.30: %s; %s\n",
            frame.frameMs, frame.updateMs, frame.drawMs, frame.worstMs, frame.treeMs, frame.rawMs, ratio,
            frame.samples, frame.drawCalls, verdict(quick), load().c_str());
    }

    MemoryFigures memory;
    if (only == 0 || only == 3) {
        if (!measureMemory(100, memory)) return 1;
        const double heapGrowth = memory.most.heap - memory.first.heap;
        const double residentGrowth = memory.most.resident - memory.first.resident;
        const bool flat = heapGrowth <= 1024.0 * 1024 && residentGrowth <= 1024.0 * 1024;
        missed |= !flat;
        std::printf(
            "3. %d battles in a row (rematch): heap %.2f MiB after the first, at most %.2f (+%.3f MiB), "
            "resident %.2f MiB, at most %.2f (+%.3f MiB), goal <= +1 MiB: %s; %s\n",
            memory.battles, mib(memory.first.heap), mib(memory.most.heap), mib(heapGrowth),
            mib(memory.first.resident), mib(memory.most.resident), mib(residentGrowth), verdict(flat),
            load().c_str());
    }
    return missed ? 3 : 0;
}
