/*
 * Carries out one generation run, from reading the manifest to writing the index of what was made.
 * Manifest errors, a missing font or an output folder that cannot be prepared end the run early;
 * after that a failed asset only adds to the shared error list and its loop moves on. Index
 * entries for generated files are added after their writer reports success, and index.json itself
 * is written last, so it lists what was really produced. Skeleton sets take the longest path,
 * since the pictures of their members are gathered first and packed into one atlas afterwards.
 */
#include "assets/generator/Generator.hpp"

#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "assets/generator/AtlasWriter.hpp"
#include "assets/generator/BuiltSkeleton.hpp"
#include "assets/generator/FrameArt.hpp"
#include "assets/generator/Manifest.hpp"
#include "assets/generator/ParticleWriter.hpp"
#include "assets/generator/PngFile.hpp"
#include "assets/generator/SkeletonFile.hpp"
#include "assets/generator/SoundSynth.hpp"
#include "assets/generator/TextPainter.hpp"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Folders that a run owns outright: prepareOutput deletes each one with its contents and makes it
// anew, so a name added here loses whatever the folder held.
const char* const kFolders[] = {"atlases", "skeletons", "particles", "sounds", "images", "served"};

// Only what an earlier run made is removed, never anything else that shares the folder.
bool prepareOutput(const fs::path& outDir, std::vector<std::string>& errors) {
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        errors.push_back(outDir.string() + ": " + ec.message());
        return false;
    }
    // The index goes before the folders it points into, so a run that stops later does not leave
    // an old index naming deleted files. A missing index is no error here.
    fs::remove(outDir / "index.json", ec);
    for (const char* folder : kFolders) {
        fs::remove_all(outDir / folder, ec);
        fs::create_directories(outDir / folder, ec);
        if (ec) {
            errors.push_back((outDir / folder).string() + ": " + ec.message());
            return false;
        }
    }
    return true;
}

}  // namespace

