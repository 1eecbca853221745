// The battle's performance goals: whole arena battles played by the battle tests' driver on the
// real battle screen against the in-process server, the software renderer on a headless 852x480
// stage. One line a goal with its figure and PASS or FAIL, and the machine's load beside it:
//   1. a whole arena battle, update only: at least 50,000 frames a second on one core;
//   2. a battle frame mid-fight (effects and damage numbers on screen), update and draw: at most
//      4 ms, and the drawing at most 1.3x the raw SDL calls of the same draw list, measured side
//      by side on the same frames (the painter fills triangles and copies pictures onto the
//      surface itself, so its figure sits well under SDL's; the pictures are checked to agree,
//      but for where it fills triangles or mirrors a picture);
//   3. 100 battles in a row (rematch on the same screen): the heap and the resident size within
//      1 MiB of what they were after the first.
// Usage: BattleBench [RUNS (default 5)] [GOAL (1, 2 or 3; default all)]; BATTLE_BENCH_PROFILE=1
// lists the costliest raw calls of one frame, BATTLE_BENCH_SNAPSHOT=FILE.png writes it. Exits 3 when a goal
// is missed, 1 when a battle breaks.
#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleBenchEnv.hpp"
#include "battle/DrawList.hpp"
#include "platform/render/sdl/SdlHandles.hpp"
#include "platform/textures/TextureBase.hpp"

namespace {

using Clock = std::chrono::steady_clock;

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

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

bool fighting(int status) {
    return status == InArena::PLAY_BATTLE || status == InArena::PLAY_DIE_CHANGE;
}

// ---- 1. update only ----

struct UpdateFigures {
    double framesPerSecond = 0, framesPerCpuSecond = 0, frames = 0;
};

// Whole arena battles, one a run, each after the last one's rematch; timed from the frame the
// fight begins on to the knock-out's frame.
bool measureUpdate(int runs, UpdateFigures& out) {
    BattleBenchEnv env;
    if (!env.open()) return false;
    std::vector<double> rates, cpuRates, lengths;
    for (int run = 0; run < runs; ++run) {
        if (run > 0 && !env.rematch()) return false;
        int frames = 0;
        bool begun = false, over = false;
        Clock::time_point start, end;
        double cpuStart = 0, cpuEnd = 0;
        WholeBattle::Outcome outcome;
        const bool played = env.arenaBattle(
            7,
            [&] {
                if (over) return;
                const int status = env.arena().playStatus();
                if (!begun) {
                    if (status != InArena::PLAY_BATTLE) return;
                    begun = true;
                    cpuStart = threadSeconds();
                    start = Clock::now();
                    return;
                }
                ++frames;
                if (status != InArena::PLAY_END) return;
                end = Clock::now();
                cpuEnd = threadSeconds();
                over = true;
            },
            outcome);
        if (!played || !over) return false;
        rates.push_back(frames / std::chrono::duration<double>(end - start).count());
        cpuRates.push_back(frames / (cpuEnd - cpuStart));
        lengths.push_back(frames);
    }
    env.close();
    out.framesPerSecond = median(rates);
    out.framesPerCpuSecond = median(cpuRates);
    out.frames = median(lengths);
    return true;
}

// ---- 2. a frame mid-fight, drawn ----

struct FrameFigures {
    double frameMs = 0, updateMs = 0, drawMs = 0, cpuMs = 0, worstMs = 0;
    double treeMs = 0, rawMs = 0;
    double drawCalls = 0, damageNumbers = 0, mostDamageNumbers = 0;
    int samples = 0;
};

// The painter blends some pictures itself, rounding a level apart from SDL here and there. The
// output's alpha, which nothing shows, is left out: SDL's blending wears it down below opaque.
bool withinRounding(unsigned a, unsigned b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 2) return false;
    return true;
}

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
        for (int x = 0; x < w; ++x)
            differing += !withinRounding(stage.pixel(x, y), tree[std::size_t(y) * w + x]) &&
                         !list.filledByPainter(x, y);
    return differing == 0;
}

