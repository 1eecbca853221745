// The executable's own inputs: its command line and the rows its simulated ad services draw.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/SimAdOverlay.hpp"
#include "fuzz/entries/FuzzEntries.hpp"
#include "fuzz/entries/Scratch.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/runtime/NativeLayer.hpp"

namespace fuzz {

namespace {

// One line each.
std::vector<std::string> linesOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    // An empty line in the middle is kept but a trailing newline adds none: "a\n\nb\n" gives "a",
    // "" and "b".
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        lines.emplace_back(rest.substr(0, end));
        // The last line may have no newline, and end + 1 would then pass the end of the view,
        // which remove_prefix must not be given.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return lines;
}

}  // namespace

int fuzzCommandLine(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto parsed = CommandLine::parse(linesOf(data, size), error);
    // A refused command line has to come with a message, so a parse that fails with an empty error
    // counts as a crash.
    if (!parsed && error.empty()) __builtin_trap();
    if (parsed && parsed->help) (void)CommandLine::usage();
    return 0;
}

int fuzzAdOverlay(const std::uint8_t* data, std::size_t size) {
    muteLog();
    constexpr int WIDTH = 160;
    constexpr int HEIGHT = 400;
    // Title, status, then the rows (a panel holds a few); the status is set again afterwards.
    std::vector<std::string> lines = linesOf(data, size);
    // Guarantees that lines[0] and lines[1] exist even for empty input, and caps the rows at six:
    // 20 lines are cut to 8.
    lines.resize(std::clamp<std::size_t>(lines.size(), 2, 8));
    {
        platform::Framework stage(std::make_unique<platform::HeadlessBackend>(WIDTH, HEIGHT), WIDTH, HEIGHT);
        platform::AppRuntime::instance().setScreenSize(WIDTH, HEIGHT);
        // Declared ahead of the panel because its callbacks hold references to both counters.
        int taps = 0;
        int closes = 0;
        std::vector<SimAdOverlay::Row> rows;
        for (std::size_t i = 2; i < lines.size(); ++i) rows.push_back({lines[i], [&taps] { ++taps; }});
        auto panel = SimAdOverlay::showPanel(lines[0], lines[1], rows, [&closes] { ++closes; });
        panel.setStatus(lines[1] + lines[0]);
        // Every row and the close button, as a finger would tap them.
        for (std::size_t i = 0; i < rows.size(); ++i)
            platform::NativeLayer::instance().pointerUp(WIDTH / 2.0, 130 + 68.0 * double(i) + 20);
        platform::NativeLayer::instance().pointerUp(WIDTH - 20, 20);
        // Five lines make three rows, so taps must be 3 and closes 1. Only the total is checked,
        // not which row's handler ran.
        if (taps != static_cast<int>(rows.size()) || closes != 1) __builtin_trap();
        // With no rows, the last line is the status.
        SimAdOverlay::toast(lines.back());
        for (int frame = 0; frame < 4; ++frame) stage.advanceFrame();
        SimAdOverlay::removePanel(panel);
        platform::Tween::killAll();
    }
    // The inner block has ended, so the stage is already destroyed when the shared instances are
    // reset for the next input.
    platform::NativeLayer::resetForTests();
    platform::AppRuntime::resetForTests();
    return 0;
}

}  // namespace fuzz
