/*
 * Runs the framework on a headless backend so that a test can queue touches, step frames one at a
 * time and then inspect the stage or the drawn pixels. A touch changes nothing until a later call
 * to frame() delivers it.
 */
#pragma once

#include <filesystem>
#include <memory>

#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/core/InputEvent.hpp"

namespace scrolltest {

/// An 800x480 headless framework whose frames and touches (in stage units) a test steps by hand.
class ScrollStage {
public:
    ScrollStage() {
        auto backend = std::make_unique<platform::HeadlessBackend>(800, 480);
        // Take the raw pointer before the move empties the unique_ptr. The framework owns the
        // backend from then on, so mBackend is valid only as long as mFramework lives.
        mBackend = backend.get();
        mFramework = std::make_unique<platform::Framework>(std::move(backend), 800, 480);
    }

    platform::Framework& framework() { return *mFramework; }
    platform::Stage& stage() { return mFramework->stage(); }
    platform::HeadlessBackend& backend() { return *mBackend; }

    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) mFramework->advanceFrame();
    }
    /// Touches are delivered at the start of the next frame, before its enter-frame.
    void down(double x, double y) { pointer(platform::InputEvent::Kind::PointerDown, x, y); }
    void move(double x, double y) { pointer(platform::InputEvent::Kind::PointerMove, x, y); }
    void up(double x, double y) { pointer(platform::InputEvent::Kind::PointerUp, x, y); }

private:
    void pointer(platform::InputEvent::Kind kind, double x, double y) {
        platform::InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.inStageUnits = true;
        mFramework->inject(e);
    }

    platform::HeadlessBackend* mBackend = nullptr;
    std::unique_ptr<platform::Framework> mFramework;
};

inline std::filesystem::path outputDir() {
    std::filesystem::path dir = std::filesystem::path(DINO_BUILD_DIR) / "test-output";
    // Does nothing if the directory already exists, and throws if it cannot be created.
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace scrolltest
