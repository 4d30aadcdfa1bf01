#pragma once
// The playback state of one audio source as the mixer sees it: the clip it plays, where it is in
// it, and the one-shots mixed over it. Sources change it on the main thread between mixes.
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// A place in a clip. Counting the part of a frame in device-rate steps keeps resampling exact:
// a clip ends after exactly its length in device frames, however long it plays.
struct ClipCursor {
    ClipPtr clip;
    int64_t frame = 0;     // whole clip frames played
    int64_t fraction = 0;  // and the part of the next one, in 1 / device rate
    float volume = 1;

    void Rewind() { frame = fraction = 0; }
};

struct AudioVoice {
    ClipCursor main;
    std::vector<ClipCursor> oneShots;
    bool loop = false;
    bool playing = false;    // started (waiting out a delay counts) and not yet played out
    bool paused = false;     // holds both the clip and the one-shots where they are
    bool mute = false;       // silent, but playback goes on
    float volume = 1;        // applies to the clip and the one-shots
    float distanceGain = 1;  // roll-off of positional sources, set from the listener's distance
    double delaySeconds = 0;

    void Start(double delay) {
        playing = true;
        paused = false;
        main.Rewind();
        delaySeconds = delay;
    }
    void Stop() {
        playing = false;
        paused = false;
        main.Rewind();
        delaySeconds = 0;
        oneShots.clear();
    }
    void AddOneShot(ClipPtr clip, float volumeScale) {
        ClipCursor shot;
        shot.clip = std::move(clip);
        shot.volume = volumeScale;
        oneShots.push_back(std::move(shot));
    }
    float Gain() const { return mute ? 0.0f : volume * distanceGain; }
};

}  // namespace engine
