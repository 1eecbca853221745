/*
 * Turns a text script into input events grouped by frame number. load() reads a file and hands its
 * text to parse(), which handles one line at a time as a frame, a command and its arguments. The
 * first bad line ends parsing with no script at all. Afterwards eventsAt() looks up a frame
 * without consuming its events, so it can be asked again.
 */
#include "platform/input/InputScript.hpp"

#include <fstream>
#include <sstream>

#include "platform/events/KeyboardEvent.hpp"

namespace platform {

std::optional<InputScript> InputScript::parse(const std::string& text, std::string* error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being read at the time of
    // failure. The error pointer may be null.
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::int64_t frame = 0;
        std::string command;
        if (!(words >> frame)) {
            // A failed read leaves words unusable, so a second stream decides whether the line is
            // blank or a comment, which is skipped, or an error.
            std::istringstream probe(line);
            std::string first;
            if (!(probe >> first) || first[0] == '#') continue;
            return fail("expected a frame number");
        }
        if (frame < 1) return fail("frames count from 1");
        if (!(words >> command)) return fail("missing command");
        // Each line starts with a new event, so no coordinates or text carry over.
        InputEvent e;
        e.inStageUnits = true;
        if (command == "tap" || command == "down" || command == "move" || command == "up") {
            if (!(words >> e.x >> e.y)) return fail("expected X Y");
            if (command == "tap") {
                e.kind = InputEvent::Kind::PointerDown;
                script.mEvents[frame].push_back(e);
                e.kind = InputEvent::Kind::PointerUp;
                // The release comes one frame later: "5 tap 100 200" presses in frame 5 and
                // releases in frame 6. Both are stored here, so the shared push at the end is
                // skipped.
                script.mEvents[frame + 1].push_back(e);
                continue;
            }
            e.kind = command == "down"   ? InputEvent::Kind::PointerDown
                     : command == "move" ? InputEvent::Kind::PointerMove
                                         : InputEvent::Kind::PointerUp;
        } else if (command == "back") {
            e.kind = InputEvent::Kind::KeyDown;
            e.keyCode = KeyboardEvent::BACK;
            script.mEvents[frame].push_back(e);
            // The press is already stored; the shared push at the end adds the release to the same
            // frame.
            e.kind = InputEvent::Kind::KeyUp;
        } else if (command == "key") {
            if (!(words >> e.keyCode)) return fail("expected a key code");
            e.kind = InputEvent::Kind::KeyDown;
            script.mEvents[frame].push_back(e);
            e.kind = InputEvent::Kind::KeyUp;
        } else if (command == "type") {
            // The rest of the line after one blank, as typed into the focused text field.
            std::string rest;
            std::getline(words, rest);
            // Only the separating blank goes; further blanks are part of the text, so two blanks
            // before "hi" type " hi".
            if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
            // Lines ending in CR LF keep the CR after getline, and it must not be typed.
            if (!rest.empty() && rest.back() == '\r') rest.pop_back();
            if (rest.empty()) return fail("expected the text to type");
            e.kind = InputEvent::Kind::TextInput;
            e.text = rest;
        } else if (command == "quit") {
            e.kind = InputEvent::Kind::Quit;
        } else {
            return fail("unknown command '" + command + "'");
        }
        // Events of one frame keep the order in which they were added.
        script.mEvents[frame].push_back(e);
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // An empty file is valid and gives a script without events.
    return parse(buffer.str(), error);
}

std::vector<InputEvent> InputScript::eventsAt(std::int64_t frame) const {
    // find() adds no entry for a frame without events; such a frame gives an empty list.
    auto it = mEvents.find(frame);
    return it == mEvents.end() ? std::vector<InputEvent>{} : it->second;
}

}  // namespace platform