GenerateReport Generator::run(const fs::path& manifestDir, const fs::path& outDir) {
    GenerateReport report;
    std::vector<std::string>& errors = report.errors;
    Manifest manifest = Manifest::load(manifestDir, errors);
    // Stopping here leaves the previous output as it was, because nothing has been deleted yet.
    if (!errors.empty()) return report;

    TextPainter text;
    if (!text.ok()) {
        errors.push_back("SDL_ttf does not start: " + text.error());
        return report;
    }
    const FontSpec* godo = manifest.font("godo");
    const FontSpec* verdana = manifest.font("Verdana");
    if (!godo || !verdana) {
        errors.push_back("the manifest names no font for \"godo\" or \"Verdana\"");
        return report;
    }
    // Both fonts are tried before the run gives up, so one run can report both as missing.
    for (const FontSpec* f : {godo, verdana}) {
        if (!text.canOpen(f->path)) {
            errors.push_back(f->where.str() + ": font " + f->path +
                             " does not open (scripts/setup installs it)");
        }
    }
    // The order of the two tests matters: with an error already listed, the short circuit keeps
    // prepareOutput from deleting the old assets.
    if (!errors.empty() || !prepareOutput(outDir, errors)) return report;

    LabelFonts fonts{godo->path, verdana->path};
    FrameArt art(text, fonts);
    nlohmann::json index = nlohmann::json::object();

    for (const AtlasSpec& atlas : manifest.atlases) {
        if (!AtlasWriter::writeTextureAtlas(atlas, art, outDir / "atlases", errors)) continue;
        index[atlas.textureKey()] = "atlases/" + atlas.fileBase() + ".png";
        index[atlas.xmlKey()] = "atlases/" + atlas.fileBase() + ".xml";
        report.files += 2;
    }

    RigTools tools{text, fonts};
    for (const SkeletonSetSpec& set : manifest.skeletonSets) {
        std::vector<NamedPicture> pictures;
        std::set<std::string> pictureNames;
        int members = 0;
        for (const SkeletonSpec& spec : manifest.skeletons) {
            if (spec.set != set.name) continue;
            ++members;
            BuiltSkeleton built =
                spec.look == "dinobot" ? buildDinobot(spec, tools, errors) : buildEffect(spec, tools, errors);
            for (NamedPicture& p : built.pictures) {
                // Members of a set share one atlas, so a picture name is packed once. If two
                // skeletons both bring a picture of the same name, the first one built is kept and
                // the second is dropped.
                if (pictureNames.insert(p.name).second) pictures.push_back(std::move(p));
            }
            if (AtlasWriter::writeText(outDir / "skeletons" / (spec.name + ".json"),
                                       SkeletonFile::text(built.skeleton), errors)) {
                index[spec.jsonKey()] = "skeletons/" + spec.name + ".json";
                ++report.files;
            }
        }
        if (members == 0) {
            errors.push_back(set.where.str() + ": set " + set.name + " has no skeleton");
            continue;
        }
        if (AtlasWriter::writeSkeletonAtlas(set.name, pictures, outDir / "skeletons", errors)) {
            index[set.atlasKey()] = "skeletons/" + set.name + ".atlas";
            index[set.textureKey()] = "skeletons/" + set.name + ".png";
            report.files += 2;
        }
    }

    for (const ParticleSpec& p : manifest.particles) {
        if (ParticleWriter::write(p, outDir / "particles" / (p.key + ".pex"), errors)) {
            index[p.key] = "particles/" + p.key + ".pex";
            ++report.files;
        }
    }

    for (const ImageSpec& image : manifest.images) {
        if (!FrameArt::knownStyle(image.frame.style)) {
            errors.push_back(image.frame.where.str() + ": unknown style '" + image.frame.style + "'");
            continue;
        }
        // readImage ends the frame name in four zeros, which makes the frame literal, so
        // expandFrames gives a single instance and front() is that one.
        Canvas picture = art.paint(image.frame, expandFrames(image.frame).front(), errors);
        std::string error;
        if (!writePng(picture, outDir / "images" / (image.key + ".png"), error)) {
            errors.push_back(error);
            continue;
        }
        index[image.key] = "images/" + image.key + ".png";
        ++report.files;
    }

    // The local server's pictures are no assets of the game: they stay out of the index.
    for (const ServedSpec& served : manifest.served) {
        if (!FrameArt::knownStyle(served.frame.style)) {
            errors.push_back(served.frame.where.str() + ": unknown style '" + served.frame.style + "'");
            continue;
        }
        Canvas picture = art.paint(served.frame, expandFrames(served.frame).front(), errors);
        std::error_code ec;
        fs::create_directories(outDir / "served" / served.folder, ec);
        std::string error;
        // When the folder could not be made, the short circuit skips writePng and `error` stays
        // empty, which is why the message below is chosen by `ec`.
        if (ec || !writePng(picture, outDir / "served" / served.folder / served.name, error)) {
            errors.push_back(ec ? (outDir / "served" / served.folder).string() + ": " + ec.message() : error);
            continue;
        }
        ++report.files;
    }

    nlohmann::json sounds = nlohmann::json::object();
    for (const SoundSpec& s : manifest.sounds) {
        std::vector<std::int16_t> samples =
            s.music ? SoundSynth::music(s, errors) : SoundSynth::effect(s, errors);
        // No samples means no WAV file and no entry under "sounds"; the remaining sounds are still
        // made.
        if (samples.empty()) continue;
        if (SoundSynth::writeWav(samples, outDir / "sounds" / (s.id + ".wav"), errors)) {
            sounds[s.id] = "sounds/" + s.id + ".wav";
            ++report.files;
        }
    }

    nlohmann::json fontIndex = nlohmann::json::object();
    for (const FontSpec& f : manifest.fonts) {
        fontIndex[f.family] = f.path;
        if (!f.key.empty()) index[f.key] = f.path;
    }
    index["sounds"] = sounds;
    index["fonts"] = fontIndex;
    // The json object keeps its keys sorted, so the order in which the loops above add entries
    // does not affect the text. The index counts as a file too.
    if (AtlasWriter::writeText(outDir / "index.json", index.dump(2) + "\n", errors)) ++report.files;
    return report;
}

}  // namespace assetgen
