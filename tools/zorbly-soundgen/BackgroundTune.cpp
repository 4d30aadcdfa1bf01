/*
 * Composes a looping tune from tables of chords and melody notes laid out on a fixed beat grid.
 * Melody and arpeggio go to one track, and pads, bass and drums to another. The first gets its
 * echo alone and is then mixed into the second, which keeps the low notes and drums dry. Both
 * tracks are circular, so notes that ring past the end sound over the opening.
 */
#include <array>
#include <vector>

#include "Sounds.h"

namespace soundgen {
namespace {

// Seconds per beat: 60 / 96 = 0.625, so a bar lasts 2.5 s.
constexpr double kBeat = 60.0 / 96;
constexpr int kBeatsPerBar = 4;

struct Chord {
    int bass;                // MIDI note of the bass root
    std::array<int, 3> pad;  // close voicing around middle C
};

// The pad notes must be listed low to high, because the arpeggio picks them by position.
constexpr Chord C{36, {60, 64, 67}};
constexpr Chord Am{45, {57, 60, 64}};
constexpr Chord F{41, {57, 60, 65}};
constexpr Chord G{43, {55, 59, 62}};
constexpr Chord Dm{38, {57, 62, 65}};
constexpr Chord Em{40, {55, 59, 64}};

// One chord per bar. This table sets the length of the tune, while the melody loops over its own
// table, so both need the same number of bars.
constexpr std::array<Chord, 16> kChords = {C, Am, F,  G,  C, Am, Dm, G,   // first phrase
                                           F, G,  Em, Am, F, G,  C,  G};  // answer, ending on the dominant

struct MelodyNote {
    int pitch;     // MIDI note
    double beats;  // length
};

// One line per bar; every bar adds up to four beats.
const std::vector<std::vector<MelodyNote>> kMelody = {
    {{76, 1}, {79, 1}, {77, 0.5}, {76, 0.5}, {74, 1}},
    {{72, 1.5}, {76, 0.5}, {72, 1}, {69, 1}},
    {{69, 1}, {72, 1}, {77, 1.5}, {76, 0.5}},
    {{74, 2}, {71, 1}, {74, 1}},
    {{76, 1}, {79, 1}, {84, 1}, {79, 1}},
    {{81, 1.5}, {79, 0.5}, {76, 1}, {72, 1}},
    {{74, 1}, {77, 1}, {81, 1}, {77, 1}},
    {{79, 2}, {74, 1}, {71, 1}},
    {{72, 0.5}, {74, 0.5}, {77, 1}, {81, 1}, {79, 1}},
    {{79, 1}, {77, 0.5}, {76, 0.5}, {74, 2}},
    {{76, 0.5}, {79, 0.5}, {83, 1}, {79, 1}, {76, 1}},
    {{81, 1.5}, {79, 0.5}, {76, 2}},
    {{77, 1}, {76, 0.5}, {74, 0.5}, {72, 1}, {69, 1}},
    {{71, 1}, {74, 1}, {79, 1.5}, {77, 0.5}},
    {{76, 3}, {72, 1}},
    {{74, 1}, {71, 1}, {67, 1}, {71, 1}},
};

// Chord tones, low to high, the arpeggio walks up and down over each half bar.
constexpr std::array<int, 4> kArpeggioOrder = {0, 1, 2, 1};

double BarStart(size_t bar) {
    return static_cast<double>(bar) * kBeatsPerBar * kBeat;
}

void WriteMelody(Track& track) {
    for (size_t bar = 0; bar < kMelody.size(); ++bar) {
        double at = BarStart(bar);
        for (const MelodyNote& note : kMelody[bar]) {
            // Held for 90% of the written length, 0.5625 s for one beat, so that neighbouring
            // notes stay distinct. The start still advances by the full length, which keeps the
            // bar on the grid.
            Keys(track, {at, note.beats * kBeat * 0.9, MidiToHz(note.pitch), 0.30f, 0.15f});
            at += note.beats * kBeat;
        }
    }
}

void WriteHarmony(Track& keys, Track& pads) {
    for (size_t bar = 0; bar < kChords.size(); ++bar) {
        const Chord& chord = kChords[bar];
        const double start = BarStart(bar);
        for (int pitch : chord.pad) Pad(pads, {start, kBeatsPerBar * kBeat, MidiToHz(pitch - 12), 0.05f});
        for (int eighth = 0; eighth < 2 * kBeatsPerBar; ++eighth) {
            // The second half of the bar repeats the walk an octave higher: over C it plays 60,
            // 64, 67, 64, then 72, 76, 79, 76.
            const int tone =
                chord.pad[kArpeggioOrder[eighth % kArpeggioOrder.size()]] + (eighth >= 4 ? 12 : 0);
            const float pan = eighth % 2 ? 0.45f : -0.45f;
            Pluck(keys, {start + eighth * kBeat / 2, kBeat / 2, MidiToHz(tone), 0.07f, pan});
        }
        Bass(pads, {start, 1.5 * kBeat, MidiToHz(chord.bass), 0.28f});
        Bass(pads, {start + 2 * kBeat, 1.5 * kBeat, MidiToHz(chord.bass), 0.24f});
        // A short fifth above the root on the last half beat leads into the next bar.
        Bass(pads, {start + 3.5 * kBeat, 0.45 * kBeat, MidiToHz(chord.bass + 7), 0.16f});
    }
}

void WriteBeat(Track& track) {
    // Shared by all the hits, so each one draws a fresh stretch of noise.
    Noise noise;
    for (size_t bar = 0; bar < kChords.size(); ++bar) {
        const double start = BarStart(bar);
        Kick(track, start, 0.45f);
        Kick(track, start + 2 * kBeat, 0.38f);
        Snare(track, noise, start + kBeat, 0.10f);
        Snare(track, noise, start + 3 * kBeat, 0.10f);
        for (int eighth = 0; eighth < 2 * kBeatsPerBar; ++eighth)
            HiHat(track, noise, start + eighth * kBeat / 2, eighth % 2 ? 0.05f : 0.025f);
    }
}

}  // namespace

Track BackgroundTune() {
    const double length = BarStart(kChords.size());
    Track mix(length, true), bright(length, true);
    WriteMelody(bright);
    WriteHarmony(bright, mix);
    // Must come after both writers and before the mix, or the echo would miss notes or catch the
    // drums.
    bright.Echo(0.75 * kBeat, 0.35f, 0.35f);
    WriteBeat(mix);
    mix.Mix(bright, 1.0f);
    mix.NormalizePeak(0.8f);
    return mix;
}

}  // namespace soundgen
