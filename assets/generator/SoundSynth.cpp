/*
 * Synthesises short effects and looping tunes as 16-bit mono samples and writes them as WAV files.
 * The hash of the id seeds the random generator and supplies default pitch, length, tempo and
 * root, so the same id and parameters give the same samples. Effects and tunes are both mixed in
 * doubles, shaped by a shared envelope and scaled to a fixed peak at the end, so levels inside a
 * mix matter only relative to each other. A rejected spec adds a message to the caller's list and
 * gives an empty buffer.
 */
#include "assets/generator/SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "assets/generator/FrameArt.hpp"

namespace assetgen {

namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kRate = SoundSynth::kRate;

struct Random {
    std::uint32_t state;
    // The low bit is forced on because xorshift never leaves a zero state. Seeds 6 and 7 therefore
    // give the same sequence.
    explicit Random(std::uint32_t seed) : state(seed | 1u) {}
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double unit() { return static_cast<double>(next() % 1000000u) / 1000000.0; }
    double signedUnit() { return unit() * 2.0 - 1.0; }
};

// Shortest and longest length of each effect shape, in seconds.
const std::map<std::string, std::pair<double, double>>& shapes() {
    // effect has a branch for each of these names; a name added here without one would pass
    // knownEffect and come out silent.
    static const std::map<std::string, std::pair<double, double>> all = {
        {"click", {0.1, 0.12}},  {"blip", {0.1, 0.2}},    {"chime", {0.3, 0.5}}, {"up", {0.2, 0.4}},
        {"down", {0.2, 0.4}},    {"noise", {0.15, 0.35}}, {"hit", {0.12, 0.25}}, {"boom", {0.4, 0.6}},
        {"roar", {0.4, 0.6}},    {"laser", {0.25, 0.45}}, {"coin", {0.2, 0.3}},  {"alarm", {0.3, 0.5}},
        {"fanfare", {0.4, 0.6}},
    };
    return all;
}

// Equal temperament, 12 steps to the octave: 69 gives 440 Hz, 81 gives 880 and 72 about 523.
double noteFreq(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Times are in seconds from the start of the note. The decay runs from 0, not from the end of the
// attack: with decay 12 the level after 0.1 s is exp(-1.2), about 0.30. The last 6 ms ramp down to
// zero, and past the length the result stays zero.
double envelope(double t, double length, double attack, double decay) {
    double a = t < attack ? t / attack : 1.0;
    double d = std::exp(-t * decay);
    double tail = std::min(1.0, (length - t) / 0.006);  // no click at the end
    return a * d * std::max(0.0, tail);
}

// The loudest sample lands on the peak: 0.8 becomes 26214 of 32767. A silent mix gets gain 0,
// which avoids dividing by zero.
std::vector<std::int16_t> toPcm(const std::vector<double>& mix, double peak) {
    double highest = 0;
    for (double v : mix) highest = std::max(highest, std::fabs(v));
    double gain = highest > 0 ? peak / highest : 0;
    std::vector<std::int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0, 1.0) * 32767.0));
    }
    return out;
}

}  // namespace

bool SoundSynth::knownEffect(const std::string& kind) {
    return shapes().count(kind) != 0;
}

bool SoundSynth::knownMode(const std::string& mode) {
    static const std::set<std::string> modes = {"major", "minor", "battle", "calm"};
    return modes.count(mode) != 0;
}

