/*
 * Reads a folder of text files into one Manifest and checks that the parts fit together. Files in
 * the atlas subfolder hold a frame per line, while lines of the other files start with a keyword
 * that a table maps to its reader. Animations and extra events are parked in Loading until the
 * whole folder is read, then attached to their skeletons, animations first because the events need
 * them. Duplicate names and dangling references are looked for last. Problems go to the error list
 * and the manifest comes back even when incomplete, so a caller has to look at that list before
 * using it.
 */
#include "assets/generator/Manifest.hpp"

#include <algorithm>
#include <cctype>
#include <map>

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Largest width or height a frame may state, inclusive: 2048 passes and 2049 is refused.
constexpr int kMaxPage = 2048;

// Pads with zeros on the left, so 7 becomes "0007". A number with more digits is not cut: 12345
// stays "12345".
std::string fourDigits(int n) {
    std::string s = std::to_string(n);
    while (s.size() < 4) s.insert(s.begin(), '0');
    return s;
}

// Needs at least one character before the digits: "btn0003" matches, "0003" alone does not. The
// cast matters because isdigit is undefined for negative char values.
bool endsWithFourDigits(const std::string& name) {
    if (name.size() < 5) return false;
    return std::all_of(name.end() - 4, name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Keeps empty parts, so "a,,b" gives three, and an empty text gives one empty part. The result
// thus has at least one element, which languageLabel relies on when it takes a remainder by its
// size.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == sep) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// The number is parsed as a fraction and accepted if casting to int loses nothing: 3 passes, while
// 2.5 becomes 2, differs and is refused. Zero and negative values fail the first test.
std::optional<int> positiveInt(const std::string& text) {
    auto v = parseNumber(text);
    if (!v || *v < 1 || *v != static_cast<float>(static_cast<int>(*v))) return std::nullopt;
    return static_cast<int>(*v);
}

bool parseEvent(const std::string& word, EventMark& out) {
    size_t at = word.rfind('@');
    if (at == std::string::npos || at == 0) return false;
    auto t = parseNumber(word.substr(at + 1));
    if (!t || *t < 0) return false;
    out.name = word.substr(0, at);
    out.time = *t;
    return true;
}

// Keys that shape the run of frames rather than the picture.
bool readFrameSpec(const ManifestLine& line, FrameSpec& spec, std::vector<std::string>& errors) {
    const std::string at = line.where.str() + ": ";
    if (line.words.size() < 3) {
        errors.push_back(at + "a frame needs: name WxH style");
        return false;
    }
    spec.where = line.where;
    spec.name = line.words[0];
    // A name that already carries its four digits is used as it stands; other names are prefixes
    // to which expandFrames adds a number.
    spec.literal = endsWithFourDigits(spec.name);
    auto size = parseSize(line.words[1]);
    if (!size) {
        errors.push_back(at + "size '" + line.words[1] + "' is not WxH");
        return false;
    }
    spec.width = size->first;
    spec.height = size->second;
    if (spec.width > kMaxPage || spec.height > kMaxPage) {
        errors.push_back(at + "frame larger than a " + std::to_string(kMaxPage) + " page");
        return false;
    }
    spec.style = line.words[2];
    for (size_t i = 3; i < line.words.size(); ++i) spec.flags.insert(line.words[i]);
    // Collects the keys not used up here. They become the frame's params, so count, states and
    // langs do not show up there.
    std::map<std::string, std::string> rest;
    for (const auto& [key, value] : line.keys) {
        if (key == "count" || key == "states") {
            auto v = positiveInt(value);
            if (!v) {
                errors.push_back(at + key + " must be a whole number from 1");
                return false;
            }
            (key == "count" ? spec.count : spec.states) = *v;
        } else if (key == "langs") {
            // The order written is kept and decides the numbering of the frames. An empty entry,
            // as in "ko,,en", is refused like an unknown language.
            spec.langs = split(value, ',');
            for (const std::string& l : spec.langs) {
                if (l != "ko" && l != "en" && l != "ja") {
                    errors.push_back(at + "language '" + l + "' is none of ko, en, ja");
                    return false;
                }
            }
        } else {
            rest[key] = value;
        }
    }
    // Digits without a count get ten frames, or one for each listed glyph: glyphs="0,1,+" gives 3.
    // A stated count wins over both.
    if (spec.style == "digits" && !line.keys.count("count")) {
        auto glyphs = line.keys.find("glyphs");
        spec.count = glyphs == line.keys.end() ? 10 : static_cast<int>(split(glyphs->second, ',').size());
    }
    // Tested after the digits default, so a digits frame named "num0000" with neither count nor
    // glyphs is refused too: its count is 10 by now.
    if (spec.literal && (spec.count > 1 || spec.states > 1 || !spec.langs.empty())) {
        errors.push_back(at + "'" + spec.name + "' names one frame; drop its four digits to make a run");
        return false;
    }
    spec.params = Params(line.where, rest);
    return true;
}

// Picks the label by precedence: the text for the frame's language, then the glyphs of a digits
// style, then `t`, then the clip number. A language without a text of its own falls through to the
// later choices.
std::string languageLabel(const FrameSpec& spec, const std::string& lang, int clip) {
    // A language's text lists one label per clip as `t` does: ko="공격|방어|체력".
    if (!lang.empty() && spec.params.has(lang)) {
        if (spec.count == 1) return spec.params.text(lang);
        auto parts = split(spec.params.text(lang), '|');
        // Starts over when there are fewer labels than clips: with ko="A|B", clip 2 shows "A"
        // again. With a single clip the text is used whole, so a '|' in it stays.
        return parts[static_cast<size_t>(clip) % parts.size()];
    }
    if (spec.style == "digits") {
        std::string glyphs = spec.params.text("glyphs", "");
        if (glyphs.empty()) return std::to_string(clip);
        auto parts = split(glyphs, ',');
        // Clips beyond the glyph list get an empty label, not a number.
        return clip < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(clip)] : "";
    }
    if (spec.params.has("t")) {
        auto parts = split(spec.params.text("t"), '|');
        if (spec.count == 1) return spec.params.text("t");
        // Unlike the language texts, `t` does not start over: with t="A|B" and four clips, clips 2
        // and 3 fall through to their numbers, or to no label under "nolabel".
        if (clip < static_cast<int>(parts.size())) return parts[static_cast<size_t>(clip)];
    }
    if (spec.count > 1 && !spec.flags.count("nolabel")) return std::to_string(clip);
    return "";
}

// An animation waits for the end of the folder: it may come before its skeleton.
struct PendingAnim {
    // A skeleton's name, or the word "dinobot", which stands for each skeleton with that look.
    std::string target;
    AnimSpec anim;
};

// Holds the marks of an `events` line, whose times cannot be checked against a duration until the
// animation they belong to is found.
struct PendingEvents {
    SourceRef where;
    std::string skeleton;
    std::string anim;
    std::vector<EventMark> events;
};

// What the keyword handlers share while the folder is read.
struct Loading {
    // Both references point at objects used by Manifest::load, so a Loading must not outlive that
    // call. Readers add finished entries straight to the manifest.
    Manifest& m;
    std::vector<std::string>& errors;
    std::vector<PendingAnim> anims;
    std::vector<PendingEvents> extraEvents;
};

std::string lineAt(const ManifestLine& line) {
    return line.where.str() + ": ";
}

void readSet(const ManifestLine& line, Loading& l) {
    l.m.skeletonSets.push_back({line.where, line.words[1]});
}

void readSkeleton(const ManifestLine& line, Loading& l) {
    SkeletonSpec s;
    s.where = line.where;
    s.name = line.words[1];
    Params p(line.where, line.keys);
    s.set = p.text("set");
    s.look = p.text("look");
    // Only presence is checked here. Whether the set exists is tested at the end of load, since
    // its line may come later.
    if (s.set.empty() || s.look.empty()) {
        l.errors.push_back(lineAt(line) + "a skeleton needs set= and look=");
        return;
    }
    s.params = p;
    l.m.skeletons.push_back(std::move(s));
}

// One line makes both a set and its single skeleton under the same name, so a separate `set` line
// with that name would claim the same keys and be reported.
void readDinobot(const ManifestLine& line, Loading& l) {
    l.m.skeletonSets.push_back({line.where, line.words[1]});
    SkeletonSpec s;
    s.where = line.where;
    s.name = line.words[1];
    s.set = line.words[1];
    s.look = "dinobot";
    s.params = Params(line.where, line.keys);
    l.m.skeletons.push_back(std::move(s));
}

void readAnim(const ManifestLine& line, Loading& l) {
    PendingAnim pa;
    pa.target = line.words[1];
    pa.anim.where = line.where;
    pa.anim.name = line.words[2];
    auto d = parseNumber(line.words[3]);
    if (!d || *d <= 0) {
        l.errors.push_back(lineAt(line) + "duration '" + line.words[3] + "' is not a positive number");
        return;
    }
    pa.anim.duration = *d;
    pa.anim.motion = line.words[4];
    // A flag instead of an early return, so that each bad event on the line is reported. An event
    // exactly at the end of the animation is allowed.
    bool good = true;
    for (size_t i = 5; i < line.words.size(); ++i) {
        EventMark e;
        if (!parseEvent(line.words[i], e) || e.time > pa.anim.duration) {
            l.errors.push_back(lineAt(line) + "event '" + line.words[i] +
                               "' is not name@seconds within the animation");
            good = false;
            continue;
        }
        pa.anim.events.push_back(e);
    }
    // A dinopower shot states its hit count beside its events; the two must agree.
    if (auto hits = line.keys.find("hits"); hits != line.keys.end()) {
        const auto stated = parseNumber(hits->second);
        const auto counted =
            std::count_if(pa.anim.events.begin(), pa.anim.events.end(),
                          [](const EventMark& e) { return e.name.rfind("power_hit_", 0) == 0; });
        if (!stated || *stated != static_cast<float>(counted)) {
            l.errors.push_back(lineAt(line) + "hits=" + hits->second + " but the animation has " +
                               std::to_string(counted) + " power_hit events");
            good = false;
        }
    }
    // A faulty animation is dropped whole, so load may afterwards also report that its skeleton
    // has no animation or that an `events` line finds no target.
    if (good) l.anims.push_back(std::move(pa));
}

void readEvents(const ManifestLine& line, Loading& l) {
    PendingEvents pe{line.where, line.words[1], line.words[2], {}};
    for (size_t i = 3; i < line.words.size(); ++i) {
        EventMark e;
        if (!parseEvent(line.words[i], e)) {
            l.errors.push_back(lineAt(line) + "event '" + line.words[i] + "' is not name@seconds");
            continue;
        }
        pe.events.push_back(e);
    }
    l.extraEvents.push_back(std::move(pe));
}

void readParticle(const ManifestLine& line, Loading& l) {
    Params p(line.where, line.keys);
    l.m.particles.push_back({line.where, line.words[1], p.text("preset", "sparkle"), p});
}

// Music and effects go into one list, told apart by the flag. The text after it is the mode for
// music and the kind for an effect.
void readMusic(const ManifestLine& line, Loading& l) {
    Params p(line.where, line.keys);
    l.m.sounds.push_back({line.where, line.words[1], true, p.text("mode", "major"), p});
}

void readSfx(const ManifestLine& line, Loading& l) {
    l.m.sounds.push_back({line.where, line.words[1], false, line.words[2], Params(line.where, line.keys)});
}

// Rewrites the line into the form readFrameSpec expects by dropping the keyword. The key "Logo"
// becomes the frame "Logo0000", which is literal, so count or states above 1 and any langs are
// refused.
void readImage(const ManifestLine& line, Loading& l) {
    ManifestLine frameLine = line;
    frameLine.words.erase(frameLine.words.begin());
    ImageSpec image;
    image.key = line.words[1];
    // The key is the picture's name, which has no frame number.
    frameLine.words[0] = image.key + "0000";
    if (readFrameSpec(frameLine, image.frame, l.errors)) l.m.images.push_back(std::move(image));
}

void readServed(const ManifestLine& line, Loading& l) {
    const std::string& where = line.words[1];
    const auto slash = where.find('/');
    ServedSpec served;
    served.folder = slash == std::string::npos ? "" : where.substr(0, slash);
    served.name = slash == std::string::npos ? "" : where.substr(slash + 1);
    // Without a slash both parts are empty and fail here. The name needs something before ".png",
    // and since the split is at the first slash, "a/b/c.png" leaves "b/c.png" as the name and is
    // refused.
    const bool plain = !served.folder.empty() && served.name.size() > 4 &&
                       served.name.find_first_of("/\\") == std::string::npos &&
                       served.name.find("..") == std::string::npos &&
                       served.name.compare(served.name.size() - 4, 4, ".png") == 0;
    if (!plain) {
        l.errors.push_back(lineAt(line) + "a served picture is <folder>/<name>.png");
        return;
    }
    ManifestLine frameLine = line;
    frameLine.words.erase(frameLine.words.begin());
    frameLine.words[0] = served.name.substr(0, served.name.size() - 4) + "0000";
    if (readFrameSpec(frameLine, served.frame, l.errors)) l.m.served.push_back(std::move(served));
}

void readFont(const ManifestLine& line, Loading& l) {
    l.m.fonts.push_back(
        {line.where, line.words[1], line.words[2], Params(line.where, line.keys).text("key")});
}

// One row per keyword of a manifest line: the words it needs at least, its usage, its reader.
struct Keyword {
    const char* name;
    // Counts the keyword itself but not the key=value parts. The readers index words without
    // checking, so this must cover the highest index they use: readAnim reads words[4] and
    // therefore needs 5.
    size_t words;
    const char* usage;
    void (*read)(const ManifestLine&, Loading&);
};

// Adding a keyword takes a reader above and a row here; readKeywordLine finds it by name and
// prints the usage text when words are missing.
constexpr Keyword kKeywords[] = {
    {"set", 2, "set <Name>", readSet},
    {"skeleton", 2, "skeleton <Name> set=<Set> look=<look> ...", readSkeleton},
    {"dinobot", 2, "dinobot <Code> ...", readDinobot},
    {"anim", 5, "anim <skeleton|dinobot> <name> <seconds> <motion> [event@seconds ...]", readAnim},
    {"events", 4, "events <skeleton> <anim> event@seconds ...", readEvents},
    {"particle", 2, "particle <Key> preset=<preset> ...", readParticle},
    {"music", 2, "music <ID> ...", readMusic},
    {"sfx", 3, "sfx <ID> <kind> ...", readSfx},
    {"image", 4, "image <Key> <WxH> <style> ...", readImage},
    {"served", 4, "served <folder>/<name>.png <WxH> <style> ...", readServed},
    {"font", 3, "font <family> <path> [key=<Key>]", readFont},
};

void readKeywordLine(const ManifestLine& line, Loading& l) {
    if (line.words.empty()) {
        l.errors.push_back(lineAt(line) + "a line starts with a keyword");
        return;
    }
    const std::string& kind = line.words[0];
    const Keyword* keyword = std::find_if(std::begin(kKeywords), std::end(kKeywords),
                                          [&](const Keyword& k) { return kind == k.name; });
    if (keyword == std::end(kKeywords)) {
        l.errors.push_back(lineAt(line) + "unknown keyword '" + kind + "'");
        return;
    }
    if (line.words.size() < keyword->words) {
        l.errors.push_back(lineAt(line) + "usage: " + keyword->usage);
        return;
    }
    keyword->read(line, l);
}

}  // namespace

