#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/GameApp.hpp"
#include "platform/core/Framework.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Stage.hpp"
#include "platform/input/InputScript.hpp"

/// Plays the game as a player does, deciding each command by what is on screen, and writes
/// down what it played: the input script (frame, command) and the frames of the main steps.
/// Every command goes through the script parser and the run's own injection, so the script it
/// writes replays the same run.
class JourneyDriver {
  public:
    struct Step {
        std::int64_t frame;
        std::string name;
        std::string screen;
    };

    explicit JourneyDriver(GameApp& app) : mApp(app) {}

    std::int64_t frame() { return mApp.framework().frameCount(); }

    /// One script command ("tap X Y", "down X Y", "type Rexy", "back"), from the next frame.
    void command(const std::string& text, const std::string& note = "") {
        const std::int64_t first = frame() + 1;
        const std::string line = std::to_string(first) + " " + text;
        std::string error;
        auto script = platform::InputScript::parse(line, &error);
        ASSERT_TRUE(script) << error;
        if (!note.empty()) mLines.push_back("# " + note);
        mLines.push_back(line);
        for (std::int64_t f = first; f <= script->lastFrame(); ++f) {
            mApp.queueInput(script->eventsAt(f));
            mApp.step();
        }
    }
    /// A tap on the middle of an object, where it shows on the stage.
    void tap(platform::DisplayObject& object, const std::string& note = "") {
        const auto bounds = object.getBounds(&mApp.framework().stage());
        tapAt(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2, note);
    }
    void tapAt(double x, double y, const std::string& note = "") {
        command("tap " + num(x) + " " + num(y), note);
    }
    /// Presses, moves in steps a frame apart and releases.
    void drag(double fromX, double fromY, double toX, double toY, int steps, const std::string& note = "") {
        command("down " + num(fromX) + " " + num(fromY), note);
        for (int i = 1; i <= steps; ++i)
            command("move " + num(fromX + (toX - fromX) * i / steps) + " " +
                    num(fromY + (toY - fromY) * i / steps));
        command("up " + num(toX) + " " + num(toY));
    }

    /// A comment line in the script.
    void note(const std::string& text) { mLines.push_back("# " + text); }

    void wait(int frames) {
        for (int i = 0; i < frames; ++i) mApp.step();
    }
    /// Steps until the condition holds; false when it did not within the limit.
    bool until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) mApp.step();
        return done();
    }

    /// A main step of the journey, reached at this frame on this screen.
    void mark(const std::string& name, const std::string& screen) {
        mSteps.push_back({frame(), name, screen});
        mLines.push_back("# step " + std::to_string(frame()) + " " + name);
    }

    const std::vector<std::string>& lines() const { return mLines; }
    const std::vector<Step>& steps() const { return mSteps; }

  private:
    // Whole stage units: every button is far wider than the rounding.
    static std::string num(double v) { return std::to_string(static_cast<long long>(std::lround(v))); }

    GameApp& mApp;
    std::vector<std::string> mLines;
    std::vector<Step> mSteps;
};
