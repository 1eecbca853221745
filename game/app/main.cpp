// The game executable: a window, or headless for scripted runs and snapshots.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/backend/sdl/SdlWindowBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/input/InputScript.hpp"

namespace {

int run(const CommandLine& cl) {
    std::optional<platform::InputScript> script;
    if (!cl.inputScript.empty()) {
        std::string error;
        script = platform::InputScript::load(cl.inputScript, &error);
        if (!script) {
            std::fprintf(stderr, "dinobots: %s\n", error.c_str());
            return 2;
        }
    }
    std::unique_ptr<platform::Backend> backend;
    if (cl.headless)
        backend = std::make_unique<platform::HeadlessBackend>(cl.windowWidth, cl.windowHeight);
    else
        backend = std::make_unique<platform::SdlWindowBackend>("Dinobots", cl.windowWidth, cl.windowHeight);
    // The stage is wide when the screen is wider than 800:480.
    bool wide = cl.windowWidth * 480 > cl.windowHeight * 800;
    platform::Framework framework(std::move(backend), wide ? 852 : 800, 480);

    if (!cl.snapshotDir.empty()) std::filesystem::create_directories(cl.snapshotDir);
    auto step = [&] {
        std::int64_t next = framework.frameCount() + 1;
        if (script)
            for (const auto& e : script->eventsAt(next)) framework.inject(e);
        framework.advanceFrame();
        if (cl.snapshotEvery > 0 && framework.frameCount() % cl.snapshotEvery == 0) {
            char name[64];
            std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(framework.frameCount()));
            framework.snapshot(std::filesystem::path(cl.snapshotDir) / name);
        }
    };
    if (cl.headless || cl.frames >= 0) {
        while (!framework.quitRequested() && (cl.frames < 0 || framework.frameCount() < cl.frames)) step();
    } else {
        framework.runRealtime();
    }
    if (!cl.snapshot.empty() && !framework.snapshot(cl.snapshot)) {
        std::fprintf(stderr, "dinobots: cannot write %s\n", cl.snapshot.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "dinobots: %s\n%s", error.c_str(), CommandLine::usage().c_str());
        return 2;
    }
    if (cl->help) {
        std::printf("%s", CommandLine::usage().c_str());
        return 0;
    }
    if (cl->headless && cl->frames < 0 && cl->inputScript.empty()) {
        std::fprintf(stderr, "dinobots: --headless runs need --frames N or an --input script that quits\n");
        return 2;
    }
    try {
        return run(*cl);
    } catch (const std::exception& e) {
        // Only set-up failures (no window, no renderer) end up here.
        std::fprintf(stderr, "dinobots: %s\n", e.what());
        return 1;
    }
}