// Numbers run through states first, then languages, then clips. With count=2, langs=ko,en and
// states=2, clip 1 in "en" at state 0 is number (1*2+1)*2+0 = 6, so its name ends in "0006".
// Changing the nesting of the loops would rename the frames.
std::vector<FrameInstance> expandFrames(const FrameSpec& spec) {
    std::vector<FrameInstance> out;
    if (spec.literal) {
        out.push_back({spec.name, 0, 0, "", languageLabel(spec, "", 0)});
        return out;
    }
    // With no languages a single empty one stands in, so that the middle loop still runs once.
    std::vector<std::string> langs = spec.langs.empty() ? std::vector<std::string>{""} : spec.langs;
    int index = 0;
    for (int clip = 0; clip < spec.count; ++clip) {
        for (const std::string& lang : langs) {
            for (int state = 0; state < spec.states; ++state) {
                out.push_back(
                    {spec.name + fourDigits(index++), clip, state, lang, languageLabel(spec, lang, clip)});
            }
        }
    }
    return out;
}

// Lists the atlas files first, then those of the folder itself, without going deeper. Each group
// is sorted because a directory iterator has no fixed order, and the reading order decides which
// of two duplicates counts as the first. A missing atlas folder simply adds nothing.
std::vector<fs::path> Manifest::files(const fs::path& dir) {
    std::vector<fs::path> out;
    auto collect = [&](const fs::path& folder) {
        std::vector<fs::path> found;
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) return;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".txt") found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        out.insert(out.end(), found.begin(), found.end());
    };
    collect(dir / "atlas");
    collect(dir);
    return out;
}

