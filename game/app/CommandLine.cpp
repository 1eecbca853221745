/*
 * Turns the program's arguments into a CommandLine, or into an error text and no result. parse()
 * walks the list once; its two lambdas fetch the values that follow an option and advance the
 * shared index, and toInt and toFrames check the numbers. Checks that concern one option happen in
 * its branch, while the conflict between options is checked after the loop. usage() holds the help
 * text, which is maintained by hand beside the branches.
 */
#include "app/CommandLine.hpp"

#include <charconv>

namespace {
// Accepts only a complete decimal number: "12x", "" and "+5" fail, as does a value too large for
// 64 bits. A leading minus is accepted, so range checks are left to the callers.
bool toInt(const std::string& text, std::int64_t& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// "60,120,300": positive frame numbers, at least one.
bool toFrames(const std::string& text, std::vector<std::int64_t>& out) {
    out.clear();
    std::size_t from = 0;
    // The test is <= so that an empty last item is still examined: "60," reaches from = 3 with
    // size 3, and the empty text is rejected.
    while (from <= text.size()) {
        std::size_t comma = text.find(',', from);
        if (comma == std::string::npos) comma = text.size();
        std::int64_t frame = 0;
        if (!toInt(text.substr(from, comma - from), frame) || frame <= 0) return false;
        out.push_back(frame);
        // For "60,120", from goes 0, 3, then 7, which is past size 6 and ends the loop.
        from = comma + 1;
    }
    return !out.empty();
}
}  // namespace

// On failure error says why and nothing is returned; on success error is left untouched. A
// repeated single-value option keeps its last value.
std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as it stands, even if it begins with dashes. The lambda captures
        // the loop index by reference.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return std::nullopt;
            }
            // Moves the index past the value, so the loop does not read it as an option. The name
            // a still refers to the option itself, which the messages rely on.
            return args[++i];
        };
        auto number = [&](const char* what, std::int64_t& out) {
            auto v = value(what);
            if (!v) return false;
            if (!toInt(*v, out)) {
                error = a + ": not a number: " + *v;
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad option after --help still gives an error.
            cl.help = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--null-video") {
            // Implies headless, so the two flags need not be given together.
            cl.headless = true;
            cl.nullVideo = true;
        } else if (a == "--realtime") {
            cl.realtime = true;
        } else if (a == "--verbose") {
            cl.verbose = true;
        } else if (a == "--frames") {
            if (!number("a frame count", cl.frames)) return std::nullopt;
        } else if (a == "--snapshot") {
            auto v = value("a PNG path");
            if (!v) return std::nullopt;
            cl.snapshot = *v;
        } else if (a == "--snapshot-every") {
            if (!number("a frame interval", cl.snapshotEvery)) return std::nullopt;
            // Values are consumed in the order of the usage text, interval then folder, and the
            // interval's sign is checked once both are read.
            auto dir = value("a folder");
            if (!dir) return std::nullopt;
            cl.snapshotDir = *dir;
            if (cl.snapshotEvery <= 0) {
                error = "--snapshot-every needs a positive interval";
                return std::nullopt;
            }
        } else if (a == "--snapshot-at") {
            auto list = value("a list of frames");
            if (!list) return std::nullopt;
            auto dir = value("a folder");
            if (!dir) return std::nullopt;
            // The list is cleared first, so a second --snapshot-at replaces the earlier frames
            // instead of adding to them.
            if (!toFrames(*list, cl.snapshotAt)) {
                error = "--snapshot-at expects frames like 60,120,300, not " + *list;
                return std::nullopt;
            }
            cl.snapshotAtDir = *dir;
        } else if (a == "--driven") {
            cl.driven = true;
        } else if (a == "--input") {
            auto v = value("a script file");
            if (!v) return std::nullopt;
            cl.inputScript = *v;
        } else if (a == "--window") {
            auto v = value("WIDTHxHEIGHT");
            if (!v) return std::nullopt;
            auto x = v->find('x');
            std::int64_t w = 0, h = 0;
            // The missing "x" is tested first, so the positions below are valid. "852x480" splits
            // into 852 and 480; "852x480x2" fails because "480x2" is not a number. Each side must
            // be at least 100.
            if (x == std::string::npos || !toInt(v->substr(0, x), w) || !toInt(v->substr(x + 1), h) ||
                w < 100 || h < 100) {
                error = "--window expects WIDTHxHEIGHT, e.g. 852x480";
                return std::nullopt;
            }
            cl.windowWidth = int(w);
            cl.windowHeight = int(h);
        } else if (a == "--set") {
            auto v = value("key=value");
            if (!v) return std::nullopt;
            // Only the presence of "=" is checked; the text is stored unsplit, so "a=b=c" passes
            // whole.
            if (v->find('=') == std::string::npos) {
                error = "--set expects key=value";
                return std::nullopt;
            }
            // Settings accumulate in the order given, repeated keys included.
            cl.settings.push_back(*v);
        } else if (a == "--locale") {
            auto v = value("a locale name");
            if (!v) return std::nullopt;
            cl.locale = *v;
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    // Checked after the loop so that the order of options does not matter: --null-video is refused
    // with a snapshot option before or after it.
    if (cl.nullVideo && (!cl.snapshot.empty() || cl.snapshotEvery > 0 || !cl.snapshotAt.empty())) {
        error = "--null-video draws no frames to snapshot";
        return std::nullopt;
    }
    return cl;
}

// Defaults such as 180 frames and 852x480 are typed into this text, so a changed default or a new
// option in parse() must be repeated here.
std::string CommandLine::usage() {
    return "usage: dinobots [options]\n"
           "  --help                   this text\n"
           "  --headless               no window; frames are drawn only for snapshots. Each frame waits\n"
           "                           for the replies in flight, so a run repeats exactly\n"
           "  --null-video             headless with nothing drawn: no pixels, no snapshots (benchmarks)\n"
           "  --realtime               headless frames at 60 a second, not waiting for replies\n"
           "  --frames N               run N frames, then quit; with --input, N frames after the\n"
           "                           script's last command (default 180)\n"
           "  --snapshot PATH          write the stage as a PNG at the end\n"
           "  --snapshot-every K DIR   write a PNG every K frames into DIR (frame-000060.png ...)\n"
           "  --snapshot-at F,F.. DIR  write a PNG of each of these frames into DIR (frame-000120.png ...)\n"
           "  --input FILE             a script of touches and keys by frame:\n"
           "                             <frame> tap X Y | down X Y | move X Y | up X Y | back |\n"
           "                                     key CODE | type TEXT | quit\n"
           "                           (stage units, 800x480 or 852x480; # starts a comment; type TEXT\n"
           "                           types the rest of the line into the focused text field)\n"
           "  --driven                 frames as standard input says: \"run N\" plays up to frame N at 60 a\n"
           "                           second and holds there, \"quit\" ends; it prints \"held N\" and each\n"
           "                           window input that comes while it holds (handled in the next frame).\n"
           "                           Fixed seeds, the clock counts frames, replies are awaited: a\n"
           "                           window run that repeats like a headless one\n"
           "  --window WxH             window or headless surface size in pixels (default 852x480)\n"
           "  --locale NAME            device locale, e.g. ko_KR, ja_JP, en_US\n"
           "  --set KEY=VALUE          override a setting\n"
           "  --verbose                information lines too (log.level=info does the same); by\n"
           "                           default only warnings and errors\n";
}
