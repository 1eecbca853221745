// The game executable: a window, or headless for scripted runs and snapshots.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/GameApp.hpp"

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
        std::fprintf(stderr, "dinobots: --headless runs need --frames N or an --input script\n");
        return 2;
    }
    GameApp::loadSettings(*cl, argv[0]);
    GameApp app(*cl);
    if (!app.open(error)) {
        std::fprintf(stderr, "dinobots: %s\n", error.c_str());
        return 1;
    }
    return app.run();
}
