#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DrivenRun.hpp"
#include "app/GameApp.hpp"
#include "game/app/AppTestEnv.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/core/InputEvent.hpp"
#include "platform/events/KeyboardEvent.hpp"
#include "platform/net/Http.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/settings/Settings.hpp"

namespace fs = std::filesystem;

namespace {

/// The executable's wiring, headless, as the driven runs and the frame snapshots use it.
class DrivenRunTest : public AppTestEnv {
  protected:
    /// Runs `commands` through a driven run; its answers, a line each.
    std::vector<std::string> drive(GameApp& app, const std::string& commands) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        EXPECT_EQ(::write(fds[1], commands.data(), commands.size()), ssize_t(commands.size()));
        ::close(fds[1]);
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* answers = ::open_memstream(&text, &size);
        DrivenRun(app, fds[0], answers).run();
        std::fclose(answers);
        ::close(fds[0]);
        std::vector<std::string> lines;
        std::string all(text, size);
        std::free(text);
        for (std::size_t from = 0, to; (to = all.find('\n', from)) != std::string::npos; from = to + 1)
            lines.push_back(all.substr(from, to - from));
        return lines;
    }
};

// The driving program says how far to go; the game holds at frame 0 and wherever it was
// sent, turns down what it cannot do, and ends on quit.
TEST_F(DrivenRunTest, HoldsWhereItIsToldAndTurnsDownTheRest) {
    GameApp& app = open(CommandLine{});
    const auto answers = drive(app, "run 5\nrun 3\n\nfly\nrun 12x\nrun 12\nquit\nrun 20\n");
    const std::vector<std::string> expected = {
        "held 0",
        "held 5",
        "refused run 3: expected run N (N after 5) or quit",
        "refused fly: expected run N (N after 5) or quit",
        "refused run 12x: expected run N (N after 5) or quit",
        "held 12",
        "ended 12",
    };
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(app.framework().frameCount(), 12);
}

// The end of the commands ends the run as quit does: a driving program that went away does
// not leave a game behind.
TEST_F(DrivenRunTest, TheEndOfTheCommandsEndsTheRun) {
    GameApp& app = open(CommandLine{});
    EXPECT_EQ(drive(app, ""), (std::vector<std::string>{"held 0", "ended 0"}));
    // A last line without its line end is still a command.
    EXPECT_EQ(drive(app, "run 2"), (std::vector<std::string>{"held 0", "held 2", "ended 2"}));
}

// Input that comes while the game holds is said and waits for the next frame, where the
// frame takes it as it takes a script's events.
TEST_F(DrivenRunTest, InputWhileHeldIsSaidAndLandsInTheNextFrame) {
    GameApp& app = open(CommandLine{});
    auto& device = dynamic_cast<platform::HeadlessBackend&>(app.device());
    platform::InputEvent down;
    down.kind = platform::InputEvent::Kind::PointerDown;
    down.x = 400;
    down.y = 240;
    device.queue(down);
    platform::InputEvent key;
    key.kind = platform::InputEvent::Kind::KeyUp;
    key.keyCode = platform::KeyboardEvent::BACK;
    device.queue(key);
    platform::InputEvent text;
    text.kind = platform::InputEvent::Kind::TextInput;
    text.text = "Rexy";
    device.queue(text);
    const auto answers = drive(app, "run 1\n");
    const std::vector<std::string> expected = {
        "held 0", "input down 400 240", "input key-up 16777238", "input text Rexy", "held 1", "ended 1"};
    EXPECT_EQ(answers, expected);
    const auto& touches = app.framework().touches().activeTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_DOUBLE_EQ(touches[0].globalX, 400);
    EXPECT_DOUBLE_EQ(touches[0].globalY, 240);
}

TEST(DrivenRunDescribe, SaysEveryKindOfInput) {
    using Kind = platform::InputEvent::Kind;
    struct Case {
        Kind kind;
        const char* said;
    } cases[] = {
        {Kind::PointerDown, "down 12 34"}, {Kind::PointerMove, "move 12 34"},
        {Kind::PointerUp, "up 12 34"},     {Kind::KeyDown, "key-down 8"},
        {Kind::KeyUp, "key-up 8"},         {Kind::TextInput, "text 한"},
        {Kind::TextEditing, "editing 한"}, {Kind::Quit, "quit"},
        {Kind::Deactivate, "deactivate"},  {Kind::Activate, "activate"},
        {Kind::Resize, "resize"},
    };
    for (const Case& c : cases) {
        platform::InputEvent e;
        e.kind = c.kind;
        e.x = 12.7;
        e.y = 34.2;
        e.keyCode = 8;
        e.text = "한";
        EXPECT_EQ(DrivenRun::describe(e), c.said);
    }
}

// Frames asked for by number are written as PNGs, in any order, and no others.
TEST_F(DrivenRunTest, SnapshotsOfTheFramesAskedFor) {
    CommandLine cl;
    cl.frames = 4;
    cl.snapshotAt = {3, 1};
    cl.snapshotAtDir = (platform::AppStorage::directory() / "shots").string();
    GameApp& app = open(cl);
    while (!app.finished()) app.step();
    for (const char* name : {"frame-000001.png", "frame-000003.png"})
        EXPECT_TRUE(fs::exists(fs::path(cl.snapshotAtDir) / name)) << name;
    for (const char* name : {"frame-000002.png", "frame-000004.png"})
        EXPECT_FALSE(fs::exists(fs::path(cl.snapshotAtDir) / name)) << name;
}

}  // namespace
