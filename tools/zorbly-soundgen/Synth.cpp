/*
 * Renders instrument voices as samples and sums them into stereo tracks. An instrument gives
 * Render a function of time, and Render calls it once per frame, in order, then pans the value and
 * adds it to the track. Glides and noise voices keep state between calls and rely on that order.
 * Sums are not limited on the way, so a track is levelled with NormalizePeak before ToClip copies
 * it out.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Writes `seconds` of a voice into the track, asking `voice(t)` for the value at t seconds into it.
template <class Voice>
void Render(Track& track, double start, double seconds, float pan, Voice voice) {
    // Rounded to the nearest frame: a start of 0.625 s is frame 27562.5 and becomes 27563. Frames
    // outside the track are left for Add to wrap or drop.
    const auto first = static_cast<int64_t>(std::llround(start * kSampleRate));
    const auto count = static_cast<int64_t>(seconds * kSampleRate);
    const StereoGains gains = Pan(pan);
    for (int64_t i = 0; i < count; ++i) {
        const float value = voice(static_cast<double>(i) / kSampleRate);
        track.Add(first + i, value * gains.left, value * gains.right);
    }
}

// Rises over `attack`, holds until `hold`, then falls away over `release`: no clicks at either end.
double Envelope(double t, double attack, double hold, double release) {
    if (t < attack) return t / attack;
    if (t < hold) return 1;
    // For a note held 0.5 s with a release of 0.35 s, the level is 0.5 at 0.675 s and 0 from 0.85
    // s. The clamp stops it from going negative, which would bring the sound back inverted.
    return std::max(0.0, 1 - (t - hold) / release);
}

double Sine(double hz, double t) {
    return std::sin(kTwoPi * hz * t);
}

}  // namespace

// Note 69 is 440 Hz and every 12 notes double the frequency, so 81 gives 880 Hz.
double MidiToHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

Track::Track(double seconds, bool circular)
    : circular_(circular),
      left_(static_cast<size_t>(seconds * kSampleRate)),
      right_(static_cast<size_t>(seconds * kSampleRate)) {}

// The remainder of a negative number is negative in C++, hence the second step: with 100 frames,
// -1 becomes -1, then 99. A circular track needs at least one frame, as its length is the divisor.
// Otherwise -1 marks a frame outside the track, which Add ignores and Echo takes as silence.
int64_t Track::Index(int64_t frame) const {
    if (circular_) return ((frame % Frames()) + Frames()) % Frames();
    return frame >= 0 && frame < Frames() ? frame : -1;
}

StereoGains Pan(float pan) {
    // Maps -1..1 to a quarter circle, so the squares of the two gains add up to 2 at any position:
    // 1 and 1 in the centre, 0 and about 1.414 at the far right.
    const double angle = (pan + 1) * std::numbers::pi / 4;
    return {static_cast<float>(std::cos(angle) * std::numbers::sqrt2),
            static_cast<float>(std::sin(angle) * std::numbers::sqrt2)};
}

void Track::Add(int64_t frame, float left, float right) {
    const int64_t i = Index(frame);
    if (i < 0) return;
    left_[i] += left;
    right_[i] += right;
}

// Both tracks are aligned at their first frame, and frames beyond the shorter one are left out.
void Track::Mix(const Track& other, float gain) {
    for (int64_t i = 0; i < std::min(Frames(), other.Frames()); ++i) {
        left_[i] += other.left_[i] * gain;
        right_[i] += other.right_[i] * gain;
    }
}

void Track::Echo(double seconds, float feedback, float wet) {
    const auto delay = static_cast<int64_t>(seconds * kSampleRate);
    // The right side echoes a little later than the left, which widens the sound.
    const int64_t delays[2] = {delay, delay + delay / 3};
    std::vector<float>* sides[2] = {&left_, &right_};
    for (int side = 0; side < 2; ++side) {
        // A copy, because the side itself is overwritten below while the echo must be built from
        // the untouched signal.
        const std::vector<float> dry = *sides[side];
        std::vector<float> echo(dry.size());
        // Two passes on a circular track, so the end's echoes are in place at the start.
        const int passes = circular_ ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            for (int64_t i = 0; i < Frames(); ++i) {
                const int64_t from = Index(i - delays[side]);
                // Reading back from `echo` as well makes the repeats: with a feedback of 0.35, a
                // sample of 1 returns as 0.35, then 0.1225, and so on. Feedback has to stay below
                // 1 for the repeats to die away.
                echo[i] = from < 0 ? 0 : (dry[from] + echo[from]) * feedback;
            }
        }
        for (int64_t i = 0; i < Frames(); ++i) (*sides[side])[i] = dry[i] + echo[i] * wet;
    }
}

void Track::NormalizePeak(float peak) {
    float loudest = 0;
    for (int64_t i = 0; i < Frames(); ++i)
        loudest = std::max({loudest, std::abs(left_[i]), std::abs(right_[i])});
    // A silent track stays as it is, since there is no peak to divide by.
    if (loudest == 0) return;
    // One factor for both sides keeps the stereo balance. It also raises quiet tracks: a peak of
    // 0.4 with a target of 0.8 doubles every sample.
    const float scale = peak / loudest;
    for (int64_t i = 0; i < Frames(); ++i) {
        left_[i] *= scale;
        right_[i] *= scale;
    }
}

engine::ClipPtr Track::ToClip(const char* name, bool stereo) const {
    std::vector<float> samples;
    samples.reserve(left_.size() * (stereo ? 2 : 1));
    for (int64_t i = 0; i < Frames(); ++i) {
        if (stereo) {
            samples.push_back(left_[i]);
            samples.push_back(right_[i]);
        } else {
            // The average keeps a centred voice at its level, as both sides then hold the same
            // value.
            samples.push_back((left_[i] + right_[i]) * 0.5f);
        }
    }
    return std::make_shared<engine::AudioClip>(name, kSampleRate, stereo ? 2 : 1, std::move(samples));
}

// A xorshift generator: the state must never be zero, as zero would only produce zero again. The
// steps never turn a nonzero state into zero.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing the 32-bit state by 2^31 gives 0 to 2, shifted here to -1 to 1.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

void Keys(Track& track, const Note& n) {
    const double release = 0.35;
    Render(track, n.start, n.duration + release, n.pan, [&](double t) {
        // Sets how far the modulator bends the phase: 1.6 at the strike, about 0.22 after half a
        // second. Both sines run at the note's own frequency, so the overtones stay in tune with
        // it.
        const double brightness = 1.6 * std::exp(-t * 4);
        const double modulator = brightness * std::sin(kTwoPi * n.hz * t);
        const double ring = std::exp(-t * 1.2) * Envelope(t, 0.005, n.duration, release);
        return static_cast<float>(n.gain * ring * std::sin(kTwoPi * n.hz * t + modulator));
    });
}

void Pluck(Track& track, const Note& n) {
    Render(track, n.start, n.duration + 0.4, n.pan, [&](double t) {
        const double tone = Sine(n.hz, t) + 0.4 * Sine(2 * n.hz, t) * std::exp(-t * 8);
        // The hold of 10 s lies beyond any note of ordinary length, so the envelope only softens
        // the attack and the exponential does the fading.
        return static_cast<float>(n.gain * tone * std::exp(-t * 6) * Envelope(t, 0.004, 10, 1));
    });
}

void Pad(Track& track, const Note& n) {
    const double attack = 0.5, release = 0.8;
    Render(track, n.start, n.duration + release, n.pan, [&](double t) {
        // The two voices sit 0.15% below and above the pitch, so they drift in and out of phase:
        // at 200 Hz they are 0.6 Hz apart, a slow swell every 1.7 s.
        const double a = Sine(n.hz * 0.9985, t) + 0.25 * Sine(2 * n.hz * 0.9985, t);
        const double b = Sine(n.hz * 1.0015, t) + 0.25 * Sine(2 * n.hz * 1.0015, t);
        return static_cast<float>(n.gain * 0.5 * (a + b) * Envelope(t, attack, n.duration, release));
    });
}

void Bass(Track& track, const Note& n) {
    const double release = 0.08;
    Render(track, n.start, n.duration + release, n.pan, [&](double t) {
        const double tone = Sine(n.hz, t) + 0.3 * Sine(2 * n.hz, t) * std::exp(-t * 5);
        const double body = 0.75 + 0.25 * std::exp(-t * 6);
        return static_cast<float>(n.gain * tone * body * Envelope(t, 0.01, n.duration, release));
    });
}

void Chime(Track& track, const Note& n) {
    Render(track, n.start, n.duration + 1.0, n.pan, [&](double t) {
        // The upper partials lie slightly off whole multiples and fade sooner, which gives the
        // metallic strike and leaves a purer tone ringing.
        const double tone = Sine(n.hz, t) + 0.5 * Sine(2.01 * n.hz, t) * std::exp(-t * 5) +
                            0.25 * Sine(3.98 * n.hz, t) * std::exp(-t * 9);
        return static_cast<float>(n.gain * tone * std::exp(-t * 3.5) * Envelope(t, 0.003, 10, 1));
    });
}

void Glide(Track& track, const Note& n, double endHz, double decay) {
    double phase = 0;
    Render(track, n.start, n.duration, n.pan, [&](double t) {
        // Moves by equal ratios, as pitch is heard: from 1320 to 880 Hz the midpoint is about 1078
        // Hz, not 1100. Both frequencies must be above zero.
        const double hz = n.hz * std::pow(endHz / n.hz, std::min(1.0, t / n.duration));
        // The phase is summed frame by frame, because multiplying a changing frequency by the time
        // would give the wrong pitch.
        phase += kTwoPi * hz / kSampleRate;
        const double fade = Envelope(t, 0.003, n.duration - 0.02, 0.02);
        return static_cast<float>(n.gain * std::sin(phase) * std::exp(-t * decay) * fade);
    });
}

void Kick(Track& track, double start, float gain) {
    Glide(track, {start, 0.3, 120, gain}, 45, 9);
}

void Snare(Track& track, Noise& noise, double start, float gain) {
    float previous = 0;
    Render(track, start, 0.18, 0.1f, [&](double t) {
        const float white = noise.Next();
        const float bright = white - previous;  // first difference: keeps the hiss, drops the rumble
        previous = white;
        const double body = 0.5 * Sine(190, t) * std::exp(-t * 30);
        return static_cast<float>(gain * (0.6 * bright * std::exp(-t * 22) + body));
    });
}

void HiHat(Track& track, Noise& noise, double start, float gain) {
    float previous = 0;
    Render(track, start, 0.06, -0.3f, [&](double t) {
        const float white = noise.Next();
        // The same first difference as in Snare, without a tonal body and with a much faster
        // decay.
        const float bright = white - previous;
        previous = white;
        return static_cast<float>(gain * bright * std::exp(-t * 70));
    });
}

void Whoosh(Track& track, Noise& noise, double start, double duration, float gain) {
    float low = 0;
    Render(track, start, duration, 0, [&](double t) {
        const double x = t / duration;
        const double openness = 0.02 + 0.3 * std::sin(std::numbers::pi * x);  // filter opens, then closes
        // A one-pole low-pass: `low` moves a fraction of the way to each new noise value. The
        // fraction goes from 0.02 to 0.32 halfway and back, and a larger one lets more high
        // frequencies through.
        low += static_cast<float>(openness) * (noise.Next() - low);
        return static_cast<float>(gain * low * std::sin(std::numbers::pi * x) * 3);
    });
}

void Thump(Track& track, Noise& noise, double start, double decay, float gain) {
    float low = 0;
    // Long enough for the decay to reach e^-5, under 1% of the level: a decay of 18 renders about
    // 0.28 s. The decay must be above zero.
    Render(track, start, 5 / decay, 0, [&](double t) {
        low += 0.08f * (noise.Next() - low);
        return static_cast<float>(gain * low * 4 * std::exp(-t * decay) * Envelope(t, 0.002, 10, 1));
    });
}

}  // namespace soundgen
