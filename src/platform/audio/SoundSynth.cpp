/*
 * Turns a short text description into a clip of mono float samples. The text is first read line by
 * line into a checked Recipe of voices, and the first error stops the reading. Make then renders
 * the voices on top of each other into one buffer, low-passes the sum and clamps it. Parse does
 * both steps at once, while ParseLater keeps the recipe in a callback and announces only the
 * sample count, so CountOf and Make must agree on the length. Rendering depends on nothing but the
 * recipe and the mode, so the same text gives the same sound again.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/core/TextFiles.h"
#include "platform/core/TextNumbers.h"

namespace iv {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Bounds the buffer as well as the sound: 30 s at 44100 Hz is 1,323,000 samples.
constexpr double kMaxClipSeconds = 30;
constexpr double kMostRate = 1000;  // steps or wobbles a second of arpeggios, vibrato, tremolo
// All the voices of one clip together: a clip file is a handful of voices, and this keeps a
// broken one from synthesising for minutes at start-up.
constexpr double kMostVoiceSeconds = 240;

enum class Wave { Square, Triangle, Saw, Sine, Noise };

// One sound layer with the defaults for keys that are left out. Times are in seconds, frequencies
// in Hz, and arp steps and vibDepth in semitones; f0 slides to f1 over the length.
struct Voice {
    Wave wave = Wave::Square;
    double start = 0, length = 0.2;
    double f0 = 440, f1 = 440;
    bool linearSlide = false;
    double vol = 0.3, duty = 0.5;
    double attack = 0.002, decay = 0, sustain = 1, release = 0.01;
    double vibRate = 0, vibDepth = 0, tremRate = 0, tremDepth = 0;
    std::vector<double> arp;
    double arpRate = 0;
    int repeatCount = 1;
    double repeatInterval = 0;
    uint32_t seed = 1;
    // The share of a note's time that sounds, the rest being a gap; only ParseNotes uses it.
    double gate = 0.9;
};

std::optional<Wave> WaveFromName(const std::string& n) {
    static const std::map<std::string, Wave> names = {{"square", Wave::Square},
                                                      {"triangle", Wave::Triangle},
                                                      {"saw", Wave::Saw},
                                                      {"sine", Wave::Sine},
                                                      {"noise", Wave::Noise}};
    auto it = names.find(n);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

bool ToNumber(const std::string& text, double& out) { return ParseDouble(text, out); }

// Splits at the first colon. The first output may already be changed when the second half fails,
// so callers use neither after a false.
bool ToPair(const std::string& text, double& a, double& b) {
    auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    return ToNumber(text.substr(0, colon), a) && ToNumber(text.substr(colon + 1), b);
}

// NaN fails both comparisons and so counts as out of range.
bool InRange(double v, double lo, double hi) { return v >= lo && v <= hi; }

// Applies one key=value to a voice; returns an error text, empty when fine.
std::string ApplyKey(Voice& v, const std::string& key, const std::string& value) {
    double a = 0, b = 0;
    // Stores the value only after it has parsed and passed its range, so a bad one leaves the
    // field as it was.
    auto number = [&](double& field, double lo, double hi) -> std::string {
        if (!ToNumber(value, a) || !InRange(a, lo, hi)) return "bad value \"" + value + "\" for " + key;
        field = a;
        return "";
    };
    if (key == "start") return number(v.start, 0, kMaxClipSeconds);
    if (key == "length") return number(v.length, 0, kMaxClipSeconds);
    if (key == "vol") return number(v.vol, 0, 1);
    if (key == "duty") return number(v.duty, 0.01, 0.99);
    if (key == "attack") return number(v.attack, 0, kMaxClipSeconds);
    if (key == "decay") return number(v.decay, 0, kMaxClipSeconds);
    if (key == "sustain") return number(v.sustain, 0, 1);
    if (key == "release") return number(v.release, 0, kMaxClipSeconds);
    if (key == "gate") return number(v.gate, 0.05, 1);
    if (key == "seed") {
        // Zero is refused because the noise register would stay at zero for good; 65535 is the
        // most its sixteen bits hold. A fraction is cut off.
        if (!ToNumber(value, a) || !InRange(a, 1, 65535)) return "bad value \"" + value + "\" for seed";
        v.seed = static_cast<uint32_t>(a);
        return "";
    }
    if (key == "slide") {
        if (value != "linear" && value != "exp") return "slide is linear or exp, not \"" + value + "\"";
        v.linearSlide = value == "linear";
        return "";
    }
    if (key == "freq") {
        // A single number is a steady pitch, so both ends get it; "440:880" is a slide.
        if (ToNumber(value, a))
            b = a;
        else if (!ToPair(value, a, b))
            return "bad value \"" + value + "\" for freq";
        // The lower bound also keeps f1 / f0 finite and above zero, which the exponential slide
        // needs.
        if (!InRange(a, 1, 22000) || !InRange(b, 1, 22000)) return "freq must be within 1 .. 22000";
        v.f0 = a;
        v.f1 = b;
        return "";
    }
    if (key == "vib" || key == "trem" || key == "repeat") {
        // Rates in Hz, depths in semitones (vib) or a fraction (trem), the repeat's interval in
        // seconds: bounded, since the renderer turns them into sample positions.
        const double mostA = key == "repeat" ? 64 : kMostRate, mostB = key == "repeat" ? kMaxClipSeconds : 48;
        if (!ToPair(value, a, b) || !InRange(a, 0, mostA) || !InRange(b, 0, mostB))
            return "bad value \"" + value + "\" for " + key;
        if (key == "vib") v.vibRate = a, v.vibDepth = b;
        // A depth above 1 would push the tremolo factor below zero and flip the wave.
        if (key == "trem") v.tremRate = a, v.tremDepth = std::min(b, 1.0);
        if (key == "repeat") {
            // The shared check starts at 0, so counts below 1 are caught here. The count includes
            // the first playing: 1 means no repetition.
            if (a < 1 || a > 64) return "repeat count must be within 1 .. 64";
            v.repeatCount = static_cast<int>(a);
            v.repeatInterval = b;
        }
        return "";
    }
    if (key == "arp") {
        // The rate follows the last colon. With 0,4,7:30 each step lasts 1/30 s and the pattern
        // comes round every 0.1 s.
        auto colon = value.rfind(':');
        if (colon == std::string::npos || !ToNumber(value.substr(colon + 1), v.arpRate) || v.arpRate <= 0 ||
            v.arpRate > kMostRate)
            return "arp needs steps and a rate (up to 1000 steps a second), as arp=0,4,7:30";
        v.arp.clear();
        std::stringstream steps(value.substr(0, colon));
        std::string step;
        while (std::getline(steps, step, ',')) {
            if (!ToNumber(step, a) || !InRange(a, -48, 48)) return "bad arp step \"" + step + "\"";
            v.arp.push_back(a);
        }
        return v.arp.empty() ? "arp needs at least one step" : "";
    }
    return "unknown key \"" + key + "\"";
}

// Loudness from 0 to 1 at t seconds into the voice: a rise, a fall to the sustain level, then a
// hold. With attack 0.1, decay 0.1 and sustain 0.5, t = 0.15 gives 1 - 0.5 * 0.05 / 0.1 = 0.75. A
// stage of zero length is skipped, which also avoids dividing by it.
double Envelope(const Voice& v, double t) {
    double level;
    if (v.attack > 0 && t < v.attack) {
        level = t / v.attack;
    } else if (v.decay > 0 && t < v.attack + v.decay) {
        level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    } else {
        level = v.sustain;
    }
    double untilEnd = v.length - t;
    // The release is counted back from the end and multiplies whatever stage is running, so a
    // voice too short for its attack still fades out. With release 0.01, the level is halved 0.005
    // s before the end.
    if (v.release > 0 && untilEnd < v.release) level *= std::max(0.0, untilEnd / v.release);
    return level;
}

// Sixteen-bit Galois shift register: the coarse, repeatable noise of old sound chips.
float NextNoise(uint32_t& state) {
    // The bit shifted out decides both the feedback and the result. State 1 returns 1 and becomes
    // 0xB400; a nonzero state never turns into zero, since the feedback sets the top bit.
    uint32_t lsb = state & 1u;
    state >>= 1;
    if (lsb) state ^= 0xB400u;
    return lsb ? 1.0f : -1.0f;
}

// The samples one repeat of a voice covers: where it starts and how many.
size_t FirstSample(const Voice& v, int repeat, int rate) {
    // Start 0.5 with interval 0.25 puts repeat 2 at 1 s, sample 44100 at that rate. CountOf and
    // Render both use this rounding, so their lengths match.
    return static_cast<size_t>(std::llround((v.start + repeat * v.repeatInterval) * rate));
}
size_t SampleCount(const Voice& v, int rate) { return static_cast<size_t>(std::llround(v.length * rate)); }

// An exponential slide stepped by its ratio per sample drifts by rounding; it is worked out
// exactly again this often.
constexpr size_t kExactSlideEvery = 4096;

// Adds a voice with all its repeats to what is already in the buffer. Fast mode replaces most
// power calls with ratios worked out beforehand or stepped per sample; the result is the same up
// to rounding.
void Render(const Voice& v, int rate, std::vector<float>& out, SynthesisMode mode) {
    const bool fast = mode == SynthesisMode::Fast;
    std::vector<double> arpRatio;
    for (double step : v.arp) arpRatio.push_back(std::pow(2.0, step / 12));
    for (int r = 0; r < v.repeatCount; ++r) {
        const size_t first = FirstSample(v, r, rate);
        const size_t count = SampleCount(v, rate);
        // Only ever grows the buffer, so earlier voices are kept and gaps between repeats stay
        // silent.
        if (out.size() < first + count) out.resize(first + count, 0.0f);
        // Phase, noise and slide start afresh for each repeat, which makes the repeats sound
        // alike.
        double phase = 0;
        uint32_t lfsr = v.seed;
        float noise = NextNoise(lfsr);
        const double slideRatio = v.f1 / v.f0;
        // The factor that, applied once per sample, covers the whole slide: 440 to 880 over 0.2 s
        // at 44100 Hz takes 8820 steps of 2^(1/8820).
        const double slideStep = v.length > 0 ? std::pow(slideRatio, 1.0 / (v.length * rate)) : 1;
        double slid = v.f0;
        for (size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / rate;
            double u = v.length > 0 ? t / v.length : 0;
            // Halfway from 440 to 880 a linear slide is at 660 Hz, an exponential one at about 622
            // Hz, which is half the musical distance.
            double f;
            if (v.linearSlide)
                f = v.f0 + (v.f1 - v.f0) * u;
            else if (!fast)
                f = v.f0 * std::pow(slideRatio, u);
            else
                f = slid = i % kExactSlideEvery == 0 ? v.f0 * std::pow(slideRatio, u) : slid * slideStep;
            if (v.vibDepth > 0) {
                // Dividing by 12 gives octaves, as the power of two expects: a depth of 12 swings
                // between half and double the frequency.
                const double semitones = v.vibDepth * std::sin(kTwoPi * v.vibRate * t) / 12;
                f *= fast ? std::exp2(semitones) : std::pow(2.0, semitones);
            }
            if (!v.arp.empty()) {
                // The cast drops the fraction: at 0.05 s and 30 steps a second, 1.5 becomes 1, the
                // second step. The remainder starts the pattern over.
                const size_t k = static_cast<size_t>(t * v.arpRate) % v.arp.size();
                f *= fast ? arpRatio[k] : std::pow(2.0, v.arp[k] / 12);
            }
            double before = phase;
            // Phase counts cycles and is summed sample by sample. Computing it as frequency times
            // time would make the wave jump whenever a slide, vibrato or arpeggio changes the
            // pitch.
            phase += f / rate;
            double frac = phase - std::floor(phase);
            double s;
            switch (v.wave) {
                case Wave::Square: s = frac < v.duty ? 1 : -1; break;
                // Runs from 1 at the start of a cycle down to -1 in the middle and back.
                case Wave::Triangle: s = 4 * std::fabs(frac - 0.5) - 1; break;
                case Wave::Saw: s = 2 * frac - 1; break;
                case Wave::Sine: s = std::sin(kTwoPi * phase); break;
                case Wave::Noise:
                default:
                    // A new noise value is drawn only when a whole cycle has passed, so the
                    // frequency sets how coarse the noise is.
                    if (std::floor(phase) != std::floor(before)) noise = NextNoise(lfsr);
                    s = noise;
                    break;
            }
            // Swings between 1 - tremDepth and 1, so tremolo only ever makes the voice quieter: a
            // depth of 0.5 moves between 0.5 and 1.
            double trem = v.tremDepth > 0 ? 1 - v.tremDepth * (0.5 + 0.5 * std::sin(kTwoPi * v.tremRate * t)) : 1;
            // The sum may go past 1 here; Make brings it into range once all voices are in.
            out[first + i] += static_cast<float>(s * v.vol * trem * Envelope(v, t));
        }
    }
}

// Parses "WAVE key=value ..." into a voice.
std::string ParseVoice(std::istringstream& words, Voice& v) {
    std::string waveName;
    if (!(words >> waveName)) return "a wave is missing (square, triangle, saw, sine or noise)";
    auto wave = WaveFromName(waveName);
    if (!wave) return "unknown wave \"" + waveName + "\"";
    v.wave = *wave;
    std::string pair;
    // Keys apply in the order written, so a repeated key takes its last value.
    while (words >> pair) {
        auto eq = pair.find('=');
        if (eq == std::string::npos || eq == 0) return "expected key=value, not \"" + pair + "\"";
        std::string error = ApplyKey(v, pair.substr(0, eq), pair.substr(eq + 1));
        if (!error.empty()) return error;
    }
    return "";
}

// Parses the note list of a `notes` line into one voice per note.
std::string ParseNotes(const std::string& list, const Voice& base, double bpm, std::vector<Voice>& voices) {
    std::istringstream words(list);
    std::string token;
    double at = base.start;
    while (words >> token) {
        auto colon = token.find(':');
        // A note without a colon lasts one beat. At tempo 120, A4:2 takes 2 * 60 / 120 = 1 s and
        // sounds for 0.9 s with the default gate.
        double beats = 1;
        if (colon != std::string::npos && (!ToNumber(token.substr(colon + 1), beats) || beats <= 0 || beats > 64))
            return "bad note length in \"" + token + "\"";
        std::string name = token.substr(0, colon);
        double seconds = beats * 60 / bpm;
        // R is a rest: it adds no voice but still moves the time on.
        if (name != "R") {
            auto f = SoundSynth::NoteFrequency(name);
            if (!f) return "unknown note \"" + name + "\"";
            // Wave, envelope, seed and repeats come from the line's own keys; its length and freq
            // are replaced by the note's.
            Voice v = base;
            v.start = at;
            v.length = seconds * base.gate;
            v.f0 = v.f1 = *f;
            voices.push_back(v);
        }
        // Moves on by the full note, not the gated part, so changing the gate leaves the rhythm
        // alone.
        at += seconds;
        if (at > kMaxClipSeconds) return "the tune is longer than 30 s";
    }
    return "";
}

}  // namespace

// Takes a capital letter, an optional # or b, and one octave digit from 0 to 8; other forms give
// no value. A4 becomes 12 * 5 + 9 = 69, the 440 Hz reference, and C4 becomes 60, about 261.6 Hz.
std::optional<double> SoundSynth::NoteFrequency(const std::string& note) {
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (note.size() < 2 || note.size() > 3) return std::nullopt;
    auto it = steps.find(note[0]);
    if (it == steps.end()) return std::nullopt;
    int semitone = it->second;
    size_t i = 1;
    if (note[i] == '#')
        ++semitone, ++i;
    else if (note[i] == 'b')
        --semitone, ++i;
    // The length is compared first, so a name that ends after its accidental is refused before the
    // missing digit is looked at.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return std::nullopt;
    int midi = 12 * (note[i] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {
// A clip as its text describes it, checked: what the samples are made from.
struct Recipe {
    std::vector<Voice> voices;
    // When set, the clip has exactly this length, whatever the voices cover.
    std::optional<double> fixedLength;
    double lowpass = 9000;
    int rate = 44100;
};

// Without a fixed length the clip ends with its last-ending repeat. A 0.2 s voice played twice at
// an interval of 0.5 s ends at 22050 + 8820 = 30870 samples.
size_t CountOf(const Recipe& recipe) {
    if (recipe.fixedLength) return static_cast<size_t>(std::llround(*recipe.fixedLength * recipe.rate));
    size_t count = 0;
    for (const Voice& v : recipe.voices)
        for (int r = 0; r < v.repeatCount; ++r)
            count = std::max(count, FirstSample(v, r, recipe.rate) + SampleCount(v, recipe.rate));
    return count;
}

std::vector<float> Make(const Recipe& recipe, SynthesisMode mode) {
    std::vector<float> samples;
    samples.reserve(CountOf(recipe));
    for (const Voice& v : recipe.voices) Render(v, recipe.rate, samples, mode);
    // Done after rendering, which may have grown the buffer past the fixed length; this cuts the
    // surplus or pads with silence.
    if (recipe.fixedLength) samples.resize(CountOf(recipe), 0.0f);
    // A gentle one-pole low-pass takes the sting out of the raw square edges.
    const double a = 1 - std::exp(-kTwoPi * recipe.lowpass / recipe.rate);
    // The filter starts from silence, so a clip that begins at full level is softened too.
    double y = 0;
    for (float& s : samples) {
        // Moves part of the way to the input each sample. At 9000 Hz and a rate of 44100, a is
        // about 0.72, so a jump from 0 to 1 gives 0.72, then 0.92.
        y += a * (s - y);
        // Only the stored sample is clamped; y keeps its full value, so the limit does not feed
        // back into the filter.
        s = std::clamp(static_cast<float>(y), -1.0f, 1.0f);
    }
    return samples;
}

std::optional<Recipe> Read(const std::string& text, int sampleRate, std::string& error) {
    Recipe recipe;
    recipe.rate = sampleRate;
    std::vector<Voice>& voices = recipe.voices;
    double bpm = 120;
    std::optional<double>& fixedLength = recipe.fixedLength;
    double& lowpass = recipe.lowpass;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Captures the line number by reference, so the message names the line being read at the time
    // of the failure.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::string list;
        // The spaces are part of the separator, which keeps it apart from the colon in a pair such
        // as freq=440:880.
        if (auto colon = line.find(" : "); colon != std::string::npos) {
            list = line.substr(colon + 3);
            line.erase(colon);
        }
        std::istringstream words(line);
        std::string statement;
        // Blank lines are skipped but have been counted, so error messages keep the file's own
        // numbering.
        if (!(words >> statement)) continue;
        if (statement == "length" || statement == "tempo" || statement == "lowpass") {
            std::string value, extra;
            double v = 0;
            if (!(words >> value) || (words >> extra) || !ToNumber(value, v) || v <= 0 || v > kMaxClipSeconds * 20)
                return fail(statement + " needs one positive number");
            if (statement == "length") {
                if (v > kMaxClipSeconds) return fail("a clip is at most 30 s long");
                // Like lowpass, this holds for the whole clip wherever it stands in the text, and
                // the last one wins.
                fixedLength = v;
            } else if (statement == "lowpass") {
                if (v < 100 || v > 22000) return fail("lowpass must be within 100 .. 22000 Hz");
                lowpass = v;
            } else {
                // Applies to the notes lines after it; notes already read keep their earlier
                // timing.
                bpm = v;
            }
        } else if (statement == "voice" || statement == "notes") {
            Voice v;
            // Gives a line its own noise unless it sets a seed: the first voice gets 1, the second
            // 7920. The remainder plus 1 stays within 1 .. 65535, never zero.
            v.seed = static_cast<uint32_t>(voices.size() * 7919 % 65535 + 1);
            std::string problem = ParseVoice(words, v);
            if (!problem.empty()) return fail(problem);
            if (statement == "notes") {
                if (list.empty()) return fail("notes need a list after \" : \"");
                problem = ParseNotes(list, v, bpm, voices);
                if (!problem.empty()) return fail(problem);
            } else {
                if (!list.empty()) return fail("a voice takes no note list");
                voices.push_back(v);
            }
        } else {
            return fail("unknown statement \"" + statement + "\"");
        }
    }
    if (voices.empty()) {
        error = "no voice or notes";
        return std::nullopt;
    }
    // Counts rendering work, not playing time: 64 overlapping repeats of 4 s can fit inside 30 s,
    // yet make 256 s of samples to work out.
    double voiceSeconds = 0;
    for (const Voice& v : voices) voiceSeconds += v.repeatCount * v.length;
    if (voiceSeconds > kMostVoiceSeconds) {
        error = "the voices add up to more than 240 s of sound";
        return std::nullopt;
    }
    // Intervals are never negative, so checking the last repeat covers the earlier ones.
    for (const Voice& v : voices)
        if (v.start + (v.repeatCount - 1) * v.repeatInterval + v.length > kMaxClipSeconds) {
            error = "a voice ends after 30 s";
            return std::nullopt;
        }
    return recipe;
}

std::optional<AudioClip> FromFile(const std::string& path, int sampleRate, std::string& error, bool later) {
    auto text = ReadTextFile(path);
    if (!text) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    // The clip is named after the file without folder or extension: jump.txt becomes "jump".
    std::string name = std::filesystem::path(path).stem().string();
    auto clip = later ? SoundSynth::ParseLater(name, *text, sampleRate, error)
                      : SoundSynth::Parse(name, *text, sampleRate, error);
    // Puts the path in front of the parser's message, so an error list from many files stays
    // readable.
    if (!clip) error = path + ": " + error;
    return clip;
}
}  // namespace

std::optional<AudioClip> SoundSynth::Parse(const std::string& clipName, const std::string& text, int sampleRate,
                                           std::string& error, SynthesisMode mode) {
    auto recipe = Read(text, sampleRate, error);
    if (!recipe) return std::nullopt;
    AudioClip clip;
    clip.name = clipName;
    clip.sampleRate = sampleRate;
    clip.samples = Make(*recipe, mode);
    return clip;
}

std::optional<AudioClip> SoundSynth::ParseLater(const std::string& clipName, const std::string& text, int sampleRate,
                                                std::string& error) {
    auto recipe = Read(text, sampleRate, error);
    if (!recipe) return std::nullopt;
    AudioClip clip;
    clip.name = clipName;
    clip.sampleRate = sampleRate;
    // Has to be taken before the recipe is moved into the callback below, which leaves this one
    // emptied.
    const size_t count = CountOf(*recipe);
    // The callback owns the recipe, so the samples can be made after the text and this call are
    // gone.
    clip.later =
        std::make_shared<ClipSamples>(count, [made = std::move(*recipe)] { return Make(made, SynthesisMode::Fast); });
    return clip;
}

std::optional<AudioClip> SoundSynth::Load(const std::string& path, int sampleRate, std::string& error) {
    return FromFile(path, sampleRate, error, false);
}

std::optional<AudioClip> SoundSynth::LoadLater(const std::string& path, int sampleRate, std::string& error) {
    return FromFile(path, sampleRate, error, true);
}

}  // namespace iv
