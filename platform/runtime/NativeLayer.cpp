#include "platform/runtime/NativeLayer.hpp"

#include <cmath>
#include <vector>

#include "platform/base/GlobalState.hpp"
#include "platform/render/Painter.hpp"
#include "platform/runtime/NativeCanvas.hpp"

namespace platform {

namespace {

std::unique_ptr<NativeLayer>& layerSlot() {
    static std::unique_ptr<NativeLayer> layer;
    return layer;
}

}  // namespace

NativeLayer& NativeLayer::instance() {
    if (!layerSlot()) layerSlot() = std::make_unique<NativeLayer>();
    return *layerSlot();
}

void NativeLayer::resetForTests() {
    layerSlot() = std::make_unique<NativeLayer>();
}

void NativeLayer::render(NativeCanvas& canvas) {
    mRoot->render(canvas, 0, 0, 1, 1, 1);
}

void NativeLayer::render(Painter& painter) {
    if (mRoot->children().empty()) return;
    std::unique_ptr<NativeCanvas> canvas = painter.nativeCanvas();
    if (canvas) render(*canvas);
}

bool NativeLayer::pointerUp(double x, double y) {
    NativeNode* hit = mRoot->hitTest(x, y);
    if (!hit || hit == mRoot.get()) return false;
    hit->dispatchTouchEnd();
    return true;
}

namespace {
// An empty native layer.
const GlobalState::Registration NATIVE_LAYER_STATE{"NativeLayer", GlobalState::Layer::SERVICES,
                                                   [] { NativeLayer::resetForTests(); }};
}  // namespace

}  // namespace platform
