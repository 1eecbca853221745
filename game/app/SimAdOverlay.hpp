#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/NativeNode.hpp"

/// What the desktop's simulated ad and offerwall services draw on the native layer, above the
/// game: a full-window panel that says it is an advertisement, with lines of text, tappable
/// rows and a close button; and toasts, short texts that fade.
class SimAdOverlay {
  public:
    static constexpr double TOAST_SECONDS = 2.5;

    struct Panel {
        platform::NativeNodePtr node;
        /// Replaces the line under the title (a video's countdown).
        std::function<void(const std::string&)> setStatus;
    };
    struct Row {
        std::string text;
        std::function<void()> onTap;
    };

    /// A full-window panel added to the native layer; the close button runs `onClose` (the panel
    /// is not removed by itself).
    static Panel showPanel(const std::string& title, const std::string& status, const std::vector<Row>& rows,
                           std::function<void()> onClose);
    static void removePanel(const Panel& panel);
    /// A short text near the bottom of the window that fades out and goes.
    static void toast(const std::string& text);
    /// A text drawn into a bitmap on the native layer (none when nothing can draw text).
    static platform::NativeNodePtr label(const std::string& text, double width, double height, int size,
                                         std::uint32_t color);
};