// The first exact match wins and null means no such family. The pointer leads into `fonts`, so it
// is valid only while that vector stays unchanged.
const FontSpec* Manifest::font(const std::string& family) const {
    for (const FontSpec& f : fonts) {
        if (f.family == family) return &f;
    }
    return nullptr;
}

Manifest Manifest::load(const fs::path& dir, std::vector<std::string>& errors) {
    Manifest m;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back(dir.string() + ": no manifest folder");
        return m;
    }
    Loading loading{m, errors, {}, {}};
    for (const fs::path& file : files(dir)) {
        bool atlasFile = file.parent_path().filename() == "atlas";
        std::vector<ManifestLine> lines = ManifestLine::readFile(file, errors);
        if (atlasFile) {
            std::string stem = file.stem().string();
            // The name ends at the first digit: "Menu12" gives the name "Menu" and number 12. A
            // stem that starts with a digit has no name, and one without digits has no number;
            // both are refused.
            size_t digits = stem.find_first_of("0123456789");
            auto number = digits == std::string::npos ? std::nullopt : positiveInt(stem.substr(digits));
            if (digits == 0 || !number) {
                errors.push_back(file.filename().string() + ": atlas files are named <Name><number>.txt");
                continue;
            }
            AtlasSpec atlas;
            atlas.where = {file.filename().string(), 0};
            atlas.name = stem.substr(0, digits);
            atlas.number = *number;
            for (const ManifestLine& line : lines) {
                FrameSpec spec;
                if (readFrameSpec(line, spec, errors)) atlas.frames.push_back(std::move(spec));
            }
            m.atlases.push_back(std::move(atlas));
            continue;
        }
        for (const ManifestLine& line : lines) readKeywordLine(line, loading);
    }
    std::vector<PendingAnim>& anims = loading.anims;
    std::vector<PendingEvents>& extraEvents = loading.extraEvents;

    // Animations may be written before or after their skeletons.
    for (PendingAnim& pa : anims) {
        bool found = false;
        for (SkeletonSpec& s : m.skeletons) {
            // An `anim dinobot` line applies to each skeleton with that look, while other targets
            // match by name.
            bool match = pa.target == "dinobot" ? s.look == "dinobot" : s.name == pa.target;
            if (!match) continue;
            found = true;
            // The first animation of a name is kept. A clash on one skeleton does not stop a
            // shared animation from reaching the others.
            auto same = std::find_if(s.anims.begin(), s.anims.end(),
                                     [&](const AnimSpec& a) { return a.name == pa.anim.name; });
            if (same != s.anims.end()) {
                errors.push_back(pa.anim.where.str() + ": " + s.name + " already has animation " +
                                 pa.anim.name);
                continue;
            }
            // Copied rather than moved, because the same animation may go to several skeletons.
            s.anims.push_back(pa.anim);
        }
        if (!found) errors.push_back(pa.anim.where.str() + ": no skeleton '" + pa.target + "'");
    }
    // Has to follow the loop above, which fills the animations searched here. Skeletons are
    // matched by name only, so "dinobot" does not address a group in an `events` line.
    for (PendingEvents& pe : extraEvents) {
        bool found = false;
        for (SkeletonSpec& s : m.skeletons) {
            if (s.name != pe.skeleton) continue;
            for (AnimSpec& a : s.anims) {
                if (a.name != pe.anim) continue;
                found = true;
                for (const EventMark& e : pe.events) {
                    if (e.time > a.duration) {
                        errors.push_back(pe.where.str() + ": event " + e.name + " lies after the end of " +
                                         a.name);
                        continue;
                    }
                    a.events.push_back(e);
                }
                // Sorting merges the added marks by time. It is stable, so marks at the same time
                // keep their order, those from the `anim` line coming before the added ones.
                std::stable_sort(a.events.begin(), a.events.end(),
                                 [](const EventMark& x, const EventMark& y) { return x.time < y.time; });
            }
        }
        if (!found) errors.push_back(pe.where.str() + ": no animation " + pe.anim + " on " + pe.skeleton);
    }

    // Names must be unique: each becomes a key of the index.
    std::map<std::string, SourceRef> keys;
    // emplace leaves an existing entry alone, so the first claim stays and each later one is
    // reported with the place of that first.
    auto claim = [&](const std::string& key, const SourceRef& where) {
        auto [it, fresh] = keys.emplace(key, where);
        if (!fresh)
            errors.push_back(where.str() + ": key '" + key + "' is already made by " + it->second.str());
    };
    for (const AtlasSpec& a : m.atlases) {
        claim(a.textureKey(), a.where);
        claim(a.xmlKey(), a.where);
        // Frame names need to be unique within one atlas only, hence a fresh map each time.
        // Expanding the runs finds mixed clashes: "btn" with count=3 makes btn0000 to btn0002 and
        // collides with a literal "btn0001".
        std::map<std::string, SourceRef> names;
        for (const FrameSpec& f : a.frames) {
            for (const FrameInstance& fi : expandFrames(f)) {
                auto [it, fresh] = names.emplace(fi.name, f.where);
                if (!fresh)
                    errors.push_back(f.where.str() + ": frame '" + fi.name + "' is already made by " +
                                     it->second.str());
            }
        }
        if (a.frames.empty()) errors.push_back(a.where.file + ": an atlas needs at least one frame");
    }
    for (const SkeletonSetSpec& s : m.skeletonSets) {
        claim(s.atlasKey(), s.where);
        claim(s.textureKey(), s.where);
    }
    for (const SkeletonSpec& s : m.skeletons) {
        claim(s.jsonKey(), s.where);
        bool setKnown = std::any_of(m.skeletonSets.begin(), m.skeletonSets.end(),
                                    [&](const SkeletonSetSpec& set) { return set.name == s.set; });
        if (!setKnown)
            errors.push_back(s.where.str() + ": skeleton " + s.name + " names no known set '" + s.set + "'");
        if (s.anims.empty()) errors.push_back(s.where.str() + ": skeleton " + s.name + " has no animation");
    }
    for (const ParticleSpec& p : m.particles) claim(p.key, p.where);
    for (const ImageSpec& i : m.images) claim(i.key, i.frame.where);
    for (const FontSpec& f : m.fonts) {
        // Fonts without a key are skipped; otherwise two of them would clash on the empty string.
        if (!f.key.empty()) claim(f.key, f.where);
    }
    // Sound ids are kept apart from the other keys because the index lists them in an object of
    // their own, so a sound may share its name with an image. Music and effects do share this one
    // space.
    std::map<std::string, SourceRef> soundIds;
    for (const SoundSpec& s : m.sounds) {
        auto [it, fresh] = soundIds.emplace(s.id, s.where);
        if (!fresh)
            errors.push_back(s.where.str() + ": sound '" + s.id + "' is already made by " + it->second.str());
    }
    return m;
}

}  // namespace assetgen