std::vector<std::int16_t> SoundSynth::effect(const SoundSpec& spec, std::vector<std::string>& errors) {
    auto shape = shapes().find(spec.kind);
    if (shape == shapes().end()) {
        errors.push_back(spec.where.str() + ": unknown effect shape '" + spec.kind + "'");
        return {};
    }
    std::uint32_t h = nameHash(spec.id);
    Random rnd(h);
    auto [shortest, longest] = shape->second;
    // The hash above its low eight bits picks a point in the shape's range: remainder 0 gives the
    // shortest length, 999 the longest.
    double length = spec.params.number(
        "len", static_cast<float>(shortest + (longest - shortest) * ((h >> 8) % 1000) / 999.0), &errors);
    // A pitch step in cents from the id keeps every effect of one shape apart.
    double semis =
        spec.params.number("pitch", static_cast<float>(static_cast<double>(h % 1200) / 100.0 - 6.0), &errors);
    double f0 = noteFreq(72.0 + semis);
    const std::string& k = spec.kind;
    auto n = static_cast<size_t>(length * kRate);
    std::vector<double> mix(n, 0.0);
    // Phases count cycles and are summed sample by sample, not computed as frequency times time,
    // so a sliding or jumping pitch bends the wave without breaking it.
    double phase = 0, phase2 = 0, lowpass = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double u = t / length;
        double v = 0;
        double f = f0;
        if (k == "click") {
            f = f0 * 2;
            phase += f / kRate;
            v = (std::fmod(phase, 1.0) < 0.5 ? 1 : -1) * envelope(t, length, 0.001, 45);
        } else if (k == "blip") {
            f = f0 * (1.0 + 0.2 * u);
            phase += f / kRate;
            v = std::sin(kTau * phase) * envelope(t, length, 0.003, 12);
        } else if (k == "chime") {
            phase += f0 / kRate;
            phase2 += f0 * 2.76 / kRate;
            v = (std::sin(kTau * phase) + 0.4 * std::sin(kTau * phase2)) * envelope(t, length, 0.002, 7);
        } else if (k == "up" || k == "down") {
            double from = k == "up" ? 0.5 : 2.0, to = k == "up" ? 2.0 : 0.5;
            // Linear in hertz over two octaves: with f0 at 440, up runs from 220 to 880 and is at
            // 550 halfway.
            f = f0 * (from + (to - from) * u);
            phase += f / kRate;
            v = (std::sin(kTau * phase) + 0.3 * std::sin(2 * kTau * phase)) * envelope(t, length, 0.005, 4);
        } else if (k == "noise" || k == "hit" || k == "boom") {
            double cut = k == "noise" ? 0.25 : k == "hit" ? 0.4 : 0.08;
            // One-pole low-pass: each sample moves by the share cut towards new noise, so a
            // smaller cut sounds duller, boom the dullest.
            lowpass += cut * (rnd.signedUnit() - lowpass);
            double body = lowpass;
            if (k != "noise") {
                f = f0 * (k == "hit" ? 0.25 : 0.12) * (1.0 - 0.5 * u);
                phase += f / kRate;
                body += std::sin(kTau * phase) * (k == "hit" ? 0.8 : 1.2);
            }
            double decay = k == "noise" ? 3 : k == "hit" ? 16 : 5;
            v = body * envelope(t, length, k == "noise" ? length * 0.3 : 0.002, decay);
        } else if (k == "roar") {
            f = f0 * 0.18 * (1.0 + 0.05 * std::sin(kTau * 9 * t)) * (1.1 - 0.3 * u);
            phase += f / kRate;
            lowpass += 0.2 * (rnd.signedUnit() - lowpass);
            v = ((std::fmod(phase, 1.0) * 2 - 1) * 0.8 + lowpass * 0.6) * envelope(t, length, 0.04, 2.5);
        } else if (k == "laser") {
            f = f0 * (3.0 - 2.4 * u) * (1.0 + 0.08 * std::sin(kTau * 30 * t));
            phase += f / kRate;
            v = (std::fmod(phase, 1.0) < 0.5 ? 0.7 : -0.7) * envelope(t, length, 0.002, 5);
        } else if (k == "coin" || k == "fanfare") {
            int steps = k == "coin" ? 2 : 3;
            int step = std::min(steps - 1, static_cast<int>(u * steps));
            static const double intervals[] = {0, 7, 12};
            static const double coin[] = {0, 5};
            double interval = k == "coin" ? coin[step] : intervals[step];
            f = f0 * std::pow(2.0, interval / 12.0);
            phase += f / kRate;
            // Time since this step began, so each note gets a fresh attack: in a 0.6 s fanfare, t
            // = 0.25 is step 1 and 0.05 s into it.
            double local = t - static_cast<double>(step) * length / steps;
            v = (std::sin(kTau * phase) + 0.25 * std::sin(3 * kTau * phase)) *
                envelope(local, length / steps, 0.003, 6) * std::min(1.0, (length - t) / 0.006);
        } else if (k == "alarm") {
            f = (static_cast<int>(t * 12) % 2 == 0) ? f0 : f0 * 1.26;
            phase += f / kRate;
            v = (std::fmod(phase, 1.0) < 0.5 ? 0.6 : -0.6) * envelope(t, length, 0.003, 1.5);
        }
        mix[i] = v;
    }
    return toPcm(mix, 0.8);
}

