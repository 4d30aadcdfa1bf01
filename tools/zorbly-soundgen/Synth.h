#pragma once
// Small synthesis kit for the game's sounds: a stereo track to write notes into, and the few
// instruments the tune and the effects are made of.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace soundgen {

constexpr int kSampleRate = 44100;

double MidiToHz(int note);

struct StereoGains {
    float left, right;
};
// Equal-power panning, from -1 (left) through 0 (centre, both sides at full level) to 1 (right).
StereoGains Pan(float pan);

class Track {
  public:
    // A circular track wraps whatever runs past its end onto its start, so it loops seamlessly.
    Track(double seconds, bool circular);

    int64_t Frames() const { return static_cast<int64_t>(left_.size()); }
    void Add(int64_t frame, float left, float right);
    void Mix(const Track& other, float gain);
    // Feedback echo; on a circular track the echoes of the end ring on at the start.
    void Echo(double seconds, float feedback, float wet);
    void NormalizePeak(float peak);
    engine::ClipPtr ToClip(const char* name, bool stereo) const;

  private:
    int64_t Index(int64_t frame) const;

    bool circular_;
    std::vector<float> left_, right_;
};

// Deterministic white noise, so every build makes the same files.
class Noise {
  public:
    float Next();

  private:
    uint32_t state_ = 0x2545F491u;
};

struct Note {
    double start;     // seconds
    double duration;  // seconds the note is held
    double hz;
    float gain;
    float pan = 0;
};

// Soft electric piano: a frequency-modulated sine whose brightness fades as it rings.
void Keys(Track& track, const Note& note);
// Short plucked tone for arpeggios.
void Pluck(Track& track, const Note& note);
// Warm sustained pad of two slightly detuned voices.
void Pad(Track& track, const Note& note);
// Round bass with a touch of its octave.
void Bass(Track& track, const Note& note);
// Chime: a bright bell that rings for about a second.
void Chime(Track& track, const Note& note);
// A sine that glides from `hz` to `endHz`, for blips and thuds.
void Glide(Track& track, const Note& note, double endHz, double decay);

void Kick(Track& track, double start, float gain);
void Snare(Track& track, Noise& noise, double start, float gain);
void HiHat(Track& track, Noise& noise, double start, float gain);
// Band of noise whose colour sweeps from dark to bright and back: air moving past.
void Whoosh(Track& track, Noise& noise, double start, double duration, float gain);
// Burst of dark noise with a fast decay.
void Thump(Track& track, Noise& noise, double start, double decay, float gain);

}  // namespace soundgen
