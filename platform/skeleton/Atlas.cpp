/*
 * Turns atlas text into a page name, a page size and a list of named regions, all during
 * construction; later calls only look things up or dispose the page. Each line is split into a
 * known property or a name, and its meaning depends on the lines before it: the first name is the
 * page, later names open regions, and a property belongs to whichever is open. Values that don't
 * parse are gathered as errors with their line numbers, so one bad line doesn't lose the rest.
 */
#include "platform/skeleton/Atlas.hpp"

#include <charconv>
#include <set>
#include <string_view>

#include "platform/base/Log.hpp"

namespace platform {

namespace {

// Carriage returns are stripped too, so text with Windows line ends reads the same. A blank line
// returns early because it has no first character to cut from.
std::string_view trim(std::string_view s) {
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// The keys a property line can have; any other line names a page or a region.
const std::set<std::string_view, std::less<>> kPropertyKeys = {
    "size", "format", "filter", "repeat", "pma",    "scale",  "rotate",
    "xy",   "orig",   "offset", "index",  "bounds", "offsets"};

// A colon alone doesn't make a property: "hero:arm" stays a name because "hero" is no known key,
// while "size: 4,4" is split. Both views point into the line's text and must not outlive it.
bool splitProperty(std::string_view line, std::string_view& key, std::string_view& value) {
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    key = trim(line.substr(0, colon));
    if (!kPropertyKeys.count(key)) return false;
    value = trim(line.substr(colon + 1));
    return true;
}

// Reads "a, b[, c, d]" into exactly `count` integers.
bool readInts(std::string_view value, int* out, int count) {
    for (int i = 0; i < count; ++i) {
        size_t comma = value.find(',');
        std::string_view part = trim(value.substr(0, comma));
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
        // The number must fill its whole part, so "12px", an empty part or a value too big for an
        // int fails. Earlier numbers are already in `out` by then, so callers use it only on
        // success.
        if (ec != std::errc() || ptr != part.data() + part.size()) return false;
        if (i + 1 < count) {
            if (comma == std::string_view::npos) return false;
            value = value.substr(comma + 1);
        } else if (comma != std::string_view::npos) {
            // More numbers than asked for is a failure as well: "1, 2, 3" read as two stops here.
            return false;
        }
    }
    return true;
}

}  // namespace

Atlas::Atlas(const std::string& text, TexturePtr page) : mPage(std::move(page)) {
    parse(text);
    // Width and height fall back to the texture separately, also when the text gives zero.
    if (mPageWidth <= 0 && mPage) mPageWidth = int(mPage->width());
    if (mPageHeight <= 0 && mPage) mPageHeight = int(mPage->height());
    // emplace leaves an existing entry alone, which makes the first of several equal names win.
    for (size_t i = 0; i < mRegions.size(); ++i) mFirstByName.emplace(mRegions[i].name, i);
    for (const std::string& e : mErrors) Log::warn("skeleton atlas: " + e);
}

void Atlas::parse(const std::string& text) {
    bool afterBlank = true;
    bool pageSeen = false;
    AtlasRegion* region = nullptr;
    bool originalGiven = false;
    // The original size is settled only when a region's lines are over, because "orig" or
    // "offsets" may follow the size. With "size: 40, 20" and neither of those, it becomes 40 x 20.
    auto finishRegion = [&] {
        if (region && !originalGiven) {
            region->originalWidth = region->width;
            region->originalHeight = region->height;
        }
        region = nullptr;
    };
    size_t lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line = trim(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        if (line.empty()) {
            afterBlank = true;
            continue;
        }
        std::string_view key, value;
        bool isProperty = splitProperty(line, key, value);
        auto fail = [&](const std::string& what) {
            mErrors.push_back("line " + std::to_string(lineNumber) + ": " + what + " '" + std::string(line) +
                              "'");
        };
        if (!isProperty) {
            // A name right after a blank line starts a new page, so regions must follow their page
            // without blank lines between them.
            if (afterBlank && pageSeen) {
                // Our atlases carry one page; a second one would need a second picture.
                fail("only one page is read, ignoring from");
                break;
            }
            if (!pageSeen) {
                pageSeen = true;
                mPageName = std::string(line);
            } else {
                // This also clears `region` before the push_back below, which may move the
                // vector's elements and leave the old pointer dangling.
                finishRegion();
                mRegions.push_back(AtlasRegion{});
                region = &mRegions.back();
                region->name = std::string(line);
                originalGiven = false;
            }
            afterBlank = false;
            continue;
        }
        afterBlank = false;
        if (!pageSeen) {
            fail("property before the page name");
            continue;
        }
        int v[4] = {0, 0, 0, 0};
        // Until the first region opens, "size" means the page; after that the same key means the
        // region.
        if (!region) {
            if (key == "size") {
                if (readInts(value, v, 2)) {
                    mPageWidth = v[0];
                    mPageHeight = v[1];
                } else {
                    fail("bad page size");
                }
            }
            // format, filter, repeat, pma and scale describe the picture, which comes from the caller.
            continue;
        }
        // Other turns, such as "180", are reported and leave the flag as it was.
        if (key == "rotate") {
            if (value == "true" || value == "90")
                region->rotate = true;
            else if (value == "false" || value == "0")
                region->rotate = false;
            else
                fail("unsupported rotation");
        } else if (key == "xy") {
            if (readInts(value, v, 2)) {
                region->x = v[0];
                region->y = v[1];
            } else {
                fail("bad xy");
            }
        } else if (key == "size") {
            if (readInts(value, v, 2)) {
                region->width = v[0];
                region->height = v[1];
            } else {
                fail("bad size");
            }
        } else if (key == "bounds") {
            // One line here stands for "xy" and "size" together.
            if (readInts(value, v, 4)) {
                region->x = v[0];
                region->y = v[1];
                region->width = v[2];
                region->height = v[3];
            } else {
                fail("bad bounds");
            }
        } else if (key == "orig") {
            if (readInts(value, v, 2)) {
                region->originalWidth = v[0];
                region->originalHeight = v[1];
                originalGiven = true;
            } else {
                fail("bad orig");
            }
        } else if (key == "offset") {
            if (readInts(value, v, 2)) {
                region->offsetX = v[0];
                region->offsetY = v[1];
            } else {
                fail("bad offset");
            }
        } else if (key == "offsets") {
            // Offset and original size in one line: "offsets: 2, 3, 64, 48" gives offset 2, 3 and
            // original size 64 x 48. Setting the flag keeps finishRegion from overwriting that
            // size.
            if (readInts(value, v, 4)) {
                region->offsetX = v[0];
                region->offsetY = v[1];
                region->originalWidth = v[2];
                region->originalHeight = v[3];
                originalGiven = true;
            } else {
                fail("bad offsets");
            }
        } else if (key == "index") {
            if (readInts(value, v, 1)) {
                region->index = v[0];
            } else {
                fail("bad index");
            }
        }
    }
    // The last region has no following name to close it, so it is closed here, also after the
    // early break.
    finishRegion();
    if (!pageSeen) mErrors.push_back("no page in the atlas text");
}

// The pointer goes into the atlas's own list, which doesn't grow after construction, so it holds
// while the atlas lives.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    auto it = mFirstByName.find(name);
    return it == mFirstByName.end() ? nullptr : &mRegions[it->second];
}

void Atlas::dispose() {
    if (mDisposed) return;
    mDisposed = true;
    if (mPage) mPage->dispose();
}

}  // namespace platform