std::vector<std::int16_t> SoundSynth::music(const SoundSpec& spec, std::vector<std::string>& errors) {
    if (!knownMode(spec.kind)) {
        errors.push_back(spec.where.str() + ": unknown music mode '" + spec.kind + "'");
        return {};
    }
    std::uint32_t h = nameHash(spec.id);
    Random rnd(h);
    const bool minor = spec.kind == "minor" || spec.kind == "battle";
    const bool drums = spec.kind == "battle";
    double tempo = spec.params.number("tempo", static_cast<float>(96 + h % 40), &errors);
    int bars = static_cast<int>(spec.params.number("bars", 4, &errors));
    double root = spec.params.number("root", static_cast<float>(57 + h % 7), &errors);
    // Checked before the beat and the buffer size are derived from these values. At the limits,
    // tempo 40 and 16 bars, a track lasts 96 s.
    if (tempo < 40 || bars < 1 || bars > 16) {
        errors.push_back(spec.where.str() + ": tempo from 40 and 1 to 16 bars");
        return {};
    }
    const double beat = 60.0 / tempo;
    const auto total = static_cast<size_t>(std::lround(beat * 4 * bars * kRate));
    std::vector<double> mix(total, 0.0);
    static const int majorScale[] = {0, 2, 4, 5, 7, 9, 11};
    static const int minorScale[] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = minor ? minorScale : majorScale;
    static const int majorChords[] = {0, 4, 5, 3};  // I V vi IV
    static const int minorChords[] = {0, 5, 2, 6};  // i VI III VII
    const int* chords = minor ? minorChords : majorChords;

    // Adds a note to the mix, so bass and melody can overlap. Samples past the end of the track
    // are dropped, not wrapped to the start.
    auto addTone = [&](double start, double length, double midi, double level, bool square) {
        auto from = static_cast<size_t>(start * kRate);
        auto count = static_cast<size_t>(length * kRate);
        double f = noteFreq(midi);
        double phase = 0;
        for (size_t i = 0; i < count && from + i < total; ++i) {
            double t = static_cast<double>(i) / kRate;
            phase += f / kRate;
            double wave = square ? (std::fmod(phase, 1.0) < 0.5 ? 0.5 : -0.5)
                                 : std::sin(kTau * phase) + 0.3 * std::sin(2 * kTau * phase) +
                                       0.1 * std::sin(3 * kTau * phase);
            mix[from + i] += wave * level * envelope(t, length, 0.01, spec.kind == "calm" ? 1.5 : 3.0);
        }
    };
    // Turns a scale degree counted from 0 into a note number, rounding octaves down for negative
    // degrees: 8 is octave 1, step 1, root + 14, and -1 is octave -1, step 6.
    auto degree = [&](int d) {
        int octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
        int inScale = d - octave * 7;
        return root + 12.0 * octave + scale[inScale];
    };
    int melody = 7 + static_cast<int>(rnd.next() % 3);
    for (int bar = 0; bar < bars; ++bar) {
        int chord = chords[bar % 4];
        double barStart = beat * 4 * bar;
        addTone(barStart, beat * 2, degree(chord) - 12, 0.35, true);
        addTone(barStart + beat * 2, beat * 2, degree(chord + 4) - 12, 0.35, true);
        double at = 0;
        while (at < 4.0 - 1e-9) {
            double len = rnd.unit() < 0.6 ? 0.5 : 1.0;
            // A note never crosses the bar line: a full beat drawn at 3.5 is cut to 0.5.
            len = std::min(len, 4.0 - at);
            int stepMove = static_cast<int>(rnd.next() % 5) - 2;
            melody = std::clamp(melody + stepMove, 4, 13);
            // Bar ends settle on a chord tone so the loop closes on the tonic.
            if (at + len >= 4.0 - 1e-9) melody = chord + 7 + (bar == bars - 1 ? -chord : 0);
            // About one note in eight is a rest, yet melody has already moved. Each pass draws
            // length, step and rest from rnd in this order; another order would change the tunes.
            if (rnd.unit() > 0.12)
                addTone(barStart + at * beat, len * beat * 0.95, degree(melody), 0.5, false);
            at += len;
        }
        if (drums) {
            for (int b = 0; b < 8; ++b) {
                double start = barStart + b * beat * 0.5;
                auto from = static_cast<size_t>(start * kRate);
                // Drum noise has its own generator, so it takes nothing from rnd and leaves the
                // melody's draws alone.
                Random noise(h + static_cast<std::uint32_t>(bar * 8 + b));
                for (size_t i = 0; i < static_cast<size_t>(0.05 * kRate) && from + i < total; ++i) {
                    double t = static_cast<double>(i) / kRate;
                    mix[from + i] += noise.signedUnit() * 0.12 * std::exp(-t * 80);
                    // The kick falls on the first and third beat. Its pitch drops from 90 to 30 Hz
                    // over the 50 ms, since the slope of 60 * t * (1.5 - 10 * t) is 60 * (1.5 - 20
                    // * t).
                    if (b % 4 == 0)
                        mix[from + i] += std::sin(kTau * 60 * t * (1.5 - 10 * t)) * 0.6 * std::exp(-t * 30);
                }
            }
        }
    }
    return toPcm(mix, 0.7);
}

bool SoundSynth::writeWav(const std::vector<std::int16_t>& samples, const std::filesystem::path& path,
                          std::vector<std::string>& errors) {
    std::ofstream out(path, std::ios::binary);
    // Written low byte first, as RIFF demands, whatever the host's byte order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size counts everything after this field: 36 header bytes and the data. 2205 samples make
    // 4410 bytes of data and 4446 here.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    // A failed open is caught here too: the writes then do nothing and the error state stays set.
    if (!out) {
        errors.push_back(path.string() + ": cannot be written");
        return false;
    }
    return true;
}

}  // namespace assetgen
