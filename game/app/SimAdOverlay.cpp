/*
 * Builds panels, labels and toasts as node trees and adds panels and toasts to the root of the
 * native layer, sized to the window at that moment. Text goes through label(), which renders it
 * once into a bitmap, so changing a text means replacing its label. A panel stays until its owner
 * passes it to removePanel(), while a toast schedules its own removal.
 */
#include "app/SimAdOverlay.hpp"

#include "platform/animation/Tween.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/runtime/NativeBitmap.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/runtime/NativeShape.hpp"
#include "platform/text/TextField.hpp"
#include "platform/textures/RenderTexture.hpp"

namespace {

constexpr std::uint32_t PANEL = 0x202838;
constexpr std::uint32_t BAND = 0xF0B020;
constexpr std::uint32_t ROW = 0x3A4A66;
constexpr std::uint32_t CLOSE = 0xC03030;
constexpr std::uint32_t WHITE = 0xFFFFFF;

}  // namespace

platform::NativeNodePtr SimAdOverlay::label(const std::string& text, double width, double height, int size,
                                            std::uint32_t color) {
    auto group = std::make_shared<platform::NativeNode>();
    platform::TextField field(width, height, text, "", size, color, true);
    auto texture = platform::RenderTexture::create(static_cast<int>(width), static_cast<int>(height));
    // When the text cannot be drawn the group is returned empty, so callers get a node they can
    // place and add either way.
    if (texture->draw(field)) group->addChild(platform::NativeBitmap::create(texture));
    // Keeps the text from taking touches meant for the row or button it lies on.
    group->touchable = false;
    return group;
}

SimAdOverlay::Panel SimAdOverlay::showPanel(const std::string& title, const std::string& status,
                                            const std::vector<Row>& rows, std::function<void()> onClose) {
    auto& runtime = platform::AppRuntime::instance();
    const double w = runtime.screenWidth();
    const double h = runtime.screenHeight();
    auto root = std::make_shared<platform::NativeNode>();

    auto back = platform::NativeShape::create();
    back->fillRect({0, 0, w, h}, PANEL);
    back->fillRect({0, 0, w, 56}, BAND);
    // The panel swallows touches meant for the game under it.
    back->addTouchEndListener([](platform::NativeNode&) {});
    root->addChild(back);

    auto heading = label(title, w - 120, 56, 28, 0x000000);
    heading->x = 20;
    root->addChild(heading);

    // A holder that stays in place while setStatus swaps the label inside it.
    auto statusHolder = std::make_shared<platform::NativeNode>();
    statusHolder->y = 70;
    statusHolder->addChild(label(status, w, 40, 22, WHITE));
    root->addChild(statusHolder);

    // Rows are 56 high at a step of 68, so they start at 130, 198 and 266, with gaps of 12.
    double y = 130;
    for (const auto& row : rows) {
        auto box = platform::NativeShape::create();
        box->fillRect({0, 0, w - 120, 56}, ROW);
        box->x = 60;
        box->y = y;
        auto text = label(row.text, w - 120, 56, 22, WHITE);
        box->addChild(text);
        auto tap = row.onTap;
        box->addTouchEndListener([tap](platform::NativeNode&) {
            if (tap) tap();
        });
        root->addChild(box);
        y += 68;
    }

    auto close = platform::NativeShape::create();
    close->fillRect({0, 0, 56, 56}, CLOSE);
    close->x = w - 56;
    close->addChild(label("X", 56, 56, 30, WHITE));
    close->addTouchEndListener([onClose](platform::NativeNode&) {
        if (onClose) onClose();
    });
    root->addChild(close);

    platform::NativeLayer::instance().root().addChild(root);
    // Held weakly so that a kept setStatus does not keep the holder alive; once the panel is gone
    // it does nothing.
    std::weak_ptr<platform::NativeNode> holder = statusHolder;
    const double width = w;
    return {root, [holder, width](const std::string& text) {
                if (auto node = holder.lock()) {
                    node->removeChildren();
                    node->addChild(label(text, width, 40, 22, WHITE));
                }
            }};
}

void SimAdOverlay::removePanel(const Panel& panel) {
    // An empty panel is accepted. The caller's own copy is not cleared, so owners reset it
    // themselves.
    if (panel.node) panel.node->removeFromParent();
}

void SimAdOverlay::toast(const std::string& text) {
    auto& runtime = platform::AppRuntime::instance();
    const double w = runtime.screenWidth();
    const double h = runtime.screenHeight();
    auto node = platform::NativeShape::create();
    node->fillRect({0, 0, w * 0.7, 44}, 0x000000, 0.75);
    node->addChild(label(text, w * 0.7, 44, 20, WHITE));
    node->x = w * 0.15;
    node->y = h - 90;
    node->touchable = false;
    platform::NativeLayer::instance().root().addChild(node);
    // Fades over its last second, then goes.
    constexpr int STEPS = 10;
    // With 2.5 seconds in all, step 1 runs at 1.6 s with alpha 0.9 and step 10 at 2.5 s with alpha
    // 0, where the node is removed. Each callback owns a reference, so the node lasts until then.
    for (int i = 1; i <= STEPS; ++i) {
        platform::Tween::delayedCall(TOAST_SECONDS - 1 + i / double(STEPS), [node, i] {
            node->alpha = 1 - i / double(STEPS);
            if (i == STEPS) node->removeFromParent();
        });
    }
}
