/*
 * Builds short one-shot sounds by layering instruments on a track that does not loop. Each sound
 * normalizes its peak last, once all layers are in, so the gains given to the notes set the
 * balance between layers and the final call sets the loudness.
 */
#include "Sounds.h"

namespace soundgen {

Track ButtonSound() {
    Track track(0.15, false);
    Glide(track, {0, 0.15, 1320, 0.6f}, 880, 30);
    // An octave above the first glide at both ends (2640 to 1320, 1760 to 880), at a quarter of
    // its gain.
    Glide(track, {0, 0.15, 2640, 0.15f}, 1760, 45);
    track.NormalizePeak(0.7f);
    return track;
}

Track PopupSound() {
    Track track(0.35, false);
    Glide(track, {0, 0.22, 420, 0.6f}, 980, 8);
    Chime(track, {0.1, 0.05, MidiToHz(84), 0.25f});
    track.NormalizePeak(0.7f);
    return track;
}

Track SlideSound() {
    Track track(0.32, false);
    Noise noise;
    Whoosh(track, noise, 0, 0.32, 0.8f);
    Glide(track, {0, 0.3, 300, 0.12f}, 180, 6);
    track.NormalizePeak(0.9f);  // the swipe's sound carries over the music
    return track;
}

Track CrashSound() {
    Track track(0.45, false);
    Noise noise;
    Glide(track, {0, 0.45, 150, 0.8f}, 55, 9);
    Thump(track, noise, 0, 18, 0.6f);
    track.NormalizePeak(0.8f);
    return track;
}

Track SuccessSound() {
    Track track(1.6, false);
    const int arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Chime(track, {i * 0.11, 0.1, MidiToHz(arpeggio[i]), 0.3f});
    // The chord enters at 4 * 0.11 = 0.44 s, one step after the last chime at 0.33 s, so it keeps
    // the arpeggio's rhythm.
    for (int pitch : {72, 76, 79, 84}) Keys(track, {0.44, 0.6, MidiToHz(pitch), 0.12f});
    track.NormalizePeak(0.8f);
    return track;
}

Track TitleSound() {
    Track track(2.4, false);
    Noise noise;
    const int strum[] = {60, 64, 67, 72, 76};
    // Pan runs from -0.4 at i = 0 to 0.4 at i = 4, so the strum moves from left to right.
    for (int i = 0; i < 5; ++i) Keys(track, {i * 0.06, 1.2, MidiToHz(strum[i]), 0.18f, -0.4f + 0.2f * i});
    Chime(track, {0.5, 0.2, MidiToHz(79), 0.25f});
    Chime(track, {0.8, 0.6, MidiToHz(84), 0.3f});
    Bass(track, {0, 1.3, MidiToHz(36), 0.3f});
    Kick(track, 0, 0.4f);
    Snare(track, noise, 0.8, 0.1f);
    track.NormalizePeak(0.8f);
    return track;
}

}  // namespace soundgen
