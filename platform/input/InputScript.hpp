#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/InputEvent.hpp"

namespace platform {

/// Touches and keys by frame, for driving the game from outside. One command a line:
///   <frame> tap X Y        press at frame, release at the next frame (stage units)
///   <frame> down X Y | move X Y | up X Y
///   <frame> back           the back key
///   <frame> key CODE       any key code (8 Backspace, 13 Enter in a text field)
///   <frame> type TEXT      types the rest of the line (UTF-8) into the focused text field
///   <frame> quit
/// Blank lines and lines starting with # are ignored.
class InputScript {
  public:
    /// Parses a script; the error names the first bad line.
    static std::optional<InputScript> parse(const std::string& text, std::string* error = nullptr);
    static std::optional<InputScript> load(const std::filesystem::path& file, std::string* error = nullptr);

    /// The events due at a frame (frames count from 1, the first frame run).
    std::vector<InputEvent> eventsAt(std::int64_t frame) const;
    std::int64_t lastFrame() const { return mEvents.empty() ? 0 : mEvents.rbegin()->first; }

  private:
    std::map<std::int64_t, std::vector<InputEvent>> mEvents;
};

}  // namespace platform