// Whole arena battles: from 2 s into each fight to 15 s (or the knock-out), every frame is
// timed (the update, then the drawing), and every second one frame is held still for the
// side-by-side rounds of the tree and the raw calls of its draw list.
bool measureFrame(int runs, FrameFigures& out) {
    BattleBenchEnv env;
    if (!env.open()) return false;
    SDL_Renderer* renderer = platform::sdl(env.stage().backend().painter().renderer());
    // The list's kept pictures belong to the renderer: it goes before the renderer does.
    auto listOwner = std::make_unique<DrawList>(renderer);
    DrawList& list = *listOwner;
    std::vector<double> frameMs, updateMs, drawMs, cpuMs, treeMs, rawMs, calls, worst, numbers;
    constexpr int kFrom = 120, kTo = 900, kEvery = 60, kRounds = 5;
    bool broken = false;
    for (int run = 0; run < runs && !broken; ++run) {
        if (run > 0 && !env.rematch()) return false;
        std::vector<double> frame, update, draw, cpu;
        int fightFrame = -1;
        Clock::time_point last = Clock::now();
        double lastCpu = threadSeconds();
        WholeBattle::Outcome outcome;
        const bool played = env.arenaBattle(
            7,
            [&] {
                const Clock::time_point updated = Clock::now();
                if (fightFrame >= 0 || env.arena().playStatus() == InArena::PLAY_BATTLE) ++fightFrame;
                if (broken || fightFrame < kFrom || fightFrame >= kTo ||
                    !fighting(env.arena().playStatus())) {
                    last = Clock::now();
                    lastCpu = threadSeconds();
                    return;
                }
                env.stage().draw();
                SDL_RenderFlush(renderer);
                const Clock::time_point drawn = Clock::now();
                const double drawnCpu = threadSeconds();
                update.push_back(std::chrono::duration<double, std::milli>(updated - last).count());
                draw.push_back(std::chrono::duration<double, std::milli>(drawn - updated).count());
                frame.push_back(std::chrono::duration<double, std::milli>(drawn - last).count());
                cpu.push_back((drawnCpu - lastCpu) * 1000);
                if (fightFrame % kEvery == 0) {
                    // The same frame through the tree and as raw calls, alternating rounds.
                    list.record(env.stage().stage());
                    long differing = 0;
                    if (!samePicture(env.stage(), list, differing)) {
                        std::fprintf(stderr,
                                     "battle bench: the raw calls draw another picture (%ld pixels differ)\n",
                                     differing);
                        broken = true;
                    }
                    if (const char* path = std::getenv("BATTLE_BENCH_SNAPSHOT");
                        path && run == 0 && fightFrame == 600)
                        env.stage().framework().snapshot(path);
                    if (std::getenv("BATTLE_BENCH_PROFILE") && run == 0 && fightFrame == 600) {
                        const std::vector<std::string> lines = list.profile(10);
                        for (std::size_t i = 0; i < lines.size() && i < 25; ++i)
                            std::printf("  %s\n", lines[i].c_str());
                    }
                    std::vector<double> tree, raw;
                    for (int r = 0; r < kRounds; ++r) {
                        auto t = Clock::now();
                        list.replay();
                        raw.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
                        t = Clock::now();
                        env.stage().draw();
                        SDL_RenderFlush(renderer);
                        tree.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
                    }
                    treeMs.push_back(median(tree));
                    rawMs.push_back(median(raw));
                    calls.push_back(env.stage().framework().painter().drawCount());
                    numbers.push_back(double(env.damageNumbers()));
                }
                last = Clock::now();
                lastCpu = threadSeconds();
            },
            outcome);
        if (!played || broken || frame.empty()) return false;
        frameMs.push_back(median(frame));
        updateMs.push_back(median(update));
        drawMs.push_back(median(draw));
        cpuMs.push_back(median(cpu));
        worst.push_back(*std::max_element(frame.begin(), frame.end()));
    }
    listOwner.reset();
    env.close();
    out.frameMs = median(frameMs);
    out.updateMs = median(updateMs);
    out.drawMs = median(drawMs);
    out.cpuMs = median(cpuMs);
    out.worstMs = median(worst);
    out.treeMs = median(treeMs);
    out.rawMs = median(rawMs);
    out.drawCalls = median(calls);
    out.damageNumbers = median(numbers);
    out.mostDamageNumbers = numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end());
    out.samples = static_cast<int>(treeMs.size());
    return true;
}

// ---- 3. memory over battles ----

struct Memory {
    double heap = 0, resident = 0, untrimmed = 0;  // bytes
};

