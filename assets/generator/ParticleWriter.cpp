/*
 * Builds the XML text of a particle emitter from a named preset and the values given for one
 * entry. Two tables drive it: one lists the fields with their kind and output order, the other
 * holds a full set of field values as text for each preset. pex copies a preset, lays the entry's
 * values over the copy, then walks the field table to check and convert each text. write puts the
 * result on disk only when pex returned some text. Both tables are built on first use and stay
 * unchanged after that.
 */
#include "assets/generator/ParticleWriter.hpp"

#include <fstream>
#include <map>
#include <sstream>

#include <pugixml.hpp>

namespace assetgen {

namespace {

// One field of the emitter file, in the order the designer writes them.
struct Field {
    const char* name;
    // The kind decides both how pex checks the text and which attributes it writes: value for one
    // number, x and y for a point, red, green, blue and alpha for a colour.
    enum Kind { Value, Point, Colour } kind;
};

// The names here must match the keys of the preset base letter for letter, including case. A field
// listed here but absent from the base would read as empty text, and pex would then report an
// error for it unless the entry supplied a value.
const std::vector<Field>& fields() {
    static const std::vector<Field> all = {
        {"sourcePosition", Field::Point},
        {"sourcePositionVariance", Field::Point},
        {"speed", Field::Value},
        {"speedVariance", Field::Value},
        {"particleLifeSpan", Field::Value},
        {"particleLifespanVariance", Field::Value},
        {"angle", Field::Value},
        {"angleVariance", Field::Value},
        {"gravity", Field::Point},
        {"radialAcceleration", Field::Value},
        {"tangentialAcceleration", Field::Value},
        {"radialAccelVariance", Field::Value},
        {"tangentialAccelVariance", Field::Value},
        {"startColor", Field::Colour},
        {"startColorVariance", Field::Colour},
        {"finishColor", Field::Colour},
        {"finishColorVariance", Field::Colour},
        {"maxParticles", Field::Value},
        {"startParticleSize", Field::Value},
        {"startParticleSizeVariance", Field::Value},
        {"finishParticleSize", Field::Value},
        {"FinishParticleSizeVariance", Field::Value},
        {"duration", Field::Value},
        {"emitterType", Field::Value},
        {"maxRadius", Field::Value},
        {"maxRadiusVariance", Field::Value},
        {"minRadius", Field::Value},
        {"rotatePerSecond", Field::Value},
        {"rotatePerSecondVariance", Field::Value},
        {"blendFuncSource", Field::Value},
        {"blendFuncDestination", Field::Value},
        {"rotationStart", Field::Value},
        {"rotationStartVariance", Field::Value},
        {"rotationEnd", Field::Value},
        {"rotationEndVariance", Field::Value},
    };
    return all;
}

using Preset = std::map<std::string, std::string>;

// Every preset starts from the same base and changes what makes its look.
const std::map<std::string, Preset>& presets() {
    // The lambda runs once, on the first call, and the finished map is shared by all later calls.
    static const std::map<std::string, Preset> all = [] {
        // Must hold every name from fields(), since the presets are copies of it and its keys also
        // decide which parameters an entry may set.
        Preset base = {
            {"sourcePosition", "0,0"},
            {"sourcePositionVariance", "0,0"},
            {"speed", "100"},
            {"speedVariance", "30"},
            {"particleLifeSpan", "1.5"},
            {"particleLifespanVariance", "0.5"},
            {"angle", "90"},
            {"angleVariance", "20"},
            {"gravity", "0,0"},
            {"radialAcceleration", "0"},
            {"tangentialAcceleration", "0"},
            {"radialAccelVariance", "0"},
            {"tangentialAccelVariance", "0"},
            {"startColor", "#ffffffff"},
            {"startColorVariance", "#00000000"},
            {"finishColor", "#ffffff00"},
            {"finishColorVariance", "#00000000"},
            {"maxParticles", "60"},
            {"startParticleSize", "32"},
            {"startParticleSizeVariance", "8"},
            {"finishParticleSize", "8"},
            {"FinishParticleSizeVariance", "4"},
            {"duration", "-1"},
            {"emitterType", "0"},
            {"maxRadius", "100"},
            {"maxRadiusVariance", "0"},
            {"minRadius", "0"},
            {"rotatePerSecond", "0"},
            {"rotatePerSecondVariance", "0"},
            {"blendFuncSource", "770"},
            {"blendFuncDestination", "1"},
            {"rotationStart", "0"},
            {"rotationStartVariance", "0"},
            {"rotationEnd", "0"},
            {"rotationEndVariance", "0"},
        };
        // Copies the base and overwrites the listed keys, so a preset names only what differs. A
        // misspelt key would not fail here: it would be added to the map as an extra entry that
        // never reaches the XML, because only names from fields() are written.
        auto with = [&](std::initializer_list<std::pair<const std::string, std::string>> changes) {
            Preset p = base;
            for (const auto& [k, v] : changes) p[k] = v;
            return p;
        };
        std::map<std::string, Preset> m;
        m["sparkle"] = with({{"sourcePositionVariance", "300,40"},
                             {"speed", "30"},
                             {"angleVariance", "180"},
                             {"startColor", "#fff4b0ff"},
                             {"startParticleSize", "24"},
                             {"finishParticleSize", "2"}});
        m["rise"] = with({{"sourcePositionVariance", "400,0"},
                          {"speed", "120"},
                          {"angle", "270"},
                          {"gravity", "0,-20"},
                          {"particleLifeSpan", "3"},
                          {"startColor", "#9fe8ffcc"},
                          {"finishColor", "#2080ff00"}});
        // The one preset that changes duration, from -1 to 0.3; the others keep the base value.
        m["burst"] = with({{"duration", "0.3"},
                           {"speed", "260"},
                           {"speedVariance", "80"},
                           {"angleVariance", "180"},
                           {"maxParticles", "80"},
                           {"particleLifeSpan", "0.8"},
                           {"gravity", "0,300"},
                           {"startColor", "#ffd040ff"},
                           {"finishColor", "#ff402000"}});
        // The one preset that changes blendFuncDestination, from 1 to 771.
        m["snow"] = with({{"sourcePositionVariance", "420,0"},
                          {"speed", "40"},
                          {"angle", "90"},
                          {"gravity", "0,30"},
                          {"particleLifeSpan", "5"},
                          {"startParticleSize", "16"},
                          {"finishParticleSize", "12"},
                          {"blendFuncDestination", "771"}});
        m["ice"] = with({{"speed", "60"},
                         {"angle", "180"},
                         {"angleVariance", "15"},
                         {"particleLifeSpan", "0.5"},
                         {"maxParticles", "120"},
                         {"startColor", "#c8f4ffff"},
                         {"finishColor", "#60c0ff00"},
                         {"startParticleSize", "28"},
                         {"finishParticleSize", "4"}});
        return m;
    }();
    return all;
}

// Splits at commas and reads each part: "0,-20" gives 0 and -20. An empty part fails, so "", "5,"
// and "1,,2" are all refused. After a failure, out may hold the parts read so far.
bool numbers(const std::string& text, std::vector<float>& out) {
    out.clear();
    std::string part;
    // The added comma closes the last part, so it needs no separate step after the loop.
    for (char c : text + ",") {
        if (c == ',') {
            auto v = parseNumber(part);
            if (!v) return false;
            out.push_back(*v);
            part.clear();
        } else {
            part += c;
        }
    }
    return true;
}

// Gives two decimals at all times, so 1.5 becomes 1.50 and 770 becomes 770.00.
std::string fixed(float v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(2);
    s << v;
    return s.str();
}

}  // namespace

// Looks in the same table as pex, so a name accepted here is also found there.
bool ParticleWriter::knownPreset(const std::string& preset) {
    return presets().count(preset) != 0;
}

std::string ParticleWriter::pex(const ParticleSpec& spec, std::vector<std::string>& errors) {
    auto preset = presets().find(spec.preset);
    if (preset == presets().end()) {
        errors.push_back(spec.where.str() + ": unknown particle preset '" + spec.preset + "'");
        return "";
    }
    // A copy, because the shared preset table must stay the same for the next entry.
    Preset values = preset->second;
    for (const auto& [key, value] : spec.params.values()) {
        // These two keys may stand among the parameters but are no emitter fields: the preset is
        // already chosen through spec.preset, and the texture is read separately below.
        if (key == "preset" || key == "texture") continue;
        // The preset holds all field names, so its keys serve as the list of allowed ones. An
        // unknown key is reported and left out of the values.
        if (!values.count(key)) {
            errors.push_back(spec.where.str() + ": '" + key + "' is no emitter field");
            continue;
        }
        values[key] = value;
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("particleEmitterConfig");
    // Without a texture parameter the entry's own key names the picture: key "star" gives
    // "star.png". pugixml copies the text, so the temporary string may end with this statement.
    root.append_child("texture").append_attribute("name") =
        (spec.params.text("texture", spec.key) + ".png").c_str();
    size_t before = errors.size();
    for (const Field& f : fields()) {
        pugi::xml_node node = root.append_child(f.name);
        const std::string& text = values[f.name];
        std::vector<float> v;
        if (f.kind == Field::Colour) {
            auto c = Color::parse(text);
            if (!c) {
                errors.push_back(spec.where.str() + ": " + f.name + "=" + text + " is not #rrggbbaa");
                // Going on to the next field lets one run report all bad fields of the entry, not
                // just the first.
                continue;
            }
            node.append_attribute("red") = fixed(c->r).c_str();
            node.append_attribute("green") = fixed(c->g).c_str();
            node.append_attribute("blue") = fixed(c->b).c_str();
            node.append_attribute("alpha") = fixed(c->a).c_str();
        } else if (!numbers(text, v) || v.size() != (f.kind == Field::Point ? 2u : 1u)) {
            errors.push_back(spec.where.str() + ": " + f.name + "=" + text +
                             (f.kind == Field::Point ? " is not x,y" : " is not a number"));
        } else if (f.kind == Field::Point) {
            node.append_attribute("x") = fixed(v[0]).c_str();
            node.append_attribute("y") = fixed(v[1]).c_str();
        } else {
            node.append_attribute("value") = fixed(v[0]).c_str();
        }
    }
    // A field that failed in the loop has a node without attributes, so the whole text is dropped.
    if (errors.size() != before) return "";
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

bool ParticleWriter::write(const ParticleSpec& spec, const std::filesystem::path& path,
                           std::vector<std::string>& errors) {
    std::string text = pex(spec, errors);
    // Empty text means pex has already reported why. Returning before the stream is opened leaves
    // an existing file at path untouched.
    if (text.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A stream that could not be opened stays in its failed state, so this test covers a failed
    // open as well.
    if (!out) {
        errors.push_back(path.string() + ": cannot be written");
        return false;
    }
    return true;
}

}  // namespace assetgen
