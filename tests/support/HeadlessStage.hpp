/*
 * Gives a test a framework over a headless backend whose frames advance when the test says so. A
 * touch helper builds an event and injects it, `frame` advances the framework past it, and `draw`
 * has to run before `pixel` can read what those frames changed. The free functions at the end give
 * the paths for output and fixtures.
 */
#pragma once

#include <filesystem>
#include <memory>

#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/core/InputEvent.hpp"

namespace testsupport {

/// A framework over the software renderer, with touches given in stage units.
/// Frames are stepped by hand; nothing is drawn until `draw` is called.
class HeadlessStage {
  public:
    explicit HeadlessStage(int outputWidth = 800, int outputHeight = 480, int stageWidth = 800,
                           int stageHeight = 480) {
        auto backend = std::make_unique<platform::HeadlessBackend>(outputWidth, outputHeight);
        // Taken before the move below empties `backend`. The framework owns the backend from then
        // on, and this pointer is borrowed from it.
        mBackend = backend.get();
        mFramework = std::make_unique<platform::Framework>(std::move(backend), stageWidth, stageHeight);
    }

    platform::Framework& framework() { return *mFramework; }
    platform::Stage& stage() { return mFramework->stage(); }
    platform::HeadlessBackend& backend() { return *mBackend; }

    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) mFramework->advanceFrame();
    }
    void draw() { mFramework->render(); }
    unsigned pixel(int x, int y) const { return mBackend->pixelAt(x, y); }

    /// Touch input, delivered on the next frame.
    void down(double x, double y, int id = 0) { pointer(platform::InputEvent::Kind::PointerDown, x, y, id); }
    void move(double x, double y, int id = 0) { pointer(platform::InputEvent::Kind::PointerMove, x, y, id); }
    void up(double x, double y, int id = 0) { pointer(platform::InputEvent::Kind::PointerUp, x, y, id); }
    void tap(double x, double y, int id = 0) {
        // A frame runs between down and up, so the two arrive in separate frames. A tap therefore
        // costs two frames, which matters to a test that counts them.
        down(x, y, id);
        frame();
        up(x, y, id);
        frame();
    }

  private:
    void pointer(platform::InputEvent::Kind kind, double x, double y, int id) {
        platform::InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.id = id;
        e.inStageUnits = true;
        mFramework->inject(e);
    }

    platform::HeadlessBackend* mBackend = nullptr;
    std::unique_ptr<platform::Framework> mFramework;
};

/// Where tests write the pictures they produce.
inline std::filesystem::path outputDir() {
    std::filesystem::path dir = std::filesystem::path(DINO_BUILD_DIR) / "test-output";
    // A folder that already exists is fine; one that cannot be made throws.
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(DINO_FIXTURES_DIR) / name;
}

}  // namespace testsupport
