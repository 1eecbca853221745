/*
 * Turns lists of pictures into single-page atlases on disk: a PNG plus a text file that says where
 * each picture lies. Both writers follow the same path: collect sizes, let ShelfPacker place them,
 * draw the pictures on a page canvas, write the PNG, then write the list through writeText. Sizes,
 * pictures and places are matched by index alone, so their order must not change on the way.
 * Failures are appended to the caller's error list and reported as false.
 */
#include "assets/generator/AtlasWriter.hpp"

#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "assets/generator/PngFile.hpp"
#include "assets/generator/SceneryArt.hpp"
#include "assets/generator/ShelfPacker.hpp"
#include "platform/skeleton/AtlasTextWriter.hpp"

namespace assetgen {

namespace fs = std::filesystem;

// Opens in binary mode so that line ends reach the file exactly as they stand in the text. A
// stream that failed to open ignores the insertion and stays failed, so the one test afterwards
// covers that case too.
bool AtlasWriter::writeText(const fs::path& path, const std::string& text, std::vector<std::string>& errors) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        errors.push_back(path.string() + ": cannot be written");
        return false;
    }
    return true;
}

bool AtlasWriter::writeTextureAtlas(const AtlasSpec& atlas, FrameArt& art, const fs::path& dir,
                                    std::vector<std::string>& errors, std::vector<PlacedFrame>* placedOut) {
    // The list may already hold errors from earlier work, so success is judged by whether it has
    // grown, not by whether it is empty.
    size_t errorsBefore = errors.size();
    std::vector<PlacedFrame> frames;
    std::vector<Canvas> pictures;
    for (const FrameSpec& spec : atlas.frames) {
        const bool scenery = SceneryArt::knownStyle(spec.style);
        if (!scenery && !FrameArt::knownStyle(spec.style)) {
            errors.push_back(spec.where.str() + ": unknown style '" + spec.style + "'");
            continue;
        }
        // An explicit trim flag wins over notrim, which only cancels a style's default.
        bool trim =
            spec.flags.count("trim") || (FrameArt::trimsByDefault(spec.style) && !spec.flags.count("notrim"));
        for (const FrameInstance& instance : expandFrames(spec)) {
            Canvas picture =
                scenery ? SceneryArt::paint(spec, instance, errors) : art.paint(spec, instance, errors);
            PlacedFrame placed;
            placed.name = instance.name;
            placed.frameWidth = spec.width;
            placed.frameHeight = spec.height;
            IntRect ink = picture.opaqueBounds();
            // A blank picture has no ink to cut to and stays whole. For a 100 x 80 frame with ink
            // at (10, 5) sized 60 x 40, the region becomes 60 x 40 and the offsets -10 and -5,
            // while frameWidth and frameHeight keep 100 and 80.
            bool cut = trim && !ink.empty() && (ink.w != spec.width || ink.h != spec.height);
            if (cut) {
                picture = picture.crop(ink);
                placed.trimmed = true;
                placed.frameX = -ink.x;
                placed.frameY = -ink.y;
            }
            placed.region = {0, 0, picture.width(), picture.height()};
            frames.push_back(placed);
            pictures.push_back(std::move(picture));
        }
    }
    // Checked only after the loop, so one run reports the errors of all frames, and nothing is
    // written if there are any.
    if (errors.size() != errorsBefore) return false;

    std::vector<std::pair<int, int>> sizes;
    for (const Canvas& p : pictures) sizes.emplace_back(p.width(), p.height());
    auto packed = ShelfPacker().pack(sizes);
    if (!packed) {
        errors.push_back(atlas.where.file + ": the frames do not fit on one 2048 x 2048 page");
        return false;
    }
    Canvas page(packed->pageWidth, packed->pageHeight);
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i].region = packed->places[i];
        page.draw(pictures[i], frames[i].region.x, frames[i].region.y);
    }
    const std::string base = atlas.fileBase();
    std::string error;
    if (!writePng(page, dir / (base + ".png"), error)) {
        errors.push_back(error);
        return false;
    }

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("TextureAtlas");
    root.append_attribute("imagePath") = (base + ".png").c_str();
    for (const PlacedFrame& f : frames) {
        pugi::xml_node sub = root.append_child("SubTexture");
        sub.append_attribute("name") = f.name.c_str();
        sub.append_attribute("x") = f.region.x;
        sub.append_attribute("y") = f.region.y;
        sub.append_attribute("width") = f.region.w;
        sub.append_attribute("height") = f.region.h;
        if (f.trimmed) {
            sub.append_attribute("frameX") = f.frameX;
            sub.append_attribute("frameY") = f.frameY;
            sub.append_attribute("frameWidth") = f.frameWidth;
            sub.append_attribute("frameHeight") = f.frameHeight;
        }
    }
    std::ostringstream xml;
    doc.save(xml, "  ", pugi::format_default, pugi::encoding_utf8);
    if (!writeText(dir / (base + ".xml"), xml.str(), errors)) return false;
    // Handed over only on full success; frames is not used after the move.
    if (placedOut) *placedOut = std::move(frames);
    return true;
}

bool AtlasWriter::writeSkeletonAtlas(const std::string& base, const std::vector<NamedPicture>& pictures,
                                     const fs::path& dir, std::vector<std::string>& errors) {
    std::vector<std::pair<int, int>> sizes;
    // An empty canvas still claims one pixel, so it gets a region and the indices of pictures and
    // places stay matched.
    for (const NamedPicture& p : pictures)
        sizes.emplace_back(std::max(1, p.canvas.width()), std::max(1, p.canvas.height()));
    auto packed = ShelfPacker().pack(sizes);
    if (!packed) {
        errors.push_back(base + ": the skeleton pictures do not fit on one 2048 x 2048 page");
        return false;
    }
    Canvas page(packed->pageWidth, packed->pageHeight);
    for (size_t i = 0; i < pictures.size(); ++i)
        page.draw(pictures[i].canvas, packed->places[i].x, packed->places[i].y);
    std::string error;
    if (!writePng(page, dir / (base + ".png"), error)) {
        errors.push_back(error);
        return false;
    }
    platform::AtlasTextWriter text(base + ".png", packed->pageWidth, packed->pageHeight);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const IntRect& r = packed->places[i];
        text.addRegion(pictures[i].name, r.x, r.y, r.w, r.h);
    }
    return writeText(dir / (base + ".atlas"), text.toString(), errors);
}

}  // namespace assetgen
