// SoundSynth: makes a clip from a small text description of retro voices (square, triangle,
// saw, sine and noise) with envelopes, pitch slides, vibrato, arpeggios and note sequences.
//
// One statement a line; "#" starts a comment.
//   length SECONDS                 clip length (default: where the last voice ends)
//   tempo BPM                      beats per minute of the `notes` lines below it (default 120)
//   lowpass HZ                     softening of the whole clip (default 9000)
//   voice WAVE key=value ...       one sound
//   notes WAVE key=value ... : NOTE:BEATS ...   a tune, one voice per note, played in turn
// WAVE is square, triangle, saw, sine or noise. Keys (seconds and Hz unless said):
//   start, length, freq=F or freq=F0:F1 (slide, exponential; slide=linear for a straight one),
//   vol (0..1), duty (square, 0..1), attack, decay, sustain (level 0..1), release,
//   vib=RATE:SEMITONES, trem=RATE:DEPTH, arp=S1,S2,...:RATE (semitone steps cycled at RATE),
//   repeat=COUNT:INTERVAL, seed (noise), gate (notes: fraction of a note that sounds, default 0.9).
// Rates are at most 1000 a second, vibrato at most 48 semitones, a repeat at most 64 times and 30 s
// apart; a clip lasts at most 30 s and all its voices together at most 240 s.
// For noise, freq is how often a new random level is drawn: low is a rumble, high a hiss.
// Notes are C4, F#5, Bb3 ...; R is a rest. BEATS may be a fraction (0.5).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace iv {

// How the samples are worked out: Fast, the game's, steps a pitch slide by a ratio a sample
// (worked out afresh every few thousand samples) and reads arpeggio steps from a table;
// Straightforward raises to a power at every sample, as the keys are defined. They differ by
// rounding alone; the tests hold the one to the other.
enum class SynthesisMode { Fast, Straightforward };

class SoundSynth {
public:
    // The clip, or nullopt with "line N: what is wrong" in error.
    static std::optional<AudioClip> Parse(const std::string& clipName, const std::string& text, int sampleRate,
                                          std::string& error, SynthesisMode mode = SynthesisMode::Fast);
    // The same clip checked and measured now, its samples made later (AudioClip::Samples): the
    // text is read whole first, so every error is found here.
    static std::optional<AudioClip> ParseLater(const std::string& clipName, const std::string& text, int sampleRate,
                                               std::string& error);
    // Reads a description file; the clip takes the file's name without ".txt". Errors name the file.
    static std::optional<AudioClip> Load(const std::string& path, int sampleRate, std::string& error);
    // Load, with the samples made later.
    static std::optional<AudioClip> LoadLater(const std::string& path, int sampleRate, std::string& error);
    // Frequency of a note name such as "A4" (440) or "C#5"; nullopt for anything else.
    static std::optional<double> NoteFrequency(const std::string& note);
};

}  // namespace iv
