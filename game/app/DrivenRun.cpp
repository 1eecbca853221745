/*
 * Lets another program step the game through a text line protocol. The run alternates between two
 * phases: holding, where window input is reported and queued while commands are awaited, and
 * playing, where frames are stepped at a steady pace up to the requested one. Input read while
 * holding goes through the app's queue, so it takes effect in the first frame after the hold.
 * Partial command text stays in a buffer between reads, since one read may bring half a line or
 * several.
 */
#include "app/DrivenRun.hpp"

#include <poll.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <thread>
#include <vector>

#include "app/GameApp.hpp"
#include "platform/core/Backend.hpp"
#include "platform/core/Framework.hpp"

namespace {
// While held the window is asked for input this often; between two asks the game waits on
// its commands.
constexpr int HOLD_POLL_MS = 2;
}  // namespace

DrivenRun::DrivenRun(GameApp& app, int commands, std::FILE* answers)
    : mApp(app), mCommands(commands), mAnswers(answers) {}

void DrivenRun::run() {
    using clock = std::chrono::steady_clock;
    const auto frameTime =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / 60));
    platform::Framework& framework = mApp.framework();
    while (!mApp.finished()) {
        auto target = hold();
        if (!target) break;
        // The pace starts afresh after each hold, so time spent holding is not made up with a
        // burst of frames.
        auto due = clock::now();
        while (framework.frameCount() < *target && !mApp.finished()) {
            std::this_thread::sleep_until(due);
            mApp.step();
            due += frameTime;
            // A slow frame (a reply awaited) does not make the next ones hurry.
            if (clock::now() > due + 5 * frameTime) due = clock::now();
        }
    }
    say("ended " + std::to_string(framework.frameCount()));
}

std::optional<std::int64_t> DrivenRun::hold() {
    const std::int64_t frame = mApp.framework().frameCount();
    say("held " + std::to_string(frame));
    // Each round passes on the window's input first, then waits briefly for a command; a wait that
    // brings none yields an empty line and starts the next round.
    for (;;) {
        std::vector<platform::InputEvent> input;
        mApp.device().pollInput(input);
        for (const auto& e : input) say("input " + describe(e));
        mApp.queueInput(input);
        auto line = nextLine(HOLD_POLL_MS);
        if (!line || *line == "quit") return std::nullopt;
        if (line->empty()) continue;
        if (line->rfind("run ", 0) == 0) {
            std::int64_t target = 0;
            const char* first = line->data() + 4;
            const char* last = line->data() + line->size();
            // The number must fill the rest of the line and lie beyond the held frame: at frame
            // 120, "run 180" is taken, while "run 120" and "run 180x" are refused and the hold
            // goes on.
            auto [ptr, ec] = std::from_chars(first, last, target);
            if (ec == std::errc() && ptr == last && target > frame) return target;
        }
        say("refused " + *line + ": expected run N (N after " + std::to_string(frame) + ") or quit");
    }
}

std::optional<std::string> DrivenRun::nextLine(int timeoutMs) {
    for (;;) {
        auto newline = mBuffer.find('\n');
        if (newline != std::string::npos) {
            std::string line = mBuffer.substr(0, newline);
            mBuffer.erase(0, newline + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        // Looked at only once the buffer has no full line left, so commands that arrived before
        // the end of the input are still carried out.
        if (mEnded) return std::nullopt;
        pollfd p{mCommands, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return std::string();
        char chunk[256];
        const ssize_t n = ::read(mCommands, chunk, sizeof chunk);
        if (n <= 0) {
            // The driving program is gone: a last line without its line end still counts.
            mEnded = true;
            // The added line end lets the search at the top of the loop find the leftover text;
            // the round after that reports the end.
            if (!mBuffer.empty()) mBuffer += '\n';
            continue;
        }
        mBuffer.append(chunk, std::size_t(n));
    }
}

void DrivenRun::say(const std::string& line) {
    std::fprintf(mAnswers, "%s\n", line.c_str());
    // Output to a pipe is normally held back in a buffer, and the driving program would wait for
    // an answer that had not left yet.
    std::fflush(mAnswers);
}

std::string DrivenRun::describe(const platform::InputEvent& e) {
    using Kind = platform::InputEvent::Kind;
    auto at = [&e](const char* what) {
        // Coordinates lose their fraction in print only (400.7 shows as 400); the queued event
        // keeps its own values.
        return std::string(what) + " " + std::to_string(int(e.x)) + " " + std::to_string(int(e.y));
    };
    switch (e.kind) {
        case Kind::PointerDown:
            return at("down");
        case Kind::PointerMove:
            return at("move");
        case Kind::PointerUp:
            return at("up");
        case Kind::KeyDown:
            return "key-down " + std::to_string(e.keyCode);
        case Kind::KeyUp:
            return "key-up " + std::to_string(e.keyCode);
        case Kind::TextInput:
            return "text " + e.text;
        case Kind::TextEditing:
            return "editing " + e.text;
        case Kind::Quit:
            return "quit";
        case Kind::Deactivate:
            return "deactivate";
        case Kind::Activate:
            return "activate";
        case Kind::Resize:
            return "resize";
    }
    return "other";
}