double residentNow() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// The heap in use, and the resident size before and after the allocator hands its free pages
// back: a peak leaves free pages resident that no one holds.
Memory memoryNow() {
    const struct mallinfo2 info = mallinfo2();
    Memory m;
    m.heap = double(info.uordblks + info.hblkhd);
    m.untrimmed = residentNow();
    malloc_trim(0);
    m.resident = residentNow();
    return m;
}

struct MemoryFigures {
    Memory first, last, most;
    int battles = 0, wins = 0;
};

// Battles one after the other on the same screen, each to its result panel, then its rematch;
// the memory is read at each result panel.
bool measureMemory(int battles, MemoryFigures& out) {
    BattleBenchEnv env;
    if (!env.open()) return false;
    for (int b = 0; b < battles; ++b) {
        WholeBattle::Outcome outcome;
        if (!env.arenaBattle(1000 + std::uint64_t(b), {}, outcome)) return false;
        out.wins += outcome.win;
        // Read on the pre-battle screen after the rematch: the last opponents are freed there,
        // and nothing of the next is loaded yet, so every battle is read at the same point.
        if (!env.rematch()) return false;
        const Memory now = memoryNow();
        if (std::getenv("BATTLE_BENCH_MEMORY"))
            std::printf(
                "  after battle %d: heap %.3f MiB, resident %.3f MiB, display objects %ld, textures %ld\n",
                b + 1, now.heap / 1048576, now.resident / 1048576, platform::DisplayObject::liveCount(),
                platform::TextureBase::liveCount());
        if (std::getenv("BATTLE_BENCH_ARENAS") && (b == 0 || b == 9 || b == battles - 1))
            malloc_info(0, stdout);
        if (b == 0) out.first = out.most = now;
        out.most.heap = std::max(out.most.heap, now.heap);
        out.most.resident = std::max(out.most.resident, now.resident);
        out.most.untrimmed = std::max(out.most.untrimmed, now.untrimmed);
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
            "1. whole arena battle headless, update only: %.0f frames/s (%.0f per CPU second; median of "
            "%d battles to the knock-out, %.0f fight frames), goal >= 50000: %s; %s\n",
            update.framesPerSecond, update.framesPerCpuSecond, runs, update.frames, verdict(fast),
            load().c_str());
    }

    FrameFigures frame;
    if (only == 0 || only == 2) {
        if (!measureFrame(runs, frame)) return 1;
        const double ratio = frame.rawMs > 0 ? frame.treeMs / frame.rawMs : 0;
        const bool quick = frame.frameMs <= 4, close = ratio <= 1.3;
        missed |= !quick || !close;
        std::printf(
            "2. battle frame mid-fight at 852x480, update and draw: %.3f ms (update %.3f, draw %.3f; CPU "
            "%.3f; worst %.3f), goal <= 4 ms: %s; drawing %.3f ms against the raw SDL calls %.3f ms, "
            "ratio %.3f (%d frames side by side, %.0f draw calls, %.0f damage numbers on screen, up to "
            "%.0f), goal <= 1.30: %s; both: %s; %s\n",
            frame.frameMs, frame.updateMs, frame.drawMs, frame.cpuMs, frame.worstMs, verdict(quick),
            frame.treeMs, frame.rawMs, ratio, frame.samples, frame.drawCalls, frame.damageNumbers,
            frame.mostDamageNumbers, verdict(close), verdict(quick && close), load().c_str());
    }

    MemoryFigures memory;
    if (only == 0 || only == 3) {
        if (!measureMemory(100, memory)) return 1;
        const double heapGrowth = memory.most.heap - memory.first.heap;
        const double residentGrowth = memory.most.resident - memory.first.resident;
        const bool flat = heapGrowth <= 1024.0 * 1024 && residentGrowth <= 1024.0 * 1024;
        missed |= !flat;
        std::printf(
            "3. %d arena battles in a row (rematch, %d won): heap %.2f MiB after the first, at most %.2f "
            "(+%.3f MiB), resident %.2f MiB, at most %.2f (+%.3f MiB; +%.3f before the allocator's trim), "
            "goal <= +1 MiB: %s; %s\n",
            memory.battles, memory.wins, mib(memory.first.heap), mib(memory.most.heap), mib(heapGrowth),
            mib(memory.first.resident), mib(memory.most.resident), mib(residentGrowth),
            mib(memory.most.untrimmed - memory.first.untrimmed), verdict(flat), load().c_str());
    }
    return missed ? 3 : 0;
}
